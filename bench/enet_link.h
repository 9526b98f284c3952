// ENet on the same workloads, as a comparison. Built only where ENet was found; the product never uses it.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace korvo::bench {

/** A client and a server host of ENet, connected over loopback; only the client's work is timed. */
class EnetLink {
 public:
  /** Why ENet cannot be measured here; empty when it can. */
  static std::string Missing();

  EnetLink();
  ~EnetLink();
  EnetLink(const EnetLink&) = delete;
  EnetLink& operator=(const EnetLink&) = delete;

  bool connected() const;

  /** The server sends an unreliable packet, in a datagram of its own. */
  void ServerSend(std::string_view payload);
  /** The server takes what has come, and sends each packet back reliably, with the acknowledgements due. */
  void ServerEcho();

  /** Processor time for the client to send a reliable packet. */
  double ClientSend(std::string_view payload);
  /** Processor time for the client to take every packet that has come, and to send the acknowledgements due.
   */
  double ClientReceive();

  /** Packets the client has received so far. */
  int received = 0;

 private:
  struct Hosts;
  std::unique_ptr<Hosts> hosts_;
};

}  // namespace korvo::bench
