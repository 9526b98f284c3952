// Private calls with clients of version 102, which know channels in place of call ids.
#include "netlib/transport/chnavcard.h"
#include "netlib/transport/rcvpack.h"

namespace korvo {
namespace {

constexpr uint32_t kFirstReceiveId = 160283;
constexpr uint8_t kDataKindCard = 2;

uint32_t NewReceiveId(chnavAvatar& partner, uint16_t channel) {
  static uint32_t next = kFirstReceiveId;
  return partner.channels[channel].receiveId = next++;
}

void OnCall(const rcvpackMessage& message, chnsessScene& scene, uint32_t senderId, uint16_t channel,
            const std::optional<chnavCardLines>& card) {
  const std::string_view nickname = card ? (*card)[kShortCardNicknameLine] : std::string_view();
  chnavAvatar& caller = rcvpackLearnAvatar(scene, senderId, message.sender, nickname, kClientVersionOldPeers);
  if (caller.ignored()) return;
  chnchatEvtRing(scene.session, senderId, channel, NewReceiveId(caller, channel), scene.id, message.sender);
}

// A denial and a hang-up look alike, so both are reported; the call's state picks the one that applies.
void OnAnswer(chnsessSession& session, chnavAvatar& partner, const chnOldAnswer& row) {
  if (row.answer == kAnswerAccept) NewReceiveId(partner, row.channel);
  if (row.signal == kOldCardCallOrAccept) partner.cardPieces.clear();
  if (partner.ignored()) return;
  const chnchatChannel& ids = partner.channels[row.channel];
  chnchatEvtCallReply(session, partner.id, ids.receiveId, ids.sendId, row.answer);
  if (row.answer == kAnswerDeny) chnchatEvtHangup(session, partner.id, ids.receiveId);
}

void OnCardText(const chnsessScene& scene, chnavAvatar& partner, std::string_view text) {
  if (const auto card = chnavCardParseText(text)) {
    chnchatEvtData(scene, partner.id, partner.channels[kChannelCard].sendId, kDataKindCard,
                   chnavCardTextToBinary(*card));
  }
}

// The pieces are all sent at once, so they may come in any order.
void OnCardPiece(chnsessScene& scene, chnavAvatar& partner, PacketReader in) {
  const uint16_t count = in.u16();
  const uint16_t number = in.u16();
  if (count == 1) return OnCardText(scene, partner, in.rest());
  if (number < 1 || number > count || in.remaining() > kMaxPacket) return;
  if (std::exchange(partner.cardPieceCount, count) != count) partner.cardPieces.clear();
  partner.cardPieces[number] = in.rest();
  if (partner.cardPieces.size() < count) return;

  std::string text;
  for (const auto& piece : std::exchange(partner.cardPieces, {})) text += piece.second;
  OnCardText(scene, partner, text);
}

// The server passes on what old clients say in public in the same form.
void OnPublicText(const rcvpackMessage& message, const chnsessScene& scene, uint32_t senderId,
                  std::string_view text) {
  PacketWriter groupData(PKT_GROUP_DATA);
  groupData.u32(senderId).u32(scene.publicGroupId).bytes(chnpackTerminated(text));
  rcvpackOnGroupData({message.session, groupData.view(), message.sender, message.now});
}

}  // namespace

void rcvpackOnPeer102(const rcvpackMessage& message) {
  PacketReader in = message.body();
  const uint32_t senderId = in.u32();
  const uint8_t signal = in.u8();
  chnsessScene* scene = in.ok() ? rcvpackFindScene(message.session, senderId) : nullptr;
  if (scene == nullptr || senderId == scene->own.id || !message.MayComeFrom(*scene, senderId)) return;
  chnavAvatar* partner = chnavFindAvatar(*scene, senderId, kAskForMissing);

  if (signal == kOldChatCall || signal == kOldCardCallOrAccept) {
    const auto card = chnavCardParseText(in.rest());
    if (signal == kOldChatCall) return OnCall(message, *scene, senderId, kChannelChat, card);
    if (card) return OnCall(message, *scene, senderId, kChannelCard, card);
  }
  if (partner == nullptr) return;
  if (signal == kOldCardPiece) return OnCardPiece(*scene, *partner, in);
  for (const chnOldAnswer& row : kOldAnswers) {
    if (row.signal == signal) OnAnswer(message.session, *partner, row);
  }
}

void rcvpackOnPeerData102(const rcvpackMessage& message) {
  PacketReader in = message.body();
  const uint32_t senderId = in.u32();
  chnsessScene* scene = in.ok() ? rcvpackFindScene(message.session, senderId) : nullptr;
  if (scene == nullptr || !message.MayComeFrom(*scene, senderId)) return;

  chnavAvatar* partner = nullptr;
  const bool fromChatServer = message.sender == scene->routes[PKT_PEER_DATA_102];
  if (message.replayContext) {
    if (!fromChatServer) partner = chnavFindAvatarByAddress(*scene, message.sender);
  } else if (fromChatServer && senderId != 0 && scene->publicGroupId != 0) {
    return OnPublicText(message, *scene, senderId, in.rest());
  } else {
    partner = chnavFindAvatar(*scene, senderId, kAskForMissing);
  }
  if (partner == nullptr) return;
  chnchatEvtData(*scene, senderId, partner->channels[kChannelChat].sendId, kDataKindText, in.rest());
}

}  // namespace korvo
