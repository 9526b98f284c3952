#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace korvo {

struct ProfileContent;

/** One visit to a profile file, by settings key: it is read once, and written once by `Save`. Nothing is kept
 *  between visits, so that entries which the user or another process changes meanwhile are not lost. */
class Profile {
 public:
  explicit Profile(const std::string& path);

  /** The entry with its line feeds restored; nothing when it is absent. */
  std::optional<std::string> Get(std::string_view key) const;
  bool HasText(std::string_view key) const;

  /** An empty value deletes the entry. False for a key that no INI file can hold. */
  bool Set(std::string_view key, std::string_view value);

  /** Touches the file only if something has changed. */
  bool Save() const;

  /** The text with a line feed for each backslash that is followed by "n" or "N". */
  static std::string Unescaped(std::string_view text);

 private:
  std::shared_ptr<ProfileContent> content_;
};

/** Joins all visits to the application's profile file into one for as long as it lives, and saves at its end.
 *  Until then a write cannot tell that it fails. No message loop may run meanwhile, and batches do not nest.
 */
class ProfileBatch {
 public:
  ProfileBatch();
  ~ProfileBatch();
  ProfileBatch(const ProfileBatch&) = delete;
  ProfileBatch& operator=(const ProfileBatch&) = delete;
};

}  // namespace korvo
