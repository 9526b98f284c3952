#pragma once

#include "netlib/api/errors.h"
#include "netlib/api/lock.h"

namespace korvo {

/** The frame of a public function that works on one object: it holds the lock, looks the handle up, and
 * reports failures, a bad handle included, under that function's name. */
template <class T>
class chiCall {
 public:
  explicit chiCall(CSHandle handle, const char* function = __builtin_FUNCTION())
      : object_(chiLookup<T>(handle)), function_(function) {
    if (object_ == nullptr) chiReportBadHandle(handle, function);
  }

  explicit operator bool() const { return object_ != nullptr; }
  T& operator*() const { return *object_; }
  T* operator->() const { return object_; }

  /** Each returns what the public function is to return. */
  int32_t Fail(CSErrorCode code) const { return chiReportError(*object_, function_, code); }
  int32_t FailQuietly(CSErrorCode code) const { return chiStoreError(*object_, code); }
  /** Most sendings succeed, which takes no call. */
  int32_t Sent(int32_t netResult) const {
    return netResult < 0 ? chiReportNetError(*object_, function_, netResult) : 0;
  }

  /** Stores the value of an option that is 0 or 1. */
  void SetSwitch(bool T::*option, int32_t value) const {
    if (value == 0 || value == 1) {
      object_->*option = value == 1;
    } else {
      Fail(CSErrBadArgument);
    }
  }

 private:
  chiLock lock_;
  T* object_;
  const char* function_;
};

inline constexpr uint16_t kBadCount = CSBadCount;

inline bool chiIsEmpty(const char* text) { return text == nullptr || *text == '\0'; }

}  // namespace korvo
