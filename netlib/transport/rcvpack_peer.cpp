// Private calls: signals, data, and the joining of data that came in pieces.
#include "netlib/transport/rcvpack.h"

namespace korvo {
namespace {

struct Piece {
  uint8_t kind;
  uint32_t total;
  uint16_t number;
  std::string_view bytes;
};

void OnCall(const rcvpackMessage& message, chnsessScene& scene, uint32_t senderId, uint32_t sceneWord,
            PacketReader in) {
  const uint32_t callId = in.u32();
  const uint16_t parameter = in.u16();
  const std::string_view nickname = in.text();
  if (!in.ok() || rcvpackLearnAvatar(scene, senderId, message.sender, nickname, 0).ignored()) return;
  chnchatEvtRing(message.session, senderId, parameter, callId, sceneWord, message.sender);
}

// Pieces travel one at a time, so a gap means that one was given up. The buffer grows only as they arrive,
// whatever size the sender announces.
void rcvpackPeerPiece(chnsessScene& scene, chnavAvatar& author, uint32_t callId, const Piece& piece) {
  auto& messages = author.unfinishedData;
  if (piece.number == 0) messages[callId] = {piece.total};
  const auto found = messages.find(callId);
  if (found == messages.end()) return;
  chnavAvatar::UnfinishedData& data = found->second;
  const bool follows = piece.number == 0 || piece.number == data.lastPiece + 1;
  if (follows && piece.bytes.size() <= data.total - data.bytes.size()) {
    data.lastPiece = piece.number;
    data.bytes.append(piece.bytes);
    if (data.bytes.size() < data.total) return;
    chnchatEvtData(scene, author.id, callId, piece.kind, data.bytes);
  }
  messages.erase(found);
}

}  // namespace

chnavAvatar& rcvpackLearnAvatar(chnsessScene& scene, uint32_t avatarId, os::Address sender,
                                std::string_view nickname, uint32_t clientVersion) {
  chnavAvatar* known = chnavFindAvatar(scene, avatarId);
  chnavAvatar& caller =
      known != nullptr ? *known : chnavAddStranger(scene, avatarId, chnavClass::kHeard, kLearnCaller);
  if (caller.address.host == 0 && sender != kRelayMarker) caller.address = sender;
  if (caller.clientVersion == 0) caller.clientVersion = clientVersion;
  if (caller.nickname.empty()) caller.nickname = chnpackTerminated(nickname);
  if (!caller.ignored() && !caller.announced && !(caller.requests & kAskedAttributeWord))
    chnavEvtAvatarNew(scene, caller);
  return caller;
}

void rcvpackOnPeerSignal(const rcvpackMessage& message) {
  chnsessSession& session = message.session;
  PacketReader in = message.body();
  const uint32_t senderId = in.u32();
  const uint32_t sceneWord = in.u32();
  const uint8_t kind = in.u8();
  chnsessScene* scene = in.ok() ? rcvpackFindScene(session, sceneWord) : nullptr;
  if (scene == nullptr || senderId == scene->own.id || !message.MayComeFrom(*scene, senderId)) return;
  const chnavAvatar* partner = chnavFindAvatar(*scene, senderId, kAskForMissing);
  if (kind == kSignalCall) return OnCall(message, *scene, senderId, sceneWord, in);
  if (partner == nullptr || partner->ignored()) return;

  const uint32_t firstCallId = in.u32();
  if (kind == kSignalAnswer) {
    const uint32_t answererCallId = in.u32();
    const uint16_t answer = in.u16();
    if (in.ok()) chnchatEvtCallReply(session, senderId, answererCallId, firstCallId, answer);
  } else if (kind == kSignalHangup && in.ok()) {
    chnchatEvtHangup(session, senderId, firstCallId);
  }
}

void rcvpackOnPeerData(const rcvpackMessage& message) {
  PacketReader in = message.body();
  const uint32_t senderId = in.u32();
  chnsessScene* scene = rcvpackFindScene(message.session, in.u32());
  const uint32_t addressedCallId = in.u32();
  const uint32_t callId =
      message.replayContext ? static_cast<uint32_t>(*message.replayContext) : addressedCallId;
  if (!in.ok() || scene == nullptr || !message.MayComeFrom(*scene, senderId)) return;
  chnavAvatar* author = chnavFindAvatar(*scene, senderId, kAskForMissing);
  if (author == nullptr) return;
  if (!in.takeKindMark()) {
    return chnchatEvtData(*scene, senderId, callId, kDataKindText, in.rest(), message.undelivered);
  }
  // A piece that was given up leaves a gap, which ends its message.
  if (message.undelivered) return;
  const Piece piece{in.u8(), in.u32(), in.u16(), in.rest()};
  if (in.ok()) rcvpackPeerPiece(*scene, *author, callId, piece);
}

}  // namespace korvo
