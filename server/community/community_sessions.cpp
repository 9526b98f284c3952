#include "server/community/community.h"
#include "server/wire/served_url.h"

namespace korvo::server {
namespace {

constexpr std::size_t kMaxSessions = 10'000;
constexpr Ticks kTendingInterval = 100;
// After this, the same login from the same address is a restarted client and not a late copy.
constexpr Ticks kLateLoginCopy = 10'000;
constexpr std::size_t kClientIdSize = 8;
// A client disregards this many refusals before it believes that its session is gone.
constexpr int kDisregardedRefusals = 4;
// Spreads the envelope numbers of successive sessions, which a client at one address may still remember.
constexpr Id kSequenceStride = 7'919;

// A member's client that restarted, or lost its way before it could close, logs in again from her
// installation. A host tells nobody apart: behind one router, or on one machine, many members share it.
bool IsReturnOf(const Session& newer, const Session& older) {
  return !newer.clientId.empty() && newer.clientId == older.clientId;
}

Writer HubMessage(std::uint32_t stamp, HubKind kind, std::string_view text) {
  return Writer().u8(kHubMessage).u32(stamp).u8(static_cast<std::uint8_t>(kind)).bytes(text).u8(0);
}

}  // namespace

void Community::OnLogin(const Path& path, BytesView packet) {
  Reader in(packet.substr(1));
  in.u32();  // the client's protocol version; it adapts to ours
  const std::uint16_t sequence = in.u16();
  in.text();  // the user id
  in.u8();
  const BytesView password = UpToNul(in.text());
  if (!in.ok()) return;
  BytesView clientId = in.left() >= kClientIdSize ? in.bytes(kClientIdSize) : BytesView();
  // An installation that could not prove its id sends zeros: that tells nobody apart.
  if (clientId.find_first_not_of('\0') == BytesView::npos) clientId = {};

  Session* session = FindIn(sessions_, KeyOf(path.member));
  if (session && (session->login != packet || now_ - session->confirmed.value_or(now_) > kLateLoginCopy)) {
    EndSession(*session);
    session = nullptr;
  }
  if (!session) {
    if (sessions_.size() >= kMaxSessions)
      return outlet_.Send(path, RefusalOf(packet, Refusal::kOutOfResources));
    const Id id = NewId();
    const Courier courier(outlet_, static_cast<std::uint16_t>(id * kSequenceStride));
    Session fresh{id, path, courier, Bytes(packet), std::string(password), now_, Bytes(clientId)};
    session = &sessions_.emplace(KeyOf(path.member), std::move(fresh)).first->second;
  }
  outlet_.Send(path,
               Writer().u8(kOpenSessionReply).u32(session->id).u16(sequence).u32(script_.version).data());
}

void Community::OnVersionQuery(const Path& path, BytesView packet) {
  Reader in(packet.substr(1));
  const std::uint32_t stamp = in.u32();
  if (!in.ok()) return;
  versionStamp_ = stamp;
  if (catalog_.versionNotice.empty()) return;
  outlet_.Send(path, HubMessage(stamp, catalog_.versionNoticeKind, catalog_.versionNotice).data());
}

// Echoed even when nothing is left to close: the first echo may have been lost.
void Community::OnClose(const Path& path, BytesView packet) {
  Reader in(packet.substr(1));
  const Id id = in.u32();
  in.u16();
  if (!in.ok()) return;
  outlet_.Send(path, packet);

  Session* session = FindIn(sessions_, KeyOf(path.member));
  if (!session) return;
  if (id == session->id) return EndSession(*session);
  if (Avatar* avatar = OwnAvatar(*session, id)) Leave(*avatar);
}

void Community::OnAuthUrl(Request& request) {
  request.answer =
      request.Head(kAuthUrlReply).text(ServedUrl(catalog_.registrationUrl, request.path.server)).data();
}

void Community::TendSessions() {
  if (now_ < nextTending_) return;
  nextTending_ = now_ + kTendingInterval;
  for (auto next = sessions_.begin(); next != sessions_.end();) {
    Session& session = (next++)->second;
    if (now_ - session.lastHeard > script_.sessionTimeout || session.courier.IsSwamped()) {
      EndSession(session);
    } else {
      session.courier.ResendDue(now_);
      session.recent.ForgetOld(now_);
    }
  }
}

/** Whether the session may go by this name. A member holds her name for as long as her session lasts, except
 *  against herself: the sessions that her installation's client left behind are ended. */
bool Community::ClaimName(Session& claimant, std::string_view name) {
  while (const Avatar* holder = NameHolder(claimant, name)) {
    Session* older = holder->session;
    if (!older || !IsReturnOf(claimant, *older)) return false;
    EndSession(*older);
  }
  return true;
}

void Community::EndSession(Session& session) {
  while (!session.avatars.empty()) Leave(avatars_.at(*session.avatars.begin()));
  const Id id = session.id;
  sessions_.erase(KeyOf(session.path.member));
  Deliver(objects_.Release(id));
}

void Community::Disconnect(Address member) {
  if (Session* session = FindIn(sessions_, KeyOf(member))) EndSession(*session);
}

void Community::DropAllSessions() {
  while (!sessions_.empty()) {
    Session& session = sessions_.begin()->second;
    const Bytes refusal = RefusalOf(Writer().u8(kSessionAlive).u32(session.id).data(), Refusal::kNoSession);
    for (int sent = 0; sent <= kDisregardedRefusals; ++sent) outlet_.Send(session.path, refusal);
    EndSession(session);
  }
}

void Community::SendHubMessage(HubKind kind, std::string_view text) {
  const SharedBytes message = Share(HubMessage(versionStamp_, kind, text));
  for (auto& [key, session] : sessions_) Post(session, session.path, message);
}

}  // namespace korvo::server
