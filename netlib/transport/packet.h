// The numbers of the community-server protocol. docs/protocol.md has the layouts.
#pragma once

#include <cstddef>
#include <cstdint>

namespace korvo {

/** The first byte of every packet. */
enum chnPacketType : uint8_t {
  PKT_OPEN_SCENE = 1,
  PKT_OPEN_SCENE_REPLY = 2,
  PKT_PEER_102 = 4,
  PKT_POSITION = 6,
  PKT_NEIGHBOURS = 7,
  PKT_ERROR = 9,
  PKT_REDIRECT = 10,
  PKT_PEER_DATA_102 = 11,
  PKT_SCENE_ALIVE = 12,
  PKT_RELIABLE = 13,
  PKT_ACK = 14,
  PKT_CLOSE = 15,
  PKT_GROUP_START = 16,
  PKT_GROUP_START_REPLY = 17,
  PKT_GROUP_DATA = 18,
  PKT_OPEN_SESSION = 19,
  PKT_OPEN_SESSION_REPLY = 20,
  PKT_SESSION_ALIVE = 21,
  PKT_REQUEST = 22,
  PKT_ATTRIBUTES = 23,
  PKT_ATTRIBUTES_ACK = 24,
  PKT_STATE_REQUEST = 25,
  PKT_STATE = 26,
  PKT_STATE_ACK = 27,
  PKT_GROUP_QUERY = 28,
  PKT_GROUP_INFO = 29,
  PKT_GROUP_INFO_ACK = 30,
  PKT_PEER_SIGNAL = 31,
  PKT_PEER_DATA = 32,
  PKT_AVATAR_INFO = 52,
  PKT_AUTH_URL = 53,
  PKT_AUTH_URL_REPLY = 54,
  PKT_GROUP_DATA_ALT = 55,
  PKT_GROUP_MEMBERS = 56,
  PKT_RELAY = 58,
  PKT_GROUP_NEW = 59,
  PKT_GROUP_GONE = 60,
  PKT_FILE_REQUEST = 64,
  PKT_FILE_CHUNK = 65,
  PKT_VERSION_QUERY = 130,
  PKT_HUB_MESSAGE = 131,
  PKT_EP_CONTROL = 154,
  PKT_EP_DATA = 155,
};

/** Packets are built to this size; much longer ones are accepted. */
constexpr size_t kMaxPacket = 548;
constexpr size_t kMaxDatagram = 24621;
constexpr size_t kMaxText = 255;

constexpr size_t kIdSize = 4;
constexpr size_t kAddressSize = 6;

/** Type, id and sequence, of requests and replies alike; and with the sub-type that often follows. */
constexpr size_t kRequestHead = 7;
constexpr size_t kRequestHeadWithSubType = 8;

/** Type, sequence and hold flag of PKT_RELIABLE. */
constexpr size_t kEnvelopeHead = 4;

// The protocol version that we speak, and the server versions from which a feature exists.
constexpr uint32_t kProtocolVersion = 113;
constexpr uint32_t kProtocolAttributeWords = 107;
constexpr uint32_t kProtocolPackedPositions = 109;
constexpr uint32_t kProtocolEntryAddresses = 112;
constexpr uint32_t kProtocolSceneListInfo = 113;

// Client versions: the old peer packets, and the first version with signals and whispers.
constexpr uint32_t kClientVersionOldPeers = 102;
constexpr uint32_t kClientVersionSignals = 103;

/** The tags of avatar attributes. */
enum chnTag : uint8_t {
  kTagAddress = 1,
  kTagDefinition = 2,
  kTagNickname = 3,
  kTagClientVersion = 4,
  kTagPublicInfo = 10,
  kTagPosition = 11,
  kTagMotionName = 12,
  kTagAttributeWord = 30,
};
constexpr uint8_t kTagSceneUrl = 3;

/** The byte after the sequence of a request, repeated in its reply. */
enum chnSubType : uint8_t {
  kSubGroupList = 5,
  kSubMemberList = 6,
  kSubGroupDescription = 7,
  kSubGroupJoin = 8,
  kSubSceneList = 20,
  kSubAvatarList = 21,
  kSubAvatar = 29,
  kSubSceneListExt = 36,
  kSubSceneUrl = 37,
};

/** The data kind of plain text, in groups and between peers. */
constexpr uint8_t kDataKindText = ' ';

/** The kinds of PKT_PEER_SIGNAL. */
enum chnSignal : uint8_t { kSignalCall = 22, kSignalAnswer = 31, kSignalHangup = 32 };

/** The sub-kinds of PKT_PEER_102. A denial also serves as the hang-up. */
enum chnOldSignal : uint8_t {
  kOldNone = 0,
  kOldCardDeny = 17,
  kOldCardBusy = 18,
  kOldCardPiece = 19,
  kOldChatCall = 22,
  kOldChatAccept = 23,
  kOldChatDeny = 24,
  kOldChatBusy = 25,
  kOldChatLater = 26,
  kOldCardLater = 27,
  kOldCardCallOrAccept = 28,  // a call when it carries a card
};

/** The error number of PKT_ERROR with which the server says that it does not know the session. */
constexpr uint8_t kErrorSessionUnknown = 4;

}  // namespace korvo
