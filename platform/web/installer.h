#pragma once

#include <string>
#include <string_view>

// Puts downloaded software into the install directory. `file` has its signature beside it, which must be that
// of a publisher in the directory's list of trusted keys. A failure leaves what was installed as it was.

namespace korvo::web {

/** Why a download was not installed. */
enum class InstallFailure {
  kNone,
  kDownload,    ///< the file did not arrive whole
  kUnsigned,    ///< no signature came with it
  kUntrusted,   ///< the signature is no trusted publisher's, or not for these bytes
  kContent,     ///< signed, but not what it should be: no archive, no library, or names that lead elsewhere
  kEntryPoint,  ///< a signed library that cannot be loaded, or lacks the plug-in's entry point
  kStoring,     ///< it could not be written
};

/** The cause in a few words, for the trace. */
std::string_view Describe(InstallFailure failure);

/** A plain file name that ends in ".dll" or ".so", and so cannot be one of the user's own files. */
bool IsPlugInName(std::string_view name);

/** Installs a plug-in library and its signature under their own names. The library is loaded once to see that
 *  it has its entry point. */
InstallFailure InstallPlugIn(const std::string& file, const std::string& installDirectory);

/** What follows "version=" in the signed comment of an installed plug-in. Empty when the plug-in is missing,
 *  fails its check or lacks its entry point. */
std::string InstalledVersion(const std::string& name, const std::string& installDirectory);

/** Makes the files of NAME.zip the content of the folder "speech/NAME/". They must have plain names. */
InstallFailure InstallSpeechPackage(const std::string& file, const std::string& installDirectory);

}  // namespace korvo::web
