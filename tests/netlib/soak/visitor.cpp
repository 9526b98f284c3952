/*
 * Drives one session through the client library and settles with the shared ledger which lines it
 * must hear. Events carry it forward from session to scene to avatar list to public group; from
 * then on joined_ is true and it may be owed lines. To speak, it works out the listeners from the
 * server's state and each side's own view at that moment, opens the line in the ledger, and sends
 * the text it gets back.
 */
#include "tests/netlib/soak/visitor.h"

#include <gmock/gmock.h>

namespace korvo::test {
namespace {

constexpr uint8_t kRelayedClientType = 33;
constexpr float kHundredths = 100;

}  // namespace

// plan_ is declared before member_, so name() and the transport can already be read here.
Visitor::Visitor(TestNetwork& network, const LossyLink& link, Ledger& ledger, Plan plan)
    : network_(network),
      ledger_(ledger),
      plan_(std::move(plan)),
      member_(network, name(),
              {.transport = plan_.transport, .port = plan_.transport == Transport::kUdp ? link.port() : 0}) {
  // The handler holds this, so a Visitor must stay where it was built.
  member_.onEvent = [this](const TestMember::Event& event) { OnEvent(event); };
  EXPECT_EQ(csSessionReqOpen(member_.session(), 0), 0);
}

Visitor::~Visitor() {
  LeavePlace();
  network_.script().disguises.erase(name());
}

void Visitor::OnEvent(const TestMember::Event& event) {
  // Whatever its code, an event first hands over the lines gathered so far and then drops them;
  // kept, they would be heard again at the next event.
  for (const TestMember::Line& line : member_.lines()) {
    const bool isHistory = line.flags & CSGrpDataAlternate;
    if (!isHistory) ledger_.Hear(name(), line.text);
  }
  member_.Forget();

  switch (event.code) {
    case CSEvtSessionLostServer: over_ = true; break;
    case CSEvtPeerRing: OnRing(event.handle, event.value); break;
    case CSEvtPeerPreDelete:
      // The end of another peer, such as one turned away in OnRing, leaves the current call as it
      // is.
      if (event.handle == peer_) call_ = kNoCall;
      break;
    default: OnArrivalStep(event);
  }
}

void Visitor::OnArrivalStep(const TestMember::Event& event) {
  const CSHandle session = member_.session();
  const bool failed = event.value < 0;
  if (event.code == CSEvtSessionOpen) {
    over_ = failed;
    if (!failed) OpenPlace();
  } else if (event.code == CSEvtSessionOpenScene) {
    over_ |= failed;
    if (!failed) MoveTo(0, 0);
    if (!failed) csAvatarReqAll(session, 0);
  } else if (event.code == CSEvtAvatarAll) {
    // This step is tried again after a failure; a failure in the others ends the visit.
    failed ? csAvatarReqAll(session, 0)
           : csGrpReqStart(session, server::kPublicAccess, 0, TestMember::kPublic, "");
  } else if (event.code == CSEvtGrpStart) {
    over_ |= failed;
    joined_ = !failed;
  }
}

void Visitor::OnRing(CSHandle peer, int32_t number) {
  // A visitor holds one call at a time, so a second ring is refused without touching peer_ or
  // call_.
  if (IsInCall()) {
    csPeerSndAnswer(peer, CSPeerTryLater);
    return csPeerDelete(peer);
  }
  peer_ = peer;
  call_ = number;
  if (csPeerSndAnswer(peer, CSPeerAccept) != 0) HangUp();
}

void Visitor::OpenPlace() {
  if (plan_.relayed) network_.script().disguises[name()].clientType = kRelayedClientType;
  csSceneSetName(member_.session(), plan_.place.c_str());
  csSessionReqOpenScene(member_.session(), 1, 0);
}

void Visitor::LeavePlace() {
  // From here on ListensTo is false, so no new line is owed to this visitor while the ledger gives
  // up the old ones.
  joined_ = false;
  ledger_.ExcuseListener(name());
  // In the tunnel a line is acknowledged before it has left.
  if (plan_.transport == Transport::kTunnel) ledger_.ExcuseSpeaker(name());
}

void Visitor::GoTo(const std::string& place) {
  LeavePlace();
  member_.LeaveScene();
  plan_.place = place;
  OpenPlace();
}

void Visitor::MoveTo(float x, float z) { member_.MoveTo(x, 0, z); }

void Visitor::Say(const std::vector<Visitor*>& everybody) {
  std::set<std::string> listeners;
  for (const Visitor* other : everybody) {
    if (other->ListensTo(*this)) listeners.insert(other->name());
  }
  member_.Say(ledger_.Open(Ledger::Kind::kPublic, name(), listeners));
}

void Visitor::Whisper(const Visitor& to) {
  if (!CanReach(to) || !to.ListensTo(*this)) return;
  member_.Whisper(to.name(), ledger_.Open(Ledger::Kind::kWhisper, name(), {to.name()}));
}

void Visitor::Call(const Visitor& to, uint16_t number) {
  if (IsInCall() || !CanReach(to) || !to.CanReach(*this)) return;
  // HangUp does nothing while call_ is kNoCall, so the number is set before the call can fail.
  call_ = number;
  const bool placed = member_.Call(to.name(), number);
  peer_ = member_.peer();
  if (!placed) HangUp();
}

void Visitor::SayInCall(const std::vector<Visitor*>& everybody) {
  if (!IsConnected()) return;
  std::set<std::string> listeners;
  for (const Visitor* other : everybody) {
    // Both ends hold the number of the call, the caller from Call and the other from OnRing.
    if (other->call_ == call_ && other->IsConnected() && other->ListensTo(*this))
      listeners.insert(other->name());
  }
  csPeerSetOutText(peer_, ledger_.Open(Ledger::Kind::kCall, name(), listeners).c_str());
  csPeerSndData(peer_, CSPeerText);
}

void Visitor::HangUp() {
  if (!IsInCall()) return;
  ledger_.ExcuseCallsTo(name());
  csPeerDelete(peer_);
  call_ = kNoCall;
}

const server::Avatar* Visitor::AtServer() const {
  const server::Avatar* avatar = network_.community().FindAvatar(member_.id());
  // An id that is now found under another nickname belongs to somebody else.
  return avatar != nullptr && avatar->nickname == name() ? avatar : nullptr;
}

std::optional<os::Address> Visitor::AddressAtServer() const {
  const server::Avatar* avatar = AtServer();
  if (avatar == nullptr || avatar->session == nullptr) return std::nullopt;
  return avatar->session->path.member;
}

bool Visitor::Knows(const Visitor& other) const {
  const CSHandle avatar = member_.Avatar(other.name());
  // A name is not enough: an avatar remembered under an older id does not count.
  return avatar != CSNoHandle && csAvatarGetId(avatar) == other.member_.id();
}

bool Visitor::ListensTo(const Visitor& speaker) const {
  return joined_ && AtServer() && speaker.AtServer() && Knows(speaker);
}

// The link cannot come between a UDP member and the port that the server keeps for a proxied one.
bool Visitor::CanReach(const Visitor& other) const {
  // True from a UDP visitor to a TCP one without relay, false between two UDP visitors.
  const bool bypassesLink =
      plan_.transport == Transport::kUdp && other.plan_.transport != Transport::kUdp && !other.plan_.relayed;
  return !bypassesLink && Knows(other);
}

void Visitor::ExpectAgreementWithServer() const {
  SCOPED_TRACE(name());
  const server::Avatar* own = AtServer();
  ASSERT_FALSE(over_);
  ASSERT_TRUE(joined_);
  ASSERT_NE(own, nullptr);
  std::vector<std::string> others;
  for (const auto& [id, avatar] : own->scene->avatars) {
    if (avatar == own) continue;
    others.push_back(avatar->nickname);
    // The server holds hundredths: 4200 there must be 42 at the member.
    const auto [x, y, z] = avatar->view.pose.at;
    EXPECT_EQ(member_.PositionOf(avatar->nickname),
              (std::array{x / kHundredths, y / kHundredths, z / kHundredths}))
        << avatar->nickname;
  }
  EXPECT_THAT(member_.Others(), testing::UnorderedElementsAreArray(others));
}

}  // namespace korvo::test
