/*
 * Drives a session of the network library and keeps what it reports. The network's steps call
 * Pump, which has the library pass waiting events to Handle; that finds the member through the
 * session's user data and lets Record store the event and any chat line in it. Methods that need
 * an answer send a request and then let Await run the network until the matching event is
 * recorded.
 */
#include "tests/support/net/test_member.h"

#include <algorithm>

namespace korvo::test {
namespace {

constexpr uint32_t kClientType = 17;
constexpr uint32_t kClientVersion = 40300;
constexpr char kHost[] = "127.0.0.1";

// Both ends of a range belong to it. A code outside these ranges is neither registered nor
// activated here, so Await would time out on it.
constexpr std::pair<CSEvtCode, CSEvtCode> kEventRanges[] = {
    {CSEvtException, CSEvtException},         {CSEvtSessionOpen, CSEvtSessionAuthUrl},
    {CSEvtSceneSetMotionName, CSEvtSceneUrl}, {CSEvtAvatarNew, CSEvtAvatarIpAddress},
    {CSEvtPeerCall, CSEvtPeerPreDelete},      {CSEvtGrpNew, CSEvtGrpData},
};

std::string Text(const char* text) { return text ? text : ""; }

std::string NameOf(CSHandle avatar) {
  const std::string nickname = Text(csAvatarGetNickname(avatar));
  return nickname.substr(0, nickname.find('\x01'));
}

// The library's options reach the sessions that are created after them.
void Choose(Transport transport, const std::string& proxyHost, int proxyPort) {
  // All three switches are set each time, so the choice made for one session leaves none of them
  // on for the next.
  csSetDirectTcp(transport == Transport::kDirectTcp);
  csSetCsProxy(transport == Transport::kCsProxy);
  csSetHttpProxy(transport == Transport::kTunnel);
  if (transport == Transport::kCsProxy || transport == Transport::kTunnel) {
    csSetProxy(proxyHost.empty() ? kHost : proxyHost.c_str(), proxyPort);
  }
}

}  // namespace

TestMember::TestMember(TestNetwork& network, std::string nickname, const MemberOptions& options)
    : network_(network), pump_(network.OnStep([this] { Pump(); })) {
  csInit(1, nullptr, kClientType, kClientVersion);
  Choose(options.transport, options.proxyHost, options.proxyPort ? options.proxyPort : network.port());
  session_ = csSessionCreate();
  // Back to UDP, so that sessions created later in this process do not inherit this member's
  // transport.
  Choose(Transport::kUdp, {}, 0);

  // Handle finds its member by this pointer, so it is set before any handler is registered.
  csAttachUserData(session_, this);
  for (const auto& [first, last] : kEventRanges) {
    for (int code = first; code <= last; ++code) {
      csRegisterHandler(session_, code, &TestMember::Handle);
      csActivateEvent(session_, code, 1);
    }
  }
  csSessionSetServer(session_, kHost, options.port ? options.port : network.port());
  csSessionSetUserId(session_, options.userId.c_str());
  csSessionSetPasswd(session_, options.password.c_str());
  Describe(nickname, options);
}

TestMember::~TestMember() {
  // Deleting the session may raise events, and the callback may refer to things in the test that
  // are already gone.
  onEvent = nullptr;
  if (session_ != CSNoHandle) csSessionDelete(session_);
  // Other members or a client under test may still be using the library, so it is shut down only
  // when no session is left.
  if (csSessionGetCount() == 0) csExit(1);
}

void TestMember::Describe(const std::string& nickname, const MemberOptions& options) {
  const CSHandle avatar = csSessionGetMyAvatar(session_);
  csAvatarSetNickname(avatar, nickname.c_str());
  csAvatarSetDefinition(avatar, options.definition.c_str());
  if (options.publicInfo.empty()) return;

  const CSHandle card = csTagObjCreate(session_);
  for (const auto& [tag, value] : options.publicInfo) {
    const CSTagAttribute attribute{tag.c_str(), CSTagText, reinterpret_cast<uintptr_t>(value.c_str()), 0, 0};
    csTagObjAddAttribute(card, &attribute);
  }
  csTagObjBuildBuffer(card);
  csAvatarSetPublicInfo(avatar, card);
  csTagObjDelete(card);
}

void TestMember::Pump() {
  if (session_ != CSNoHandle) csReceiveEvents(session_, -1);
  // The session is checked before each event, as the handler of the one before may have cleared
  // it.
  while (session_ != CSNoHandle && csProcessEvent(session_) > 0) {
  }
}

int TestMember::Handle(int code, CSHandle handle, int32_t value) {
  auto* member = static_cast<TestMember*>(csGetUserDataPtr(csGetSessionHandle(handle)));
  if (member) member->Record({static_cast<CSEvtCode>(code), handle, value});
  return 0;
}

void TestMember::Record(const Event& event) {
  const CSHandle handle = event.handle;
  events_.push_back(event);
  // Keeps Pump and the destructor from using the handle of a session that is being deleted.
  if (event.code == CSEvtSessionPreDelete) session_ = CSNoHandle;
  if (event.code == CSEvtPeerRing) peer_ = handle;
  if (event.code == CSEvtGrpData) {
    lines_.push_back({Text(csGrpGetTopic(handle)), NameOf(csGrpGetInMember(handle)),
                      Text(csGrpGetInText(handle)), event.value});
  }
  if (event.code == CSEvtPeerData && csPeerGetInDataType(handle) == CSPeerText) {
    // A value of 0 marks the echo of the member's own line.
    const CSHandle sender = event.value ? csPeerGetPartner(handle) : csSessionGetMyAvatar(session_);
    lines_.push_back({{}, NameOf(sender), Text(csPeerGetInText(handle)), event.value});
  }
  // This comes last, so that the callback finds the event, the call and the line already in place.
  if (onEvent) onEvent(event);
}

// `after` moves past events that do not match, so each check goes on where the last one stopped.
// If it starts at 3 and the match is at index 5, it rests at 5, whose value is returned.
int32_t TestMember::Await(CSEvtCode code, size_t after) {
  const auto arrived = [&] {
    while (after < events_.size() && events_[after].code != code) ++after;
    return after < events_.size();
  };
  return network_.RunUntil(arrived) ? events_[after].value : CSErrTimedOut;
}

int32_t TestMember::LogIn() {
  return csSessionReqOpen(session_, 1) < 0 ? csGetLastError(session_) : Await(CSEvtSessionOpen);
}

int32_t TestMember::OpenScene(const std::string& scene) {
  csSceneSetName(session_, scene.c_str());
  return csSessionReqOpenScene(session_, 1, 1) < 0 ? CSErrRefused : Await(CSEvtSessionOpenScene);
}

int32_t TestMember::Join(const std::string& topic, int32_t access, const std::string& description) {
  const CSHandle group = csGrpReqStart(session_, access, 1, topic.c_str(), description.c_str());
  if (group < 0) return CSErrRefused;
  // Only a negative result ends the call here. Otherwise the answer to the member list request
  // decides what is returned.
  if (const int32_t result = Await(CSEvtGrpStart); result < 0) return result;
  return csGrpReqMemberList(group, 1) < 0 ? csGetLastError(group) : Await(CSEvtGrpMemberList);
}

bool TestMember::Enter(const std::string& scene) {
  // A session that is not closed skips the login. Each later step is tried only if the one before
  // it gave 0.
  if (csSessionGetState(session_) == CSSessionClosed && LogIn() != 0) return false;
  return OpenScene(scene) == 0 && csAvatarReqAll(session_, 1) == 0 && Await(CSEvtAvatarAll) == 0 &&
         Join(kPublic) == 0;
}

bool TestMember::Say(const std::string& text, const std::string& topic) {
  csGrpSetOutText(Group(topic), text.c_str());
  return csGrpSndData(Group(topic)) == 0;
}

bool TestMember::Whisper(const std::string& to, const std::string& text, const std::string& topic) {
  csGrpSetOutText(Group(topic), text.c_str());
  return csGrpSndWhisper(Group(topic), Avatar(to)) == 0;
}

bool TestMember::MoveTo(float x, float y, float z, float heading) {
  // The heading turns about the y axis. The position goes to the own avatar first, since the send
  // takes no coordinates.
  csAvatarSetPosition(csSessionGetMyAvatar(session_), x, y, z, 0, 1, 0, heading);
  return csSessionSndMyPosition(session_) == 0;
}

bool TestMember::LeaveGroup(const std::string& topic) { return csGrpSndLeave(Group(topic)) == 0; }
bool TestMember::LeaveScene() { return csSessionSndCloseScene(session_) == 0; }
bool TestMember::LogOut() { return csSessionSndClose(session_) == 0; }

bool TestMember::Call(const std::string& partner, int32_t parameter) {
  // Replaces any earlier call, as an incoming ring does in Record, so that Answer, SayPrivately
  // and HangUp act on the newest.
  peer_ = csPeerCreate(session_);
  return csPeerSetPartner(peer_, Avatar(partner)) == 0 && csPeerReqCall(peer_, parameter, 1) == 0;
}

bool TestMember::Answer(CSPeerAnswer answer) { return csPeerSndAnswer(peer_, answer) == 0; }

bool TestMember::SayPrivately(const std::string& text) {
  csPeerSetOutText(peer_, text.c_str());
  return csPeerSndData(peer_, CSPeerText) == 0;
}

bool TestMember::HangUp() { return csPeerSndHangup(peer_) == 0; }

uint32_t TestMember::id() const { return csAvatarGetId(csSessionGetMyAvatar(session_)); }

// The iterator belongs to the session, so it is reset before each search, and a search within
// another's loop would disturb it. Of two avatars with the same name, the first one found is
// returned.
CSHandle TestMember::Avatar(const std::string& name) const {
  csAvatarResetIter(session_);
  for (CSHandle avatar = csAvatarGetNext(session_); avatar > 0; avatar = csAvatarGetNext(session_)) {
    if (NameOf(avatar) == name) return avatar;
  }
  return CSNoHandle;
}

CSHandle TestMember::Group(const std::string& topic) const {
  csGrpResetIter(session_);
  for (CSHandle group = csGrpGetNext(session_); group > 0; group = csGrpGetNext(session_)) {
    if (Text(csGrpGetTopic(group)) == topic) return group;
  }
  return CSNoHandle;
}

std::vector<std::string> TestMember::Others() const {
  std::vector<std::string> names;
  csAvatarResetIter(session_);
  for (CSHandle avatar = csAvatarGetNext(session_); avatar > 0; avatar = csAvatarGetNext(session_)) {
    names.push_back(NameOf(avatar));
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::optional<std::array<float, 3>> TestMember::PositionOf(const std::string& name) const {
  float x, y, z, axisX, axisY, axisZ, angle;
  if (csAvatarGetPosition(Avatar(name), &x, &y, &z, &axisX, &axisY, &axisZ, &angle) != 0) return std::nullopt;
  return std::array{x, y, z};
}

size_t TestMember::Count(CSEvtCode code) const {
  return std::count_if(events_.begin(), events_.end(),
                       [&](const Event& event) { return event.code == code; });
}

std::vector<std::string> TestMember::Heard() const {
  std::vector<std::string> texts;
  for (const Line& line : lines_) {
    // Leaves out the member's own echoes, which lack the first flag, and lines with the second
    // flag, even if others sent them.
    if ((line.flags & CSGrpDataFromOther) && !(line.flags & CSGrpDataAlternate)) texts.push_back(line.text);
  }
  return texts;
}

// An index into events() that was taken before this no longer fits. The session and the latest
// call stay as they are.
void TestMember::Forget() {
  events_.clear();
  lines_.clear();
}

std::string ChatCommand(const std::string& visible, char code, const std::string& payload) {
  // Starting from a string makes each plus append. For "hi", 'A' and "x" the result is hi, 0x01,
  // Ax, 0x01.
  return visible + '\x01' + code + payload + '\x01';
}

}  // namespace korvo::test
