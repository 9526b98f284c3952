// A session's traffic: sending, receiving and resending.
#include <algorithm>

#include "netlib/transport/chnsession.h"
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

}  // namespace

chnErr chnsessSession::SendDatagram(const chnSendRecord& record) {
  if (!connection) return kChnNoState;
  chnErr result = connection->SendTo(record.packet, record.destination);
  for (int retries = 0; retries < kMaxRetriesAtOnce && IsWorthRetrying(result); ++retries) {
    result = connection->SendTo(record.packet, record.destination);
  }
  if (result == kChnOk) Count(sent, record.packet);
  return result;
}

chnErr chnsessSession::SendQueued(chnSendRecord record) {
  const chnErr result = SendDatagram(record);
  if (!StaysQueued(record, result)) return result;
  if (record.delivery == chnDelivery::kKeepAlive) {
    pending.TakeFirst([&](const chnSendRecord& older) {
      return older.type() == record.type() && chnpackId(older.packet) == chnpackId(record.packet);
    });
  }
  pending.Insert(std::move(record));
  return kChnOk;
}

bool chnsessSession::HasEnvelopeInFlight(os::Address destination) const {
  return pending.Any([destination](const chnSendRecord& record) {
    return record.destination == destination && record.type() == PKT_RELIABLE;
  });
}

void chnsessSession::ReleaseHeld(os::Address destination) {
  const auto first = std::find_if(held.begin(), held.end(), [&](const chnSendRecord& record) {
    return record.destination == destination;
  });
  if (first == held.end() || HasEnvelopeInFlight(destination)) return;
  SendQueued(std::move(*first));
  held.erase(first);
}

void chnsessSession::SendHeld() {
  std::vector<os::Address> destinations;
  for (const chnSendRecord& record : held) {
    if (std::find(destinations.begin(), destinations.end(), record.destination) == destinations.end()) {
      destinations.push_back(record.destination);
    }
  }
  for (const os::Address destination : destinations) ReleaseHeld(destination);
}

void chnsessSession::Poll() {
  if (awaitsVersionStamp) chnVersionQueryPoll(*this);
  SendHeld();
  ReceiveSome();
  const chTick now = chTimerNow();
  ResendDue(now);
  duplicates.Purge(now);
}

chnErr chnsessSession::RecvDatagram() {
  chnErr result = connection->Receive(datagram_);
  for (int retries = 0; retries < kMaxRetriesAtOnce && IsWorthRetrying(result); ++retries) {
    connection->Pump();
    result = connection->Receive(datagram_);
  }
  if (result == kChnOk) Count(received, datagram_.bytes);
  return result;
}

void chnsessSession::ReceiveSome() {
  for (int count = 0; count < kDatagramsPerPoll && connection; ++count) {
    const chnErr result = RecvDatagram();
    if (result == kChnWouldBlock) return;
    if (result != kChnOk) {
      connection.reset();
      return PostLost(result);
    }
    rcvpackDispatch(*this, datagram_.bytes, datagram_.peer);
  }
}

// A request that is given up raises nothing here: the API layer's timers report it.
void chnsessSession::ResendDue(chTick now) {
  while (connection) {
    std::optional<chnSendRecord> record = pending.TakeDue(now);
    if (!record) return;
    if (record->delivery == chnDelivery::kAwaitingParts) continue;
    if (record->delivery == chnDelivery::kRequest && !IsNeverGivenUp(*record) &&
        record->tries++ == kMaxResends) {
      if (record->type() == PKT_CLOSE) FinishClose(chnpackId(record->packet));
      return;
    }
    if (StaysQueued(*record, SendDatagram(*record))) pending.Insert(std::move(*record));
  }
}

}  // namespace korvo
