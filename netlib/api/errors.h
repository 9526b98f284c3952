// Reporting errors, and turning the network layer's codes into CSErrorCode.
#pragma once

#include <initializer_list>

#include "netlib/api/object.h"
#include "netlib/transport/chnerr.h"

namespace korvo {

/** The result of a public function that fails, where it returns a status, a handle or a number. */
inline constexpr int32_t kFailed = -1;

/** Stores the object's last error and raises CSEvtException. Returns kFailed. */
int32_t chiReportError(CSObjectHeader& object, const char* function, CSErrorCode code);

/** Stores the object's last error and raises nothing. Returns kFailed. */
int32_t chiStoreError(CSObjectHeader& object, CSErrorCode code);

/** Reports the result of a network call if that is a failure. Returns 0 or kFailed. */
int32_t chiReportNetError(CSObjectHeader& object, const char* function, int32_t netResult);

void chiReportBadHandle(CSHandle handle, const char* function);

struct chiErrorMapping {
  chnErr net;
  CSErrorCode code;
};

inline constexpr chiErrorMapping kRefusedVersion{kChnRefusedUser, CSErrIncompatibleVersion};
inline constexpr chiErrorMapping kRefusedAuth{kChnRefusedPassword, CSErrAuthNeeded};
inline constexpr chiErrorMapping kRefusedResources{kChnNoBuffers, CSErrServerResources};
inline constexpr chiErrorMapping kRefusedScene{kChnNoScene, CSErrSceneNotServed};
inline constexpr chiErrorMapping kRefusedUserLimit{kChnRefusal12, CSErrUserLimit};
inline constexpr chiErrorMapping kRefusedPermission{kChnRefusal6, CSErrNoPermission};
inline constexpr chiErrorMapping kRefused207{kChnRefusal11, CSErrSceneRefused207};
inline constexpr chiErrorMapping kRefusedNickname{kChnRefusal15, CSErrNicknameNotAllowed};

/** The value of an answer's event: 0 for success, the code of a refusal that this request can meet, and
 *  CSErrRefused for any other. */
CSErrorCode chiAnswerValue(int32_t netError, std::initializer_list<chiErrorMapping> refusals);

}  // namespace korvo
