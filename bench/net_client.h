// The network library through its public functions, with the server played by hand.
#pragma once

#include <array>
#include <string>

#include "korvo/csapi.h"
#include "netlib/transport/chnpack.h"
#include "tests/support/wire/wire.h"

namespace korvo::bench {

constexpr uint32_t kScene = 0x70;
constexpr uint32_t kFirstMember = 0x1000;

/** Events raised in the client, by code: chat lines whatever their flags, the others only with the value 0.
 *  An array, so that counting costs the client's handler no more than the other contenders pay for theirs. */
extern std::array<int, CSEvtShFieldNew + 1> raised;

/** Which of a measurement's contenders take part, over how many rounds, and how the library is pumped. */
struct Contest {
  static constexpr int kEveryone = -1;

  int rounds;
  int only = kEveryone;  // or the one contender
  CSHandle pumped = 0;   // the client's session

  bool Takes(int contender) const { return only == kEveryone || only == contender; }
};

/** A client that has entered a scene and its public group. */
class Client {
 public:
  Client();
  ~Client();
  Client(const Client&) = delete;
  Client& operator=(const Client&) = delete;

  /** One cycle of the main loop, for this session or for CSAllSessions; returns its processor time. */
  double Pump() { return Pump(session); }
  double Pump(CSHandle pumped);

  /** Learns who is there, where they are, and that they are in the group; returns the client's time. */
  double MeetEverybody(int members);

  /** A PKT_NEIGHBOURS that moves one member, seen from where the client stands. */
  static std::string PositionOf(int member, int step);

  test::UdpHost server;
  CSHandle session;
  CSHandle group;

 private:
  double Tell(const std::string& head, int members, void (*writeEntry)(PacketWriter&, int member));
  std::string HeadOfAnswer(const std::string& notation);
  void AnswerLast(const std::string& notation);
};

}  // namespace korvo::bench
