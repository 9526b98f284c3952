/*
 * Checks a downloaded plug-in or speech package against the install directory's trusted keys, then
 * moves it into place. Both install functions get the file's bytes once, from `VerifiedContent`,
 * and examine and store those bytes rather than reading the file again. New files are written to a
 * `Staging` folder first, and `Commit` renames them to their destination. `InstalledVersion` puts
 * a plug-in already in place through the same signature and entry point checks before it reads the
 * version from the signature file.
 */
#include "platform/web/installer.h"

#include <algorithm>
#include <optional>

#include "platform/os/files.h"
#include "platform/os/library.h"
#include "platform/os/signature.h"
#include "platform/os/strings.h"
#include "platform/web/zip_archive.h"

namespace korvo::web {
namespace {

// The bytes that open an ELF file. A name ending in ".dll" passes `IsPlugInName`, but its content
// must begin with these all the same.
constexpr std::string_view kLibraryMagic = "\177ELF";
constexpr char kPlugInEntryPoint[] = "epclinit";
constexpr std::string_view kVersionComment = "trusted comment: version=";
// Counted from zero, so this is the third line of the signature file.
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
    // What is already there moves into the staging folder as NAME.old before the new one takes its
    // name, since a rename cannot replace a folder that has files in it. If the second of two
    // names fails after its old file was set aside, that file goes back first, then the first new
    // file returns to staging, then the first old one is restored. Undoing in reverse frees each
    // name before its old owner needs it.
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
    // Only renames that succeeded are noted, so the undoing in `Commit` does not touch a file that
    // was not moved.
    if (!os::RenameFile(from, to)) return false;
    moves_.emplace_back(from, to);
    return true;
  }

  std::string destination_;
  os::TemporaryDirectory directory_;
  std::vector<std::pair<std::string, std::string>> moves_;
};

/** The bytes of a file whose signature is a trusted publisher's; else nothing, and `failure` says why. */
std::optional<std::string> VerifiedContent(const std::string& file, const std::string& installDirectory,
                                           InstallFailure& failure) {
  auto content = os::TrustedKeys::Load(installDirectory).ReadVerified(file);
  // The cause is worked out from whether a signature file exists: present means it did not fit,
  // absent means none came. On success `failure` keeps the caller's value.
  if (!content)
    failure = os::FileExists(SignatureOf(file)) ? InstallFailure::kUntrusted : InstallFailure::kUnsigned;
  return content;
}

/** The network library enters a plug-in only through this function; one without it would be left out unseen.
 */
bool HasEntryPoint(std::string_view library) {
  // Loading a library runs its initialisers inside this process, so both callers verify the
  // signature before they come here.
  const auto loaded = os::Library::Load(library);
  return loaded && loaded->Find<void()>(kPlugInEntryPoint) != nullptr;
}

}  // namespace

bool IsPlugInName(std::string_view name) {
  return os::IsPlainFileName(name) && (EndsWithNoCase(name, ".dll") || EndsWithNoCase(name, ".so"));
}

std::string_view Describe(InstallFailure failure) {
  // There is no default case, so a compiler that checks switches can point out a new enumerator
  // that has no text yet.
  switch (failure) {
    case InstallFailure::kNone: return "installed";
    case InstallFailure::kDownload: return "the download failed";
    case InstallFailure::kUnsigned: return "no signature came with it";
    case InstallFailure::kUntrusted: return "its signature is no trusted publisher's for these bytes";
    case InstallFailure::kContent: return "it is signed, but its content is not what was asked for";
    case InstallFailure::kEntryPoint:
      return "it is signed, but does not load or lacks the entry point epclinit";
    case InstallFailure::kStoring: return "it could not be stored";
  }
  return "";
}

InstallFailure InstallPlugIn(const std::string& file, const std::string& installDirectory) {
  const std::string name(os::FileNameOf(file));
  InstallFailure failure = InstallFailure::kNone;
  const auto library = VerifiedContent(file, installDirectory, failure);
  if (!library) return failure;
  // A signature does not say what it was given for, and a speech package has one too.
  if (!IsPlugInName(name) || !library->starts_with(kLibraryMagic)) return InstallFailure::kContent;
  if (!HasEntryPoint(*library)) return InstallFailure::kEntryPoint;
  Staging staging(installDirectory);
  // The signature is stored with the library because `InstalledVersion` later verifies against it
  // and reads the version from it. The two are committed together, so a failed rename of one also
  // takes back the other.
  const bool stored = os::WriteFile(staging.PathOf(name), *library) &&
                      os::CopyFile(SignatureOf(file), staging.PathOf(SignatureOf(name))) &&
                      staging.Commit({name, SignatureOf(name)});
  return stored ? InstallFailure::kNone : InstallFailure::kStoring;
}

std::string InstalledVersion(const std::string& name, const std::string& installDirectory) {
  const std::string file = installDirectory + name;
  if (!os::IsPlainFileName(name)) return "";
  // One that cannot be used is as good as none, so that a download replaces it.
  const auto library = os::TrustedKeys::Load(installDirectory).ReadVerified(file);
  if (!library || !HasEntryPoint(*library)) return "";
  const std::string signature = os::ReadFile(SignatureOf(file)).value_or("");
  // The lines are views into `signature`, which must therefore live until the version has been
  // copied out. A third line of "trusted comment: version=1.2" gives "1.2"; a file of two lines
  // gives nothing.
  const std::vector<std::string_view> lines = SplitLines(signature);
  if (lines.size() <= kTrustedCommentLine || !lines[kTrustedCommentLine].starts_with(kVersionComment))
    return "";
  return std::string(Trim(lines[kTrustedCommentLine].substr(kVersionComment.size())));
}

InstallFailure InstallSpeechPackage(const std::string& file, const std::string& installDirectory) {
  InstallFailure failure = InstallFailure::kNone;
  const auto archive = VerifiedContent(file, installDirectory, failure);
  if (!archive) return failure;
  const auto entries = ReadZip(*archive, kLargestPackage);
  // The suffix is cut off before it is tested: "voice.zip" gives "voice". For a path shorter than
  // the suffix the subtraction wraps to a huge count, which `substr` limits to the whole text, and
  // the test below then refuses the file.
  const std::string name(os::FileNameOf(file.substr(0, file.size() - kPackageSuffix.size())));
  const auto isPlain = [](const ZipEntry& entry) { return os::IsPlainFileName(entry.name); };
  // One entry without a plain name refuses the whole package, before anything is written.
  if (!file.ends_with(kPackageSuffix) || !entries || entries->empty() || !os::IsPlainFileName(name) ||
      !std::ranges::all_of(*entries, isPlain)) {
    return InstallFailure::kContent;
  }
  const std::string packages = installDirectory + "speech/";
  // This has to come before `Staging`, which makes its own folder inside this one.
  if (!os::MakeDirectories(packages)) return InstallFailure::kStoring;

  Staging staging(packages);
  const std::string folder = staging.PathOf(name + "/");
  const auto unpack = [&folder](const ZipEntry& entry) {
    return os::WriteFile(folder + entry.name, entry.content);
  };
  // The folder is committed as a single name, so it replaces an older package instead of merging
  // with it: files that the new one lacks do not stay behind.
  const bool stored =
      os::MakeDirectories(folder) && std::ranges::all_of(*entries, unpack) && staging.Commit({name});
  return stored ? InstallFailure::kNone : InstallFailure::kStoring;
}

}  // namespace korvo::web
