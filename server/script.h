#pragma once

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "server/wire/codec.h"
#include "server/wire/protocol.h"

namespace korvo::server {

/** How other members are told of a member, in place of what its client says. 0 changes nothing. */
struct Disguise {
  std::uint8_t clientType = 0;
  std::uint32_t clientVersion = 0;
  /** Any bytes, as no server should let them through. */
  std::optional<Bytes> nickname = {};
};

/** The server's half of an external-protocol plug-in, for clients whose hello says that they use one. */
struct Encoding {
  std::function<Bytes(BytesView)> encode;
  /** Gets each kPluginData packet; an empty result drops it. */
  std::function<Bytes(BytesView)> decode;
};

/** Makes the server behave as other servers do, or badly. It may be changed between polls. */
struct Script {
  std::uint32_t version = kProtocolVersion;
  /** Packets of these types are refused. */
  std::map<PacketType, Refusal> refusals;
  /** Packets of these types are lost. */
  std::set<PacketType> ignored;
  /** Packets of these types are redirected to the server's second port. */
  std::set<PacketType> redirected;
  /** By nickname; read when the member enters a scene. */
  std::map<std::string, Disguise> disguises;
  /** Datagrams for the server, or everything that TCP clients send, are read and dropped. */
  bool deafToUdp = false;
  bool deafToTcp = false;
  /** A session ends after this long without a packet. */
  Ticks sessionTimeout = 90'000;
  Encoding encoding;
  /** Sees every packet that reaches the server, before it is handled. */
  std::function<void(BytesView)> onPacket;
};

}  // namespace korvo::server
