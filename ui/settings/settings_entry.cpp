#include "ui/settings/settings_entry.h"

#include "control/app/settings.h"
#include "platform/os/strings.h"

namespace korvo {

bool IsOffered(SettingsEntry entry) {
  const std::string digits(Trim(Settings().GetString("[World Params]settingslistflag")));
  const auto place = static_cast<std::size_t>(entry);
  return place >= digits.size() || digits[place] != '0';
}

}  // namespace korvo
