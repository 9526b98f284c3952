#pragma once

#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <string>

#include "platform/os/clock.h"
#include "server/server.h"

namespace korvo::test {

/** The stand-in server in the test's own process, and the clock that it and its clients run by.
 *
 *      TestNetwork network;
 *      TestMember ada(network, "Ada"), bo(network, "Bo");
 *      ASSERT_TRUE(ada.Enter() && bo.Enter());
 *      ada.Say("hello");
 *      network.Settle();
 *      EXPECT_THAT(bo.Heard(), ElementsAre("hello"));
 *
 *  It moves the manual clock that is in force, or makes one. Nothing happens between its calls, so a client
 *  with a loop of its own either joins in through OnStep, or calls Step(0) from that loop. */
class TestNetwork {
 public:
  static constexpr os::Ticks kStep = 50;
  /** Called at every step for as long as the token is kept. */
  using Pump = std::shared_ptr<std::function<void()>>;

  explicit TestNetwork(server::Options options = {});
  explicit TestNetwork(server::Catalog catalog)
      : TestNetwork(server::Options{.catalog = std::move(catalog)}) {}
  ~TestNetwork();

  os::Address address() const { return server_->address(); }
  int port() const { return address().port; }
  /** The URL of a file below the options' root. */
  std::string Url(const std::string& path) const;

  /** Refusals, the protocol version, redirects and silence. */
  server::Script& script() { return server_->script(); }
  /** Bots, moderation, hub messages, and dropping every session. */
  server::Community& community() { return server_->community(); }
  /** Where the server reaches the member whose avatar this is, which is where it holds her session. A test
   *  that asks for an avatar that the server does not know fails. The address outlives the avatar:
   *  community().HasSessionAt(address) tells whether her session has ended. */
  os::Address MemberAddress(server::Id avatar);

  /** As after a crash: a new server, with a new script, takes the port without a word to anybody. */
  void RestartServer();

  [[nodiscard]] Pump OnStep(std::function<void()> pump);
  /** Pumps everybody and then the server, once, and moves the clock on. */
  void Step(os::Ticks time = kStep);
  void RunFor(os::Ticks time);
  /** False if the condition has not come true within that much of the manual clock's time. */
  [[nodiscard]] bool RunUntil(const std::function<bool()>& condition, os::Ticks limit = 120'000);
  /** Long enough for an exchange without losses to end, and too short for anything to be resent. */
  void Settle() { RunFor(10 * kStep); }

 private:
  std::optional<os::ManualClock> ownClock_;
  server::Options options_;
  std::unique_ptr<server::Server> server_;
  std::list<Pump::weak_type> pumps_;
};

}  // namespace korvo::test
