// What the host sends for shared objects.
#include <algorithm>

#include "netlib/api/call.h"
#include "netlib/api/session.h"

using namespace korvo;

namespace {

// Both ends are inclusive, so csShObjectReqInit accepts 2, 3 and 4. It refuses 1, the value that
// an object reports before its first request.
constexpr int32_t kFirstLifetime = 2;
constexpr int32_t kLastLifetime = 4;
constexpr int32_t kLastSubscribeOption = 2;

// The two failures differ. A handle that yields no object returns false without a Fail here, while
// an object that exists but is not initialised records CSErrWrongState. Callers therefore just
// return kFailed and report nothing more.
bool IsInitialised(const chiCall<CSShObject>& object) {
  if (!object) return false;
  if (object->initialised) return true;
  object.Fail(CSErrWrongState);
  return false;
}

// Serves both the first send and each resend. The time-out calls it again with the same subscribe
// value until resendCount reaches kMaxResends; if that limit were 3, there would be four sends
// before the host hears CSErrTimedOut.
int32_t SendInit(CSShObject& object, int32_t subscribe) {
  object.initRequest.Cancel();
  const uint32_t parentId = object.parent != nullptr ? object.parent->id : 0;
  const int32_t result = chnSharedObjSndInit(object.Scope(), parentId, object.handle, object.name,
                                             object.lifetime, subscribe, object.bound);
  // The function name is passed as text because a resend gets here from a timer and not from
  // csShObjectReqInit. Returning now leaves no request waiting for an answer.
  if (chiReportNetError(object, "csShObjectReqInit", result) == kFailed) return kFailed;

  const auto timedOut = [&object, subscribe] {
    if (object.resendCount < chiShared::kMaxResends) {
      ++object.resendCount;
      SendInit(object, subscribe);
    } else {
      // csShObjectReqInit set this before any answer came. It is taken back ahead of the event, so
      // that a handler asking csShObjectIsSubscribed sees 0.
      object.subscribed = false;
      chiRaiseEvent(object, CSEvtShObjectInit, CSErrTimedOut);
    }
  };
  // The wire cancel names the object by its handle, as the init did. Both callbacks hold a
  // reference to the object, so the request must not outlive it; chiShObjectDelete cancels it
  // before destroying the object.
  object.initRequest.Await(
      object, {.cancelOnWire = [&object] { chnSharedObjCancelInit(object.Scope(), object.handle); },
               .timedOut = timedOut});
  return 0;
}

// The subtree includes the top itself, hence the first test. If top has an unbound child with id
// 5, which has an unbound child with id 9, and all are initialised, the result is {5} for direct
// children and {9, 5} at any depth.
std::vector<uint32_t> KnownChildIds(CSShObject& top, bool atAnyDepth) {
  std::vector<uint32_t> ids;
  for (const CSShObject* object : atAnyDepth ? chiShObjectSubtree(top) : top.children) {
    if (object != &top && object->initialised && !object->bound) ids.push_back(object->id);
  }
  return ids;
}

}  // namespace

int32_t csShObjectReqInit(CSHandle parentHandle, CSHandle handle, const char* name, int32_t lifetime,
                          int32_t subscribe, int32_t bound) {
  const chiCall<CSShObject> object(handle);
  if (!object) return kFailed;
  // SendInit sends the parent's id, so a parent that is named must already be initialised.
  if (parentHandle != 0 && !IsInitialised(chiCall<CSShObject>(parentHandle))) return kFailed;
  if (parentHandle == 0 && bound == 0) return object.Fail(CSErrShNoParent);
  if (object->initialised || object->session->state != CSSessionInScene) return object.Fail(CSErrWrongState);
  if (chiIsEmpty(name) || lifetime < kFirstLifetime || lifetime > kLastLifetime || subscribe < 0 ||
      subscribe > kLastSubscribeOption || (bound != 0 && bound != 1)) {
    return object.Fail(CSErrBadArgument);
  }

  object->name = name;
  object->lifetime = static_cast<uint32_t>(lifetime);
  object->subscribed = subscribe != 0;
  object->bound = bound == 1;
  CSShObject* parent = chiLookup<CSShObject>(parentHandle);
  // On a repeated request the object may already hang below this parent. Linking it again would
  // put it into the parent's list twice.
  if (parent != nullptr && object->parent != parent) {
    // LinkUnder does not take an object out of an old parent's list, so one that is linked
    // elsewhere is refused. Refusing one with children also keeps it from being put below its own
    // descendant, which would make a cycle.
    if (object->parent != nullptr || !object->children.empty()) return object.Fail(CSErrShLinkedElsewhere);
    object->LinkUnder(*parent);
  }
  return SendInit(*object, subscribe);
}

