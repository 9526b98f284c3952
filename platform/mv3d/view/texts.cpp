#include "platform/mv3d/view/texts.h"

#include "platform/os/ini_file.h"
#include "platform/os/strings.h"

namespace korvo::mv3d {

std::string Translate(const Text& text, const std::string& directory) {
  const auto translated = os::IniFile::Load(directory + "mv3d.ini").Get("Texts", text.entry);
  return translated ? Replaced(*translated, "\\n", "\n") : text.english;
}

}  // namespace korvo::mv3d
