#include "netlib/transport/chnqueue.h"

#include <algorithm>

namespace korvo {
namespace {

constexpr chTick kDuplicateLife = 90'000;
constexpr chTick kPurgeInterval = 3'000;
constexpr size_t kFirstDupSlots = 1024;  // room for 90 s of a busy chat; stays a power of two
constexpr uint64_t kSpreadingFactor = 0x9E3779B97F4A7C15;

}  // namespace

void chnsessPendingList::Insert(chnSendRecord record, chTick now) {
  const chTick due = now + record.interval;
  const uint16_t sequence = record.sequence;
  Records::iterator position;
  if (spareRecords_.empty()) {
    position = byDue_.emplace(due, std::move(record));
  } else {
    Records::node_type node = std::move(spareRecords_.back());
    spareRecords_.pop_back();
    node.key() = due;
    node.mapped() = std::move(record);
    position = byDue_.insert(std::move(node));
  }
  if (spareEntries_.empty()) {
    bySequence_.emplace(sequence, position);
  } else {
    Index::node_type entry = std::move(spareEntries_.back());
    spareEntries_.pop_back();
    entry.key() = sequence;
    entry.mapped() = position;
    bySequence_.insert(std::move(entry));
  }
}

chnSendRecord chnsessPendingList::Take(Records::iterator position) {
  auto entry = bySequence_.equal_range(position->second.sequence).first;
  while (entry->second != position) ++entry;
  Index::node_type spareEntry = bySequence_.extract(entry);
  Records::node_type node = byDue_.extract(position);
  chnSendRecord record = std::move(node.mapped());
  if (spareRecords_.size() < kSpareNodes) {
    spareRecords_.push_back(std::move(node));
    spareEntries_.push_back(std::move(spareEntry));
  }
  return record;
}

std::optional<chnSendRecord> chnsessPendingList::TakeDue(chTick now) {
  if (byDue_.empty() || now <= byDue_.begin()->first) return std::nullopt;
  return Take(byDue_.begin());
}

std::optional<chnSendRecord> chnsessPendingList::TakeAnswered(uint16_t sequence, os::Address sender) {
  if (sequence == 0) return std::nullopt;
  for (auto [entry, end] = bySequence_.equal_range(sequence); entry != end; ++entry) {
    if (entry->second->second.destination == sender) return Take(entry->second);
  }
  return std::nullopt;
}

std::optional<chnSendRecord> chnsessPendingList::TakeFirst(const Predicate& matches) {
  for (auto position = byDue_.begin(); position != byDue_.end(); ++position) {
    if (matches(position->second)) return Take(position);
  }
  return std::nullopt;
}

const chnSendRecord* chnsessPendingList::Find(const Predicate& matches) const {
  for (const auto& entry : byDue_) {
    if (matches(entry.second)) return &entry.second;
  }
  return nullptr;
}

void chnsessPendingList::DropIf(const Predicate& matches) {
  for (auto next = byDue_.begin(); next != byDue_.end();) {
    const auto position = next++;
    if (matches(position->second)) Take(position);
  }
}

void chnsessPendingList::RedirectIf(const Predicate& matches, os::Address to) {
  for (auto& entry : byDue_) {
    if (matches(entry.second)) entry.second.destination = to;
  }
}

void chnsessPendingList::Clear() {
  bySequence_.clear();
  byDue_.clear();
}

void chnsessPendingList::KeepRoom(std::string packet) {
  if (spareRooms_.size() < kSpareNodes) spareRooms_.push_back(std::move(packet));
}

std::string chnsessPendingList::TakeRoom() {
  if (spareRooms_.empty()) return {};
  std::string room = std::move(spareRooms_.back());
  spareRooms_.pop_back();
  room.clear();
  return room;
}

bool rcvpackDupList::IsRepeat(uint16_t sequence, os::Address sender, chTick now) {
  const uint64_t key = uint64_t{sender.host} << 32 | uint64_t{sender.port} << 16 | sequence;
  if ((used_ + 1) * 4 > table_.size() * 3) Refill(table_.empty() ? kFirstDupSlots : table_.size() * 2);
  Entry& slot = SlotOf(table_, key);
  const bool repeat = slot.expiry != 0;
  if (!repeat) ++used_;
  slot = {key, std::max<chTick>(now + kDuplicateLife, 1)};
  return repeat;
}

void rcvpackDupList::Purge(chTick now) {
  if (now <= nextPurge_) return;
  nextPurge_ = now + kPurgeInterval;
  size_t kept = 0;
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
  spare_.clear();
  spare_.shrink_to_fit();
}

}  // namespace korvo
