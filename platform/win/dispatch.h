#pragma once

#include <functional>
#include <span>
#include <tuple>
#include <vector>

#include "platform/win/variant.h"

namespace korvo {

using DISPID = std::int32_t;
inline constexpr DISPID DISPID_ABOUTBOX = -552;

/** An object whose members are called by number. */
class IDispatch : public virtual IUnknown {
 public:
  /** This one has no members. `result` is left empty by a failure and by a member without a result. */
  virtual HRESULT Invoke(DISPID id, std::span<const Variant> arguments, Variant& result);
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
  HRESULT Invoke(DISPID id, std::span<const Variant> arguments, Variant& result) override;
  std::optional<DISPID> GetIDsOfNames(std::string_view name) const override;

 protected:
  template <class Function>
  void Method(DISPID id, std::string_view name, Function function) {
    members_.push_back({id, std::string(name), Wrap(function)});
  }

 private:
  using Thunk = std::function<HRESULT(DispatchObject&, std::span<const Variant>, Variant&)>;
  struct Member {
    DISPID id;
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
  /** Holds a reference to the object. */
  explicit COleDispatchDriver(IDispatch* object) : object_(object) {}

  template <class... Args>
  Variant InvokeHelper(DISPID id, const Args&... args) {
    return Call(id, {Variant(args)...});
  }

 private:
  Variant Call(DISPID id, std::initializer_list<Variant> arguments);

  ComPtr<IDispatch> object_;
};

/** The event sinks of an object. An event is a method call on each, in the order they were advised. */
class ConnectionPoint {
 public:
  /** Holds a reference to the sink for as long as this lives. A null one is left out. */
  void Advise(IDispatch* sink);

  template <class... Args>
  void FireEvent(DISPID id, const Args&... args) {
    Fire(id, {Variant(args)...});
  }

 private:
  void Fire(DISPID id, std::initializer_list<Variant> arguments);

  std::vector<ComPtr<IDispatch>> sinks_;
};

}  // namespace korvo
