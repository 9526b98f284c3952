#pragma once

#include <string>
#include <vector>

#include "netlib/transport/chnevt.h"
#include "platform/os/clock.h"
#include "tests/support/wire/wire.h"

namespace korvo::test {

// The ids that the hand-played server gives out, and the contexts of the client's requests.
constexpr uint32_t kWireScene = 0x70;
constexpr uint32_t kWireSelf = 0x11;
constexpr uint32_t kWireOther = 0x22;
constexpr uint32_t kWireGroup = 0x40;
constexpr CSHandle kWireContext = 7;

/** Starts the network layer with default settings, as client type 17, on a manual clock. */
class WireLibrary {
 public:
  WireLibrary();
  ~WireLibrary();

  os::ManualClock clock;
};

/** A network session, made from the settings in force, that notes its events as lines of text. Ids in them
 * are hexadecimal, and a NUL shows as "$". */
class WireClient {
 public:
  WireClient();
  WireClient(const WireClient&) = delete;
  WireClient& operator=(const WireClient&) = delete;
  ~WireClient();

  /** Starts to log in as "ada" with the password "pw". */
  int32_t Open(os::Address server);

  /** Logs in, as session 5. */
  void LogIn(UdpHost& server, uint32_t protocolVersion = 113);

  /** Enters kWireScene as kWireSelf and starts its public group, kWireGroup. */
  void Enter(UdpHost& server);

  /** Has the server announce kWireOther, "bo", at that host's address. */
  void Meet(UdpHost& server, UdpHost& member, int clientVersion = 103, int clientType = 17);

  /** Receives and processes until nothing is left. */
  void Pump();

  /** Lets time pass, pumping ten times a second. */
  void RunFor(os::Ticks duration);

  /** Pumps, and returns the events since the last call. */
  std::vector<std::string> Events();

  const CSHandle session;

 private:
  static void Note(chnEvtId id, chnEvent& event);

  std::vector<std::string> events_;
};

}  // namespace korvo::test
