#pragma once

#include <memory>

#include "platform/win/messages.h"

class QObject;

namespace korvo::win {

class Peer;

/** The event filter that turns the events of the peer's widgets into messages to its window. */
std::unique_ptr<QObject> MakeEventTranslator(Peer& peer);

/** The default handling of such a message: the widget gets the event that it was made from. */
void DeliverToWidget(const MSG& msg);

}  // namespace korvo::win
