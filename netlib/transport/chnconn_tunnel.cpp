// chnConn through an HTTP proxy: each POST carries the frames that have piled up, and its reply the server's.
#include "netlib/transport/chnconn.h"
#include "netlib/transport/chnpack.h"
#include "platform/os/strings.h"

namespace korvo {
namespace {

// In seconds.
constexpr int kConnectLimit = 6;
constexpr int kResendAfter = 10;
constexpr int kGiveUpAfter = 20;
constexpr int kLostAfter = 60;

constexpr int kMaxResends = 4;
constexpr chTick kPauseBetweenRequests = 300;
constexpr size_t kHeldPositionCapacity = 8206;

// What the server may set.
constexpr int kShortestPollInterval = 1;
constexpr int kLongestPollInterval = 19;
constexpr int kLowestPacketLimit = 5;
constexpr int kHighestPacketLimit = 49;

}  // namespace

void chnConn::StateHTTP() {
  if (RequestIsDue()) {
    Tick(NowSeconds());  // or the login that it repeats in this second would just miss the request
    Open();
  }
  if (state_ == chnConnState::kConnecting && !CheckTimeout() && SocketIsConnected(kConnectLimit))
    SendRequest();
  if (state_ < chnConnState::kGreeted) return;
  ReadLines();

  const Seconds now = NowSeconds();
  if (lastData_ && now - *lastData_ > kLostAfter) {
    loss_ = kChnConnectionLost;
  } else if (tunnel_.waitingSince && now - *tunnel_.waitingSince > kGiveUpAfter &&
             tunnel_.resends >= kMaxResends) {
    tunnel_.request.reset();
    Restart();
  } else {
    CheckTimeout();
  }
}

bool chnConn::RequestIsDue() const {
  const Seconds now = NowSeconds();
  if (tunnel_.waitingSince)
    return tunnel_.resends < kMaxResends && now - *tunnel_.waitingSince > kResendAfter;
  if (!tunnel_.earliestNextRequest) return false;
  if (tunnel_.urgent) return true;
  return chTimerNow() > *tunnel_.earliestNextRequest &&
         (now - connectDone_ >= tunnel_.pollInterval || pendingCount_ > tunnel_.packetLimit);
}

void chnConn::SendRequest() {
  if (tunnel_.request) {
    ++tunnel_.resends;
  } else {
    ComposeRequest();
  }
  if (stream_.Send(socket_, tunnel_.request->Text()) == kChnOk) {
    tunnel_.waitingSince = NowSeconds();
    state_ = chnConnState::kGreeted;
  } else if (hasBeenUp_) {
    state_ = chnConnState::kClosed;
  } else {
    FallBackTo(chnConnMode::kDirectTcp);
  }
}

// Until the server has named the tunnel, a request is a bare hello.
void chnConn::ComposeRequest() {
  if (tunnel_.id == 0) {
    tunnel_.heldPosition.reset();
    FreePending();
  }
  FlushPosition();
  tunnel_.request.emplace(destination_, tunnel_.id,
                          chnHttpEncode(chnFrameHello(chnPlugInInUse())) + pending_);
  tunnel_.resends = 0;
  tunnel_.urgent = false;
  FreePending();
}

// Only the newest position goes with the next request.
chnErr chnConn::HoldPosition(std::string_view packet, os::Address to) {
  tunnel_.heldPosition.emplace(AsBytes(packet), to);
  return kChnOk;
}

void chnConn::FlushPosition() {
  if (!tunnel_.heldPosition) return;
  std::string packet(AsText(tunnel_.heldPosition->bytes()));
  if (chnPlugInInUse()) packet = plugIn_ ? plugIn_->Encode(packet, kHeldPositionCapacity) : std::string();
  if (packet.empty()) return;
  Send(packet, tunnel_.heldPosition->peer());
  tunnel_.heldPosition.reset();
}

// The lines of a request were acknowledged locally, so only a complete reply may discard it. After an error
// page or a cut reply it stays outstanding, and is resent in time.
void chnConn::ReadLines() {
  if (socket_.IsOpen()) stream_.Send(socket_);
  for (int reads = 0; reads < kMaxReadsPerPoll && socket_.IsOpen(); ++reads) {
    const auto bytes = ReadStream();
    if (!bytes) return socket_.Close();
    if (bytes->empty()) return;
    if (tunnel_.waitingSince) tunnel_.waitingSince = NowSeconds();
    tunnel_.reply.Feed(*bytes);
    while (const auto line = tunnel_.reply.Next()) {
      OnReplyLine(*line);
      if (state_ == chnConnState::kClosed) return;
    }
    if (tunnel_.reply.failed()) socket_.Close();
  }
}

void chnConn::OnReplyLine(const chnHttpReplyReader::Line& line) {
  if (line.key == 't') return OnFrame(chnHttpDecode(line.value));
  const int32_t number = LeadingInt(line.value);
  if (line.key == 'w' && number >= kShortestPollInterval && number <= kLongestPollInterval) {
    tunnel_.pollInterval = number;
  } else if (line.key == 'p' && number >= kLowestPacketLimit && number <= kHighestPacketLimit) {
    tunnel_.packetLimit = static_cast<size_t>(number);
  } else if (line.key == 'v' && tunnel_.waitingSince) {
    tunnel_.request.reset();
    tunnel_.waitingSince.reset();
    tunnel_.earliestNextRequest = chTimerNow() + kPauseBetweenRequests;
  }
}

void chnConn::TakeTunnelId(std::string_view payload) {
  const uint32_t id = PacketReader(payload).u32();
  if (id == 0 || id == tunnel_.id) return;
  tunnel_.id = id;
  FreePending();
}

void chnConn::PollEagerly() {
  tunnel_.pollInterval = 1;
  firstData_.reset();
}

}  // namespace korvo
