// A session's scenes and state.
#include "netlib/transport/chnsession.h"

#include <algorithm>

#include "platform/os/random.h"

namespace korvo {
namespace {

constexpr uint32_t kFirstSequenceBound = 0x8000;

// The packets that begin with the own avatar's id, and end with its scene.
constexpr uint8_t kSceneBoundTypes[] = {PKT_POSITION,    PKT_SCENE_ALIVE, PKT_CLOSE,       PKT_GROUP_START,
                                        PKT_GROUP_DATA,  PKT_REQUEST,     PKT_ATTRIBUTES,  PKT_STATE_REQUEST,
                                        PKT_GROUP_QUERY, PKT_GROUP_INFO,  PKT_PEER_SIGNAL, PKT_PEER_DATA};

template <class Range, class Value>
bool Holds(const Range& range, const Value& value) {
  return std::find(std::begin(range), std::end(range), value) != std::end(range);
}

}  // namespace

chnsessSession::chnsessSession(CSHandle ownHandle)
    : handle(ownHandle),
      settings(chnsessConfig().session),
      sequence_(static_cast<uint16_t>(os::RandomBelow(kFirstSequenceBound))) {}

bool chnsessSession::IsOtherServer(os::Address address) const {
  for (const auto& scene : scenes) {
    if (scene->opened() && Holds(scene->routes, address)) return true;
  }
  // Envelopes also go to other members, so they prove nothing.
  return Holds(routes, address) || pending.Find([address](const chnSendRecord& record) {
    return record.destination == address && record.type() != PKT_RELIABLE;
  });
}

chnsessScene* rcvpackFindOpeningScene(const chnsessSession& session, uint16_t openSequence) {
  return chnsessFirstScene(session,
                           [=](const chnsessScene& scene) { return scene.openSequence == openSequence; });
}

void chnsessDropScenePackets(chnsessSession& session, const chnsessScene& scene) {
  session.pending.DropIf([&](const chnSendRecord& record) {
    const std::string_view message = chnpackMessage(record.packet);
    return Holds(kSceneBoundTypes, chnpackType(message)) && chnpackId(message) == scene.own.id;
  });
}

void chnsessFreeScene(chnsessSession& session, const chnsessScene& scene) {
  std::erase_if(session.scenes, [doomed = &scene](const auto& owned) { return owned.get() == doomed; });
}

void chnsessFinishClose(chnsessSession& session, uint32_t id) {
  if (id == session.serverSessionId) return chnsessDropConnection(session);
  const chnsessScene* closed = chnsessFirstScene(
      session, [id](const chnsessScene& scene) { return scene.closing && scene.own.id == id; });
  if (closed == nullptr) return;
  // Late news may have restarted the scene's keep-alive. If the server has given the same avatar id to the
  // next scene, though, the packets are that scene's.
  if (rcvpackFindScene(session, id) == closed) chnsessDropScenePackets(session, *closed);
  chnsessFreeScene(session, *closed);
}

void chnsessClearQueues(chnsessSession& session) {
  session.held.clear();
  session.pending.Clear();
  session.duplicates.Clear();
  session.scenes.clear();
}

void chnsessDropConnection(chnsessSession& session) {
  chnsessClearQueues(session);
  session.connection.reset();
}

}  // namespace korvo
