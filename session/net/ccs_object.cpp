/*
 * Keeps wrappers alive while their network objects exist. Attach stores a raw pointer with the
 * library and the owning one in a map keyed by ticket; Detach undoes both. Handles lead to
 * wrappers through the library, tickets through the map.
 */
#include "session/net/ccs_object.h"

#include <unordered_map>
#include <vector>

namespace korvo {
namespace {

/** The attached wrappers. This is the ownership that the library's user-data pointers stand for. */
std::unordered_map<CcsObject::Ticket, std::shared_ptr<CcsObject>>& Attached() {
  static std::unordered_map<CcsObject::Ticket, std::shared_ptr<CcsObject>> wrappers;
  return wrappers;
}

CcsObject::Ticket g_lastTicket = 0;

}  // namespace

CcsObject* CcsObject::AttachedTo(CSHandle handle) {
  return static_cast<CcsObject*>(csGetUserDataPtr(handle));
}

CcsObject* CcsObject::Attach(std::shared_ptr<CcsObject> wrapper, CSHandle handle) {
  const CSHandle session = csGetSessionHandle(handle);
  // Returning here drops `wrapper`, which frees it unless the caller kept a share.
  if (session < 1) return nullptr;
  CcsObject* attached = wrapper.get();
  attached->handle_ = handle;
  attached->session_ = session;
  // Incrementing first makes the first ticket 1, so 0 stays free for none.
  attached->ticket_ = ++g_lastTicket;
  csAttachUserData(handle, attached);
  Attached().emplace(attached->ticket_, std::move(wrapper));
  return attached;
}

std::shared_ptr<CcsObject> CcsObject::Find(Ticket ticket) {
  const auto found = Attached().find(ticket);
  return found == Attached().end() ? nullptr : found->second;
}

void CcsObject::Detach() {
  if (!IsAttached()) return;
  // The map may hold the last share, and erasing it would destroy this object while its own method
  // still runs.
  const std::shared_ptr<CcsObject> untilReturn = shared_from_this();
  csDetachUserData(handle_);
  handle_ = CSNoHandle;
  Attached().erase(ticket_);
}

void CcsObject::DetachAllOf(CSHandle session) {
  // Detach erases from the map, which would invalidate the iterator of the loop above, so the
  // wrappers are gathered first.
  std::vector<CcsObject*> wrappers;
  for (const auto& [ticket, wrapper] : Attached()) {
    if (wrapper->session_ == session) wrappers.push_back(wrapper.get());
  }
  for (CcsObject* wrapper : wrappers) wrapper->Detach();
}

}  // namespace korvo
