// The back-end of shared objects. The protocol has no packets for them, so every call sends nothing and
// fails.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "netlib/transport/chhandle.h"
#include "netlib/transport/chnerr.h"

namespace korvo {

/** The network session and the scene that a call is about. */
struct chnShareScope {
  CSHandle session = 0;
  uint32_t scene = 0;
};

inline int32_t chnSharedObjSndInit(chnShareScope, uint32_t /*parentId*/, CSHandle /*object*/,
                                   std::string_view /*name*/, uint32_t /*lifetime*/, int32_t /*subscribe*/,
                                   bool /*bound*/) {
  return kChnFailure;
}
inline int32_t chnSharedObjCancelInit(chnShareScope, CSHandle /*object*/) { return kChnFailure; }

inline int32_t chnSharedObjSndLock(chnShareScope, CSHandle /*object*/, uint32_t /*objectId*/,
                                   int32_t /*option*/, bool /*flag*/) {
  return kChnFailure;
}
inline int32_t chnSharedObjCancelLock(chnShareScope, CSHandle /*object*/) { return kChnFailure; }
inline int32_t chnSharedObjSndRelease(chnShareScope, uint32_t /*objectId*/, bool /*flag*/) {
  return kChnFailure;
}

inline int32_t chnSharedObjSndSubscribe(chnShareScope, uint32_t /*objectId*/, bool /*withChildren*/) {
  return kChnFailure;
}
inline int32_t chnSharedObjSndUnsubscribe(chnShareScope, uint32_t /*objectId*/, bool /*withChildren*/) {
  return kChnFailure;
}

inline int32_t chnSharedObjSndDelete(chnShareScope, uint32_t /*objectId*/) { return kChnFailure; }
inline int32_t chnSharedObjCancelDelete(chnShareScope, uint32_t /*objectId*/) { return kChnFailure; }

inline int32_t chnSharedObjSndQuery(chnShareScope, uint32_t /*objectId*/) { return kChnFailure; }
inline int32_t chnSharedObjSndListChildren(chnShareScope, uint32_t /*objectId*/,
                                           std::span<const uint32_t> /*knownIds*/) {
  return kChnFailure;
}
inline int32_t chnSharedObjSndListFields(chnShareScope, uint32_t /*objectId*/,
                                         std::span<const uint32_t> /*knownIds*/) {
  return kChnFailure;
}

inline int32_t chnSharedFieldSndInit(chnShareScope, CSHandle /*field*/, uint32_t /*objectId*/,
                                     std::string_view /*name*/) {
  return kChnFailure;
}
inline int32_t chnSharedFieldCancelInit(chnShareScope, CSHandle /*field*/) { return kChnFailure; }
inline int32_t chnSharedFieldSndSet(chnShareScope, uint32_t /*objectId*/, uint32_t /*fieldId*/,
                                    std::string_view /*value*/) {
  return kChnFailure;
}

}  // namespace korvo
