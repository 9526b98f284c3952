#pragma once

#include <string>
#include <string_view>

// Puts downloaded software into the install directory. `file` has its signature beside it, which must be that
// of a publisher in the directory's list of trusted keys. A failure leaves what was installed as it was.

namespace korvo::web {

/** A plain file name that ends in ".dll" or ".so", and so cannot be one of the user's own files. */
bool IsPlugInName(std::string_view name);

/** Installs a plug-in library and its signature under their own names. */
bool InstallPlugIn(const std::string& file, const std::string& installDirectory);

/** What follows "version=" in the signed comment of an installed plug-in. Empty when the plug-in is missing
 *  or fails its check. */
std::string InstalledVersion(const std::string& name, const std::string& installDirectory);

/** Makes the files of NAME.zip the content of the folder "speech/NAME/". They must have plain names. */
bool InstallSpeechPackage(const std::string& file, const std::string& installDirectory);

}  // namespace korvo::web
