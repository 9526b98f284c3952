/*
 * Turns font settings into LOGFONT values and fills the application's two shared fonts from them.
 * Menus use the face and size alone, while the application fonts add weight and italics.
 */
#include "control/app/fonts.h"

#include <algorithm>
#include <cmath>

#include "control/app/app.h"
#include "control/app/settings.h"
#include "control/app/trace.h"
#include "platform/win/text.h"

namespace korvo {
namespace {

// A Windows face name has room for 32 characters, the last of which is the terminator.
constexpr size_t kLongestFaceName = 31;
constexpr double kPointsPerInch = 72;
constexpr int kLargestPoints = 1000;
constexpr int kLowByte = 0xff;

CFont FontFromSettings(const std::string& prefix) {
  LOGFONT font = FaceAndSizeFromSettings(prefix);
  font.lfWeight = Settings().GetInt(prefix + "Bold") != 0 ? FW_BOLD : FW_NORMAL;
  // Win32 keeps this flag in one byte, so a setting of 256 counts as not italic.
  font.lfItalic = (Settings().GetInt(prefix + "Ital") & kLowByte) != 0;
  return CFont(font);
}

}  // namespace

LOGFONT FaceAndSizeFromSettings(std::string_view prefix) {
  // A size that is absent, as it is after a change of language, leaves the system's size.
  const int points = std::clamp(Settings().GetInt(std::string(prefix) + "Size"), 0, kLargestPoints);
  LOGFONT font;
  // At 96 pixels per inch, 11 points give 14.67 and round to 15. The divisor is a double, so the
  // fraction survives until the rounding.
  font.lfHeight = static_cast<int>(std::lround(points * kPixelsPerInch / kPointsPerInch));
  font.lfFaceName = CutToBytes(Settings().GetString(std::string(prefix) + "Name"), kLongestFaceName);
  return font;
}

// Assigns into the existing font objects, so pointers handed out by GetAppFont stay valid and see
// the new fonts.
bool CKorvoApp::CreateAppFonts() {
  *fonts_[kTabsFont] = FontFromSettings("[Fonts]tabsFont");
  *fonts_[kListFont] = FontFromSettings("[Fonts]listFont");
  TraceMessage("CKorvoApp::CreateAppFonts()\n");
  return true;
}

CFont* CKorvoApp::GetAppFont(int which) const {
  // Any value other than kTabsFont gives the list font.
  return fonts_[which == kTabsFont ? kTabsFont : kListFont].get();
}

}  // namespace korvo
