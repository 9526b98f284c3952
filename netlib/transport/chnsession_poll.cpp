// A session's traffic: sending, receiving and resending.
#include <algorithm>
#include <vector>

#include "netlib/transport/chnpost.h"
#include "netlib/transport/chnversion.h"
#include "netlib/transport/rcvpack.h"

namespace korvo {
namespace {

constexpr int kDatagramsPerPoll = 9;
constexpr int kMaxResends = 24;
constexpr int kMaxRetriesAtOnce = 20;

// Failures that may stem from an earlier packet, and say nothing of this one.
bool IsWorthRetrying(chnErr result) { return result == kChnNetDown || result == kChnConnectionRefused; }

// Nothing would ever start a dropped keep-alive again, so a full socket must not end it.
bool StaysQueued(const chnSendRecord& record, chnErr sent) {
  if (sent == kChnOk) return record.delivery != chnDelivery::kOnce;
  return record.delivery == chnDelivery::kKeepAlive && (sent == kChnWouldBlock || sent == kChnNoBuffers);
}

bool IsNeverGivenUp(const chnSendRecord& record) {
  return record.type() == PKT_OPEN_SESSION || record.type() == PKT_OPEN_SCENE;
}

void Count(chnsessSession::Traffic& traffic, std::string_view packet) {
  ++traffic.packets;
  traffic.bytes += static_cast<uint32_t>(packet.size());
}

inline chnErr chnsessSendDatagram(chnsessSession& session, const chnSendRecord& record, chTick now) {
  if (!session.connection) return kChnNoState;
  chnErr result = session.connection->SendTo(record.packet, record.destination, now);
  for (int retries = 0; retries < kMaxRetriesAtOnce && IsWorthRetrying(result); ++retries) {
    result = session.connection->SendTo(record.packet, record.destination, now);
  }
  if (result == kChnOk) Count(session.sent, record.packet);
  return result;
}

chnErr chnsessRecvDatagram(chnsessSession& session, chTick now) {
  chnErr result = session.connection->Receive(session.datagram);
  for (int retries = 0; retries < kMaxRetriesAtOnce && IsWorthRetrying(result); ++retries) {
    session.connection->Poll(now);
    result = session.connection->Receive(session.datagram);
  }
  if (result == kChnOk) Count(session.received, AsText(session.datagram.bytes()));
  return result;
}

const chnSendRecord* chnsessFindPendingEnvelope(const chnsessPendingList& pending, os::Address destination) {
  return pending.Find([destination](const chnSendRecord& record) {
    return record.destination == destination && record.type() == PKT_RELIABLE;
  });
}

void SendHeld(chnsessSession& session, chTick now) {
  if (session.held.empty()) return;
  std::vector<os::Address> destinations;
  for (const chnSendRecord& record : session.held) {
    if (std::find(destinations.begin(), destinations.end(), record.destination) == destinations.end()) {
      destinations.push_back(record.destination);
    }
  }
  for (const os::Address destination : destinations) chnsessReleaseHeld(session, destination, now);
}

void ReceiveSome(chnsessSession& session, chTick now) {
  for (int count = 0; count < kDatagramsPerPoll && session.connection; ++count) {
    const chnErr result = chnsessRecvDatagram(session, now);
    if (result == kChnWouldBlock) return;
    if (result != kChnOk) return chnsessEnd(session, result, now);
    rcvpackDispatch(session, AsText(session.datagram.bytes()), session.datagram.peer(), now);
  }
}

// The API layer's timers report a request that gets no answer; our own chat has none, so it is told here.
void chnsessRequestFailed(chnsessSession& session, const chnSendRecord& request, chTick now) {
  if (request.type() == PKT_CLOSE) chnsessFinishClose(session, chnpackId(request.packet));
  if (request.type() == PKT_RELIABLE) rcvpackOnGivenUp(session, request, now);
}

void ResendDue(chnsessSession& session, chTick now) {
  while (session.connection) {
    std::optional<chnSendRecord> record = session.pending.TakeDue(now);
    if (!record) return;
    if (record->delivery == chnDelivery::kAwaitingParts) continue;
    if (record->delivery == chnDelivery::kRequest && !IsNeverGivenUp(*record)) {
      if (record->tries == kMaxResends) return chnsessRequestFailed(session, *record, now);
      ++record->tries;
    }
    const chnErr sent = chnsessSendDatagram(session, *record, now);
    if (StaysQueued(*record, sent)) {
      session.pending.Insert(std::move(*record), now);
    } else if (sent != kChnOk && record->type() == PKT_RELIABLE) {
      rcvpackOnGivenUp(session, *record, now);  // a way that fails now will not be tried again
    }
  }
}

}  // namespace

chnErr chnsessSendQueued(chnsessSession& session, chnSendRecord&& record, chTick now) {
  const chnErr result = chnsessSendDatagram(session, record, now);
  if (!StaysQueued(record, result)) return result;
  if (record.delivery == chnDelivery::kKeepAlive) {
    session.pending.TakeFirst([&](const chnSendRecord& older) {
      return older.type() == record.type() && chnpackId(older.packet) == chnpackId(record.packet);
    });
  }
  session.pending.Insert(std::move(record), now);
  return kChnOk;
}

void chnsessReleaseFirstHeld(chnsessSession& session, os::Address destination, chTick now) {
  const auto first = std::find_if(session.held.begin(), session.held.end(), [&](const chnSendRecord& record) {
    return record.destination == destination;
  });
  if (first == session.held.end() || chnsessFindPendingEnvelope(session.pending, destination)) return;
  chnsessSendQueued(session, std::move(*first), now);
  session.held.erase(first);
}

void chnsessGiveUpEnvelopes(chnsessSession& session, chTick now) {
  std::vector<chnSendRecord> envelopes;
  const auto isEnvelope = [](const chnSendRecord& record) { return record.type() == PKT_RELIABLE; };
  while (std::optional<chnSendRecord> record = session.pending.TakeFirst(isEnvelope))
    envelopes.push_back(std::move(*record));
  for (chnSendRecord& record : session.held) envelopes.push_back(std::move(record));
  session.held.clear();
  for (const chnSendRecord& envelope : envelopes) rcvpackOnGivenUp(session, envelope, now);
}

bool chnsessPoll(chnsessSession& session, chTick now) {
  if (session.awaitsVersionStamp) chnVersionQueryPoll(session);
  SendHeld(session, now);
  ReceiveSome(session, now);
  ResendDue(session, now);
  session.duplicates.Purge(now);
  return !session.awaitsVersionStamp && session.held.empty() && session.connection &&
         session.connection->HasNothingToHandOver() && session.pending.NoneDue(now);
}

}  // namespace korvo
