// The messages that go to one other member.
#include "netlib/transport/chibuild.h"
#include "netlib/transport/chnavcard.h"

namespace korvo {
namespace {

// The head that chibuildPeerData puts before a piece of data: two single bytes, the total size in
// four bytes and the piece number in two, which makes 8. A change to those fields has to change
// this too, or a full piece no longer fits its packet.
constexpr size_t kPieceHead = 8;
// A piece number travels in 16 bits, so 65536 pieces numbered from 0 are the most that can be told
// apart.
constexpr size_t kMaxPieces = 65536;
constexpr size_t kCardPieceText = 534;

// Rounds up, so a partly filled last piece counts: 1069 bytes in pieces of 534 give (1069 + 533) /
// 534 = 3. No bytes give 0 pieces, which both callers handle themselves.
size_t PiecesFor(size_t size, size_t pieceSize) { return (size + pieceSize - 1) / pieceSize; }

chnMemberMessage chibuildPeerSignal(chnsessScene& scene, const chnavAvatar& partner, chnSignal kind) {
  chnMemberMessage out(scene, partner, PKT_PEER_SIGNAL);
  out.u32(scene.id).u8(kind);
  return out;
}

bool Call102(chnsessScene& scene, chnavAvatar& partner, uint32_t ownCallId, uint16_t channel) {
  const char* nickname = scene.own.nickname.c_str();
  // Public info that is no card must not keep us from calling.
  const std::string card = chnavCardBinaryToShort(scene.ownPublicInfo, nickname)
                               .value_or(chnavCardBinaryToShort({}, nickname).value_or(""));
  // The 102 call carries no call id, so the own id is kept on the channel, where chnchatSndHangup
  // later finds it.
  partner.channels[channel].sendId = ownCallId;
  const chnOldSignal signal =
      channel == kChannelChat ? kOldChatCall : (channel == kChannelCard ? kOldCardCallOrAccept : kOldNone);
  return chibuildPeer102(scene, partner, signal, card);
}

}  // namespace

chnMemberMessage::chnMemberMessage(chnsessScene& scene, const chnavAvatar& member, chnPacketType type)
    : session_(scene.session),
      destination_(chnavIsRelayedClient(member) ? scene.routes[PKT_OPEN_SESSION] : member.address) {
  // For a relayed member the destination is the route of PKT_OPEN_SESSION, and this prefix names
  // both ends. The message proper follows unchanged, so code that appends fields need not know
  // which way it goes.
  if (chnavIsRelayedClient(member)) u8(PKT_RELAY).u32(scene.own.id).u32(member.id);
  u8(type).u32(scene.own.id);
}

bool chnMemberMessage::Send(chnHold hold, std::string_view data, uint32_t context) {
  return ok() && chibuildEnvelope(session_, hold, destination_, view(), data, static_cast<CSHandle>(context));
}

bool chibuildCall(chnsessScene& scene, chnavAvatar& partner, uint32_t ownCallId, uint16_t parameter) {
  // Relayed clients get the newer signal whatever their version, since the 102 form goes straight
  // to the partner's address. For the old form the parameter serves as the channel number.
  if (!chnavIsRelayedClient(partner) && partner.clientVersion < kClientVersionSignals) {
    return Call102(scene, partner, ownCallId, parameter);
  }
  chnMemberMessage out = chibuildPeerSignal(scene, partner, kSignalCall);
  out.u32(ownCallId).u16(parameter).text(scene.own.nickname).u16(0);
  return out.Send(chnHold::kSendNow);
}

void chibuildPeerAnswer(chnsessScene& scene, const chnavAvatar& partner, uint32_t remoteCallId,
                        uint32_t ownCallId, uint16_t answer) {
  chnMemberMessage out = chibuildPeerSignal(scene, partner, kSignalAnswer);
  out.u32(remoteCallId).u32(ownCallId).u16(answer).u16(0);
  out.Send(chnHold::kSendNow);
}

void chibuildPeerHangup(chnsessScene& scene, const chnavAvatar& partner, uint32_t ownCallId) {
  chnMemberMessage out = chibuildPeerSignal(scene, partner, kSignalHangup);
  out.u32(ownCallId);
  out.Send(chnHold::kSendNow);
}

// The own call id rides along as the envelopes' context, for the replay once they are acknowledged.
bool chibuildPeerData(chnsessScene& scene, const chnavAvatar& partner, uint32_t remoteCallId,
                      uint32_t ownCallId, uint8_t kind, std::string_view data) {
  chnMemberMessage head(scene, partner, PKT_PEER_DATA);
  head.u32(scene.id).u32(remoteCallId);
  if (kind == kDataKindText) return head.Send(chnHold::kOneAtATime, data, ownCallId);

  // The head is measured and not assumed, because the relay prefix makes it 9 bytes longer. Pieces
  // for a relayed partner are therefore smaller.
  const size_t pieceSize = kMaxPacket - kEnvelopeHead - head.size() - kPieceHead;
  // Empty data still goes out, as one piece with a total size of 0.
  const size_t pieces = std::max<size_t>(PiecesFor(data.size(), pieceSize), 1);
  if (pieces > kMaxPieces) return false;
  for (size_t number = 0; number < pieces; ++number) {
    // Starts from a fresh copy of the head, so that a piece carries the scene and call ids but
    // none of the fields of the piece before it.
    chnMemberMessage piece = head;
    piece.u8(0).u8(kind).u32(static_cast<uint32_t>(data.size())).u16(static_cast<uint16_t>(number));
    if (!piece.Send(chnHold::kOneAtATime, data.substr(number * pieceSize, pieceSize), ownCallId))
      return false;
  }
  return true;
}

bool chibuildPeer102(chnsessScene& scene, const chnavAvatar& partner, chnOldSignal signal,
                     std::string_view bytes) {
  return chibuildEnvelope(scene.session, chnHold::kSendNow, partner.address,
                          PacketWriter(PKT_PEER_102).u32(scene.own.id).u8(signal).view(), bytes);
}

bool chibuildPeerData102(chnsessScene& scene, const chnavAvatar& partner, std::string_view text) {
  if (text.ends_with('\0')) text.remove_suffix(1);
  return chibuildEnvelope(scene.session, chnHold::kSendNow, partner.address,
                          PacketWriter(PKT_PEER_DATA_102).u32(scene.own.id).view(), text);
}

bool chibuildPeerCard102(chnsessScene& scene, const chnavAvatar& partner, std::string_view binaryCard) {
  const auto text = chnavCardBinaryToText(binaryCard);
  const size_t pieces = text ? PiecesFor(text->size(), kCardPieceText) : 0;
  // Here the count itself travels in 16 bits, and 65536 would arrive as 0, so the limit is one
  // lower than for data. A card that cannot be converted has no pieces and ends here as well.
  if (pieces == 0 || pieces >= kMaxPieces) return false;
  for (size_t index = 0; index < pieces; ++index) {
    PacketWriter piece;
    // Numbers start at 1, unlike those of data pieces. A text of 1000 bytes goes out as piece 1 of
    // 2 with 534 bytes and piece 2 of 2 with 466.
    piece.u16(static_cast<uint16_t>(pieces)).u16(static_cast<uint16_t>(index + 1));
    piece.bytes(std::string_view(*text).substr(index * kCardPieceText, kCardPieceText));
    if (!chibuildPeer102(scene, partner, kOldCardPiece, piece.view())) return false;
  }
  return true;
}

}  // namespace korvo
