// Eight sessions over all four transports come and go, talk, call and change place, while UDP loses and
// doubles a quarter of its datagrams and the server restarts. A seed fixes the dice, and nearly always
// the whole run: the sockets and their ports are still the system's.
//
//     KORVO_SOAK_MINUTES=60 KORVO_SOAK_SEED=7 build/asan/tests/soak_tests
#include <gmock/gmock.h>
#include <malloc.h>

#include <cstdlib>
#include <set>

#include "platform/os/strings.h"
#include "tests/netlib/soak/visitor.h"

// There only under the sanitizers, whose heap the C library does not see.
extern "C" [[gnu::weak]] size_t __sanitizer_get_current_allocated_bytes();  // NOLINT(*-reserved-identifier)

namespace korvo::test {
namespace {

constexpr os::Ticks kMinute = 60'000;
constexpr os::Ticks kStep = 100;
constexpr os::Ticks kRound = 10 * kMinute;
// Ends each round. The server expires those who left unheard, and everything under way arrives.
constexpr os::Ticks kCalm = 3 * kMinute;
// By then everybody must have found out that the server has restarted.
constexpr os::Ticks kNoticeTime = 2 * kMinute;
constexpr size_t kSessions = 8;
constexpr size_t kHeapTolerance = 128 << 10;

constexpr const char* kPlaces[] = {"Plaza", "Garden"};
constexpr std::pair<Transport, const char*> kTransports[] = {
    {Transport::kUdp, "udp"},       {Transport::kDirectTcp, "tcp"}, {Transport::kUdp, "udp"},
    {Transport::kCsProxy, "proxy"}, {Transport::kUdp, "udp"},       {Transport::kTunnel, "tunnel"}};

int Setting(const char* variable, int otherwise) {
  const char* value = std::getenv(variable);
  return value != nullptr ? LeadingInt(value) : otherwise;
}

size_t HeapInUse() {
  if (__sanitizer_get_current_allocated_bytes) return __sanitizer_get_current_allocated_bytes();
  const struct mallinfo2 heap = mallinfo2();
  return heap.uordblks + heap.hblkhd;
}

class Soak : public testing::Test {
 protected:
  Soak() { link.Lose(0.25).Duplicate(0.25).Delay(100, 900); }

  void RunRound(bool withRestart) {
    const os::Ticks start = os::NowTicks();
    if (withRestart) {
      Bustle(start + kMinute + Below(3 * kMinute));
      RestartServer();
    }
    Bustle(start + kRound - kCalm);
    FillSeats(/*atOnce=*/true);
    while (os::NowTicks() < start + kRound) network.Step(kStep);

    ledger.Close();
    std::set<os::Address> present;
    for (const Visitor* visitor : Everybody()) {
      visitor->ExpectAgreementWithServer();
      if (const auto address = visitor->AddressAtServer()) present.insert(*address);
    }
    // Whoever left, or came back by another way, left no session behind.
    for (const os::Address address : everywhere_) {
      EXPECT_EQ(network.community().HasSessionAt(address), present.contains(address))
          << os::AddressText(address);
    }
  }

  const unsigned seed = Setting("KORVO_SOAK_SEED", 1);
  TestNetwork network;
  LossyLink link{network, seed};
  Ledger ledger;

 private:
  struct Seat {
    std::unique_ptr<Visitor> visitor;
    bool sawRestart = false;
  };

  uint32_t Below(size_t bound) { return random_() % bound; }
  /** True once in that time, on average. */
  bool Every(os::Ticks time) { return Below(time / kStep) == 0; }
  const char* AnyPlace() { return kPlaces[Below(std::size(kPlaces))]; }

  std::vector<Visitor*> Everybody() const {
    std::vector<Visitor*> visitors;
    for (const Seat& seat : seats_) {
      if (seat.visitor) visitors.push_back(seat.visitor.get());
    }
    return visitors;
  }

  void Bustle(os::Ticks until) {
    while (os::NowTicks() < until) {
      FillSeats(/*atOnce=*/false);
      for (Seat& seat : seats_) {
        if (seat.visitor && seat.visitor->HasJoined()) Act(*seat.visitor);
        if (const auto address = seat.visitor ? seat.visitor->AddressAtServer() : std::nullopt)
          everywhere_.insert(*address);
        if (Every(8 * kMinute)) seat = {};
      }
      network.Step(kStep);
    }
  }

  void FillSeats(bool atOnce) {
    for (Seat& seat : seats_) {
      if (seat.visitor && seat.visitor->IsOver()) {
        EXPECT_TRUE(seat.sawRestart) << seat.visitor->name() << " lost a server that was running";
        seat = {};
      }
      if (seat.visitor || !(atOnce || Every(10'000))) continue;
      const auto [transport, label] = kTransports[visits_++ % std::size(kTransports)];
      const Visitor::Plan plan{Format("%s-%d", label, visits_), transport, Below(2) == 0, AnyPlace()};
      seat = {std::make_unique<Visitor>(network, link, ledger, plan)};
    }
  }

  void Act(Visitor& visitor) {
    const std::vector<Visitor*> everybody = Everybody();
    const Visitor& other = *everybody[Below(everybody.size())];
    if (Every(2'000)) visitor.MoveTo(static_cast<float>(Below(50)), static_cast<float>(Below(50)));
    if (Every(4'000)) visitor.Say(everybody);
    if (Every(5'000)) visitor.Whisper(other);
    if (Every(15'000)) visitor.Call(other, ++calls_);
    if (Every(5'000)) visitor.SayInCall(everybody);
    if (Every(kMinute)) visitor.HangUp();
    if (Every(3 * kMinute)) visitor.GoTo(AnyPlace());
  }

  void RestartServer() {
    network.RestartServer();
    ledger.ExcuseAll();
    for (Seat& seat : seats_) seat.sawRestart = true;
    Bustle(os::NowTicks() + kNoticeTime);
    for (const Visitor* visitor : Everybody()) EXPECT_FALSE(visitor->IsStranded()) << visitor->name();
  }

  std::mt19937 random_{seed};
  std::array<Seat, kSessions> seats_;
  /** Every address at which the server has reached a visitor. */
  std::set<os::Address> everywhere_;
  int visits_ = 0;
  uint16_t calls_ = 0;
};

TEST_F(Soak, NoLineIsLostOrDoubledAndMemoryStaysLevel) {
  SCOPED_TRACE("seed " + std::to_string(seed));
  const os::Ticks start = os::NowTicks();
  const os::Ticks end = start + Setting("KORVO_SOAK_MINUTES", 20) * kMinute;
  size_t firstHeap = 0;
  for (int round = 0; os::NowTicks() < end && !HasFailure(); ++round) {
    RunRound(/*withRestart=*/round % 3 == 1);
    const size_t heap = HeapInUse();
    if (round == 0) firstHeap = heap;
    EXPECT_LT(heap, firstHeap + kHeapTolerance);
    std::printf("minute %3d: %d public lines, %d whispers and %d lines in calls delivered; heap %zu KiB\n",
                static_cast<int>((os::NowTicks() - start) / kMinute), ledger.Delivered(Ledger::Kind::kPublic),
                ledger.Delivered(Ledger::Kind::kWhisper), ledger.Delivered(Ledger::Kind::kCall), heap >> 10);
  }
  for (const Ledger::Kind kind : {Ledger::Kind::kPublic, Ledger::Kind::kWhisper, Ledger::Kind::kCall}) {
    EXPECT_GT(ledger.Delivered(kind), 20);
  }
  EXPECT_GT(link.lost(), 1'000);
}

}  // namespace
}  // namespace korvo::test
