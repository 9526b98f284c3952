#pragma once

#include <string>
#include <string_view>

// The conventions inside nicknames and the names of places.

namespace korvo {

inline constexpr std::string_view kWorldFileExtension = ".vtx";

/** A nickname travels as name, 0x01, pre-name, 0x01, post-name, without the marks that nothing follows. */
struct Nickname {
  std::string name;
  std::string preName;
  std::string postName;

  static Nickname Parse(std::string_view text);
  std::string ToText() const;
};

/** Whether a scene is listed by this mark alone, so that its URL has to be asked for. */
inline bool IsSceneAlias(std::string_view name) { return name.starts_with('\x01'); }

/** Whether `extension` occurs with something before it. It need not end the text: a title may follow. */
inline bool HasExtension(std::string_view url, std::string_view extension) {
  const std::size_t first = url.find(extension);
  return first != std::string_view::npos && first > 0;
}

/** Whether it is an http or https URL. */
bool IsWebUrl(std::string_view url);

/** The URL of "URL title" or "URL frame". */
inline std::string BeforeFirstBlank(std::string_view text) {
  return std::string(text.substr(0, text.find(' ')));
}

/** The rest; empty without a blank. */
inline std::string AfterFirstBlank(std::string_view text) {
  const std::size_t blank = text.find(' ');
  return blank == std::string_view::npos ? std::string() : std::string(text.substr(blank + 1));
}

}  // namespace korvo
