#pragma once

#include <span>
#include <string_view>

// The built-in value of every setting whose default is a constant.

namespace korvo {

struct SettingDefault {
  std::string_view key;
  std::string_view value;
};

// Only a full store holds these.
std::span<const SettingDefault> WorldDefaults();
std::span<const SettingDefault> PresentationDefaults();

// Every store holds these, so a language file can replace them.
std::span<const SettingDefault> UserDefaults();
std::span<const SettingDefault> WindowTexts();
std::span<const SettingDefault> DialogTexts();
std::span<const SettingDefault> MessageTexts();

}  // namespace korvo
