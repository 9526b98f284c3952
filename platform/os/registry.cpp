/*
 * Keeps a tree of keys as the sections of an INI file, which is loaded afresh for each call, so an
 * object holds nothing but the path. A change edits the loaded copy in memory and saves it whole.
 * Deeper keys are found by comparing section names.
 */
#include "platform/os/registry.h"

#include <algorithm>

#include "platform/os/files.h"
#include "platform/os/ini_file.h"
#include "platform/os/program.h"
#include "platform/os/strings.h"

namespace korvo::os {
namespace {

std::string_view EntryFor(std::string_view name) { return name.empty() ? "@" : name; }

// The backslash test keeps siblings apart: A\B is at or below A, while AB is not.
bool IsAtOrBelow(std::string_view candidate, std::string_view key) {
  return StartsWithNoCase(candidate, key) &&
         (candidate.size() == key.size() || candidate[key.size()] == '\\');
}

}  // namespace

Registry::Registry() : file_(HomeDirectory() + "registry.ini") {}

bool Registry::HasKey(std::string_view key) const {
  const std::vector<std::string> keys = IniFile::Load(file_).Sections();
  return std::any_of(keys.begin(), keys.end(), [&](const std::string& k) { return IsAtOrBelow(k, key); });
}

// Writing an empty default value makes the section exist. HasKey comes first so that a key with a
// default keeps it.
bool Registry::CreateKey(std::string_view key) { return HasKey(key) || SetValue(key, "", ""); }

bool Registry::DeleteKey(std::string_view key) {
  if (!HasKey(key)) return true;
  IniFile ini = IniFile::Load(file_);
  for (const std::string& candidate : ini.Sections()) {
    if (IsAtOrBelow(candidate, key)) ini.RemoveSection(candidate);
  }
  return ini.Save(file_);
}

std::optional<std::string> Registry::GetValue(std::string_view key, std::string_view name) const {
  return IniFile::Load(file_).Get(key, EntryFor(name));
}

bool Registry::SetValue(std::string_view key, std::string_view name, std::string_view value) {
  MakeDirectories(std::string(DirectoryOf(file_)));
  IniFile ini = IniFile::Load(file_);
  return ini.Set(key, EntryFor(name), value) && ini.Save(file_);
}

}  // namespace korvo::os
