/*
 * Fetches a text from the settings and fills its placeholders in a local copy, so the stored text
 * keeps its "%1" and "%2" for the next call.
 */
#include "control/app/text.h"

#include "control/app/app.h"
#include "control/app/settings.h"

namespace korvo {

std::string FormatSetting(std::string_view key, std::string_view insert) {
  std::string text = Settings().GetString(key);
  CKorvoApp::FormatString1(text, insert);
  return text;
}

std::string FormatSetting(std::string_view key, std::string_view insert1, std::string_view insert2) {
  std::string text = Settings().GetString(key);
  CKorvoApp::FormatString2(text, insert1, insert2);
  return text;
}

}  // namespace korvo
