/*
 * Runs a server and its clients in one process by a manual clock. A step calls the pumps, polls
 * the server and then advances the clock, so what a pump sends can reach the server in the same
 * step, while the answer waits for the next round of pumps. RunFor and RunUntil repeat such steps.
 */
#include "tests/support/net/test_network.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace korvo::test {

TestNetwork::TestNetwork(server::Options options) : options_(std::move(options)) {
  if (!os::ManualClock::Current()) ownClock_.emplace();
  RestartServer();
}

void TestNetwork::RestartServer() {
  // The old server has to let go of the port before a new one can take it.
  server_.reset();
  std::string error;
  server_ = server::Server::Start(options_, error);
  if (!server_) throw std::runtime_error(error);
  // Keeps the address that the first start was given, so that a restart asks for the same port.
  options_.address = server_->address();
}

TestNetwork::~TestNetwork() = default;

std::string TestNetwork::Url(const std::string& path) const {
  return "http://" + os::AddressText(address()) + (path.starts_with('/') ? "" : "/") + path;
}

os::Address TestNetwork::MemberAddress(server::Id avatar) {
  const server::Avatar* found = community().FindAvatar(avatar);
  if (found != nullptr && found->session != nullptr) return found->session->path.member;
  ADD_FAILURE() << "the server knows no member with avatar " << avatar;
  return {};
}

TestNetwork::Pump TestNetwork::OnStep(std::function<void()> pump) {
  Pump token = std::make_shared<std::function<void()>>(std::move(pump));
  pumps_.push_back(token);
  return token;
}

void TestNetwork::Step(os::Ticks time) {
  for (const Pump::weak_type& entry : pumps_) {
    // A pump whose token has been dropped is skipped. The lock keeps the function alive while it
    // runs.
    if (const Pump pump = entry.lock()) (*pump)();
  }
  server_->Poll();
  os::ManualClock::Current()->Advance(time);
}

void TestNetwork::RunFor(os::Ticks time) {
  // The last step is cut to fit: 120 ticks make steps of 50, 50 and 20.
  for (const os::Ticks end = os::NowTicks() + time; os::NowTicks() < end;)
    Step(std::min(kStep, end - os::NowTicks()));
}

bool TestNetwork::RunUntil(const std::function<bool()>& condition, os::Ticks limit) {
  // The condition is tested before the limit, so one that already holds takes no step, and one
  // that comes true in the last step still counts.
  for (const os::Ticks end = os::NowTicks() + limit; !condition(); Step()) {
    if (os::NowTicks() >= end) return false;
  }
  return true;
}

}  // namespace korvo::test
