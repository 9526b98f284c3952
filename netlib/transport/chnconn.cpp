#include "netlib/transport/chnconn.h"

#include <utility>

#include "netlib/transport/chnpack.h"
#include "netlib/transport/ftsocket.h"

namespace korvo {
namespace {

// How long an attempt may bring no data, in seconds.
constexpr int kUdpPatience = 15;
constexpr int kTcpPatience = 30;
constexpr int kTunnelPatience = 50;

constexpr int kMaxLoginResends = 102;
constexpr int kToleratedSessionErrors = 4;
constexpr int kEagerPollingSeconds = 30;
constexpr int kRelaxedPollInterval = 6;
constexpr size_t kAckSize = 3;  // the type and the sequence

int PatienceOf(chnConnMode mode) {
  if (mode == chnConnMode::kUdp) return kUdpPatience;
  return mode == chnConnMode::kTunnel ? kTunnelPatience : kTcpPatience;
}

}  // namespace

chnConn::chnConn(chnConnMode mode, os::Address server, os::Address proxy, const chnLocalBinding& binding)
    : configuredMode_(mode),
      proxy_(proxy),
      binding_(binding),
      mode_(mode),
      destination_(mode == chnConnMode::kCsProxy ? proxy : server),
      attemptStart_(NowSeconds()),
      batch_(os::Socket::kLargestBatch, kMaxDatagram) {}

chnErr chnConn::Open() {
  const Seconds now = NowSeconds();
  ChooseModeForPlugIn();
  EnsurePlugInContext();
  state_ = chnConnState::kConnecting;
  connectStart_ = now;
  if (std::exchange(lastData_, std::nullopt)) attemptStart_ = now;
  stream_.DropUnsent();
  frames_ = {};
  tunnel_.reply = {};
  tunnel_.waitingSince.reset();
  tunnel_.earliestNextRequest.reset();

  const bool stream = mode_ != chnConnMode::kUdp;
  socket_.Close();
  socket_ = chnSockOpenBound(stream, binding_);
  if (!socket_.IsOpen()) return kChnNoSocket;
  if (!stream) return kChnOk;

  // Whether a refusal comes at once or later is the system's whim; either way the time-outs deal with it.
  const chnErr result = chnSockError(socket_.Connect(mode_ == chnConnMode::kTunnel ? proxy_ : destination_));
  if (result == kChnOk || result == kChnConnectUnderWay) return kChnOk;
  socket_.Close();
  return result == kChnConnectionRefused ? kChnOk : result;
}

void chnConn::ChooseModeForPlugIn() {
  if (mode_ != chnConnMode::kUdp || !chnPlugInInUse()) return;
  mode_ = configuredMode_ == chnConnMode::kTunnel ? chnConnMode::kTunnel : chnConnMode::kDirectTcp;
  state_ = chnConnState::kClosed;
}

// A connect that takes longer than its limit starts again on a new socket.
bool chnConn::SocketIsConnected(Seconds connectLimit) {
  const Seconds now = NowSeconds();
  if (socket_.IsOpen() && socket_.IsWritable()) {
    connectDone_ = now;
    return true;
  }
  if (now - connectStart_ > connectLimit) state_ = chnConnState::kClosed;
  return false;
}

bool chnConn::CheckSilence() {
  if (NowSeconds() - attemptStart_ <= PatienceOf(mode_)) return false;
  GiveUpAttempt();
  return true;
}

void chnConn::GiveUpAttempt() {
  if (hasBeenUp_) {
    loss_ = kChnConnectionLost;
  } else {
    FallBackTo(FallbackMode());
  }
  Restart();
}

// A local firewall that refuses our datagrams closes this way as surely as silence would, only at once. The
// packet waits for the next transport, as all that is sent before it is up.
chnErr chnConn::SendRefusedBySystem(std::string_view packet, os::Address to) {
  GiveUpAttempt();
  return loss_ != kChnOk ? loss_ : Send(packet, to);
}

chnConnMode chnConn::FallbackMode() const {
  if (mode_ == chnConnMode::kTunnel) return chnConnMode::kDirectTcp;
  if (mode_ != chnConnMode::kUdp) return chnConnMode::kUdp;
  return configuredMode_ == chnConnMode::kUdp ? chnConnMode::kDirectTcp : configuredMode_;
}

void chnConn::FallBackTo(chnConnMode mode) {
  if (mode_ == chnConnMode::kTunnel) {
    FreePending();  // tunnel lines would be nonsense in a stream of frames
    tunnel_.request.reset();
  }
  plugIn_.reset();
  mode_ = mode;
  state_ = chnConnState::kClosed;
}

void chnConn::Restart() {
  plugIn_.reset();
  attemptStart_ = NowSeconds();
  lastData_.reset();
  PollEagerly();
  state_ = chnConnState::kClosed;
}

void chnConn::NoteData(Seconds now) {
  lastData_ = now;
  if (!firstData_) firstData_ = lastData_;
  state_ = chnConnState::kUp;
  hasBeenUp_ = true;
}

void chnConn::Poll(chTick now) {
  lastPoll_ = now;
  sendsSincePoll_ = 0;
  readError_ = kChnOk;
  socketEmptied_ = false;
  if (loss_ != kChnOk) return;
  // One reading of the calendar serves the whole poll, whose deadlines count in seconds.
  const Seconds seconds = NowSeconds();
  ChooseModeForPlugIn();
  switch (mode_) {
    case chnConnMode::kUdp: StateUDP(seconds); break;
    case chnConnMode::kDirectTcp:
    case chnConnMode::kCsProxy: StateTCP(); break;
    case chnConnMode::kTunnel: StateHTTP(); break;
  }
  // A send that follows must find the socket of the mode that is now in force.
  if (state_ == chnConnState::kClosed && loss_ == kChnOk) Open();
  Tick(seconds);
}

void chnConn::Tick(Seconds now) {
  if (std::exchange(lastTick_, now) == now) return;
  ftsocketOfferExpire();
  if (login_ && loginSent_ < now) {
    loginSent_ = now;
    EncodeAndSend(AsText(login_->bytes()), login_->peer());
    if (++loginResends_ >= kMaxLoginResends) DropSavedLogin();
  }
  if (firstData_ && now - *firstData_ > kEagerPollingSeconds && tunnel_.pollInterval == 1) {
    tunnel_.pollInterval = kRelaxedPollInterval;
  }
}

void chnConn::StateUDP(Seconds now) {
  for (size_t taken = 0; taken < kMaxDatagramsPerPoll && socket_.IsOpen(); taken += batch_.size()) {
    QueueKept();
    const os::Transfer read = socket_.ReceiveBatch(batch_);
    if (!read.ok()) {
      if (read.error != os::SocketError::kRefused) readError_ = chnSockError(read.error);
      socketEmptied_ = read.error == os::SocketError::kWouldBlock;
      break;
    }
    NoteData(now);
    // One that was cut is dropped whole, as malformed datagrams are. A plug-in in use has taken the
    // connection off UDP before the poll came here, so what arrives is plain.
    for (size_t i = 0; i < read.bytes; ++i) {
      if (!batch_.cut(i) && Accept(AsText(batch_.bytes(i)), batch_.from(i))) {
        kept_.slots[kept_.end++] = static_cast<uint8_t>(i);
      }
    }
    // A batch that is not full has taken all that there was.
    socketEmptied_ = read.bytes < batch_.size();
    if (socketEmptied_) break;
  }
  CheckTimeout();
}

// With the plug-in in use, only what it decodes and plain acknowledgements get through. True when the packet
// is to be handed over as it came; what the plug-in decodes is queued here.
bool chnConn::Arrive(std::string_view packet, os::Address from) {
  if (!chnPlugInInUse()) return Accept(packet, from);
  if (!plugIn_) return false;
  if (chnpackType(packet) == PKT_ACK) return Accept(packet, from);
  const auto decoded = chnpackType(packet) == PKT_EP_DATA ? plugIn_->Decode(packet) : std::nullopt;
  if (!decoded) return false;
  if (decoded->size() > kMaxDatagram) return false;  // too long to be taken, and never taken in part
  if (!decoded->empty()) {
    if (Accept(*decoded, from)) Queue(*decoded, from);
    return false;
  }
  if (const std::string reply = plugIn_->HandshakeReply(); !reply.empty()) {
    Send(reply, destination_);
    tunnel_.urgent = true;
  }
  return false;
}

// A file request is answered, and an envelope acknowledged. True when the envelope is to be handed over.
bool chnConn::AnswerOnTheSpot(std::string_view packet, os::Address from) {
  PacketReader in(packet);
  if (in.u8() == PKT_FILE_REQUEST) {
    AnswerFileRequest(packet, from);
    return false;
  }
  const uint16_t sequence = in.u16();
  if (in.ok()) EncodeAndSend(PacketHead<kAckSize>().u8(PKT_ACK).u16(sequence).view(), from);
  return in.ok();
}

void chnConn::Queue(std::string_view packet, os::Address from) {
  QueueKept();  // they came first
  received_.Push().Copy(AsBytes(packet), from);
}

// Before anything else is read into the batch, or queued, what its slots keep moves to the queue.
void chnConn::QueueKeptSlots() {
  for (; !kept_.empty(); ++kept_.first) {
    const size_t slot = kept_.slots[kept_.first];
    received_.Push().Copy(batch_.bytes(slot), batch_.from(slot));
  }
  kept_.first = kept_.end = 0;
}

void chnConn::AnswerFileRequest(std::string_view request, os::Address from) {
  PacketReader in(request);
  const uint32_t firstWord = in.skip(1).u32();
  const uint32_t secondWord = in.u32();
  const uint32_t offerId = in.u32();
  uint32_t offset = in.u32();
  const uint64_t end = uint64_t{offset} + in.u32();
  while (in.ok() && offset < end) {
    const std::string_view chunk = ftsocketOfferRead(offerId, offset);
    const auto size = static_cast<uint32_t>(chunk.size());
    PacketWriter out(PKT_FILE_CHUNK);
    out.u32(firstWord).u32(secondWord).u32(offerId).u32(offset).u32(size).bytes(chunk);
    EncodeAndSend(out.view(), from);
    if (chunk.empty()) break;
    offset += size;
  }
}

// The room that the holder had goes back to where rooms of its kind serve: a copy to the queue, a slot's to
// the batch. Where the kind changes, the room waits aside for the next change back, so that neither
// allocates.
void chnConn::HandOverQueued(os::Datagram& datagram) {
  if (batch_.FitsSlot(datagram)) swap(datagram, aside_);
  swap(datagram, received_.Pop());
}

void chnConn::HandOverKept(os::Datagram& datagram) {
  const size_t slot = kept_.slots[kept_.first++];
  if (kept_.empty()) kept_.first = kept_.end = 0;
  if (!batch_.FitsSlot(datagram)) swap(datagram, aside_);
  batch_.TakeOut(slot, datagram);  // the bytes stay where they are, in the room that moves
}

// Right after a login or a change of scene, a server may still refuse packets that were on their way.
bool chnConn::NoteFromServer(std::string_view packet) {
  PacketReader in(packet);
  const uint8_t type = in.u8();
  if (type == PKT_OPEN_SESSION_REPLY) DropSavedLogin();
  if (type == PKT_OPEN_SESSION_REPLY || type == PKT_OPEN_SCENE_REPLY) droppedErrors_ = 0;
  if (type != PKT_ERROR || in.u8() != kErrorSessionUnknown || droppedErrors_ >= kToleratedSessionErrors) {
    return true;
  }
  ++droppedErrors_;
  return false;
}

}  // namespace korvo
