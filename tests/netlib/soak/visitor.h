#pragma once

#include <optional>

#include "tests/netlib/soak/ledger.h"
#include "tests/support/net/lossy_link.h"
#include "tests/support/net/test_member.h"

namespace korvo::test {

/** One session of the soak. It finds its way into its place by itself, and never waits for an answer. */
class Visitor {
 public:
  struct Plan {
    std::string name;
    Transport transport;
    /** Others reach it through the server's relay. */
    bool relayed;
    std::string place;
  };

  Visitor(TestNetwork& network, const LossyLink& link, Ledger& ledger, Plan plan);
  ~Visitor();

  const std::string& name() const { return plan_.name; }
  /** The server no longer knows this session, or would not let it in. */
  bool IsOver() const { return over_; }
  bool HasJoined() const { return joined_; }
  /** It believes that it is in its place, but the server knows nothing of it. */
  bool IsStranded() const { return joined_ && !over_ && AtServer() == nullptr; }
  bool IsInCall() const { return call_ != kNoCall; }
  /** Where the server that runs now reaches it, while it has an avatar there. */
  std::optional<os::Address> AddressAtServer() const;

  void GoTo(const std::string& place);
  void MoveTo(float x, float z);
  void Say(const std::vector<Visitor*>& everybody);
  void Whisper(const Visitor& to);
  /** `number` tells this call from all others. */
  void Call(const Visitor& to, uint16_t number);
  void SayInCall(const std::vector<Visitor*>& everybody);
  void HangUp();

  /** After a calm, it must see just those who are in its place, and where they stand. */
  void ExpectAgreementWithServer() const;

 private:
  static constexpr int32_t kNoCall = -1;

  void OnEvent(const TestMember::Event& event);
  void OnArrivalStep(const TestMember::Event& event);
  void OnRing(CSHandle peer, int32_t number);
  void OpenPlace();
  void LeavePlace();

  /** Its avatar at the server that is running now; null if there is none. */
  const server::Avatar* AtServer() const;
  bool Knows(const Visitor& other) const;
  bool ListensTo(const Visitor& speaker) const;
  bool CanReach(const Visitor& other) const;
  bool IsConnected() const { return IsInCall() && csPeerGetState(peer_) == CSPeerConnected; }

  TestNetwork& network_;
  Ledger& ledger_;
  Plan plan_;
  TestMember member_;
  bool joined_ = false;
  bool over_ = false;
  int32_t call_ = kNoCall;
  CSHandle peer_ = CSNoHandle;
};

}  // namespace korvo::test
