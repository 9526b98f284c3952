// The sending side of chnConn.
#include "netlib/transport/chnconn.h"
#include "netlib/transport/chnpack.h"
#include "netlib/transport/ftsocket.h"

namespace korvo {
namespace {

constexpr int kMaxSendsWithoutPoll = 16;

}  // namespace

chnErr chnConn::SendTo(std::string_view packet, os::Address to, chTick now) {
  if (PollIsDue(now)) Poll(now);
  if (loss_ != kChnOk) return loss_;
  return ftsocketOfferText(packet) ? SendOffering(packet, to) : SendPacket(packet, to);
}

// Group text with a fetch link offers the file, and goes out with the offer's id in place of its name.
chnErr chnConn::SendOffering(std::string_view packet, os::Address to) {
  const chnConnMode reachedBy = mode_ == chnConnMode::kDirectTcp ? chnConnMode::kCsProxy : mode_;
  const auto offer =
      ftsocketOfferRewrite(static_cast<char>(reachedBy), chnsessConfig().offerDirectory, packet, to);
  return SendPacket(offer ? *offer : packet, to);
}

// Receiving must keep pace with sending, but a socket that was just emptied is not worth asking again.
bool chnConn::PollIsDue(chTick now) {
  return state_ != chnConnState::kUp || ++sendsSincePoll_ > kMaxSendsWithoutPoll || now != lastPoll_;
}

// Each packet that the connection takes note of is seen to apart, so that the others go straight out.
chnErr chnConn::SendPacket(std::string_view packet, os::Address to) {
  const bool tunnelled = mode_ == chnConnMode::kTunnel;
  switch (chnpackType(packet)) {
    case PKT_OPEN_SESSION: return SendLogin(packet, to);
    case PKT_OPEN_SCENE: return SendEagerly(packet, to);
    case PKT_CLOSE: return SendClose(packet, to);
    case PKT_RELIABLE:
      if (tunnelled) return SendTunnelledEnvelope(packet, to);
      break;
    case PKT_POSITION:
      if (tunnelled) return HoldPosition(packet, to);
      break;
    default: break;
  }
  return EncodeAndSend(packet, to);
}

chnErr chnConn::SendLogin(std::string_view packet, os::Address to) {
  login_.emplace(AsBytes(packet), to);
  loginSent_ = NowSeconds();
  return SendEagerly(packet, to);
}

chnErr chnConn::SendEagerly(std::string_view packet, os::Address to) {
  PollEagerly();
  return EncodeAndSend(packet, to);
}

chnErr chnConn::SendClose(std::string_view packet, os::Address to) {
  // Were it to wait for the next poll, a host that ends the session might never let it go, and the others
  // would see our avatar until the server gave it up.
  tunnel_.heldPosition.reset();
  tunnel_.urgent |= mode_ == chnConnMode::kTunnel;
  return EncodeAndSend(packet, to);
}

// The tunnel delivers what it accepts, and waiting for its next reply would only delay our own line.
chnErr chnConn::SendTunnelledEnvelope(std::string_view packet, os::Address to) {
  Queue(PacketWriter(PKT_ACK).u16(chnpackEnvelopeSequence(packet)).view(), to);
  return EncodeAndSend(packet, to);
}

chnErr chnConn::EncodeForPlugIn(std::string_view packet, os::Address to) {
  EnsurePlugInContext();
  const bool tunnelIsNew = mode_ == chnConnMode::kTunnel && tunnel_.id == 0;
  if (tunnelIsNew || chnpackType(packet) == PKT_EP_CONTROL) return Send(packet, to);
  const std::string encoded = plugIn_ ? plugIn_->Encode(packet, kMaxFramePayload) : std::string();
  return encoded.empty() ? kChnOk : Send(encoded, to);
}

// What an earlier context encoded means nothing to the far end of a new one.
void chnConn::EnsurePlugInContext() {
  if (plugIn_ || !chnPlugInInUse()) return;
  plugIn_ = chnPlugInContext::Open();
  FreePending();
  tunnel_.id = 0;
}

chnErr chnConn::SendFramed(std::string_view packet, os::Address to) {
  if (packet.size() > kMaxFramePayload) return kChnBadArgument;
  const std::string frame = chnFrameData(packet, to);
  const bool tunnelled = mode_ == chnConnMode::kTunnel;
  pending_ += tunnelled ? chnHttpEncode(frame) : frame;
  ++pendingCount_;
  return state_ == chnConnState::kUp && !tunnelled ? FlushPending() : kChnOk;
}

chnErr chnConn::FlushPending() {
  const chnErr result = stream_.Send(socket_, pending_);
  FreePending();
  return result;
}

void chnConn::FreePending() {
  pending_.clear();
  pendingCount_ = 0;
}

}  // namespace korvo
