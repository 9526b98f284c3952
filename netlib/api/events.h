// Public events. There is no queue: the host's handlers run at the moment an event is raised.
#pragma once

#include <array>
#include <vector>

#include "netlib/api/object.h"

namespace korvo {

/** A session's handlers. */
class chiEvtTable {
 public:
  static constexpr size_t kSlotCount = 49;

  /** `code` must be an event. A null handler removes them all. */
  void SetHandler(CSEvtCode code, CSEventHandler handler);
  /** Returns whether the event was active before. */
  bool Activate(CSEvtCode code, bool active);
  void DeactivateAll();

  void Raise(CSEvtCode code, const CSObjectHeader& object, int32_t value);

 private:
  struct Slot {
    bool active = false;
    uint32_t timesEmptied = 0;
    std::vector<CSEventHandler> handlers;
  };

  Slot& SlotOf(CSEvtCode code);

  std::array<Slot, kSlotCount> slots_;
};

/** Raises the event on the object's session, unless the object is gone. Returns whether it is still alive. */
bool chiRaiseEvent(CSObjectHeader& object, CSEvtCode code, int32_t value = 0);

/** Raises the pre-delete event of a library deletion, but never twice for one object. */
void chiAnnounceDelete(CSObjectHeader& object, chiDeleter deleter, CSEvtCode code, int32_t value = 0);

}  // namespace korvo
