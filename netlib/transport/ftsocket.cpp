/*
 * Swaps the file name in an outgoing fetch link for a random offer id, and serves the file's bytes
 * in chunks to whoever asks by that id. A rewrite finds the name, reads the file into a block, or
 * shares the block of an earlier copy of the same envelope, and enters an offer in a process-wide
 * map. Reads look up that map and mark the offer as fetched, which lengthens its life. Expired
 * offers leave only when the expiry function is called.
 */
#include "netlib/transport/ftsocket.h"

#include <map>
#include <memory>
#include <optional>

#include "netlib/transport/chnpack.h"
#include "platform/os/clock.h"
#include "platform/os/files.h"
#include "platform/os/random.h"
#include "platform/os/strings.h"

namespace korvo {
namespace {

constexpr size_t kMaxRewrittenPacket = 1024;
constexpr size_t kChunkSize = 512;
constexpr int64_t kUnfetchedLifeSeconds = 120;
constexpr int64_t kFetchedLifeSeconds = 180;
constexpr char kCommandMark = '\x01';
constexpr std::string_view kFileKey = "FIL=";
constexpr size_t npos = std::string_view::npos;

// An envelope is known by its sequence and where it goes, for it keeps both while it is resent.
struct ftEnvelope {
  uint16_t sequence;
  os::Address destination;

