// What the network layer knows of one avatar.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "netlib/transport/chnpack.h"
#include "netlib/transport/chnpayload.h"

namespace korvo {

// Requests that await their answer: "asked" by this layer for itself, "wanted" by the API layer as an event.
constexpr uint32_t kAskedNickname = 0x100;
constexpr uint32_t kAskedDefinition = 0x200;
constexpr uint32_t kAskedAddress = 0x400;
constexpr uint32_t kAskedVersion = 0x800;
constexpr uint32_t kAskedAttributeWord = 0x2000;
constexpr uint32_t kWantedDefinition = 0x80000;
constexpr uint32_t kWantedAddress = 0x100000;
constexpr uint32_t kWantedPublicInfo = 0x400000;
constexpr uint32_t kWantedPosition = 0x1000000;
constexpr uint32_t kWantedMotionName = 0x2000000;

// What is asked about a stranger, by where it was met.
constexpr uint32_t kLearnCaller = kAskedAttributeWord | kAskedVersion | kAskedAddress;
constexpr uint32_t kLearnMember = kLearnCaller | kAskedNickname;
constexpr uint32_t kLearnNeighbour = kLearnMember | kAskedDefinition;

// The attribute word: the client type in its top byte, and these.
constexpr uint32_t kAttributeInvisible = 1;
constexpr uint32_t kAttributeIgnored = 4;
constexpr uint32_t kAttributeNoCard = 8;
constexpr uint32_t kAttributesUnknown = 0xAAAA00;
constexpr int kClientTypeShift = 24;

/** How an avatar came to be known; the closest acquaintance first. */
enum class chnavClass { kTracked, kSeen, kHeard, kListed };

/** A pose as it travels: hundredths of a unit, and an angle in steps of two degrees. */
struct chnWirePose {
  std::array<int32_t, 3> place;
  std::array<uint8_t, 4> orientation;  // three signed axis bytes and the angle

  bool operator==(const chnWirePose&) const = default;
};

chnWirePose chnavToWire(const chnPose& pose);
chnPose chnavFromWire(const chnWirePose& wire);
int32_t chnavHundredths(float units);

// Clients of version 102 send no call ids; they have one call of each of these kinds with each partner.
constexpr uint16_t kChannelChat = 1;
constexpr uint16_t kChannelCard = 2;
constexpr uint32_t kNoCallId = UINT32_MAX;

struct chnOldAnswer {
  uint16_t channel;
  uint16_t answer;
  chnOldSignal signal;
};

/** Where two signals mean the same, the first is the one that we send. */
inline constexpr chnOldAnswer kOldAnswers[] = {
    {kChannelChat, kAnswerAccept, kOldChatAccept}, {kChannelCard, kAnswerAccept, kOldCardCallOrAccept},
    {kChannelChat, kAnswerDeny, kOldChatDeny},     {kChannelCard, kAnswerDeny, kOldCardDeny},
    {kChannelChat, kAnswerLater, kOldChatLater},   {kChannelCard, kAnswerLater, kOldCardLater},
    {kChannelChat, kAnswerLater, kOldChatBusy},    {kChannelCard, kAnswerLater, kOldCardBusy},
};

struct chnchatChannel {
  uint32_t sendId = kNoCallId;     // our own call id
  uint32_t receiveId = kNoCallId;  // the id that we made up for the partner's side
};

struct chnavAvatar {
  struct Membership {
    uint32_t groupId;
    uint32_t thirdWord;
  };
  struct ParkedCall {
    uint32_t ownCallId;
    uint16_t parameter;
  };
  struct UnfinishedData {
    uint32_t total = 0;
    uint16_t lastPiece = 0;
    std::string bytes;
  };

  uint32_t clientType() const { return attributeWord >> kClientTypeShift; }
  bool attributesKnown() const { return attributeWord != kAttributesUnknown; }
  bool ignored() const { return attributeWord & kAttributeIgnored; }

  /** Whether enough is known to send to it directly. */
  bool addressed() const { return address.host != 0 && address.port != 0 && clientVersion != 0; }

  void MergeAttributeWord(uint32_t word);

  /** Clears request bits, and tells whether any was set. */
  bool TakeRequest(uint32_t bits);

  uint32_t id = 0;
  CSHandle handle = 0;
  chnavClass acquaintance = chnavClass::kListed;
  bool announced = false;  // the API layer has been told
  bool hasNoCard = false;
  uint32_t attributeWord = kAttributesUnknown;
  uint32_t requests = 0;
  chnWirePose pose{};
  os::Address address;
  uint32_t clientVersion = 0;
  std::string nickname;  // with its NUL; empty until known

  std::vector<Membership> heldMemberships;  // reported when the avatar is announced
  std::optional<ParkedCall> parkedCall;     // placed when its attributes arrive
  std::map<uint16_t, chnchatChannel> channels;
  std::map<uint32_t, UnfinishedData> unfinishedData;  // by call id
  std::map<uint16_t, std::string> cardPieces;         // by piece number
  uint16_t cardPieceCount = 0;                        // as those pieces announced it
};

/** Whether the avatar's client is of a type that is reached only through the server. */
bool chnavIsRelayedClient(const chnavAvatar& avatar);

}  // namespace korvo
