#include "platform/win/dispatch.h"

#include <algorithm>

#include "platform/os/strings.h"

namespace korvo {

int IUnknown::Release() {
  const int left = --references_;
  if (left == 0) delete this;
  return left;
}

HRESULT IDispatch::Invoke(DISPID, std::span<const Variant>, Variant& result) {
  result = {};
  return DISP_E_MEMBERNOTFOUND;
}

std::optional<DISPID> IDispatch::GetIDsOfNames(std::string_view) const { return std::nullopt; }

HRESULT DispatchObject::Invoke(DISPID id, std::span<const Variant> arguments, Variant& result) {
  result = {};
  const auto member =
      std::find_if(members_.begin(), members_.end(), [&](const Member& m) { return m.id == id; });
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

Variant COleDispatchDriver::Call(DISPID id, std::initializer_list<Variant> arguments) {
  Variant result;
  if (object_) object_->Invoke(id, arguments, result);
  return result;
}

void ConnectionPoint::Advise(IDispatch* sink) {
  if (sink != nullptr) sinks_.emplace_back(sink);
}

void ConnectionPoint::Fire(DISPID id, std::initializer_list<Variant> arguments) {
  // A copy, since a sink may advise another, or release the object that fires.
  for (const ComPtr<IDispatch>& sink : std::vector(sinks_)) {
    Variant ignored;
    sink->Invoke(id, arguments, ignored);
  }
}

}  // namespace korvo
