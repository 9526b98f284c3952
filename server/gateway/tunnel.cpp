#include "server/gateway/tunnel.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

#include "platform/os/random.h"
#include "server/wire/numbers.h"

namespace korvo::server {
namespace {

constexpr std::string_view kScriptName = "/httptunnel.pl";
constexpr std::string_view kFrameKey = "t=";

// The path is /nonce/time/id/script. A resent request differs from the first in its time alone.
enum PathField { kNonceField = 1, kIdField = 3, kPathFields = 5 };

// Left alone, a client polls every second at first and then every six, which is too slow for a chat.
constexpr Ticks kEagerPollingTime = 25'000;
constexpr char kSteadyPolling[] = "w=2\r\n";

// A client prints its id with the bytes in reverse order.
std::uint32_t IdIn(std::string_view field) {
  Bytes bytes = Writer().u32(ParseNumber(field, kHexadecimal).value_or(0)).data();
  std::reverse(bytes.begin(), bytes.end());
  return Reader(bytes).u32();
}

std::vector<Bytes> FramesIn(std::string_view body) {
  std::vector<Bytes> frames;
  for (const std::string_view line : SplitLines(body)) {
    if (line.starts_with(kFrameKey)) frames.push_back(FromTunnelText(line.substr(kFrameKey.size())));
  }
  return frames;
}

std::string LineOf(BytesView frame) { return std::string(kFrameKey) + ToTunnelText(frame) + "\r\n"; }

}  // namespace

bool Tunnel::IsFor(const HttpRequest& request) {
  return request.method == "POST" && request.path.ends_with(kScriptName);
}

HttpResponse Tunnel::Answer(const HttpRequest& request, std::uint32_t host, Ticks now) {
  const std::vector<std::string_view> fields = Split(request.path, '/');
  const std::vector<Bytes> frames = FramesIn(request.body);
  const std::optional<Frame> hello = frames.empty() ? std::nullopt : Frame::Parse(frames.front());
  if (fields.size() != kPathFields || !hello) return HttpResponse::Error(HttpStatus::kBadRequest);

  Passage* passage = FindIn(passages_, IdIn(fields[kIdField]));
  if (!passage) passage = Open(host, hello->command == Frame::kPluginHello, now);
  if (!passage) return HttpResponse::Error(HttpStatus::kUnavailable);
  passage->lastAsked = now;

  std::string signature = std::string(fields[kNonceField]) + request.body;
  if (signature != passage->lastRequest) {
    passage->lastRequest = std::move(signature);
    passage->lastReply.clear();
    for (const Bytes& bytes : frames) {
      const std::optional<Frame> frame = Frame::Parse(bytes);
      if (frame && Frame::IsValidSize(bytes.size())) switchboard_.Route(*passage->member, *frame);
    }
  }
  return {.body = Reply(*passage, now)};
}

Tunnel::Passage* Tunnel::Open(std::uint32_t host, bool usesPlugin, Ticks now) {
  ProxiedMember* member = switchboard_.Attach(host, usesPlugin);
  if (!member) return nullptr;
  member->tunnelled = true;
  // Whoever knows the id speaks as the member, so it must not be guessed.
  std::uint32_t id = 0;
  while (id == 0 || passages_.contains(id)) id = os::Random32();
  return &passages_.emplace(id, Passage{id, member, now}).first->second;
}

std::string Tunnel::Reply(Passage& passage, Ticks now) {
  // Between two requests an envelope may have been resent several times; once is enough.
  std::unordered_set<BytesView> included(passage.lastReply.begin(), passage.lastReply.end());
  for (Bytes& frame : std::exchange(passage.member->frames, {})) {
    if (!included.contains(frame)) included.insert(passage.lastReply.emplace_back(std::move(frame)));
  }

  std::string reply = LineOf(Frame{Frame::kAccepted, {}, Writer().u32(passage.id).data()}.Encode());
  if (now - passage.opened > kEagerPollingTime) reply += kSteadyPolling;
  for (const Bytes& frame : passage.lastReply) reply += LineOf(frame);
  return reply + "v=1\r\n";
}

void Tunnel::CloseIdleSince(Ticks time) {
  std::erase_if(passages_, [&](const auto& entry) {
    const bool idle = entry.second.lastAsked < time;
    if (idle) switchboard_.Detach(*entry.second.member);
    return idle;
  });
}

}  // namespace korvo::server
