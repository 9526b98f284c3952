/*
 * Records failures on the object concerned, raises them as CSEvtException and translates network
 * results into public codes. A bad handle leads to no object and so to no session, which is why
 * its handler and the name of the failing function are global atomics. Reading that name through
 * csGetErrorFunction also empties it.
 */
#include "netlib/api/errors.h"

#include <atomic>

#include "netlib/api/events.h"

namespace korvo {
namespace {

std::atomic<CSEventHandler> errorHandler = nullptr;
std::atomic<const char*> errorFunction = "";

constexpr int32_t kFirstFrameError = -2029;
constexpr int32_t kLastFrameError = -2024;

CSErrorCode CodeOfFailedCall(int32_t netError) {
  switch (netError) {
    case kChnNoMemory: return CSErrNoMemory;
    case kChnHostUnreachable:
    case kChnNetUnreachable:
    case kChnConnectionRefused:
    case kChnLookupFailed:
    case kChnNetDown: return CSErrUnreachable;
    case kChnHostNotFound: return CSErrHostNotFound;
    default:
      return netError >= kFirstFrameError && netError <= kLastFrameError ? CSErrBadFrame : CSErrNetwork;
  }
}

}  // namespace

int32_t chiStoreError(CSObjectHeader& object, CSErrorCode code) {
  object.lastError = code;
  return kFailed;
}

int32_t chiReportError(CSObjectHeader& object, const char* function, CSErrorCode code) {
  object.lastError = code;
  // Code and name are both set before the event, because handlers run inside chiRaiseEvent and may
  // ask for either.
  errorFunction = function;
  chiRaiseEvent(object, CSEvtException, code);
  return kFailed;
}

int32_t chiReportNetError(CSObjectHeader& object, const char* function, int32_t netResult) {
  return netResult < 0 ? chiReportError(object, function, CodeOfFailedCall(netResult)) : 0;
}

void chiReportBadHandle(CSHandle handle, const char* function) {
  errorFunction = function;
  // Loaded once, so that a handler set to null meanwhile cannot slip in between the test and the
  // call.
  if (const CSEventHandler handler = errorHandler) handler(CSEvtException, handle, CSErrBadHandle);
}

CSErrorCode chiAnswerValue(int32_t netError, std::initializer_list<chiErrorMapping> refusals) {
  if (netError == kChnOk) return CSErrNone;
  // A refusal the caller did not list becomes CSErrRefused, even if another request gives that
  // code a meaning of its own.
  for (const chiErrorMapping& refusal : refusals) {
    if (refusal.net == netError) return refusal.code;
  }
  return CSErrRefused;
}

}  // namespace korvo

const char* csGetErrorFunction() { return korvo::errorFunction.exchange(""); }

void csSetErrorHandler(CSEventHandler handler) { korvo::errorHandler = handler; }
