// chnConn over TCP, to the server or to a CS proxy, and the frames that the tunnel shares with it.
#include "netlib/transport/chnconn.h"
#include "netlib/transport/chnpack.h"

namespace korvo {
namespace {

constexpr int kConnectLimitSeconds = 15;

}  // namespace

void chnConn::StateTCP() {
  if (state_ == chnConnState::kConnecting && !CheckTimeout() && SocketIsConnected(kConnectLimitSeconds)) {
    GreetOverTcp();
  }
  if (state_ < chnConnState::kGreeted) return;
  // Should this fail, the read finds the stream closed, after the frames that came before.
  stream_.Send(socket_);
  ReadFrames();
  if (loss_ == kChnOk) CheckTimeout();
}

void chnConn::GreetOverTcp() {
  if (stream_.Send(socket_, chnFrameHello(chnPlugInInUse())) == kChnOk) {
    state_ = chnConnState::kGreeted;
  } else {
    FallBackTo(chnConnMode::kUdp);
  }
}

// What has arrived, which may be nothing; no value once the stream has ended.
std::optional<std::string_view> chnConn::ReadStream() {
  QueueKept();
  const std::span<uint8_t> buffer = batch_.room(0);
  const os::Transfer read = socket_.Receive(buffer);
  const bool nothingYet =
      read.error == os::SocketError::kWouldBlock || read.error == os::SocketError::kInterrupted;
  if (read.bytes == 0 && !nothingYet) return std::nullopt;
  return AsText(buffer.first(read.bytes));
}

void chnConn::ReadFrames() {
  for (int reads = 0; reads < kMaxReadsPerPoll && loss_ == kChnOk; ++reads) {
    const auto bytes = ReadStream();
    if (!bytes) loss_ = kChnConnectionLost;
    if (!bytes || bytes->empty()) return;
    frames_.Feed(*bytes);
    while (const auto frame = frames_.Next()) {
      OnFrame(*frame);
      if (state_ == chnConnState::kClosed) return;
    }
    if (frames_.broken()) loss_ = kChnBadFrameLength;
    if (bytes->size() < kMaxDatagram) return;
  }
}

void chnConn::OnFrame(std::string_view bytes) {
  const auto frame = chnFrameParse(bytes);
  if (!frame) return;
  switch (frame->command) {
    case chnFrameCommand::kAccepted: OnAccepted(frame->payload); break;
    case chnFrameCommand::kRedirect: OnRedirect(frame->address); break;
    case chnFrameCommand::kData:
      NoteData(NowSeconds());
      if (Arrive(frame->payload, frame->address)) Queue(frame->payload, frame->address);
      break;
    default: break;
  }
}

void chnConn::OnAccepted(std::string_view payload) {
  NoteData(NowSeconds());
  if (mode_ == chnConnMode::kTunnel) {
    TakeTunnelId(payload);
  } else if (FlushPending() != kChnOk) {
    FallBackTo(chnConnMode::kUdp);
  }
}

void chnConn::OnRedirect(os::Address to) {
  if (to.host != 0) destination_.host = to.host;
  if (to.port != 0) destination_.port = to.port;
  tunnel_.request.reset();  // it names the old destination
  plugIn_.reset();
  state_ = chnConnState::kClosed;
}

}  // namespace korvo
