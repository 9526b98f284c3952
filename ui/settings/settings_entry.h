#pragma once

namespace korvo {

/** The rows of the settings list, in the order of their digits in "[World Params]settingslistflag". */
enum SettingsEntry {
  kEntryConnection,
  kEntryPersonalData,
  kEntryBodyLanguage,
  kEntryChatMacros,
  kEntryAbout,
  kEntryAvatarLibrary,
  kEntryLanguage,
  kEntryVoice,
};

/** Whether the world lets the user at this entry: its digit is missing, or anything but "0". */
bool IsOffered(SettingsEntry entry);

}  // namespace korvo
