#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "platform/win/object.h"

namespace korvo {

/** An argument or result of a dispatch call: nothing, a whole number (also a bool, an enum or an
 *  HWND), a real number, a text or an object. */
class Variant {
 public:
  Variant() = default;
  Variant(std::nullptr_t) {}
  template <class T>
  requires std::is_integral_v<T> || std::is_enum_v<T> Variant(T number)
      : value_(static_cast<std::int64_t>(number)) {}
  Variant(double number) : value_(number) {}
  Variant(std::string text) : value_(std::move(text)) {}
  Variant(std::string_view text) : value_(std::string(text)) {}
  Variant(const char* text) : value_(std::string(text != nullptr ? text : "")) {}
  Variant(IUnknown* object) : value_(ComPtr<IUnknown>(object)) {}
  template <class T>
  Variant(const ComPtr<T>& object) : Variant(static_cast<IUnknown*>(object.get())) {}

  bool IsEmpty() const { return std::holds_alternative<std::monostate>(value_); }

  /** The value as a number type, std::string, std::string_view, ComPtr<Interface>, Interface* or
   *  Variant; nothing when it is of another kind. A whole number serves as a real one, and an empty
   *  variant as an empty text or a null object. Views and plain pointers last as long as the variant. */
  template <class T>
  std::optional<T> To() const {
    if constexpr (std::is_same_v<T, Variant>) {
      return *this;
    } else if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T>) {
      return ToNumber<T>();
    } else if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, std::string_view>) {
      if (const auto* text = std::get_if<std::string>(&value_)) return T(*text);
      return IsEmpty() ? std::optional<T>(T()) : std::nullopt;
    } else {
      return ToObject<T, std::remove_reference_t<decltype(*std::declval<T>())>>();
    }
  }

  /** The same, with 0, an empty text or null for a value of another kind. */
  template <class T>
  T As() const {
    return To<T>().value_or(T());
  }

  bool operator==(const Variant&) const = default;

 private:
  template <class T>
  std::optional<T> ToNumber() const {
    if (const auto* whole = std::get_if<std::int64_t>(&value_)) return static_cast<T>(*whole);
    if constexpr (std::is_floating_point_v<T>) {
      if (const auto* real = std::get_if<double>(&value_)) return static_cast<T>(*real);
    }
    return std::nullopt;
  }

  template <class T, class Interface>
  std::optional<T> ToObject() const {
    const auto* object = std::get_if<ComPtr<IUnknown>>(&value_);
    if (IsEmpty() || (object != nullptr && !*object)) return T();
    auto* found = object != nullptr ? dynamic_cast<Interface*>(object->get()) : nullptr;
    return found != nullptr ? std::optional<T>(found) : std::nullopt;
  }

  std::variant<std::monostate, std::int64_t, double, std::string, ComPtr<IUnknown>> value_;
};

}  // namespace korvo
