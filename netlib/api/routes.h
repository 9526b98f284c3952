// How the network layer's internal events reach the API layer. Each kind of object lists its own.
#pragma once

#include <span>

#include "netlib/transport/chnevt.h"

namespace korvo {

struct chiRoute {
  chnEvtId id;
  chnEvtHandler handler;
};

template <class Payload>
void chiCallWithPayload(void (*handler)(const Payload&), const chnEvent& event) {
  handler(event.as<Payload>());
}

/** Makes an event handler of a function that takes just the payload. */
template <auto Handler>
void chiPayloadTo(chnEvtId, chnEvent& event) {
  chiCallWithPayload(Handler, event);
}

std::span<const chiRoute> chiSessionRoutes();
std::span<const chiRoute> chiSceneRoutes();
std::span<const chiRoute> chiAvatarRoutes();
std::span<const chiRoute> chiGrpRoutes();
std::span<const chiRoute> chiPeerRoutes();
std::span<const chiRoute> chiShObjectRoutes();

}  // namespace korvo
