/*
 * Keeps a session's handlers by event code and runs them on the spot, in the thread that raises
 * the event. Codes have gaps, so a table built at compile time maps each to a dense slot, with
 * slot 0 for whatever is no event. Registering and activating turn such codes away before SlotOf
 * is reached. The library comes in through chiRaiseEvent, which skips dead objects, has the table
 * walk the slot's handlers and then tells whether the object outlived them.
 */
#include "netlib/api/events.h"

#include <utility>

#include "netlib/api/call.h"
#include "netlib/api/session.h"

namespace korvo {
namespace {

struct EventName {
  int32_t code;
  const char* name;
};

// In slot order. Slot 0 stands for every code that is no event.
constexpr EventName kEvents[] = {
    {0, "CSEvtUndefined"},
    {CSEvtException, "CSEvtException"},
    {CSEvtSessionOpen, "CSEvtSessionOpen"},
    {CSEvtSessionOpenScene, "CSEvtSessionOpenScene"},
    {CSEvtSessionNewScene, "CSEvtSessionNewScene"},
    {CSEvtSessionSceneList, "CSEvtSessionSceneList"},
    {CSEvtSessionPreDelete, "CSEvtSessionPreDelete"},
    {CSEvtSessionPreDeleteScene, "CSEvtSessionPreDeleteScene"},
    {CSEvtSessionLostServer, "CSEvtSessionLostServer"},
    {CSEvtSessionHubMessage, "CSEvtSessionHubMessage"},
    {CSEvtSessionAuthUrl, "CSEvtSessionAuthUrl"},
    {CSEvtSceneSetMotionName, "CSEvtSceneSetMotionName"},
    {CSEvtSceneUrl, "CSEvtSceneUrl"},
    {CSEvtAvatarNew, "CSEvtAvatarNew"},
    {CSEvtAvatarDefinition, "CSEvtAvatarDefinition"},
    {CSEvtAvatarPublicInfo, "CSEvtAvatarPublicInfo"},
    {CSEvtAvatarPosition, "CSEvtAvatarPosition"},
    {CSEvtAvatarMotionName, "CSEvtAvatarMotionName"},
    {CSEvtAvatarLeftHorizon, "CSEvtAvatarLeftHorizon"},
    {CSEvtAvatarEnterHorizon, "CSEvtAvatarEnterHorizon"},
    {CSEvtAvatarPreDelete, "CSEvtAvatarPreDelete"},
    {CSEvtAvatarAll, "CSEvtAvatarAll"},
    {CSEvtAvatarMoved, "CSEvtAvatarMoved"},
    {CSEvtAvatarIpAddress, "CSEvtAvatarIpAddress"},
    {CSEvtPeerCall, "CSEvtPeerCall"},
    {CSEvtPeerRing, "CSEvtPeerRing"},
    {CSEvtPeerHangup, "CSEvtPeerHangup"},
    {CSEvtPeerData, "CSEvtPeerData"},
    {CSEvtPeerPartnerLeft, "CSEvtPeerPartnerLeft"},
    {CSEvtPeerPreDelete, "CSEvtPeerPreDelete"},
    {CSEvtGrpNew, "CSEvtGrpNew"},
    {CSEvtGrpPreDelete, "CSEvtGrpPreDelete"},
    {CSEvtGrpList, "CSEvtGrpList"},
    {CSEvtGrpDescription, "CSEvtGrpDescription"},
    {CSEvtGrpMemberJoined, "CSEvtGrpMemberJoined"},
    {CSEvtGrpMemberLeft, "CSEvtGrpMemberLeft"},
    {CSEvtGrpMemberList, "CSEvtGrpMemberList"},
    {CSEvtGrpStart, "CSEvtGrpStart"},
    {CSEvtGrpJoin, "CSEvtGrpJoin"},
    {CSEvtGrpData, "CSEvtGrpData"},
    {CSEvtTagObjPreDelete, "CSEvtTagObjPreDelete"},
    {CSEvtShObjectInit, "CSEvtShObjectInit"},
    {CSEvtShObjectPreDelete, "CSEvtShObjectPreDelete"},
    {CSEvtShObjectLock, "CSEvtShObjectLock"},
    {CSEvtShFieldInit, "CSEvtShFieldInit"},
    {CSEvtShFieldPreDelete, "CSEvtShFieldPreDelete"},
    {CSEvtShFieldChanged, "CSEvtShFieldChanged"},
    {CSEvtShObjectNew, "CSEvtShObjectNew"},
    {CSEvtShFieldNew, "CSEvtShFieldNew"},
};
// A new event needs a line above and a higher kSlotCount, or this stops the build.
static_assert(std::size(kEvents) == chiEvtTable::kSlotCount);

// Has to be the highest code in kEvents. A higher one would index past the array below, which
// fails to compile because that array is a constant expression.
constexpr int32_t kLastCode = CSEvtShFieldNew;

// Codes that no entry names keep the 0 they start with, and so land in the slot for no event.
constexpr auto kSlotByCode = [] {
  std::array<uint8_t, kLastCode + 1> slots{};
  for (size_t slot = 0; slot < std::size(kEvents); ++slot)
    slots[kEvents[slot].code] = static_cast<uint8_t>(slot);
  return slots;
}();

// Tells only that the code may index kSlotByCode. A code in a gap passes and is then recognised by
// its slot 0.
bool InRange(int32_t code) { return code >= CSEvtException && code <= kLastCode; }

// A gap between the ranges of codes is refused without a report.
bool CheckCode(const chiCall<CSSession>& session, int32_t code) {
  if (InRange(code)) return kSlotByCode[code] != 0;
  session.Fail(CSErrBadArgument);
  return false;
}

}  // namespace

chiEvtTable::Slot& chiEvtTable::SlotOf(CSEvtCode code) { return slots_[kSlotByCode[code]]; }

// Handlers add up: one registered twice runs twice for each event. Registering does not activate
// the event, and removing the handlers does not deactivate it.
void chiEvtTable::SetHandler(CSEvtCode code, CSEventHandler handler) {
  Slot& slot = SlotOf(code);
  if (handler != nullptr) {
    slot.handlers.push_back(handler);
  } else {
    slot.handlers.clear();
    // Lets a walk under way in Raise notice the emptying even when new handlers have been added
    // since, which the size of the list would not show.
    ++slot.timesEmptied;
  }
}

bool chiEvtTable::Activate(CSEvtCode code, bool active) { return std::exchange(SlotOf(code).active, active); }

void chiEvtTable::DeactivateAll() {
  // The handlers stay registered, so activating an event again is enough to bring them back. A
  // walk under way stops after the current handler.
  for (Slot& slot : slots_) slot.active = false;
}

// Inline, for chiRaiseEvent is its one caller.
inline void chiEvtTable::Raise(CSEvtCode code, const CSObjectHeader& object, int32_t value) {
  const Slot& slot = SlotOf(code);
  // The loop tests everything afresh in each round, since the handler just run may have changed
  // the slot. If the first of two handlers empties the list and registers a third, the count has
  // gone from 0 to 1 and the walk ends: neither the second nor the third runs for this event.
  const uint32_t timesEmptied = slot.timesEmptied;
  // By index: a handler may append another, which then runs in this same walk.
  for (size_t i = 0; slot.active && slot.timesEmptied == timesEmptied && i < slot.handlers.size(); ++i) {
    slot.handlers[i](code, object.handle, value);
  }
}

bool chiRaiseEvent(CSObjectHeader& object, CSEvtCode code, int32_t value) {
  // A handler may delete the object, so callers must look at the result before they go on using
  // it. True does not mean that a handler ran, for the event may be inactive.
  if (object.alive) object.session->events.Raise(code, object, value);
  return object.alive;
}

void chiAnnounceDelete(CSObjectHeader& object, chiDeleter deleter, CSEvtCode code, int32_t value) {
  // The mark is set before the handlers run, so a deletion started from within the pre-delete
  // event does not raise it again. A deletion by the user raises nothing and leaves the mark
  // alone.
  if (deleter == chiDeleter::kLibrary && !std::exchange(object.deleteAnnounced, true)) {
    chiRaiseEvent(object, code, value);
  }
}

}  // namespace korvo

using namespace korvo;

int32_t csRegisterHandler(CSHandle handle, int32_t code, CSEventHandler handler) {
  const chiCall<CSSession> session(handle);
  if (!session || !CheckCode(session, code)) return kFailed;
  session->events.SetHandler(static_cast<CSEvtCode>(code), handler);
  return 0;
}

int32_t csActivateEvent(CSHandle handle, int32_t code, int32_t active) {
  const chiCall<CSSession> session(handle);
  if (!session || !CheckCode(session, code)) return kFailed;
  if (active != 0 && active != 1) return session.Fail(CSErrBadArgument);
  // Gives the former state as 1 or 0, which stays distinct from kFailed, -1.
  return session->events.Activate(static_cast<CSEvtCode>(code), active == 1);
}

// Reads constants only and so needs neither handle nor lock. Gaps and codes out of range both give
// "CSEvtUndefined".
const char* csGetEventName(int32_t code) { return kEvents[InRange(code) ? kSlotByCode[code] : 0].name; }
