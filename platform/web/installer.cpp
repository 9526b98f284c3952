#include "platform/web/installer.h"

#include <algorithm>

#include "platform/os/files.h"
#include "platform/os/signature.h"
#include "platform/os/strings.h"
#include "platform/web/zip_archive.h"

namespace korvo::web {
namespace {

constexpr std::string_view kLibraryMagic = "\177ELF";
constexpr std::string_view kVersionComment = "trusted comment: version=";
constexpr size_t kTrustedCommentLine = 2;
constexpr std::string_view kPackageSuffix = ".zip";
constexpr size_t kLargestPackage = size_t{64} << 20;

std::string SignatureOf(const std::string& file) { return file + std::string(os::kSignatureSuffix); }

/** New files and folders, made ready beside their destination so that renaming puts them in place. */
class Staging {
 public:
  explicit Staging(const std::string& destination) : destination_(destination), directory_(destination) {}

  std::string PathOf(const std::string& name) const { return directory_.path() + name; }

  /** Replaces all of these, or none. */
  bool Commit(const std::vector<std::string>& names) {
    for (const std::string& name : names) {
      const std::string target = destination_ + name;
      if ((os::Stat(target) && !Move(target, PathOf(name + ".old"))) || !Move(PathOf(name), target)) {
        std::for_each(moves_.rbegin(), moves_.rend(),
                      [](const auto& move) { os::RenameFile(move.second, move.first); });
        return false;
      }
    }
    return true;
  }

 private:
  bool Move(const std::string& from, const std::string& to) {
    if (!os::RenameFile(from, to)) return false;
    moves_.emplace_back(from, to);
    return true;
  }

  std::string destination_;
  os::TemporaryDirectory directory_;
  std::vector<std::pair<std::string, std::string>> moves_;
};

}  // namespace

bool IsPlugInName(std::string_view name) {
  return os::IsPlainFileName(name) && (EndsWithNoCase(name, ".dll") || EndsWithNoCase(name, ".so"));
}

bool InstallPlugIn(const std::string& file, const std::string& installDirectory) {
  const std::string name(os::FileNameOf(file));
  const auto library = os::TrustedKeys::Load(installDirectory).ReadVerified(file);
  // A signature does not say what it was given for, and a speech package has one too.
  if (!IsPlugInName(name) || !library || !library->starts_with(kLibraryMagic)) return false;
  Staging staging(installDirectory);
  return os::WriteFile(staging.PathOf(name), *library) &&
         os::CopyFile(SignatureOf(file), staging.PathOf(SignatureOf(name))) &&
         staging.Commit({name, SignatureOf(name)});
}

std::string InstalledVersion(const std::string& name, const std::string& installDirectory) {
  const std::string file = installDirectory + name;
  if (!os::IsPlainFileName(name) || !os::TrustedKeys::Load(installDirectory).ReadVerified(file)) return "";
  const std::string signature = os::ReadFile(SignatureOf(file)).value_or("");
  const std::vector<std::string_view> lines = SplitLines(signature);
  if (lines.size() <= kTrustedCommentLine || !lines[kTrustedCommentLine].starts_with(kVersionComment))
    return "";
  return std::string(Trim(lines[kTrustedCommentLine].substr(kVersionComment.size())));
}

bool InstallSpeechPackage(const std::string& file, const std::string& installDirectory) {
  const auto archive = os::TrustedKeys::Load(installDirectory).ReadVerified(file);
  const auto entries = archive ? ReadZip(*archive, kLargestPackage) : std::nullopt;
  if (!file.ends_with(kPackageSuffix) || !entries || entries->empty()) return false;
  const std::string name(os::FileNameOf(file.substr(0, file.size() - kPackageSuffix.size())));
  const std::string packages = installDirectory + "speech/";
  if (!os::IsPlainFileName(name) || !os::MakeDirectories(packages)) return false;

  Staging staging(packages);
  const std::string folder = staging.PathOf(name + "/");
  const auto unpack = [&folder](const ZipEntry& entry) {
    return os::IsPlainFileName(entry.name) && os::WriteFile(folder + entry.name, entry.content);
  };
  return os::MakeDirectories(folder) && std::ranges::all_of(*entries, unpack) && staging.Commit({name});
}

}  // namespace korvo::web
