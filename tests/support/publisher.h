#pragma once

#include <string>

#include "platform/os/files.h"

namespace korvo::test {

/** Somebody with a fresh key pair who signs files with the real minisign tool. */
class Publisher {
 public:
  Publisher();

  /** Writes the signature beside the file. The comment is signed too. */
  void Sign(const std::string& path, const std::string& comment = "test") const;

  /** Adds the public key to the trusted keys of an install directory. */
  void BeTrustedIn(const std::string& directory) const;

 private:
  os::TemporaryDirectory keys_;
};

}  // namespace korvo::test
