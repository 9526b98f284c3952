#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace korvo::os {

/** A tree of keys with text values, kept in one file. A key is a path of names joined by backslashes, such
 *  as "HKEY_CLASSES_ROOT\\.vtx"; the value with the empty name is the key's default. Case does not matter.
 *  Each change is written at once, and is false when it could not be. */
class Registry {
 public:
  /** The user's registry, "registry.ini" in HomeDirectory(). */
  Registry();
  explicit Registry(std::string file) : file_(std::move(file)) {}

  /** Whether the key was created, or one below it. */
  bool HasKey(std::string_view key) const;
  bool CreateKey(std::string_view key);

  /** Deletes the key with all below it. */
  bool DeleteKey(std::string_view key);

  std::optional<std::string> GetValue(std::string_view key, std::string_view name) const;

  /** Creates the key if need be. */
  bool SetValue(std::string_view key, std::string_view name, std::string_view value);

 private:
  std::string file_;
};

}  // namespace korvo::os
