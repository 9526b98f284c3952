#pragma once

#include <string>
#include <string_view>

namespace korvo {

/** A page and the frame to show it in, which worlds and members write with a blank between them. */
struct Link {
  std::string url;
  std::string target;

  static Link Parse(std::string_view text);

  /** A member writes their own URL, so it must not reach the user's files or programs. */
  bool IsSafeHomePage() const;
};

}  // namespace korvo
