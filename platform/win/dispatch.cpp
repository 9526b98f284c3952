#include "platform/win/dispatch.h"

#include <algorithm>

#include "platform/os/strings.h"

namespace korvo {

int IUnknown::Release() {
  const int left = --references_;
  if (left == 0) delete this;
  return left;
}

HRESULT IDispatch::Invoke(DISPID, DispatchKind, std::span<const Variant>, Variant& result) {
  result = {};
  return DISP_E_MEMBERNOTFOUND;
}

std::optional<DISPID> IDispatch::GetIDsOfNames(std::string_view) const { return std::nullopt; }

HRESULT DispatchObject::Invoke(DISPID id, DispatchKind kind, std::span<const Variant> arguments,
                               Variant& result) {
  result = {};
  const auto member = std::find_if(members_.begin(), members_.end(),
                                   [&](const Member& m) { return m.id == id && m.kind == kind; });
  if (member == members_.end()) return DISP_E_MEMBERNOTFOUND;
  // A copy, since the call may release the last reference to this object.
  const Thunk call = member->call;
  return call(*this, arguments, result);
}

std::optional<DISPID> DispatchObject::GetIDsOfNames(std::string_view name) const {
  for (const Member& member : members_) {
    if (EqualsNoCase(member.name, name)) return member.id;
  }
  return std::nullopt;
}

void COleDispatchDriver::AttachDispatch(IDispatch* object, bool owning) {
  reference_ = owning ? object : nullptr;
  object_ = object;
}

Variant COleDispatchDriver::Call(DISPID id, DispatchKind kind, std::initializer_list<Variant> arguments) {
  Variant result;
  lastStatus_ = object_ != nullptr ? object_->Invoke(id, kind, arguments, result) : E_POINTER;
  return result;
}

int ConnectionPoint::Advise(IDispatch* sink) {
  if (sink == nullptr) return 0;
  connections_.push_back({++lastCookie_, sink});
  return lastCookie_;
}

bool ConnectionPoint::Unadvise(int cookie) {
  return std::erase_if(connections_,
                       [&](const Connection& connection) { return connection.cookie == cookie; }) > 0;
}

void ConnectionPoint::Fire(DISPID id, std::initializer_list<Variant> arguments) {
  for (const Connection& connection : std::vector(connections_)) {
    const bool stillAdvised =
        std::any_of(connections_.begin(), connections_.end(),
                    [&](const Connection& other) { return other.cookie == connection.cookie; });
    Variant ignored;
    if (stillAdvised) connection.sink->Invoke(id, DISPATCH_METHOD, arguments, ignored);
  }
}

}  // namespace korvo
