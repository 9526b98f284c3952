#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korvo::os {

/** A file's signature lies beside it under this suffix, as the minisign tool writes it. */
inline constexpr std::string_view kSignatureSuffix = ".minisig";

/** The file in the install directory that lists the trusted publishers. */
inline constexpr std::string_view kTrustedKeysFile = "trusted-keys.pub";

/** The publishers whose Ed25519 signatures are accepted. */
class TrustedKeys {
 public:
  /** Takes every line that is a minisign public key, so public-key files can simply be concatenated. */
  explicit TrustedKeys(std::string_view text);

  /** From kTrustedKeysFile in `directory`. Without that file nobody is trusted. */
  static TrustedKeys Load(const std::string& directory);

  /** Whether `signature`, the text of a signature file, is a trusted publisher's for exactly `content`. */
  bool Verify(std::string_view content, std::string_view signature) const;

  /** The content of a file whose signature is good. Use these bytes: the file may have changed since. */
  std::optional<std::string> ReadVerified(const std::string& path) const;

 private:
  std::vector<std::string> keys_;
};

}  // namespace korvo::os
