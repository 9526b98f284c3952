#pragma once

#include <iterator>
#include <string_view>

namespace korvo {

/** One language of the interface. */
struct Language {
  /** As in "mvpro-ge.ini" and "mv3d-ge.ini"; not an ISO code. Empty for English, which is built in. */
  std::string_view suffix;
  std::string_view nameKey;
  /** For texts that are not UTF-8. */
  int codePage;
};

/** By "[User]languageId". */
inline constexpr Language kLanguages[] = {
    {"", "[DialogString]static035", 1252},    // English
    {"fr", "[DialogString]static036", 1252},  // French
    {"ge", "[DialogString]static037", 1252},  // German
    {"sp", "[DialogString]static051", 1252},  // Spanish
    {"se", "[DialogString]static054", 1252},  // Swedish
    {"sl", "[DialogString]static055", 1250},  // Slovak
    {"gr", "[DialogString]static056", 1253},  // Greek
    {"fi", "[DialogString]static057", 1252},  // Finnish
    {"it", "[DialogString]static058", 1252},  // Italian
    {"ko", "[DialogString]static059", 949},   // Korean
    {"hu", "[DialogString]static060", 1250},  // Hungarian
    {"ru", "[DialogString]static061", 1251},  // Russian
    {"du", "[DialogString]static062", 1252},  // Dutch
    {"he", "[DialogString]static063", 1255},  // Hebrew
    {"zh", "[DialogString]static064", 936},   // Chinese
    {"cs", "[DialogString]static065", 1250},  // Czech
};

constexpr bool IsLanguageId(int id) { return id >= 0 && id < std::ssize(kLanguages); }

/** English for an unknown id. */
constexpr const Language& LanguageOf(int id) { return kLanguages[IsLanguageId(id) ? id : 0]; }

}  // namespace korvo
