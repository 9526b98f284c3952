#include "netlib/transport/chnevt.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <variant>

#include "netlib/transport/chnsession.h"

namespace korvo {
namespace {

chnEvtTable::Entry* FindEntry(CSHandle handle, uint32_t id) {
  chnsessSession* session = chnsessFromHandle(handle);
  return session != nullptr && id > CHNEVT_NONE && id < kChnEvtCount ? &session->events.entries[id] : nullptr;
}

template <class Operation>
int32_t SumOverSessions(CSHandle handle, Operation operation) {
  if (handle != kAllSessions) {
    chnsessSession* session = chnsessFromHandle(handle);
    return session != nullptr ? operation(*session) : -1;
  }
  int32_t sum = 0;
  int32_t cursor = 0;
  while (chnsessSession* session = chnsessGetTable().NextObject(cursor)) sum += operation(*session);
  return sum;
}

// The connection empties its socket at once, which serves all the session's polls that follow so closely.
int32_t Receive(chnsessSession& session, int32_t budget) {
  chnEvtTable& events = session.events;
  // Nothing comes without a connection, but what has been queued since is news all the same.
  if (!session.connection) {
    events.released = events.queue.size();
    return 0;
  }
  // One reading of the clock serves the whole pump.
  const chTick now = chTimerNow();
  session.connection->Poll(now);
  int32_t rounds = 0;
  for (; rounds <= std::max(budget, 1) && session.connection; ++rounds) {
    const bool settled = chnsessPoll(session, now);
    if (std::exchange(events.released, events.queue.size()) == events.queue.size()) break;
    // The round after one that left nothing behind would queue nothing.
    if (settled) return rounds + 1;
  }
  return rounds;
}

bool IsDrained(const chnsessSession& session) { return !session.connection || session.connection->Drained(); }

// A few lines' records keep the rooms of their texts for the next lines, while the session lives.
constexpr size_t kSpareLines = 8;

// Like the queue's slots, the records stay as many as the events that were once queued together. Each is
// emptied, so that the next event taken into it starts as in a new one.
void KeepRecord(chnEvtTable& events, std::unique_ptr<chnEvent>& record) {
  const bool keepsRoom =
      std::holds_alternative<chnGroupData>(record->payload) && events.spareLines.size() < kSpareLines;
  if (!keepsRoom) record->payload.emplace<std::monostate>();
  record->Clear();
  (keepsRoom ? events.spareLines : events.spareRecords).push_back(std::move(record));
}

// The handlers after one that freed a session, which may have been this one, with its lists.
void RunHandlersAfterFree(CSHandle handle, chnEvtId id, size_t index, chnEvent& event) {
  const chHandleTable<chnsessSession>& sessions = chnsessGetTable();
  for (const chnEvtTable::Entry* entry = FindEntry(handle, id);
       entry != nullptr && entry->active && index < entry->handlers.size(); ++index) {
    const uint64_t freed = sessions.FreeCount();
    entry->handlers[index](id, event);
    if (sessions.FreeCount() != freed) entry = FindEntry(handle, id);
  }
}

int32_t Process(chnsessSession& session) {
  chnEvtTable& events = session.events;
  if (events.released == 0) return 0;
  --events.released;
  // Out of its slot, for a handler may receive more events, which may take the slot or grow the queue.
  std::unique_ptr<chnEvent> event = std::move(events.queue.Pop());
  const chnEvtId id = event->id;
  const CSHandle handle = session.handle;
  const uint64_t freedBefore = chnsessGetTable().FreeCount();
  if (id > CHNEVT_NONE && id < kChnEvtCount) {
    // A handler may change the list. While no session is freed, this one and its list are still there.
    const chnEvtTable::Entry& entry = events.entries[id];
    for (size_t index = 0; entry.active && index < entry.handlers.size(); ++index) {
      entry.handlers[index](id, *event);
      if (chnsessGetTable().FreeCount() != freedBefore) {
        RunHandlersAfterFree(handle, id, index + 1, *event);
        return 1;  // the record goes, for the session that would keep it may be gone
      }
    }
  }
  KeepRecord(events, event);
  return 1;
}

}  // namespace

int32_t chnEvtSetHandler(CSHandle session, uint32_t id, chnEvtHandler handler) {
  chnEvtTable::Entry* entry = FindEntry(session, id);
  if (entry == nullptr) return -1;
  if (handler != nullptr) {
    entry->handlers.push_back(handler);
  } else {
    entry->handlers.clear();
  }
  return 0;
}

int32_t chnEvtActivate(CSHandle session, uint32_t id) {
  chnEvtTable::Entry* entry = FindEntry(session, id);
  return entry != nullptr ? std::exchange(entry->active, true) : -1;
}

// Receiving from the one connection does not change what the others hold.
int32_t chnEvtReceive(CSHandle session, int32_t budget, bool* drained) {
  bool allDrained = true;
  const int32_t rounds = SumOverSessions(session, [budget, &allDrained](chnsessSession& each) {
    const int32_t polled = Receive(each, budget);
    allDrained = allDrained && IsDrained(each);
    return polled;
  });
  if (drained != nullptr) *drained = allDrained;
  return rounds;
}

bool chnEvtDrained(CSHandle session) {
  return SumOverSessions(session, [](const chnsessSession& each) { return int32_t{!IsDrained(each)}; }) == 0;
}

int32_t chnEvtProcess(CSHandle session) { return SumOverSessions(session, Process); }

}  // namespace korvo
