/*
 * Holds only constants: the numbers that packets carry, with the limits and version thresholds
 * that go with them. Packet types, subjects, tags and refusals are one byte wide, and each value
 * is written out, so reordering or inserting names leaves the numbers alone. Changing a value
 * breaks the exchange with a peer that still uses the old one.
 */
#pragma once

// The numbers of the community protocol. docs/protocol.md gives the layouts.

#include <cstddef>
#include <cstdint>

namespace korvo::server {

enum PacketType : std::uint8_t {
  kOpenScene = 1,
  kOpenSceneReply = 2,
  kPosition = 6,
  kNeighbours = 7,
  kError = 9,
  kRedirect = 10,
  kOldPublicText = 11,
  kSceneAlive = 12,
  kReliable = 13,
  kAck = 14,
  kClose = 15,
  kGroupStart = 16,
  kGroupStartReply = 17,
  kGroupData = 18,
  kOpenSession = 19,
  kOpenSessionReply = 20,
  kSessionAlive = 21,
  kRequest = 22,
  kAttributes = 23,
  kAttributesAck = 24,
  kStateRequest = 25,
  kState = 26,
  kStateAck = 27,
  kGroupQuery = 28,
  kGroupInfo = 29,
  kGroupInfoAck = 30,
  kPeerSignal = 31,
  kPeerData = 32,
  kAvatarInfo = 52,
  kAuthUrl = 53,
  kAuthUrlReply = 54,
  kGroupHistory = 55,
  kGroupMembers = 56,
  kRelay = 58,
  kGroupNew = 59,
  kGroupGone = 60,
  kFileRequest = 64,
  kFileChunk = 65,
  kVersionQuery = 130,
  kHubMessage = 131,
  kPluginData = 155,
};

/** What a request asks about: the byte that follows its sequence number. */
enum Subject : std::uint8_t {
  kGroupList = 5,
  kMemberList = 6,
  kGroupDescription = 7,
  kMembership = 8,
  kSceneList = 20,
  kAvatarList = 21,
  kOneAvatar = 29,
  kShortSceneList = 36,
  kSceneUrl = 37,
};

// kTagNickname and kTagSceneUrl are both 3, so the number alone does not tell them apart: a reader
// must know from the context which is meant, and one switch cannot have a case for both.
enum Tag : std::uint8_t {
  kTagAddress = 1,
  kTagDefinition = 2,
  kTagNickname = 3,
  kTagSceneUrl = 3,
  kTagVersion = 4,
  kTagPublicInfo = 10,
  kTagPosition = 11,
  kTagMotion = 12,
  kTagAttributeWord = 30,
};

/** The code of a kError packet. */
enum class Refusal : std::uint8_t {
  kBadVersion = 1,
  kOutOfResources = 2,
  kGroupExists = 3,
  kNoSession = 4,
  kFailed = 5,
  kNotPermitted = 6,
  kNotFound = 7,
  kNoScene = 9,
  kPasswordNeeded = 10,
  kBadPublicInfo = 11,
  kFull = 12,
  kBadNickname = 15,
};

// Scoped, because kError is already a packet type in this namespace.
enum class HubKind : char { kError = 'E', kInformation = 'I', kWarning = 'W', kStandAlone = 'S' };

inline constexpr std::uint32_t kProtocolVersion = 113;
inline constexpr std::uint32_t kSinceAttributeWords = 107;
inline constexpr std::uint32_t kSincePackedPositions = 109;
inline constexpr std::uint32_t kSinceListedAddresses = 112;
inline constexpr std::uint32_t kSinceTotals = 113;

inline constexpr std::uint16_t kVersionServerPort = 9876;

inline constexpr std::size_t kMaxPacket = 548;
// 548 - 4 = 544 bytes; it follows kMaxPacket when that changes.
inline constexpr std::size_t kMaxEnveloped = kMaxPacket - 4;
inline constexpr std::size_t kMaxDatagram = 24621;
/** The most entries that a count byte can announce. */
inline constexpr std::size_t kMaxEntries = 255;

inline constexpr std::uint8_t kBotClientType = 0x31;
// Shifted by this, kBotClientType becomes 0x31000000: the top byte of a 32-bit word, with the
// lower 24 bits left free.
inline constexpr int kClientTypeShift = 24;
inline constexpr std::uint32_t kAttributeInvisible = 0x1;
inline constexpr std::uint32_t kAttributeIgnored = 0x4;

/** The access bit of a group that outlives its last member. */
inline constexpr std::uint32_t kAccessPersistent = 0x40;
inline constexpr std::uint32_t kPublicAccess = 0x1f;
// 0x57 is 0x40 + 0x17, so it includes kAccessPersistent; kPublicAccess does not.
inline constexpr std::uint32_t kWorldGroupAccess = 0x57;
inline constexpr char kPublicTopic[] = "Public";

}  // namespace korvo::server
