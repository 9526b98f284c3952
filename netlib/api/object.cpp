/*
 * Serves the host calls that work on an object of whatever kind: its session, its user pointer and
 * its last error. The kind held in the handle picks the typed table, and the object found there is
 * used through its common header.
 */
#include "netlib/api/object.h"

#include <utility>

#include "netlib/api/call.h"
#include "netlib/api/session.h"

namespace korvo {

template <>
CSObjectHeader* chiLookup<CSObjectHeader>(CSHandle handle) {
  // A kind that is not listed gives null, which the calls below treat like a bad handle.
  switch (chHandleType(handle)) {
    case CSHandleType::kSession: return chiLookup<CSSession>(handle);
    case CSHandleType::kAvatar: return chiLookup<CSAvatar>(handle);
    case CSHandleType::kGroup: return chiLookup<CSGrp>(handle);
    case CSHandleType::kPeer: return chiLookup<CSPeer>(handle);
    case CSHandleType::kScene: return chiLookup<CSScene>(handle);
    case CSHandleType::kTagObj: return chiLookup<CSTagObj>(handle);
    case CSHandleType::kShObject: return chiLookup<CSShObject>(handle);
    case CSHandleType::kShField: return chiLookup<CSShField>(handle);
    default: return nullptr;
  }
}

}  // namespace korvo

using namespace korvo;

CSHandle csGetSessionHandle(CSHandle handle) {
  const chiCall<CSObjectHeader> object(handle);
  return object ? object->session->handle : CSNoHandle;
}

void* csAttachUserData(CSHandle handle, void* data) {
  const chiCall<CSObjectHeader> object(handle);
  if (!object) return nullptr;
  // Null is refused, so clearing the pointer is left to csDetachUserData.
  if (data == nullptr) {
    object.Fail(CSErrBadArgument);
    return nullptr;
  }
  // Hands back the earlier pointer, which the library does not free. Null can mean a failure or a
  // first attach.
  return std::exchange(object->userData, data);
}

void* csGetUserDataPtr(CSHandle handle) {
  const chiCall<CSObjectHeader> object(handle);
  return object ? object->userData : nullptr;
}

void* csDetachUserData(CSHandle handle) {
  const chiCall<CSObjectHeader> object(handle);
  return object ? std::exchange(object->userData, nullptr) : nullptr;
}

int32_t csGetLastError(CSHandle handle) {
  const chiCall<CSObjectHeader> object(handle);
  return object ? object->lastError : CSErrBadHandle;
}
