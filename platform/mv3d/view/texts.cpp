#include "platform/mv3d/view/texts.h"

#include "platform/os/ini_file.h"

namespace korvo::mv3d {

std::string Translate(const Text& text, const std::string& directory) {
  return os::IniFile::Load(directory + "mv3d.ini").Get("Texts", text.entry).value_or(text.english);
}

}  // namespace korvo::mv3d
