#pragma once

#include <memory>
#include <string>

#include "control/app/trace.h"
#include "session/model_keys.h"
#include "session/net/ccs_object.h"

// Shared by the model's event handlers.

namespace korvo {

inline void TraceHandler(const char* handler, int value, long object = 0) {
  TraceMessage("CKorvoObjectList::%s( %d, %ld ) called\n", handler, value, object);
}

inline void TraceHandler(const char* handler, int value, long object, ModelKey key) {
  TraceMessage("CKorvoObjectList::%s( %d, %ld, handle=%d ) called\n", handler, value, object, key);
}

inline void TraceHandler(const char* handler, int value, long object, ModelKey key, const std::string& name) {
  TraceMessage("CKorvoObjectList::%s( %d, %ld, handle=%d <%s>) called\n", handler, value, object, key,
               name.c_str());
}

/** The object of an event. Null, with a trace line, when the event names none or the object has been deleted
 *  since it was posted. */
template <class Wrapper>
std::shared_ptr<Wrapper> EventObject(const char* handler, CcsObject::Ticket ticket) {
  std::shared_ptr<Wrapper> object = Wrapper::FromTicket(ticket);
  if (!object) TraceMessage("CKorvoObjectList::%s() lParam (%ld) is INVALID!!!\n", handler, ticket);
  return object;
}

}  // namespace korvo