  bool operator==(const ftEnvelope&) const = default;
};

struct ftOffer {
  std::shared_ptr<const std::string> block;
  std::optional<ftEnvelope> envelope;  // the one that made it, if that is resent until acknowledged
  int64_t created = 0;
  bool fetched = false;
};

std::map<uint32_t, ftOffer>& Offers() {
  static auto& offers = *new std::map<uint32_t, ftOffer>;
  return offers;
}

// Where "FIL=" and the name after it stand in a packet.
struct FileParameter {
  size_t begin;
  size_t end;
  std::string_view name;
};

// The preferred text wins even where the other stands earlier. A `from` of npos finds nothing, so
// the result of a failed search can be passed on as the next start.
size_t FindEither(std::string_view text, std::string_view preferred, std::string_view other, size_t from) {
  const size_t found = text.find(preferred, from);
  return found != npos ? found : text.find(other, from);
}

std::optional<FileParameter> FindFileParameter(std::string_view packet) {
  const auto text = ftsocketOfferText(packet);
  if (!text) return std::nullopt;
  // The text is the tail of the packet, so the difference of the sizes is where it starts, and all
  // positions found count from the packet's first byte.
  const size_t link = FindEither(packet, "/ftfetch?", "/ftfetch.exe?", packet.size() - text->size());
  const size_t separator = FindEither(packet, "?FIL=", "&FIL=", link);
  if (separator == npos) return std::nullopt;
  // In "/ftfetch?FIL=a.txt&", counted from the slash, the separator is at 8, the name at 13 and
  // its end at 18. A name with no end mark after it makes no offer.
  const size_t name = separator + 1 + kFileKey.size();
  const size_t end = FindEither(packet, "&", {&kCommandMark, 1}, name);
  if (end == npos) return std::nullopt;
  return FileParameter{separator + 1, end, packet.substr(name, end - name)};
}

std::optional<std::string> ReadOffered(std::string_view baseDirectory, std::string_view name) {
  const std::string path = os::AsDirectory(baseDirectory).append("transfer/").append(name);
  // A ".." could lead out of "transfer/", and a NUL could cut the path short in a system call. The
  // test covers the whole path, so a base directory with ".." in it offers nothing either.
  if (baseDirectory.empty() || Contains(path, "..") || path.find('\0') != npos) return std::nullopt;
  return os::ReadFile(path);
}

// The mode letter and the block's size, the name, and the contents, with a NUL between each two.
constexpr size_t kBlockHead = 9;
std::string MakeBlock(char mode, std::string_view name, std::string_view contents) {
  constexpr size_t kFixedSize = kBlockHead + 2;
  // The size counts the whole block, head included: a name of 5 bytes and contents of 3 give 11 +
  // 5 + 3 = 19, written as 00000013.
  std::string block = Format("%c%08zx", mode, kFixedSize + name.size() + contents.size());
  block.append(1, '\0').append(name).append(1, '\0').append(contents);
  return block;
}

bool IsBlockOf(const std::string& block, char mode, std::string_view name) {
  const std::string_view head = std::string_view(block).substr(kBlockHead);
  // The NUL after the name must match too, or "a" would pass for the block of "a.txt". The size
  // test comes first and keeps both indexes in range.
  return block.front() == mode && head.size() > name.size() + 1 && head[0] == '\0' &&
         head.substr(1, name.size()) == name && head[name.size() + 1] == '\0';
}

// Each copy of an envelope makes an offer of its own, and all offer the file as the first copy read it.
std::shared_ptr<const std::string> BlockOfEarlierCopy(char mode, const ftEnvelope& envelope,
                                                      std::string_view name) {
  for (const auto& [id, offer] : Offers()) {
    // An offer without an envelope equals none, so a packet sent outside PKT_RELIABLE reads its
    // file anew.
    if (offer.envelope == envelope && IsBlockOf(*offer.block, mode, name)) return offer.block;
  }
  return nullptr;
}

std::shared_ptr<const std::string> ReadBlock(char mode, std::string_view baseDirectory,
                                             const std::optional<ftEnvelope>& envelope,
                                             std::string_view name) {
  if (envelope) {
    if (auto block = BlockOfEarlierCopy(mode, *envelope, name)) return block;
  }
  const auto contents = ReadOffered(baseDirectory, name);
  return contents ? std::make_shared<const std::string>(MakeBlock(mode, name, *contents)) : nullptr;
}

uint32_t UnusedId() {
  uint32_t id = os::Random32();
  while (Offers().contains(id)) id = os::Random32();
  return id;
}

}  // namespace

std::optional<std::string> ftsocketOfferRewrite(char mode, std::string_view baseDirectory,
                                                std::string_view packet, os::Address destination) {
  const auto parameter = FindFileParameter(packet);
  if (!parameter) return std::nullopt;
  std::optional<ftEnvelope> envelope;
  if (chnpackType(packet) == PKT_RELIABLE)
    envelope = ftEnvelope{chnpackEnvelopeSequence(packet), destination};
  auto block = ReadBlock(mode, baseDirectory, envelope, parameter->name);
  if (!block) return std::nullopt;

  const uint32_t id = UnusedId();
  std::string rewritten(packet);
  // The new parameter is 26 characters long whatever the name was, so a short name makes the
  // packet grow: "FIL=a.txt" adds 17 bytes.
  rewritten.replace(parameter->begin, parameter->end - parameter->begin,
                    Format("FID=%c%08x&CID=%08x", mode, id, chnpackId(chnpackMessage(packet))));
  if (rewritten.size() > kMaxRewrittenPacket) return std::nullopt;
  // Entered only after the size test, so a packet that grew too long leaves no offer behind.
  Offers()[id] = {std::move(block), envelope, os::NowUnixSeconds()};
  return rewritten;
}

std::string_view ftsocketOfferRead(uint32_t id, uint32_t offset) {
  const auto found = Offers().find(id);
  if (found == Offers().end()) return {};
  ftOffer& offer = found->second;
  offer.fetched = true;
  const std::string_view block = *offer.block;
  // A block of 1200 bytes gives 512 at offset 0, 512 at 512, 176 at 1024 and nothing at 1200. The
  // view points into the offer's block, without a copy.
  return offset < block.size() ? block.substr(offset, kChunkSize) : std::string_view();
}

void ftsocketOfferExpire() {
  const int64_t now = os::NowUnixSeconds();
  std::erase_if(Offers(), [now](const auto& entry) {
    // Both lives count from the making of the offer, and a fetch does not restart them: one made
    // at second 1000 goes at 1121, or at 1181 if fetched. A block shared by several offers lasts
    // as long as the last of them.
    return now > entry.second.created + (entry.second.fetched ? kFetchedLifeSeconds : kUnfetchedLifeSeconds);
  });
}

}  // namespace korvo
