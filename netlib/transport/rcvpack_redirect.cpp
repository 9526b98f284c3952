// PKT_REDIRECT: a server hands one packet type of a session or scene to another address.
#include <initializer_list>

#include "netlib/transport/chibuild.h"
#include "netlib/transport/rcvpack.h"

namespace korvo {
namespace {

// One PKT_REDIRECT: packets of `type` for the session or scene `id` now go to `to`. `from` is the
// sender of the message, not a field read from it.
struct Redirect {
  uint32_t id;
  uint8_t type;
  os::Address from;
  os::Address to;
};

void MoveRoutes(chnRouteTable& routes, std::initializer_list<chnPacketType> types, os::Address to) {
  for (const chnPacketType type : types) routes[type] = to;
}

// Held records carry their own destination, which a changed route table would not reach. Those
// bound for another address stay as they are.
void chnsessQueueRedirect(chnsessSession& session, const Redirect& redirect) {
  for (chnSendRecord& record : session.held) {
    if (record.destination == redirect.from && chnpackType(chnpackMessage(record.packet)) == redirect.type) {
      record.destination = redirect.to;
    }
  }
}

// The position stands for the scene's motion server, and the scene's keep-alive for its chat server.
void OnUnasked(chnsessScene& scene, const Redirect& redirect) {
  scene.routes[redirect.type] = redirect.to;
  chnsessQueueRedirect(scene.session, redirect);
  // Matched by type and id, not by the old address as the held records are.
  scene.session.pending.RedirectIf(
      [&](const chnSendRecord& record) {
        return record.type() == redirect.type && chnpackId(record.packet) == redirect.id;
      },
      redirect.to);
  if (redirect.type == PKT_POSITION) {
    MoveRoutes(scene.routes, {PKT_STATE_REQUEST, PKT_STATE}, redirect.to);
    chibuildPosition(scene);
  } else if (redirect.type == PKT_SCENE_ALIVE) {
    MoveRoutes(scene.routes,
               {PKT_PEER_DATA_102, PKT_GROUP_START, PKT_GROUP_DATA, PKT_GROUP_QUERY, PKT_GROUP_INFO,
                PKT_GROUP_DATA_ALT},
               redirect.to);
  }
}

void OnAnswer(chnsessSession& session, chnsessScene* scene, const Redirect& redirect, chnSendRecord request,
              chTick now) {
  (scene != nullptr ? scene->routes : session.routes)[redirect.type] = redirect.to;
  if (scene != nullptr && redirect.type == PKT_GROUP_START) {
    MoveRoutes(scene->routes,
               {PKT_GROUP_START_REPLY, PKT_GROUP_DATA, PKT_GROUP_QUERY, PKT_GROUP_INFO, PKT_GROUP_INFO_ACK,
                PKT_GROUP_DATA_ALT},
               redirect.to);
  }
  chnsessQueueRedirect(session, redirect);
  // The request has been taken out of pending, so it must be sent or inserted again here, or it
  // would be lost.
  request.destination = redirect.to;
  if (request.delivery == chnDelivery::kAwaitingParts) {
    // It is no longer resent itself, so an envelope sees to its arrival.
    chibuildEnvelope(session, chnHold::kSendNow, redirect.to, request.packet, {}, request.context);
    // Comes last, because the move gives away the packet and context that the envelope has just
    // used.
    session.pending.Insert(std::move(request), now);
  } else {
    chnsessSendQueued(session, std::move(request), now);
  }
}

}  // namespace

void rcvpackOnRedirect(const rcvpackMessage& message) {
  chnsessSession& session = message.session;
  PacketReader in = message.body();
  const uint32_t id = in.u32();
  const uint16_t sequence = in.u16();
  // Braces evaluate from left to right, so the type byte is read before the address.
  const Redirect redirect{id, in.u8(), message.sender, in.address()};
  // The type comes from the wire and indexes the route tables, so it must lie within them.
  if (!in.ok() || redirect.type >= session.routes.size()) return;

  chnsessScene* scene = id != session.serverSessionId ? rcvpackFindScene(session, id) : nullptr;
  // A pending request with this sequence makes this an answer, and a null scene then selects the
  // session's own routes. Without a request, a known scene is needed.
  if (auto request = rcvpackTakePending(message, sequence)) {
    OnAnswer(session, scene, redirect, std::move(*request), message.now);
  } else if (scene != nullptr) {
    OnUnasked(*scene, redirect);
  }
}

}  // namespace korvo
