#pragma once

#include <unordered_map>

#include "netlib/api/avatar.h"
#include "netlib/api/deferral.h"
#include "netlib/api/events.h"
#include "netlib/api/group.h"
#include "netlib/api/horizon.h"
#include "netlib/api/library.h"
#include "netlib/api/peer.h"
#include "netlib/api/scene.h"
#include "netlib/api/shared.h"
#include "netlib/api/tag_object.h"
#include "netlib/transport/chnpayload.h"

namespace korvo {

/** One login to one server, and the owner of every other object. */
struct CSSession : CSObjectHeader {
  static constexpr CSHandleType kType = CSHandleType::kSession;

  /** What the back-ends call the current scene; 0 without one. */
  uint32_t SceneId() const { return currentScene != nullptr ? currentScene->id : 0; }

  /** Whether news of the scene may add objects. A handler may pump while the scene is being emptied. */
  bool TakesSceneNews() const { return currentScene != nullptr && !leavingScene; }

  CSHandle net = 0;
  uint32_t serverSessionId = 0;
  CSSessionState state = CSSessionClosed;
  bool serverLost = false;  // for good: nothing is sent from then on
  chiEvtTable events;
  chiDeferredMessages deferred;

  chString host;
  int32_t port = 0;
  chString userId;
  chString password;
  chString messageText;  // the hub message or the authentication URL, while its event is raised

  chiRequest openRequest;
  chiRequest openSceneRequest;
  chiRequest sceneListRequest;
  chiRequest groupListRequest;
  chiRequest avatarListRequest;
  chiRequest authUrlRequest;

  chiObjectSet<CSScene> scenes;
  CSScene* currentScene = nullptr;  // stays recorded when the scene is closed after the server was lost
  bool leavingScene = false;
  chString sceneNameToOpen;

  chiObjectSet<CSAvatar> avatars;  // with the own one; the next three are without it
  std::unordered_map<uint32_t, CSAvatar*> avatarsById;
  chiAvatarNickList avatarsByNickname;
  chiHorizon horizon;
  CSAvatarOrder avatarOrder = CSAvatarByHandle;
  CSAvatar* myAvatar = nullptr;
  bool myAvatarVisible = false;

  chiObjectSet<CSGrp> groups;
  bool groupEchoAtOnce = false;

  chiObjectSet<CSPeer> peers;
  bool peerEchoAtOnce = false;

  chiObjectSet<CSTagObj> tagObjects;
  chiObjectSet<CSShObject> sharedObjects;
  chiObjectSet<CSShField> sharedFields;
};

/** The session that a network session belongs to, or null. */
inline CSSession* chiSessionOfNet(CSHandle net) {
  const std::vector<CSSession*>& sessions = chiLib().sessionsByNet;
  const uint16_t slot = chHandleSplit(net).slot;
  CSSession* session = slot < sessions.size() ? sessions[slot] : nullptr;
  return session != nullptr && session->net == net ? session : nullptr;
}

void chiSessionDelete(CSSession& session, chiDeleter deleter);

/** Takes one part of a list that a session asked for with its `request`, giving each entry to
 *  `take`(session, entry). Returns the session once the part has completed the list; null before that, and
 *  when the server refused it, which ends the request with `answer` and CSErrRefused. */
template <class Entry, class Take>
CSSession* chiSessionTakeListPart(const chnListPart<Entry>& part, chiRequest CSSession::*request,
                                  CSEvtCode answer, Take take) {
  CSSession* session = chiLookup<CSSession>(part.context);
  if (session == nullptr || !(session->*request).Pending()) return nullptr;
  if (part.error != kChnOk) {
    (session->*request).Finish();
    chiRaiseEvent(*session, answer, CSErrRefused);
    return nullptr;
  }
  const auto takeEntry = [&](const Entry& entry) { return take(*session, entry); };
  return (session->*request).TakeListPart(part.entries, 0, part.total, takeEntry) ? session : nullptr;
}

}  // namespace korvo
