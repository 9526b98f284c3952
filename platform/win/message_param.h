#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <type_traits>

#include "platform/win/messages.h"

// How values travel as message parameters. These are the only casts of such parameters anywhere.

namespace korvo {

/** One parameter of a message, made from whatever the sender has:
 *  - a number, enum, HWND, CPoint or CSize travels as it is;
 *  - a text (std::string or char pointer) arrives as `const char*`, `std::string_view` or
 *    `std::string`, and a posted message holds its own copy;
 *  - a std::shared_ptr or std::unique_ptr arrives as a plain pointer or a reference, and the message
 *    keeps the object alive until it is handled or dropped;
 *  - any other pointer is borrowed, and must outlive the handling. */
class MessageParam {
 public:
  MessageParam() = default;
  MessageParam(std::nullptr_t) {}
  template <class T>
  requires std::is_integral_v<T> || std::is_enum_v<T> MessageParam(T number)
      : value_(static_cast<std::uintptr_t>(number)) {}
  template <class T>
  MessageParam(T* pointer)
      : value_(reinterpret_cast<std::uintptr_t>(pointer)),
        isText_(pointer != nullptr && std::is_same_v<std::remove_const_t<T>, char>) {}
  MessageParam(const std::string& text) : MessageParam(text.c_str()) {}
  MessageParam(CPoint point) : value_(Pack(point.x, point.y)) {}
  MessageParam(CSize size) : value_(Pack(size.cx, size.cy)) {}
  template <class T>
  MessageParam(std::shared_ptr<T> owned)
      : value_(reinterpret_cast<std::uintptr_t>(owned.get())), owned_(std::move(owned)) {}
  template <class T>
  MessageParam(std::unique_ptr<T> owned) : MessageParam(std::shared_ptr<T>(std::move(owned))) {}

  std::uintptr_t value() const { return value_; }

  /** The same parameter, fit to outlive the sender's call. */
  MessageParam Kept() const;

 private:
  static constexpr std::uintptr_t Pack(int low, int high) {
    return static_cast<std::uint32_t>(low) | (static_cast<std::uintptr_t>(high) << 32);
  }

  std::uintptr_t value_ = 0;
  bool isText_ = false;
  std::shared_ptr<const void> owned_;
};

/** Reads a parameter as the type that was sent. A null text reads as an empty string. */
template <class T>
decltype(auto) ParamAs(std::uintptr_t value) {
  using Plain = std::remove_cvref_t<T>;
  if constexpr (std::is_same_v<Plain, CPoint> || std::is_same_v<Plain, CSize>) {
    return Plain(static_cast<std::int32_t>(value), static_cast<std::int32_t>(value >> 32));
  } else if constexpr (std::is_same_v<Plain, std::string> || std::is_same_v<Plain, std::string_view>) {
    return Plain(value != 0 ? reinterpret_cast<const char*>(value) : "");
  } else if constexpr (std::is_pointer_v<Plain>) {
    return reinterpret_cast<Plain>(value);
  } else if constexpr (std::is_class_v<Plain>) {
    return *reinterpret_cast<std::remove_reference_t<T>*>(value);
  } else {
    return static_cast<Plain>(value);
  }
}

namespace win {

template <class Function, class... Args>
LRESULT ResultOf(const Function& function, Args&&... args) {
  if constexpr (std::is_void_v<decltype(function(std::forward<Args>(args)...))>) {
    function(std::forward<Args>(args)...);
    return 0;
  } else {
    return static_cast<LRESULT>(MessageParam(function(std::forward<Args>(args)...)).value());
  }
}

/** Calls a handler with the message's parameters, read as the types that it declares. */
template <class... Params>
struct Unpack;

template <>
struct Unpack<> {
  static LRESULT Call(const auto& handler, const MSG&) { return ResultOf(handler); }
};

template <class W>
struct Unpack<W> {
  static LRESULT Call(const auto& handler, const MSG& msg) {
    return ResultOf(handler, ParamAs<W>(msg.wParam));
  }
};

template <class W, class L>
struct Unpack<W, L> {
  static LRESULT Call(const auto& handler, const MSG& msg) {
    return ResultOf(handler, ParamAs<W>(msg.wParam), ParamAs<L>(msg.lParam));
  }
};

template <class W>
struct Unpack<W, int, int> {
  static LRESULT Call(const auto& handler, const MSG& msg) {
    const CSize size = ParamAs<CSize>(msg.lParam);
    return ResultOf(handler, ParamAs<W>(msg.wParam), size.cx, size.cy);
  }
};

template <class Member>
struct HandlerTraits;

template <class R, class C, class... Params>
struct HandlerTraits<R (C::*)(Params...)> : Unpack<Params...> {
  using Class = C;
};

template <class R, class C, class... Params>
struct HandlerTraits<R (C::*)(Params...) const> : HandlerTraits<R (C::*)(Params...)> {};

}  // namespace win
}  // namespace korvo