int32_t csShObjectReqDelete(CSHandle handle) {
  const chiCall<CSShObject> call(handle);
  if (!IsInitialised(call)) return kFailed;
  CSShObject& object = *call;
  if (object.session->state != CSSessionInScene) return call.Fail(CSErrWrongState);
  object.deleteRequest.Cancel();
  if (call.Sent(chnSharedObjSndDelete(object.Scope(), object.id)) == kFailed) return kFailed;
  // If no answer comes, the tree is deleted here all the same, with CSErrTimedOut as the event
  // value. Bound objects below are spared, and Unlink passes them up to the deleted object's
  // parent.
  object.deleteRequest.Await(
      object, {.cancelOnWire = [&object] { chnSharedObjCancelDelete(object.Scope(), object.id); },
               .timedOut =
                   [&object] {
                     chiShObjectDeleteTree(object, {.eventValue = CSErrTimedOut, .includeBound = false});
                   }});
  return 0;
}

int32_t csShObjectReqLock(CSHandle handle, int32_t option, int32_t flag) {
  const chiCall<CSShObject> object(handle);
  if (!IsInitialised(object)) return kFailed;
  object->lockRequest.Cancel();
  const chnShareScope scope = object->Scope();
  if (object.Sent(chnSharedObjSndLock(scope, handle, object->id, std::max(option, 0), flag != 0)) == kFailed)
    return kFailed;
  // The cancel captures scope and handle by value, so unlike those for init and delete it does not
  // touch the object.
  object->lockRequest.Await(*object, {.answer = CSEvtShObjectLock, .cancelOnWire = [scope, handle] {
                                        chnSharedObjCancelLock(scope, handle);
                                      }});
  return 0;
}

int32_t csShObjectSndRelease(CSHandle handle, int32_t flag) {
  const chiCall<CSShObject> object(handle);
  if (!IsInitialised(object)) return kFailed;
  return object.Sent(chnSharedObjSndRelease(object->Scope(), object->id, flag != 0));
}

int32_t csShObjectSndSubscribe(CSHandle handle, int32_t withChildren) {
  const chiCall<CSShObject> object(handle);
  if (!IsInitialised(object)) return kFailed;
  if (object.Sent(chnSharedObjSndSubscribe(object->Scope(), object->id, withChildren != 0)) == kFailed)
    return kFailed;
  object->subscribed = true;
  // The ids sent are the initialised, unbound objects already held here, at the depth that
  // withChildren chose. csShObjectSndListChildren sends an empty list instead.
  return object.Sent(
      chnSharedObjSndListChildren(object->Scope(), object->id, KnownChildIds(*object, withChildren != 0)));
}

int32_t csShObjectSndUnsubscribe(CSHandle handle, int32_t withChildren) {
  const chiCall<CSShObject> object(handle);
  if (!IsInitialised(object)) return kFailed;
  if (object.Sent(chnSharedObjSndUnsubscribe(object->Scope(), object->id, withChildren != 0)) == kFailed)
    return kFailed;
  object->subscribed = false;
  return 0;
}

int32_t csShObjectSndListChildren(CSHandle handle) {
  const chiCall<CSShObject> object(handle);
  if (!IsInitialised(object)) return kFailed;
  return object.Sent(chnSharedObjSndListChildren(object->Scope(), object->id, {}));
}

int32_t csShObjectSndListFields(CSHandle handle) {
  const chiCall<CSShObject> object(handle);
  if (!IsInitialised(object)) return kFailed;
  return object.Sent(chnSharedObjSndListFields(object->Scope(), object->id, {}));
}
