/*
 * Checks detached minisign signatures with libsodium. Public keys are decoded once, when a
 * TrustedKeys is built, and kept as raw bytes with their head. Verify splits the signature text
 * into lines, picks keys by their id and demands that one key signed both the content, or its
 * hash, and the trusted comment. ReadVerified returns the very bytes that were checked.
 */
#include "platform/os/signature.h"

#include <sodium.h>

#include <algorithm>

#include "platform/os/files.h"
#include "platform/os/strings.h"

namespace korvo::os {
namespace {

// A key and a signature both begin with two letters for the algorithm and the eight bytes of the key's id.
constexpr size_t kAlgorithmSize = 2;
constexpr size_t kKeyIdSize = 8;
constexpr size_t kHeadSize = kAlgorithmSize + kKeyIdSize;
constexpr std::string_view kSignsContent = "Ed";
constexpr std::string_view kSignsHash = "ED";
constexpr std::string_view kTrustedComment = "trusted comment: ";

// The lines of a signature file: a free comment, the content's signature, a trusted comment, and a
// signature of those two.
enum SignatureLine : size_t {
  kFreeCommentLine,
  kContentSignatureLine,
  kTrustedCommentLine,
  kCommentSignatureLine
};
constexpr size_t kSignatureLines = kCommentSignatureLine + 1;

const unsigned char* Bytes(std::string_view text) {
  return reinterpret_cast<const unsigned char*>(text.data());
}

// Succeeds only for exactly expectedSize bytes: libsodium refuses a text that does not fit the
// buffer, and the size test refuses a shorter one. As no end pointer is passed, a character
// outside base64 fails too, which is how comment lines in a key file drop out.
std::optional<std::string> DecodeBase64(std::string_view text, size_t expectedSize) {
  std::string bytes(expectedSize, '\0');
  size_t size = 0;
  if (sodium_base642bin(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size(), text.data(),
                        text.size(), " \t", &size, nullptr, sodium_base64_VARIANT_ORIGINAL) != 0 ||
      size != expectedSize) {
    return std::nullopt;
  }
  return bytes;
}

std::string Hash(std::string_view content) {
  std::string hash(crypto_generichash_BYTES_MAX, '\0');
  crypto_generichash(reinterpret_cast<unsigned char*>(hash.data()), hash.size(), Bytes(content),
                     content.size(), nullptr, 0);
  return hash;
}

// Expects a bare signature without its head, but a key with it: the 32 key bytes start at offset
// 10.
bool Signs(std::string_view signature, std::string_view message, std::string_view key) {
  return crypto_sign_verify_detached(Bytes(signature), Bytes(message), message.size(),
                                     Bytes(key) + kHeadSize) == 0;
}

}  // namespace

TrustedKeys::TrustedKeys(std::string_view text) {
  for (const std::string_view line : SplitLines(text)) {
    auto key = DecodeBase64(line, kHeadSize + crypto_sign_PUBLICKEYBYTES);
    // A key is tagged "Ed" even if its signatures are tagged "ED", so this one tag is enough.
    if (key && key->starts_with(kSignsContent)) keys_.push_back(std::move(*key));
  }
}

TrustedKeys TrustedKeys::Load(const std::string& directory) {
  return TrustedKeys(ReadFile(AsDirectory(directory).append(kTrustedKeysFile)).value_or(""));
}

bool TrustedKeys::Verify(std::string_view content, std::string_view signature) const {
  const std::vector<std::string_view> lines = SplitLines(signature);
  // sodium_init returns 1 when it has already run, so only a negative result is a failure.
  if (sodium_init() < 0 || lines.size() < kSignatureLines ||
      !lines[kTrustedCommentLine].starts_with(kTrustedComment)) {
    return false;
  }
  const auto ofContent = DecodeBase64(lines[kContentSignatureLine], kHeadSize + crypto_sign_BYTES);
  const auto ofComment = DecodeBase64(lines[kCommentSignatureLine], crypto_sign_BYTES);
  if (!ofContent || !ofComment) return false;

  // Declared outside the branch because `content` may become a view of it and is read until the
  // end.
  std::string hash;
  if (ofContent->starts_with(kSignsHash)) {
    hash = Hash(content);
    content = hash;
  } else if (!ofContent->starts_with(kSignsContent)) {
    return false;
  }
  const std::string bare = ofContent->substr(kHeadSize);
  // The second signature covers the 64 bare signature bytes followed by the comment without its
  // prefix, which ties the comment to this content.
  const std::string commented = bare + std::string(lines[kTrustedCommentLine].substr(kTrustedComment.size()));
  return std::any_of(keys_.begin(), keys_.end(), [&](const std::string& key) {
    return key.compare(kAlgorithmSize, kKeyIdSize, *ofContent, kAlgorithmSize, kKeyIdSize) == 0 &&
           Signs(bare, content, key) && Signs(*ofComment, commented, key);
  });
}

std::optional<std::string> TrustedKeys::ReadVerified(const std::string& path) const {
  auto content = ReadFile(path);
  const auto signature = ReadFile(path + std::string(kSignatureSuffix));
  if (!content || !signature || !Verify(*content, *signature)) return std::nullopt;
  return content;
}

}  // namespace korvo::os
