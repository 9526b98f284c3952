// Reading and changing settings. How a store is first filled is in settings_defaults.cpp.

#include "control/app/settings.h"

#include "control/app/app.h"
#include "control/app/profile.h"
#include "control/app/trace_log.h"
#include "platform/os/strings.h"
#include "platform/win/drawing.h"

namespace korvo {
namespace {

constexpr int kAbsentNumber = -1;
// Both style bits set, 1 + 2, which makes 3 the highest valid style.
constexpr int kBoldAndItalic = 3;
constexpr std::string_view kNickname = "[Public Info]userName";

}  // namespace

CKorvoSettings& Settings() { return *TheApp().GetSettings(); }

bool CKorvoSettings::GetString(std::string_view key, std::string& value) const {
  const auto found = values_.find(key);
  if (found == values_.end()) return false;
  // A kept empty text is stored as one blank and must not reach the caller in that form.
  value = found->second == kKeptEmpty ? "" : found->second;
  return true;
}

std::string CKorvoSettings::GetString(std::string_view key) const {
  std::string value;
  GetString(key, value);
  return value;
}

bool CKorvoSettings::GetInt(std::string_view key, int& value) const {
  const auto found = values_.find(key);
  value = found == values_.end() ? kAbsentNumber : LeadingInt(found->second);
  return found != values_.end();
}

int CKorvoSettings::GetInt(std::string_view key) const {
  int value = 0;
  GetInt(key, value);
  return value;
}

bool CKorvoSettings::GetBool(std::string_view key) const { return GetInt(key) == 1; }

int CKorvoSettings::GetStyle(std::string_view key) const {
  const int style = GetInt(key);
  return style >= 0 && style <= kBoldAndItalic ? style : 0;
}

std::uint32_t CKorvoSettings::GetColor(std::string_view key) const { return ParseColor(GetString(key)); }

void CKorvoSettings::GetList(std::string_view base, std::vector<std::string>& list) const {
  std::string item;
  // The numbering must have no gap: with 01, 02 and 04 present, the loop ends at 03 and never
  // reaches 04. An item that is present but empty does not end it.
  for (int number = 1; GetString(ListKey(base, number), item); ++number) list.push_back(item);
}

std::vector<std::string> CKorvoSettings::GetList(std::string_view base) const {
  std::vector<std::string> list;
  GetList(base, list);
  return list;
}

bool CKorvoSettings::GetStringFromIni(std::string_view key, std::string& value, bool reread) {
  // The current value serves as the fallback, so a file without the entry leaves an ordinary value
  // as it was, while an absent key becomes present and empty.
  if (reread) LoadDefault(key, GetString(key));
  return GetString(key, value);
}

bool CKorvoSettings::GetIntFromIni(std::string_view key, int& value, bool reread) {
  if (reread) LoadDefault(key, GetString(key));
  return GetInt(key, value);
}

bool CKorvoSettings::SetString(std::string_view key, std::string_view value) {
  return Store(key, value, /*write=*/false);
}

bool CKorvoSettings::SetInt(std::string_view key, int value) { return StoreInt(key, value, /*write=*/false); }

bool CKorvoSettings::Store(std::string_view key, std::string_view value, bool write) {
  // Memory and file get the same normalised text. An empty one removes the key from memory and the
  // entry from the file; a nickname of blanks alone stays present as one blank.
  const std::string_view kept = KeptForm(key, value);
  Assign(key, kept.empty() ? std::nullopt : std::optional(kept));
  return !write || WriteToIni(key, kept);
}

bool CKorvoSettings::StoreInt(std::string_view key, int value, bool write) {
  return Store(key, std::to_string(value), write);
}

void CKorvoSettings::ClearList(std::string_view base) {
  // One visit serves the whole loop, so the file is read once and written once. Memory decides
  // where the list ends: the loop stops at the first number that is absent there.
  Profile profile(app_.GetProfileName());
  for (int number = 1; values_.contains(ListKey(base, number)); ++number) {
    const std::string key = ListKey(base, number);
    Assign(key, std::nullopt);
    profile.Set(key, "");
  }
  profile.Save();
}

void CKorvoSettings::AddMissing(const CKorvoSettings& other) {
  for (const auto& [key, value] : other.values_) {
    // A key that is present here with an empty value counts as present and keeps it.
    if (!values_.contains(key)) Assign(key, value);
  }
}

void CKorvoSettings::SaveAll() const {
  Profile profile(app_.GetProfileName());
  // Values go out in their stored form. For a key whose value is empty, Set deletes the entry
  // instead of writing one.
  for (const auto& [key, value] : values_) profile.Set(key, value);
  profile.Save();
}

bool CKorvoSettings::WriteToIni(std::string_view key, std::string_view value) const {
  Profile profile(app_.GetProfileName());
  // The value is written as given; Store has already normalised what it passes. If Set refuses the
  // key, nothing is saved.
  return profile.Set(key, value) && profile.Save();
}

bool CKorvoSettings::IsInIni(std::string_view key) const {
  return Profile(app_.GetProfileName()).HasText(key);
}

std::string CKorvoSettings::GetInstallPath() const { return app_.GetInstallPath(); }

std::string CKorvoSettings::ListKey(std::string_view base, int number) {
  // Pads to at least two digits: 7 gives base07, 12 gives base12 and 100 gives base100.
  return std::string(base) + Format("%02d", number);
}

std::string CKorvoSettings::SysColorToString(int index) {
  const COLORREF color = GetSysColor(static_cast<SysColor>(index));
  return Format("%d,%d,%d", GetRValue(color), GetGValue(color), GetBValue(color));
}

// "255,128,0" gives red 255, green 128, blue 0. With two parts, "10,20" is red 10 and blue 20; a
// single "128" is blue alone. Taking the last part relies on Split returning at least one, even
// for an empty text.
std::uint32_t CKorvoSettings::ParseColor(std::string_view text) {
  const std::vector<std::string_view> parts = Split(text, ',');
  const int red = parts.size() > 1 ? LeadingInt(parts[0]) : 0;
  const int green = parts.size() > 2 ? LeadingInt(parts[1]) : 0;
  return RGB(red, green, LeadingInt(parts.back()));
}

// The result points into `value` or at the constant, so it must not outlive `value`. For the
// nickname, " Ann " gives "Ann" and blanks alone give kKeptEmpty, but an empty text stays empty
// and so still removes the key in Store.
std::string_view CKorvoSettings::KeptForm(std::string_view key, std::string_view value) {
  if (key != kNickname || value.empty()) return value;
  const std::string_view name = Trim(value);
  return name.empty() ? kKeptEmpty : name;
}

void CKorvoSettings::Assign(std::string_view key, std::optional<std::string_view> value) {
  if (value) {
    values_[std::string(key)] = *value;
  } else {
    values_.erase(std::string(key));
  }
  // Comes after the map has changed, so that the new value is in place when the application
  // publishes. Removing one of these keys counts as a change too.
  if (key == TraceLog::kEnableKey || key == TraceLog::kDirectoryKey) app_.PublishTraceSettings();
}

}  // namespace korvo
