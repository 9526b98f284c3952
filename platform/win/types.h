#pragma once

#include <cstdint>
#include <stdexcept>

namespace korvo {

using UINT = std::uint32_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;

/** Names a window. A value is never used twice, so a handle may be kept for any length of time and
 *  passed between threads: once its window is gone, every call that takes it does nothing. */
enum class HWND : std::uintptr_t {};
inline constexpr HWND kNoWindow{};

constexpr UINT LOWORD(std::uintptr_t value) { return value & 0xffff; }
constexpr UINT HIWORD(std::uintptr_t value) { return (value >> 16) & 0xffff; }
constexpr WPARAM MAKEWPARAM(UINT low, UINT high) { return LOWORD(low) | (LOWORD(high) << 16); }

/** A colour as 0x00bbggrr. */
using COLORREF = std::uint32_t;

constexpr COLORREF RGB(int red, int green, int blue) {
  return static_cast<COLORREF>((red & 0xff) | ((green & 0xff) << 8) | ((blue & 0xff) << 16));
}
constexpr int GetRValue(COLORREF color) { return static_cast<int>(color & 0xff); }
constexpr int GetGValue(COLORREF color) { return static_cast<int>((color >> 8) & 0xff); }
constexpr int GetBValue(COLORREF color) { return static_cast<int>((color >> 16) & 0xff); }

/** Thrown when a window, a dialog template or something else that a window needs is missing. */
class CResourceException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

[[noreturn]] inline void AfxThrowResourceException(const char* what = "a window cannot be created") {
  throw CResourceException(what);
}

}  // namespace korvo
