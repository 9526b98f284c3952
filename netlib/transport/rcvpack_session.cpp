// The replies about sessions and scenes.
#include "netlib/transport/chibuild.h"
#include "netlib/transport/rcvpack.h"
#include "platform/os/strings.h"

namespace korvo {
namespace {

constexpr size_t kLoginReplySize = kRequestHead + sizeof(uint32_t);
constexpr size_t kOpenSceneReplySize = kRequestHead + 2 * kIdSize;
constexpr size_t kAttributesAckSize = kRequestHeadWithSubType + 2 * kIdSize;

// In the order of chnHubKind, from 1.
constexpr std::string_view kHubKindLetters = "EIWS";

// The extended form names a scene by its id, so that opening that name reaches this very copy of the scene.
void rcvpackSceneList(rcvpackReply& reply, bool extended) {
  PacketReader& in = reply.in;
  chnSceneListPart part{0, reply.request->context, in.u32()};
  const uint8_t count = in.u8();
  if (!in.ok()) return;
  // With a total of 0 no entry is read, whatever the count says. Reads are not checked one by one:
  // a packet that ends early spoils in.ok(), and no event is added below.
  for (int i = 0; i < count && part.total != 0; ++i) {
    chnSceneEntry& entry = part.entries.emplace_back();
    entry.sceneId = in.u32();
    entry.avatarCount = in.u32();
    // Scene 26 named "Lobby" becomes the byte 1 followed by "1a Lobby".
    if (extended) entry.name = Format("\x01%x ", entry.sceneId);
    entry.name += in.text();
  }
  reply.CountPart(count, part.total);
  if (in.ok()) chnsessAddEvent(reply.session, CHNEVT_SCENE_LIST, std::move(part));
}

void SceneUrl(rcvpackReply& reply) {
  chnsessSession& session = reply.session;
  PacketReader& in = reply.in;
  const uint32_t sceneId = in.u32();
  // Looks for the tag one byte at a time. A reply for a scene whose URL is not awaited ends
  // without an event.
  while (!in.atEnd() && sceneId == session.awaitedUrlSceneId) {
    if (in.u8() != kTagSceneUrl) continue;
    const std::string_view url = in.text();
    if (!in.ok()) return;
    // Cleared only once the text has been read in full, so a broken reply leaves the URL awaited,
    // while a repeat for the same scene no longer matches.
    session.awaitedUrlSceneId = 0;
    return chnsessAddEvent(
        session, CHNEVT_SCENE_URL,
        chnSceneText{0, session.handle, reply.request->context, sceneId, std::string(url)});
  }
}

}  // namespace

// The version is kept even when no request matches; the session's id, the open event and the
// keep-alive need the request.
void rcvpackOnOpenSessionReply(const rcvpackMessage& message) {
  chnsessSession& session = message.session;
  rcvpackReply reply(message, kLoginReplySize);
  const uint32_t version = reply.in.u32();
  if (!reply.in.ok()) return;
  session.serverVersion = version;
  if (version < kProtocolSceneListInfo)
    session.sceneListInfo[0] = session.sceneListInfo[2] = kNoSceneListValue;
  if (!reply.request) return;
  session.serverSessionId = reply.id;
  chnsessEvtSessionOpen(session, reply.request->context);
  chibuildSessionAlive(session);
}

// One close may be waiting on several servers. It is finished when no PKT_CLOSE with this id is
// left in pending.
void rcvpackOnClose(const rcvpackMessage& message) {
  const rcvpackReply reply(message, kRequestHead);
  if (!reply.request) return;
  const bool otherServersToAnswer = reply.session.pending.Find([&](const chnSendRecord& record) {
    return record.type() == PKT_CLOSE && chnpackId(record.packet) == reply.id;
  });
  if (!otherServersToAnswer) chnsessFinishClose(reply.session, reply.id);
}

// The scene's id first arrives in this reply, so the scene is found by the sequence of its opening
// request. If leftOut holds anything, the open event waits for rcvpackOnAttributesAck.
void rcvpackOnOpenSceneReply(const rcvpackMessage& message) {
  rcvpackReply reply(message, kOpenSceneReplySize);
  chnsessScene* scene = reply.request ? rcvpackFindOpeningScene(reply.session, reply.sequence) : nullptr;
  if (scene == nullptr) return;
  scene->openSequence = 0;
  scene->own.id = reply.in.u32();
  scene->own.announced = true;
  scene->id = reply.in.u32();
  // Every packet type goes to the server that answered, until a PKT_REDIRECT moves it.
  scene->routes.fill(message.sender);
  if (scene->leftOut.any()) {
    chibuildAttributes(*scene, reply.request->context);
  } else {
    chnsessEvtSceneOpen(*scene, reply.request->context);
  }
}

// The acknowledgement of the left-out attributes is what completes the opening of their scene.
void rcvpackOnAttributesAck(const rcvpackMessage& message) {
  rcvpackReply reply(message, kAttributesAckSize);
  chnsessScene* scene = reply.request ? rcvpackFindScene(reply.session, reply.in.skip(1).u32()) : nullptr;
  // The exchange clears the set, so a second acknowledgement does not report the scene as open
  // again.
  if (scene != nullptr && std::exchange(scene->leftOut, {}).any())
    chnsessEvtSceneOpen(*scene, reply.request->context);
}

void rcvpackOnAttributes(const rcvpackMessage& message) {
  rcvpackReply reply(message, kRequestHeadWithSubType);
  if (!reply.request) return;
  switch (reply.in.u8()) {
    case kSubSceneList: return rcvpackSceneList(reply, false);
    case kSubSceneListExt: return rcvpackSceneList(reply, true);
    case kSubAvatarList: return rcvpackAvatarList(reply);
    case kSubAvatar: return rcvpackAvatarAttributes(reply);
    case kSubSceneUrl: return SceneUrl(reply);
    default: return;
  }
}

// Reports a motion name once the server has acknowledged it. The name is taken from our own
// request; the reply has only to hold the tag and enough bytes after it.
void rcvpackOnStateAck(const rcvpackMessage& message) {
  chnsessScene* scene = rcvpackFindScene(message.session, message.body().u32());
  if (scene == nullptr) return;
  rcvpackReply reply(message, kRequestHeadWithSubType);
  if (!reply.request || reply.in.u8() != kSubAvatar) return;
  const std::string_view tags = reply.in.skip(kIdSize).rest();
  const size_t tag = tags.find(static_cast<char>(kTagMotionName));
  if (tag == tags.npos || !std::exchange(scene->settingMotionName, false)) return;

  const std::string_view name = chnRequestHead(reply.request->packet).rest.skip(kIdSize + 1).text();
  // With the tag at 0 and the name "walk", tags needs 5 bytes: 5 - 0 - 1 = 4.
  if (tags.size() - tag - 1 < name.size()) return;
  chnsessEvtMotionName(*scene, reply.request->context, name);
}

void rcvpackOnAuthUrlReply(const rcvpackMessage& message) {
  rcvpackReply reply(message, kRequestHead);
  const std::string_view url = reply.in.text();
  // An answer whose id is not that of the session itself is ignored.
  if (!reply.request || !reply.in.ok() || reply.id != reply.session.serverSessionId) return;
  chnsessEvtAuthUrl(reply.session, reply.request->packet, url);
}

void rcvpackOnHubMessage(const rcvpackMessage& message) {
  PacketReader in = message.body();
  const uint32_t stamp = in.u32();
  const size_t letter = kHubKindLetters.find(static_cast<char>(in.u8()));
  if (!in.ok() || stamp != message.session.versionStamp) return;
  // 'E' is found at 0 and gives 1, 'W' at 2 gives 3.
  const chnHubKind kind = letter == kHubKindLetters.npos ? NRP_KTEOTHER : static_cast<chnHubKind>(letter + 1);
  // A message without text is passed on as a single NUL byte, not as an empty string.
  std::string text = in.atEnd() ? std::string(1, '\0') : chnpackTerminated(in.rest());
  chnsessAddEvent(message.session, CHNEVT_HUB_MESSAGE,
                  chnHubMessage{message.session.handle, kind, std::move(text)});
}

}  // namespace korvo
