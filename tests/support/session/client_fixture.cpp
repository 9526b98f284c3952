/*
 * Couples the test network to the client's message loop and brings a client to a logged-in state.
 * A timer in the loop steps the network, and a step made from elsewhere pumps the loop in return.
 * One flag keeps these two from calling each other endlessly.
 */
#include "tests/support/session/client_fixture.h"

#include <utility>

namespace korvo::test {

using namespace std::chrono_literals;

NetworkInLoop::NetworkInLoop(TestNetwork& network) : network_(network) {
  clientPump_ = network.OnStep([this] {
    if (!steppingFromLoop_) Pump();
  });
  On(WM_TIMER, &NetworkInLoop::OnTimer);
  CreateMessageWindow();
  SetTimer(1, TestNetwork::kStep);
}

void NetworkInLoop::OnTimer() {
  // Restores the former value instead of clearing it, so that a nested tick leaves the flag set
  // for the outer one.
  const bool outer = std::exchange(steppingFromLoop_, true);
  network_.Step(0);
  steppingFromLoop_ = outer;
}

void ConfigureClient(const TestNetwork& network, const std::string& nickname) {
  CKorvoSettings& settings = Settings();
  settings.SetString("[Server]server", "127.0.0.1");
  settings.SetInt("[Server]port", network.port());
  settings.SetString("[Server]scene", "http://worlds.invalid/plaza.vtx");
  settings.SetString("[Server]sname", "Plaza");
  settings.SetString("[Public Info]userName", nickname);
  settings.SetInt("[World Params]useversionserver", 0);
  // Any free port, so that tests can run side by side.
  settings.SetInt("[Firewall]minPort", 0);
  settings.SetInt("[Firewall]maxPort", 0);
}

SessionClient::SessionClient(server::Options options) : network(std::move(options)) {
  ConfigureClient(network, "Me");
}

// A refused request returns false at once, without waiting for a chat that cannot come.
bool SessionClient::LogIn() { return model.RequestOpenSession(true) && AwaitPublicChat(); }

bool SessionClient::AwaitPublicChat() {
  Pump();
  if (!RunUntil([this] { return model.TestHandleFlag(model.GetPublicGroupKey(), kHandleMemberListKnown); }))
    return false;
  // The member list can be known before the requests that follow it are answered.
  Settle();
  return true;
}

void SessionClient::Settle() { RunFor(2s); }

std::unique_ptr<TestMember> SessionClient::AddMember(const std::string& nickname,
                                                     const MemberOptions& options, const std::string& scene) {
  // A failed entry is recorded as a test failure, but the member is still returned, never null.
  auto member = std::make_unique<TestMember>(network, nickname, options);
  EXPECT_TRUE(member->Enter(scene)) << nickname;
  Settle();
  return member;
}

}  // namespace korvo::test
