#pragma once

#include <string>
#include <string_view>

// Small text functions for every floor. They work on bytes, know only ASCII case and run on any thread.
// Replacing and filling in placeholders are `CKorvoApp::ReplaceAll` and `CKorvoApp::FormatString1`.

namespace korvo {

/** Reads a number as atoi does: white space, a sign, digits. No digits give 0; too many, the nearest int. */
int ToInt(std::string_view text);

std::string ToLower(std::string_view text);
bool EqualsNoCase(std::string_view a, std::string_view b);
bool StartsWithNoCase(std::string_view text, std::string_view prefix);
bool EndsWithNoCase(std::string_view text, std::string_view suffix);

/** Without leading and trailing white space. The result points into `text`. */
std::string_view Trim(std::string_view text);

/** The text with every `find` replaced, comparing exactly; the text itself when there is none. */
std::string Replaced(std::string_view text, std::string_view find, std::string_view replacement);

/** The interface text of a settings key with "%1", and "%2", filled in. User-interface thread only. */
std::string FormatSetting(std::string_view key, std::string_view insert);
std::string FormatSetting(std::string_view key, std::string_view insert1, std::string_view insert2);

}  // namespace korvo
