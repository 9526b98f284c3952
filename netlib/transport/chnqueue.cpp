/*
 * Keeps sent packets until they are answered or due again, and remembers incoming envelopes so
 * that a repeat is recognised. The pending list relies on earliestDue_, a lower bound that
 * insertion lowers and the scan in TakeFirstDue makes exact again. The duplicate list is a hash
 * table with linear probing.
 */
#include "netlib/transport/chnqueue.h"

#include <algorithm>

namespace korvo {
namespace {

constexpr chTick kDuplicateLife = 90'000;
constexpr chTick kPurgeInterval = 3'000;
constexpr size_t kFirstDupSlots = 1024;  // room for 90 s of a busy chat; stays a power of two
constexpr uint64_t kSpreadingFactor = 0x9E3779B97F4A7C15;

}  // namespace

void chnsessPendingList::Insert(chnSendRecord&& record, chTick now) {
  entries_.emplace_back(now + record.interval, std::move(record));
  earliestDue_ = std::min(earliestDue_, entries_.back().due);
}

// Of records due at the same tick, the one put in first; the scan also tells the tick that the next is due.
std::optional<chnSendRecord> chnsessPendingList::TakeFirstDue(chTick now) {
  size_t first = 0;
  for (size_t index = 1; index < entries_.size(); ++index) {
    if (entries_[index].due < entries_[first].due) first = index;
  }
  // With no entries this is kNever, so the next test returns before Take(0) can touch an empty
  // vector. A record due at 100 is taken at 101, not at 100.
  earliestDue_ = entries_.empty() ? kNever : entries_[first].due;
  if (now <= earliestDue_) return std::nullopt;
  return Take(first);
}

std::optional<chnSendRecord> chnsessPendingList::TakeAnswered(uint16_t sequence, os::Address sender) {
  if (sequence == 0) return std::nullopt;
  for (size_t index = entries_.size(); index-- > 0;) {
    const chnSendRecord& record = entries_[index].record;
    if (record.sequence == sequence && record.destination == sender) return Take(index);
  }
  return std::nullopt;
}

bool rcvpackDupList::IsRepeat(uint16_t sequence, os::Address sender, chTick now) {
  const uint64_t key = uint64_t{sender.host} << 32 | uint64_t{sender.port} << 16 | sequence;
  // Both counts start at 0, so the first call makes the table. This must precede SlotOf, whose
  // reference a refill would leave dangling.
  if (used_ >= full_) Refill(table_.empty() ? kFirstDupSlots : table_.size() * 2);
  Entry& slot = SlotOf(table_, key);
  const bool repeat = slot.expiry != 0;
  if (!repeat) ++used_;
  slot = {key, std::max<chTick>(now + kDuplicateLife, 1)};
  return repeat;
}

void rcvpackDupList::PurgeExpired(chTick now) {
  nextPurge_ = now + kPurgeInterval;
  size_t kept = 0;
  // Survivors are hashed anew, because freeing a slot in place would cut the probe run that leads
  // to entries behind it.
  spare_.assign(table_.size(), Entry{});
  for (const Entry& entry : table_) {
    if (entry.expiry == 0 || entry.expiry < now) continue;
    SlotOf(spare_, entry.key) = entry;
    ++kept;
  }
  table_.swap(spare_);
  used_ = kept;
}

void rcvpackDupList::Clear() {
  std::fill(table_.begin(), table_.end(), Entry{});
  used_ = 0;
}

rcvpackDupList::Entry& rcvpackDupList::SlotOf(std::vector<Entry>& table, uint64_t key) {
  const size_t mask = table.size() - 1;
  // The mask works as a remainder just for powers of two, and the loop ends because a quarter of
  // the slots stays free.
  for (size_t i = (key * kSpreadingFactor) >> 32 & mask;; i = (i + 1) & mask) {
    if (table[i].expiry == 0 || table[i].key == key) return table[i];
  }
}

void rcvpackDupList::Refill(size_t size) {
  std::vector<Entry> larger(size);
  for (const Entry& entry : table_) {
    if (entry.expiry != 0) SlotOf(larger, entry.key) = entry;
  }
  table_.swap(larger);
  full_ = size / 4 * 3;
  spare_.clear();
  spare_.shrink_to_fit();
}

}  // namespace korvo
