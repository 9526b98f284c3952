#pragma once

#include <QPoint>
#include <memory>

namespace korvo::win {

class Peer;

/** Deletes the peer once no event and no message is being handled. */
void DeleteWhenIdle(std::unique_ptr<Peer> peer);

/** On the screen, as of the last mouse event. */
QPoint LastPointerPosition();

}  // namespace korvo::win
