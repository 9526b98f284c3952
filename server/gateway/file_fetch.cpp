/*
 * Pulls an offered file out of a member's client piece by piece and turns it into one download.
 * Advance() asks for a window that starts right after the octets held, OnChunk() appends only a
 * chunk that begins exactly there, and Outcome() checks whether the block is complete. Lost chunks
 * are recovered only by asking again, so Advance() must be called regularly until it returns a
 * page.
 */
#include "server/gateway/file_fetch.h"

#include "platform/os/files.h"
#include "server/wire/numbers.h"
#include "server/wire/protocol.h"

namespace korvo::server {
namespace {

constexpr std::size_t kWindow = 32 * 512;
constexpr std::size_t kMaxBlock = 64 << 20;
constexpr Ticks kAskAgainAfter = 2'500;
constexpr Ticks kGiveUpAfter = 30'000;

constexpr std::size_t kSizeOffset = 1;
constexpr std::size_t kSizeDigits = 8;
// One mode letter, eight digits and a NUL come before the name: 1 + 8 + 1 = 10.
constexpr std::size_t kNameOffset = 10;

// Always as a download: a member's page must not run as one of this server's.
HttpResponse Download(std::string_view name, BytesView content) {
  return {.contentType = "application/octet-stream",
          .body = Bytes(content),
          .moreHeaders = "Content-Disposition: attachment; filename=\"" +
                         PercentEncode(os::FileNameOf(name)) + "\"\r\n"};
}

}  // namespace

bool FileFetch::IsFor(const HttpRequest& request) {
  return request.path.ends_with("/ftfetch") || request.path.ends_with("/ftfetch.exe");
}

std::optional<FileFetch::Link> FileFetch::LinkIn(const HttpRequest& request) {
  const std::string_view fid = request.Parameter("FID");  // begins with the client's mode letter
  // An empty text has no letter to skip, and substr(1) on it would throw. "F1c" gives offer 0x1c,
  // which is 28.
  const auto offer = ParseNumber(fid.substr(fid.empty() ? 0 : 1), kHexadecimal);
  const auto avatar = ParseNumber(request.Parameter("CID"), kHexadecimal);
  return offer && avatar ? std::optional(Link{*offer, *avatar}) : std::nullopt;
}

FileFetch::FileFetch(Outlet& outlet, const Path& path, std::uint32_t offer, std::uint32_t ticket, Ticks now)
    : outlet_(outlet), path_(path), offer_(offer), ticket_(ticket), lastProgress_(now) {}

void FileFetch::OnChunk(Address sender, BytesView packet, Ticks now) {
  Reader in(packet.substr(1));
  const std::uint32_t ticket = in.u32();
  in.u32();
  const std::uint32_t offer = in.u32();
  const std::uint32_t offset = in.u32();
  const BytesView bytes = in.bytes(in.u32());
  // With 1,024 octets held, only a chunk at offset 1,024 fits; a repeat at 512 or one at 1,536
  // would garble the block.
  if (!in.ok() || sender != path_.member || ticket != ticket_ || offer != offer_ || offset != block_.size())
    return;
  block_ += bytes;
  ended_ = ended_ || bytes.empty();
  lastProgress_ = now;
}

std::optional<HttpResponse> FileFetch::Advance(Ticks now) {
  if (std::optional<HttpResponse> outcome = Outcome()) return outcome;
  if (now - lastProgress_ > kGiveUpAfter) return HttpResponse::Error(HttpStatus::kGatewayTimeout);
  // Due at once on the first call, as both sizes are 0, then whenever the window is filled or the
  // wait is over. Stuck at 5,120 octets, it asks again from there, up to 21,504.
  if (block_.size() >= askedUpTo_ || now - lastAsked_ >= kAskAgainAfter) {
    askedUpTo_ = block_.size() + kWindow;
    lastAsked_ = now;
    outlet_.Send(
        path_,
        Writer().u8(kFileRequest).u32(ticket_).u32(0).u32(offer_).u32(block_.size()).u32(kWindow).data());
  }
  return std::nullopt;
}

std::optional<HttpResponse> FileFetch::Outcome() const {
  const auto notFound = [] { return HttpResponse::Error(HttpStatus::kNotFound); };
  if (block_.size() >= kNameOffset) {
    const std::size_t size =
        ParseNumber(BytesView(block_).substr(kSizeOffset, kSizeDigits), kHexadecimal).value_or(0);
    // The size counts the 10 octets before the name too. Testing it as soon as it can be read
    // keeps an oversized block from being gathered; a malformed size has become 0 and fails as
    // well.
    if (size <= kNameOffset || size > kMaxBlock) return notFound();
    if (block_.size() >= size) {
      const BytesView rest = BytesView(block_).substr(kNameOffset, size - kNameOffset);
      const BytesView name = UpToNul(rest);
      // Without a NUL the name fills the whole rest, and there is no content to tell apart from
      // it.
      return name.size() == rest.size() ? notFound() : Download(name, rest.substr(name.size() + 1));
    }
  }
  return ended_ ? std::optional(notFound()) : std::nullopt;
}

}  // namespace korvo::server
