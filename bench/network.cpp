// The network library entering a scene, through its public functions. The server is played by hand, and only
// the client's processor time counts.
#include <cmath>

#include "bench/bench.h"
#include "bench/net_client.h"

namespace korvo::bench {
namespace {

constexpr int kRuns = 7;

double SecondsToEnter(int members) {
  const double seconds = Client().MeetEverybody(members);
  return raised[CSEvtAvatarNew] == members && raised[CSEvtGrpMemberList] == 1 ? seconds : NAN;
}

const Registration enter({"net/enter", "the library entering a scene of 2,000, over one of 200",
                          Bound::kAtMost, 15, "x", [] {
                            return Median(kRuns, [] { return SecondsToEnter(2000) / SecondsToEnter(200); });
                          }});

}  // namespace
}  // namespace korvo::bench
