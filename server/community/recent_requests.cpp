#include "server/community/recent_requests.h"

namespace korvo::server {
namespace {

// Longer than a client goes on resending, even through the tunnel.
constexpr Ticks kMemory = 200'000;
// Half the sequence numbers: a busy client reuses them, and then means a new packet.
constexpr std::size_t kMaxRemembered = 32'768;

std::size_t Digest(BytesView packet) { return std::hash<BytesView>()(packet); }

}  // namespace

const Bytes* RecentRequests::Find(std::uint16_t sequence, BytesView packet) const {
  const auto found = entries_.find(sequence);
  return found != entries_.end() && found->second.digest == Digest(packet) ? &found->second.answer : nullptr;
}

void RecentRequests::Remember(std::uint16_t sequence, BytesView packet, Bytes answer, Ticks now) {
  if (arrivals_.size() == kMaxRemembered) ForgetOldest();
  entries_[sequence] = {Digest(packet), std::move(answer), now};
  arrivals_.push_back({sequence, now});
}

void RecentRequests::ForgetOld(Ticks now) {
  while (!arrivals_.empty() && now - arrivals_.front().time > kMemory) ForgetOldest();
}

void RecentRequests::ForgetOldest() {
  const Arrival oldest = arrivals_.front();
  arrivals_.pop_front();
  const auto found = entries_.find(oldest.sequence);
  if (found != entries_.end() && found->second.since == oldest.time) entries_.erase(found);
}

}  // namespace korvo::server
