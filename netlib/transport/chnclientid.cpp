// "csinit.dat": four words, each byte hidden among random filler. The second and the fourth word prove the
// first and the third, which are the client id.
#include <array>

#include "netlib/transport/chnconfig.h"
#include "netlib/transport/chnpack.h"
#include "netlib/transport/chtimer.h"
#include "platform/os/clock.h"
#include "platform/os/files.h"
#include "platform/os/random.h"

namespace korvo {
namespace {

using Words = std::array<uint32_t, 4>;

constexpr size_t kFileSize = 76;
constexpr size_t kBytesPerWord = 4;
constexpr uint32_t kCheckA = 0x4B6F7276;
constexpr uint32_t kCheckB = 0x6F4E6574;

// Byte 0 is a word's most significant.
constexpr size_t OffsetOf(size_t word, size_t byte) { return 16 * byte + 4 * word + 3; }

std::string Scatter(const Words& words) {
  std::string file(kFileSize, '\0');
  for (char& filler : file) filler = static_cast<char>(os::Random32());
  for (size_t word = 0; word < words.size(); ++word) {
    for (size_t byte = 0; byte < kBytesPerWord; ++byte) {
      file[OffsetOf(word, byte)] = static_cast<char>(words[word] >> (24 - 8 * byte));
    }
  }
  return file;
}

// All zero when the file is not one of ours.
Words Gather(std::string_view file) {
  if (file.size() != kFileSize) return {};
  Words words{};
  for (size_t word = 0; word < words.size(); ++word) {
    for (size_t byte = 0; byte < kBytesPerWord; ++byte) {
      words[word] = words[word] << 8 | static_cast<uint8_t>(file[OffsetOf(word, byte)]);
    }
  }
  return (words[0] ^ words[1]) == kCheckA && (words[2] ^ words[3]) == kCheckB ? words : Words{};
}

std::string ClientId(const Words& words) { return PacketWriter().u32(words[0]).u32(words[2]).take(); }

std::string PathIn(std::string directory) {
  if (!directory.ends_with('/') && !directory.ends_with('\\')) {
    directory += directory.find('\\') != std::string::npos ? '\\' : '/';
  }
  return directory + "csinit.dat";
}

}  // namespace

std::string chnsessLoadClientId(const std::string& directory) {
  const std::string path = PathIn(directory);
  if (os::FileExists(path)) return ClientId(Gather(os::ReadFile(path, kFileSize).value_or("")));

  const auto time = static_cast<uint32_t>(os::NowUnixSeconds());
  const uint32_t random = os::Random32() ^ static_cast<uint32_t>(chTimerNow());
  const Words words = {time, time ^ kCheckA, random, random ^ kCheckB};
  return os::WriteFile(path, Scatter(words)) ? ClientId(words) : std::string();
}

}  // namespace korvo
