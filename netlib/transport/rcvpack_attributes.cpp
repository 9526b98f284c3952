// The server's description of one avatar. Its nickname and attribute word suffice to announce a stranger.
#include "netlib/transport/chibuild.h"
#include "netlib/transport/chnavcard.h"
#include "netlib/transport/rcvpack.h"

namespace korvo {
namespace {

// True only when this call announces the avatar. Each handler takes its own request bit before it
// calls this, so whichever of the nickname and the attribute word comes last sets off the
// announcement.
bool AnnounceIfComplete(chnsessScene& scene, chnavAvatar& avatar) {
  if (avatar.announced || avatar.ignored() || avatar.requests & (kAskedNickname | kAskedAttributeWord)) {
    return false;
  }
  chnavEvtAvatarNew(scene, avatar);
  return true;
}

// The address may come before the avatar is announced, so each handler that can announce calls
// this afterwards. If the address comes first and the nickname last, OnNickname announces the
// avatar and then reports the address.
void ReportAddressIfWanted(chnsessScene& scene, chnavAvatar& avatar) {
  if (avatar.announced && !(avatar.requests & kAskedAddress) && avatar.TakeRequest(kWantedAddress)) {
    chnavEvtIpAddress(scene, avatar);
  }
}

void OnAddress(chnsessScene& scene, chnavAvatar& avatar, PacketReader value) {
  avatar.address = value.address();
  // An ignored avatar loses the wish for its address as well, so no address event is left waiting
  // for it.
  avatar.TakeRequest(kAskedAddress | (avatar.ignored() ? kWantedAddress : 0));
  AnnounceIfComplete(scene, avatar);
  ReportAddressIfWanted(scene, avatar);
}

void OnNickname(chnsessScene& scene, chnavAvatar& avatar, PacketReader value) {
  // An empty nickname is stored as a single NUL, so the string itself is not empty.
  avatar.nickname = value.atEnd() ? std::string(1, '\0') : chnpackTerminated(value.rest());
  avatar.TakeRequest(kAskedNickname);
  // The announcement is tried first, and an avatar that is only kSeen moves up when its nickname
  // was the last thing missing.
  if (AnnounceIfComplete(scene, avatar) && avatar.acquaintance == chnavClass::kSeen) {
    avatar.acquaintance = chnavClass::kTracked;
    chnavEvtAvatarUpdate(scene, avatar);
  }
  ReportAddressIfWanted(scene, avatar);
}

void OnAttributeWord(chnsessScene& scene, chnavAvatar& avatar, PacketReader value) {
  // A value of another length is not merged, but it still counts as the answer, so the
  // announcement does not wait for it further.
  if (value.remaining() == sizeof(uint32_t)) avatar.MergeAttributeWord(value.u32());
  avatar.TakeRequest(kAskedAttributeWord);
  AnnounceIfComplete(scene, avatar);
  ReportAddressIfWanted(scene, avatar);
}

void OnClientVersion(chnsessScene&, chnavAvatar& avatar, PacketReader value) {
  avatar.clientVersion = value.u32();
  avatar.TakeRequest(kAskedVersion);
}

void OnDefinition(chnsessScene& scene, chnavAvatar& avatar, PacketReader value) {
  avatar.TakeRequest(kAskedDefinition);
  // The wish is taken before the test for an ignored avatar, so it is used up either way.
  if (avatar.TakeRequest(kWantedDefinition) && !avatar.ignored()) {
    chnavEvtDefinition(scene, avatar, value.rest());
  }
}

// Only the old clients publish their card as text.
void OnPublicInfo(chnsessScene& scene, chnavAvatar& avatar, PacketReader value) {
  if (!avatar.TakeRequest(kWantedPublicInfo) || avatar.ignored()) return;
  const std::string_view card = value.rest();
  const auto lines = chnavCardParseText(card);
  // A card that parses as text marks an old client, but a version that is already known is kept.
  if (lines && avatar.clientVersion == 0) avatar.clientVersion = kClientVersionOldPeers;
  chnavEvtPublicInfo(scene, avatar, lines ? chnavCardShortToBinary(*lines) : std::string(card));
}

// As a row's size, it means that the value carries its own length in front; other sizes are fixed.
constexpr size_t kLengthByteFirst = 0;

struct AttributeRow {
  chnTag tag;
  size_t size;
  void (*take)(chnsessScene&, chnavAvatar&, PacketReader);
};

constexpr AttributeRow kAttributes[] = {
    {kTagAddress, kAddressSize, OnAddress},           {kTagDefinition, kLengthByteFirst, OnDefinition},
    {kTagNickname, kLengthByteFirst, OnNickname},     {kTagClientVersion, sizeof(uint32_t), OnClientVersion},
    {kTagPublicInfo, kLengthByteFirst, OnPublicInfo}, {kTagAttributeWord, kLengthByteFirst, OnAttributeWord},
};

void PlaceParkedCall(chnsessScene& scene, chnavAvatar& partner) {
  if (!partner.parkedCall || !partner.attributesKnown() || partner.ignored()) return;
  // A direct call needs the partner's address. If either side is a relayed client, the call can go
  // ahead without it.
  if (!chnavIsRelayedClient(partner) && !chnavIsRelayedClient(scene.own) && !partner.addressed()) return;
  // The parked call is cleared before it is placed, so it cannot be placed twice.
  const chnavAvatar::ParkedCall call = *std::exchange(partner.parkedCall, std::nullopt);
  chibuildCall(scene, partner, call.ownCallId, call.parameter);
}

}  // namespace

void rcvpackAvatarAttributes(rcvpackReply& reply) {
  PacketReader& in = reply.in;
  chnsessScene* scene = rcvpackFindScene(reply.session, in.u32());
  chnavAvatar* avatar = scene != nullptr ? chnavFindAvatar(*scene, in.u32(), kAskForMissing) : nullptr;
  if (avatar == nullptr) return;
  while (!in.atEnd()) {
    const uint8_t tag = in.u8();
    for (const AttributeRow& row : kAttributes) {
      if (row.tag != tag) continue;
      const std::string_view value = row.size == kLengthByteFirst ? in.text() : in.bytes(row.size);
      // A value that the packet cuts short reaches no handler.
      if (in.ok()) row.take(*scene, *avatar, PacketReader(value));
    }
  }
  // Runs after all the attributes have been taken, since the call may depend on more than one of
  // them.
  PlaceParkedCall(*scene, *avatar);
}

}  // namespace korvo
