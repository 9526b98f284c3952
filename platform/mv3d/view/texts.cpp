/*
 * Turns the browser's own messages into the user's language and words the reason for refusing a
 * world. Explain chooses a text by the problem's cause, has Translate look it up, and then fills
 * in the word and the line.
 */
#include "platform/mv3d/view/texts.h"

#include "platform/mv3d/parse/document.h"
#include "platform/os/ini_file.h"
#include "platform/os/strings.h"

namespace korvo::mv3d {

std::string Translate(const Text& text, const std::string& directory) {
  const auto translated = os::IniFile::Load(directory + "mv3d.ini").Get("Texts", text.entry);
  // An ini value stays on one line, so a written backslash and n stand for a line break. An entry
  // that the ini lacks falls back to English.
  return translated ? Replaced(*translated, "\\n", "\n") : text.english;
}

std::string Explain(const ParseProblem& problem, const std::string& directory) {
  using Cause = ParseProblem::Cause;
  std::string cause;
  switch (problem.cause) {
    case Cause::kNotVrml: return Translate(kNotVrmlText, directory);
    case Cause::kX3d: return Translate(kX3dText, directory);
    case Cause::kFileTooLarge: return Translate(kFileTooLargeText, directory);
    case Cause::kBrokenGzip: return Translate(kBrokenGzipText, directory);
    case Cause::kOutOfPlace:
      cause = Replaced(Translate(kOutOfPlaceText, directory), "%1", problem.word);
      break;
    case Cause::kEnded: cause = Translate(kEndsEarlyText, directory); break;
    case Cause::kTooLarge: cause = Translate(kTooLargeText, directory); break;
  }
  if (problem.line <= 0) return cause;
  // One after the other, so that a cause holding "%2" stays as it is.
  const std::string line = Replaced(Translate(kAtLineText, directory), "%1", std::to_string(problem.line));
  const std::size_t at = line.find("%2");
  return at == std::string::npos ? line + " " + cause : line.substr(0, at) + cause + line.substr(at + 2);
}

}  // namespace korvo::mv3d
