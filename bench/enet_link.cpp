/*
 * Drives an ENet client and server over loopback from a single thread, so packets move only when a
 * method flushes or services a host. Callers check connected() before they send, because the send
 * methods use the peers without a test. Without KORVO_BENCH_ENET the same interface is built from
 * stubs that report no connection, and callers need no conditionals of their own.
 */
#include "bench/enet_link.h"

#include "bench/bench.h"

#ifdef KORVO_BENCH_ENET
#include <enet/enet.h>

namespace korvo::bench {
namespace {

constexpr int kConnectTries = 1000;

void Destroy(ENetHost* host) {
  if (host != nullptr) enet_host_destroy(host);
}

}  // namespace

struct EnetLink::Hosts {
  ENetHost* server = nullptr;
  ENetHost* client = nullptr;
  ENetPeer* serverPeer = nullptr;  // the client, as the server sees it
  ENetPeer* clientPeer = nullptr;  // the server, as the client sees it
};

std::string EnetLink::Missing() { return enet_initialize() == 0 ? "" : "ENet does not start"; }

EnetLink::EnetLink() : hosts_(std::make_unique<Hosts>()) {
  enet_initialize();
  ENetAddress address{};
  enet_address_set_host_ip(&address, "127.0.0.1");
  hosts_->server = enet_host_create(&address, 1, 1, 0, 0);
  hosts_->client = enet_host_create(nullptr, 1, 1, 0, 0);
  if (hosts_->server == nullptr || hosts_->client == nullptr) return;
  // The address is taken from the server host, because port 0 above left the choice of port to the
  // system.
  hosts_->clientPeer = enet_host_connect(hosts_->client, &hosts_->server->address, 1, 0);
  ENetEvent event;
  // The handshake needs both hosts serviced in turn. Each try waits up to 1 ms for the client, so
  // this gives up after about a second and leaves connected() false.
  for (int tries = 0; tries < kConnectTries && !connected(); ++tries) {
    while (enet_host_service(hosts_->server, &event, 0) > 0) {
      if (event.type == ENET_EVENT_TYPE_CONNECT) hosts_->serverPeer = event.peer;
    }
    enet_host_service(hosts_->client, &event, 1);
  }
}

EnetLink::~EnetLink() {
  // Either host may be null after a failed creation, and both have to go before ENet is shut down.
  Destroy(hosts_->client);
  Destroy(hosts_->server);
  enet_deinitialize();
}

bool EnetLink::connected() const {
  // Each end learns of the connection by itself: the server from its connect event, the client
  // from the state of its peer.
  return hosts_->serverPeer != nullptr && hosts_->clientPeer != nullptr &&
         hosts_->clientPeer->state == ENET_PEER_STATE_CONNECTED;
}

void EnetLink::ServerSend(std::string_view payload) {
  enet_peer_send(hosts_->serverPeer, 0, enet_packet_create(payload.data(), payload.size(), 0));
  enet_host_flush(hosts_->server);
}

void EnetLink::ServerEcho() {
  ENetEvent event;
  while (enet_host_service(hosts_->server, &event, 0) > 0) {
    if (event.type != ENET_EVENT_TYPE_RECEIVE) continue;
    // enet_packet_create copies the bytes, so the received packet can be destroyed right after.
    // The new packet passes to ENet with the send, whereas the received one is the caller's to
    // destroy.
    enet_peer_send(
        event.peer, 0,
        enet_packet_create(event.packet->data, event.packet->dataLength, ENET_PACKET_FLAG_RELIABLE));
    enet_packet_destroy(event.packet);
  }
  enet_host_flush(hosts_->server);
}

double EnetLink::ClientSend(std::string_view payload) {
  return CpuSeconds([&] {
    enet_peer_send(hosts_->clientPeer, 0,
                   enet_packet_create(payload.data(), payload.size(), ENET_PACKET_FLAG_RELIABLE));
    enet_host_flush(hosts_->client);
  });
}

double EnetLink::ClientReceive() {
  return CpuSeconds([this] {
    ENetEvent event;
    while (enet_host_service(hosts_->client, &event, 0) > 0) {
      if (event.type != ENET_EVENT_TYPE_RECEIVE) continue;
      ++received;
      enet_packet_destroy(event.packet);
    }
  });
}

}  // namespace korvo::bench

#else

namespace korvo::bench {

struct EnetLink::Hosts {};

std::string EnetLink::Missing() { return "ENet was not found when korvo-bench was built"; }
EnetLink::EnetLink() = default;
EnetLink::~EnetLink() = default;
bool EnetLink::connected() const { return false; }
void EnetLink::ServerSend(std::string_view) {}
void EnetLink::ServerEcho() {}
double EnetLink::ClientSend(std::string_view) { return 0; }
double EnetLink::ClientReceive() { return 0; }

}  // namespace korvo::bench

#endif
