#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korvo {

class CKorvoApp;
class Profile;

/** The settings store: built-in defaults, overlaid by the profile file, overlaid by what is set at run time.
 *
 *  A key is an INI section in brackets followed by the entry, "[World Params]rightaligned", and is compared
 *  exactly. It is either present, perhaps with an empty value, or absent. Every interface text is a setting.
 *  Colours hold red in the lowest byte, then green, then blue.
 *
 *  The store has no lock: use it on the user-interface thread only. */
class CKorvoSettings {
 public:
  /** Registers the defaults over the application's current profile file. Without `full`, only the user's
   *  own settings and the interface texts, which is what a language file can replace. */
  explicit CKorvoSettings(bool full);
  CKorvoSettings(const CKorvoSettings&) = delete;
  CKorvoSettings& operator=(const CKorvoSettings&) = delete;

  /** False, with `value` unchanged, when the key is absent. */
  bool GetString(std::string_view key, std::string& value) const;
  /** The value; empty when the key is absent. */
  std::string GetString(std::string_view key) const;
  /** False, with `value` -1, when the key is absent. A text that is no number reads as 0. */
  bool GetInt(std::string_view key, int& value) const;
  /** The value as a number; -1 when the key is absent. */
  int GetInt(std::string_view key) const;
  /** True exactly when the value reads as 1. */
  bool GetBool(std::string_view key) const;
  /** Bit 0 bold, bit 1 italic; 0 for any other number and for an absent key. */
  int GetStyle(std::string_view key) const;
  /** Black when the key is absent. */
  std::uint32_t GetColor(std::string_view key) const;
  /** Appends the values of base01, base02, ... up to the first absent key. */
  void GetList(std::string_view base, std::vector<std::string>& list) const;
  std::vector<std::string> GetList(std::string_view base) const;

  /** With `reread`, an entry in the profile file first replaces the value, and the key is present afterwards.
   */
  bool GetStringFromIni(std::string_view key, std::string& value, bool reread);
  bool GetIntFromIni(std::string_view key, int& value, bool reread);

  /** Change the value for this session only. An empty value removes the key. Always true. */
  bool SetString(std::string_view key, std::string_view value);
  bool SetInt(std::string_view key, int value);
  /** An empty value would remove its key and bring the default back, so an empty text is stored as this one
   *  blank, which reads back as empty. */
  static constexpr std::string_view kKeptEmpty = " ";

  /** As the setters; with `write` the profile file follows. False when that write fails; memory changes
   * anyway. */
  bool Store(std::string_view key, std::string_view value, bool write);
  bool StoreInt(std::string_view key, int value, bool write);
  /** Removes base01, base02, ... from memory and from the profile file. */
  void ClearList(std::string_view base);

  /** Takes over every key of `other` that is absent here, in memory only. */
  void AddMissing(const CKorvoSettings& other);

  /** Writes every key to the profile file. */
  void SaveAll() const;
  /** Writes one entry, or deletes it for an empty value, and leaves memory alone. */
  bool WriteToIni(std::string_view key, std::string_view value) const;
  /** Whether the profile file holds a non-empty entry for the key. */
  bool IsInIni(std::string_view key) const;

  /** Makes the key present, with the profile file's entry if there is one and else with `fallback`. */
  void LoadDefault(std::string_view key, std::string_view fallback);
  /** Fills a numbered list from the string table, writing it to the profile file; with 0, from that file. */
  void LoadResourceList(std::string_view base, unsigned firstStringId);
  /** Registers the twelve chat colours again. */
  void LoadChatColors();

  std::string GetInstallPath() const;

  /** The key of a list's item, counted from 1: base01 ... base09, base10, ... */
  static std::string ListKey(std::string_view base, int number);
  /** A system colour (COLOR_WINDOW and its like) as "red,green,blue". */
  static std::string SysColorToString(int index);
  /** Red stands before the first comma, blue after the last, green between them. Never fails. */
  static std::uint32_t ParseColor(std::string_view text);

 private:
  void Register(const Profile& profile, std::string_view key, std::string_view fallback);
  void RegisterTechnicalPart(Profile& profile);
  void RegisterChatColors(const Profile& profile);
  void RegisterList(Profile& profile, std::string_view base, unsigned firstStringId);
  /** The value as the store keeps it. Blanks around the nickname are no part of it, as the server and the
   *  other members read it, wherever it was typed or read from; one of blanks alone is kept empty. */
  static std::string_view KeptForm(std::string_view key, std::string_view value);
  /** Every change of a value goes through here; nothing removes the key. */
  void Assign(std::string_view key, std::optional<std::string_view> value);

  CKorvoApp& app_;
  std::map<std::string, std::string, std::less<>> values_;
};

/** The application's current store, which exists from `CKorvoApp::InitApp` on. Fetch it at each use and
 *  keep no reference: a start-up or a change of language replaces it. */
CKorvoSettings& Settings();

}  // namespace korvo
