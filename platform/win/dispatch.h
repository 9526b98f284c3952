#pragma once

#include <functional>
#include <span>
#include <tuple>
#include <vector>

#include "platform/win/variant.h"

namespace korvo {

using DISPID = std::int32_t;
inline constexpr DISPID DISPID_ABOUTBOX = -552;

enum DispatchKind { DISPATCH_METHOD, DISPATCH_PROPERTYGET, DISPATCH_PROPERTYPUT };

/** An object whose members are called by number. */
class IDispatch : public virtual IUnknown {
 public:
  /** This one has no members. `result` is left empty by a failure and by a member without a result. */
  virtual HRESULT Invoke(DISPID id, DispatchKind kind, std::span<const Variant> arguments, Variant& result);
  /** The number of the member with this name, whatever its case. */
  virtual std::optional<DISPID> GetIDsOfNames(std::string_view name) const;
};

/** An IDispatch made of ordinary member functions, which its constructor lists:
 *
 *    Method(5, "AvatarGetNickname", &Control::AvatarGetNickname);  // std::string (short handle)
 *
 *  Parameters and results are of the types that Variant::To knows. A call with too many, too few or
 *  unsuitable arguments fails without running the function. */
class DispatchObject : public virtual IDispatch {
 public:
  HRESULT Invoke(DISPID id, DispatchKind kind, std::span<const Variant> arguments, Variant& result) override;
  std::optional<DISPID> GetIDsOfNames(std::string_view name) const override;

 protected:
  template <class Function>
  void Method(DISPID id, std::string_view name, Function function) {
    members_.push_back({id, DISPATCH_METHOD, std::string(name), Wrap(function)});
  }
  template <class Function>
  void PropertyGet(DISPID id, std::string_view name, Function function) {
    members_.push_back({id, DISPATCH_PROPERTYGET, std::string(name), Wrap(function)});
  }
  template <class Function>
  void PropertyPut(DISPID id, std::string_view name, Function function) {
    members_.push_back({id, DISPATCH_PROPERTYPUT, std::string(name), Wrap(function)});
  }

 private:
  using Thunk = std::function<HRESULT(DispatchObject&, std::span<const Variant>, Variant&)>;
  struct Member {
    DISPID id;
    DispatchKind kind;
    std::string name;
    Thunk call;
  };

  template <class R, class C, class... Params>
  static Thunk Wrap(R (C::*function)(Params...)) {
    return MakeThunk<C, std::remove_cvref_t<Params>...>(function, std::index_sequence_for<Params...>());
  }
  template <class R, class C, class... Params>
  static Thunk Wrap(R (C::*function)(Params...) const) {
    return MakeThunk<C, std::remove_cvref_t<Params>...>(function, std::index_sequence_for<Params...>());
  }

  template <class C, class... Params, class Function, std::size_t... Index>
  static Thunk MakeThunk(Function function, std::index_sequence<Index...>) {
    return [function](DispatchObject& object, std::span<const Variant> arguments,
                      [[maybe_unused]] Variant& result) {
      if (arguments.size() != sizeof...(Params)) return DISP_E_BADPARAMCOUNT;
      [[maybe_unused]] const std::tuple<std::optional<Params>...> values{
          arguments[Index].template To<Params>()...};
      if (!(std::get<Index>(values) && ...)) return DISP_E_TYPEMISMATCH;
      const auto call = [&] { return (dynamic_cast<C&>(object).*function)(*std::get<Index>(values)...); };
      if constexpr (std::is_void_v<decltype(call())>) {
        call();
      } else {
        result = Variant(call());
      }
      return S_OK;
    };
  }

  std::vector<Member> members_;
};

/** Calls an IDispatch conveniently. A failed call gives an empty Variant. */
class COleDispatchDriver {
 public:
  COleDispatchDriver() = default;
  explicit COleDispatchDriver(IDispatch* object) { AttachDispatch(object); }

  /** Holds a reference when `owning`; otherwise the object must outlive its use here. */
  void AttachDispatch(IDispatch* object, bool owning = true);
  void ReleaseDispatch() { AttachDispatch(nullptr); }
  IDispatch* GetDispatch() const { return object_; }

  template <class... Args>
  Variant InvokeHelper(DISPID id, const Args&... args) {
    return Call(id, DISPATCH_METHOD, {Variant(args)...});
  }
  Variant GetProperty(DISPID id) { return Call(id, DISPATCH_PROPERTYGET, {}); }
  void SetProperty(DISPID id, const Variant& value) { Call(id, DISPATCH_PROPERTYPUT, {value}); }

  /** The status of the last call; E_POINTER when no object was attached. */
  HRESULT GetLastStatus() const { return lastStatus_; }

 private:
  Variant Call(DISPID id, DispatchKind kind, std::initializer_list<Variant> arguments);

  IDispatch* object_ = nullptr;
  ComPtr<IDispatch> reference_;
  HRESULT lastStatus_ = S_OK;
};

/** The event sinks of an object. An event is a method call on each, in the order they were advised. */
class ConnectionPoint {
 public:
  /** Holds a reference to the sink. Returns its cookie, or 0 for a null sink. */
  int Advise(IDispatch* sink);
  /** The sink gets no further event, not even one that is being fired. False for an unknown cookie. */
  bool Unadvise(int cookie);

  template <class... Args>
  void FireEvent(DISPID id, const Args&... args) {
    Fire(id, {Variant(args)...});
  }

 private:
  struct Connection {
    int cookie;
    ComPtr<IDispatch> sink;
  };

  void Fire(DISPID id, std::initializer_list<Variant> arguments);

  std::vector<Connection> connections_;
  int lastCookie_ = 0;
};

}  // namespace korvo
