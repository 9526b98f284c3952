/*
 * Makes a minisign key pair in a temporary directory, signs files with the secret half and appends
 * the public half to an install directory's trusted keys. The constructor waits for the tool to
 * end, so that later calls find both key files.
 */
#include "tests/support/publisher.h"

#include <gtest/gtest.h>

#include "platform/os/process.h"
#include "platform/os/signature.h"

namespace korvo::test {

Publisher::Publisher() {
  // With -W the secret key has no password, so no call stops at a prompt.
  os::Process minisign({"minisign", "-G", "-W", "-p", keys_.path() + "public", "-s", keys_.path() + "secret"},
                       {.outputFile = "/dev/null"});
  EXPECT_EQ(minisign.Wait(), 0);
}

void Publisher::Sign(const std::string& path, const std::string& comment) const {
  EXPECT_EQ(os::Process({"minisign", "-S", "-s", keys_.path() + "secret", "-t", comment, "-m", path}).Wait(),
            0);
}

void Publisher::BeTrustedIn(const std::string& directory) const {
  const std::string file = os::AsDirectory(directory).append(os::kTrustedKeysFile);
  const std::string key = os::ReadFile(keys_.path() + "public").value_or("");
  // Rewrites the old content with the key behind it, so keys added earlier stay. A missing file
  // counts as empty.
  EXPECT_TRUE(os::WriteFile(file, os::ReadFile(file).value_or("") + key));
}

}  // namespace korvo::test
