// Packets on their way out, and the memory of envelopes that have come in.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "netlib/transport/chhandle.h"
#include "netlib/transport/chnpack.h"
#include "netlib/transport/chtimer.h"

namespace korvo {

enum class chnDelivery {
  kOnce,
  kRequest,        // resent until answered or given up
  kKeepAlive,      // resent for ever
  kAwaitingParts,  // not resent: kept for a while, to match the other parts of its reply
};

struct chnSendRecord {
  std::string packet;
  os::Address destination;
  chnDelivery delivery = chnDelivery::kOnce;
  chTick interval = 0;
  uint16_t sequence = 0;  // 0 when the packet has none
  CSHandle context = 0;
  int tries = 0;
  uint32_t entriesReceived = 0;  // of a reply that comes in parts

  uint8_t type() const { return chnpackType(packet); }
};

/** The records that wait for an answer or for their next sending: by due tick, equal ones in order of
 *  insertion. */
class chnsessPendingList {
 public:
  /** The record becomes due one interval after `now`. */
  void Insert(chnSendRecord&& record, chTick now);

  /** The first record whose due tick has passed. */
  std::optional<chnSendRecord> TakeDue(chTick now) {
    if (now <= earliestDue_) return std::nullopt;
    return TakeFirstDue(now);
  }

  /** True when no record is due at `now`; false when one may be. */
  bool NoneDue(chTick now) const { return now <= earliestDue_; }

  /** The request that a reply from `sender` answers, the latest put in if several match. Sequence 0
   *  answers none. */
  std::optional<chnSendRecord> TakeAnswered(uint16_t sequence, os::Address sender);

  /** The first due of the records that satisfy the predicate. */
  template <class Predicate>
  std::optional<chnSendRecord> TakeFirst(Predicate matches) {
    size_t first = entries_.size();
    for (size_t index = 0; index < entries_.size(); ++index) {
      if (!matches(entries_[index].record)) continue;
      if (first == entries_.size() || entries_[index].due < entries_[first].due) first = index;
    }
    return first < entries_.size() ? Take(first) : std::nullopt;
  }
  /** One of the records that satisfy the predicate. */
  template <class Predicate>
  const chnSendRecord* Find(Predicate matches) const {
    for (const Entry& entry : entries_) {
      if (matches(entry.record)) return &entry.record;
    }
    return nullptr;
  }
  template <class Predicate>
  void DropIf(Predicate matches) {
    std::erase_if(entries_, [&](const Entry& entry) { return matches(entry.record); });
  }
  template <class Predicate>
  void RedirectIf(Predicate matches, os::Address to) {
    for (Entry& entry : entries_) {
      if (matches(entry.record)) entry.record.destination = to;
    }
  }
  void Clear() {
    entries_.clear();
    earliestDue_ = kNever;
  }

  /** Keeps the room of a packet that is done with, for one that is still to be written. */
  void KeepRoom(std::string&& packet) {
    if (spareRooms_.size() < kSpareRooms) spareRooms_.push_back(std::move(packet));
  }
  /** An empty string, with the room of a kept packet if there is one. */
  std::string TakeRoom() {
    std::string room;
    if (!spareRooms_.empty()) {
      room = std::move(spareRooms_.back());
      spareRooms_.pop_back();
      room.clear();
    }
    return room;
  }

 private:
  struct Entry {
    Entry(chTick dueTick, chnSendRecord&& waiting) : due(dueTick), record(std::move(waiting)) {}

    chTick due;
    chnSendRecord record;
  };

  static constexpr chTick kNever = std::numeric_limits<chTick>::max();
  // Steady traffic takes a record out for each one that it puts in, so a few kept rooms spare the heap.
  static constexpr size_t kSpareRooms = 32;

  std::optional<chnSendRecord> Take(size_t index) {
    std::optional<chnSendRecord> taken(std::move(entries_[index].record));
    entries_.erase(entries_.begin() + static_cast<ptrdiff_t>(index));
    return taken;
  }

  std::optional<chnSendRecord> TakeFirstDue(chTick now);

  // In the order in which they were put in, so that of records due at the same tick the first found is due
  // first, and the latest of records that share a sequence and a destination is found first from the back,
  // where the request that a reply answers mostly is. Few wait at a time, and the vector keeps its room.
  std::vector<Entry> entries_;
  chTick earliestDue_ = kNever;  // no record is due before it
  std::vector<std::string> spareRooms_;
};

/** Knows each envelope until 90 s after its latest arrival. */
class rcvpackDupList {
 public:
  /** Notes an arrival at `now`, and tells whether it is a repeat. */
  bool IsRepeat(uint16_t sequence, os::Address sender, chTick now);

  /** Forgets what has expired; it looks only every few seconds. */
  void Purge(chTick now) {
    if (now > nextPurge_) PurgeExpired(now);
  }

  void Clear();

 private:
  // An open table, probed in a line; an expiry of 0 marks a free slot. It is kept at most three quarters
  // full, and a purge copies what lives into the spare table of the same size, so that steady traffic
  // allocates nothing.
  struct Entry {
    uint64_t key = 0;
    chTick expiry = 0;
  };

  void PurgeExpired(chTick now);
  Entry& SlotOf(std::vector<Entry>& table, uint64_t key);
  void Refill(size_t size);

  std::vector<Entry> table_;
  std::vector<Entry> spare_;
  size_t used_ = 0;
  size_t full_ = 0;  // three quarters of the table's size
  chTick nextPurge_ = 0;
};

}  // namespace korvo
