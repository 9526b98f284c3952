#pragma once

#include <functional>
#include <list>
#include <optional>

#include "netlib/transport/chnevt.h"
#include "netlib/transport/chtimer.h"

namespace korvo {

/** A session's messages that name an avatar or a shared object which has not been announced yet. Each is
 * given to its handler again, ten times after 2.5 s and ten times after 5 s, and then dropped. */
class chiDeferredMessages {
 public:
  /** What a piece of news about shared objects is about, and how new it is. */
  struct Subject {
    uint32_t objectId = 0;
    uint32_t fieldId = 0;
    uint32_t serial = 0;
  };

  /** Takes the event over until its sender is known. */
  void HoldFrom(uint32_t senderId, chnEvent& event, chnEvtHandler handler);

  /** Takes the event over, keeping only the newest of one kind about one subject. Halfway, and once more
   *  later, `askServer` asks for what is missing. */
  void HoldAbout(Subject subject, chnEvent& event, chnEvtHandler handler,
                 const std::function<void()>& askServer);

  void DropFrom(uint32_t senderId);
  void DropAll() { held_.clear(); }

 private:
  struct Held {
    chnEvent event;
    std::optional<uint32_t> senderId;
    Subject subject;
    chTimer timer;
  };
  using Place = std::list<Held>::iterator;

  Held& Hold(chnEvent& event, chnEvtHandler handler);
  void StartTimer(Place place);
  void Retry(Place place);

  std::list<Held> held_;
};

}  // namespace korvo
