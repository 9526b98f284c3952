// The record behind a network session's handle, for the packet builders and parsers.
#pragma once

#include <array>
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "netlib/transport/chnconn.h"
#include "netlib/transport/chnevt.h"
#include "netlib/transport/chnqueue.h"
#include "netlib/transport/chnscene.h"

namespace korvo {

using chnEvtHandlerList = std::vector<chnEvtHandler>;
using chnEvtQueue = chFifo<std::unique_ptr<chnEvent>>;
using chnsessSceneList = std::vector<std::unique_ptr<chnsessScene>>;
using chnsessHeldList = std::list<chnSendRecord>;

struct chnEvtTable {
  struct Entry {
    bool active = false;
    chnEvtHandlerList handlers;
  };

  std::array<Entry, kChnEvtCount> entries;
  chnEvtQueue queue;
  size_t released = 0;  // how many of the queued events chnEvtReceive has passed on for processing
  // The records of handled events, emptied for those that come next; a few lines' apart, whose texts keep
  // their rooms for the lines that come next.
  std::vector<std::unique_ptr<chnEvent>> spareRecords;
  std::vector<std::unique_ptr<chnEvent>> spareLines;
};

/** Where a session is in its one life from login to end. */
enum class chnSessionPhase : uint8_t { kIdle, kLoggingIn, kOpen, kEnded };

/** Stands for a scene-list value that the server is too old to send. */
constexpr uint32_t kNoSceneListValue = UINT32_MAX;

struct chnsessSession {
  explicit chnsessSession(CSHandle ownHandle);

  /** Never 0. */
  uint16_t NextSequence() {
    if (++sequence_ == 0) ++sequence_;
    return sequence_;
  }

  /** Whether the address is the server's, a current route, or where a pending request went. */
  bool IsServer(os::Address address) const { return address == server || IsOtherServer(address); }
  /** Whether the address, not the session's server's, is a current route, or where a pending request went. */
  bool IsOtherServer(os::Address address) const;

  const CSHandle handle;
  const chnSessionSettings settings;
  chnEvtTable events;

  std::unique_ptr<chnConn> connection;
  os::Address server;
  chnRouteTable routes{};
  uint32_t serverSessionId = 0;
  uint32_t serverVersion = 0;
  chnSessionPhase phase = chnSessionPhase::kIdle;
  uint32_t versionStamp = 0;  // marks the hub messages that are meant for this session
  bool awaitsVersionStamp = false;

  chnsessSceneList scenes;
  std::array<uint32_t, 3> sceneListInfo{};
  bool extendedSceneList = false;
  uint32_t awaitedUrlSceneId = 0;

  chnsessPendingList pending;
  chnsessHeldList held;
  rcvpackDupList duplicates;

  struct Traffic {
    uint32_t packets = 0;
    uint32_t bytes = 0;
  };
  Traffic sent;
  Traffic received;
  os::Datagram datagram;  // the one that is being handled

 private:
  uint16_t sequence_;
};

constinit inline chLastingTable<chnsessSession> chnsessTable{CSHandleType::kNetSession};

inline chHandleTable<chnsessSession>& chnsessGetTable() { return chnsessTable.table; }

inline chnsessSession* chnsessFromHandle(CSHandle handle) { return chnsessGetTable().Lookup(handle); }

// ---- Traffic ----

/** Sends a record's packet at `now`, and keeps the record if it is to be resent. */
chnErr chnsessSendQueued(chnsessSession& session, chnSendRecord&& record, chTick now);
/** The same now, for a packet that no poll sends. */
inline chnErr chnsessSendQueued(chnsessSession& session, chnSendRecord&& record) {
  return chnsessSendQueued(session, std::move(record), chTimerNow());
}

void chnsessReleaseFirstHeld(chnsessSession& session, os::Address destination, chTick now);

/** Sends the first envelope held for a destination, unless another is still on its way there. */
inline void chnsessReleaseHeld(chnsessSession& session, os::Address destination, chTick now) {
  if (!session.held.empty()) chnsessReleaseFirstHeld(session, destination, now);
}

/** Sends what was held, handles a few of the datagrams that the connection has queued, and resends what is
 *  due at `now`. True when another poll at `now` would find nothing to do: nothing held or to be handed
 *  over, nothing that may be due. */
bool chnsessPoll(chnsessSession& session, chTick now);

/** Takes out every envelope that is still unacknowledged or held and gives it up, in the order in which they
 *  would go: our own chat among them comes back as undelivered. */
void chnsessGiveUpEnvelopes(chnsessSession& session, chTick now);

void chnsessClearQueues(chnsessSession& session);

/** Clears the queues too. */
void chnsessDropConnection(chnsessSession& session);

// ---- Scenes ----

/** The first scene that matches; one that is being closed only if there is no other, for a scene that waits
 *  for its close to be confirmed must not capture the traffic of the one entered after it. */
template <class Predicate>
chnsessScene* chnsessFirstScene(const chnsessSession& session, Predicate matches) {
  chnsessScene* closing = nullptr;
  for (const auto& scene : session.scenes) {
    if (!matches(*scene)) continue;
    if (!scene->closing) return scene.get();
    if (closing == nullptr) closing = scene.get();
  }
  return closing;
}

/** The scene with that key; one that is being closed only if there is no other. */
inline chnsessScene* rcvpackFindScene(const chnsessSession& session, uint32_t key) {
  return chnsessFirstScene(session, [key](const chnsessScene& scene) { return scene.HasKey(key); });
}
chnsessScene* rcvpackFindOpeningScene(const chnsessSession& session, uint16_t openSequence);

/** Group data and member notices name no scene: they belong to the first that has groups. */
inline chnsessScene* chngrpFindSceneOfGroup(const chnsessSession& session) {
  return chnsessFirstScene(session, [](const chnsessScene& scene) { return scene.hasGroups; });
}

void chnsessDropScenePackets(chnsessSession& session, const chnsessScene& scene);
void chnsessFreeScene(chnsessSession& session, const chnsessScene& scene);

/** Ends what a PKT_CLOSE named, once it is confirmed or given up: the session's traffic, or a scene. */
void chnsessFinishClose(chnsessSession& session, uint32_t id);

// ---- The frame of every back-end operation ----

/** The result of a back-end operation; one that returns nothing has succeeded, and false is kChnFailure. */
template <class Operation, class Subject>
int32_t ResultOf(Operation& operation, Subject& subject) {
  if constexpr (std::is_void_v<decltype(operation(subject))>) {
    operation(subject);
    return kChnOk;
  } else if constexpr (std::is_same_v<decltype(operation(subject)), bool>) {
    return operation(subject) ? kChnOk : kChnFailure;
  } else {
    return operation(subject);
  }
}

template <class Operation>
int32_t WithSession(CSHandle handle, Operation operation) {
  chnsessSession* session = chnsessFromHandle(handle);
  return session != nullptr ? ResultOf(operation, *session) : kChnBadSession;
}

/** `noScene` is the result when the session has no scene with that key. */
template <class Operation>
int32_t WithScene(CSHandle handle, uint32_t key, chnErr noScene, Operation operation) {
  return WithSession(handle, [&](chnsessSession& session) {
    chnsessScene* scene = rcvpackFindScene(session, key);
    return scene != nullptr ? ResultOf(operation, *scene) : noScene;
  });
}

/** Finds the avatar and asks for what is missing of it; `noAvatar` is the result without it. */
template <class Operation>
int32_t WithAvatar(CSHandle handle, uint32_t key, uint32_t avatarId, chnErr noAvatar, Operation operation) {
  return WithScene(handle, key, kChnNoScene, [&](chnsessScene& scene) {
    chnavAvatar* avatar = chnavFindAvatar(scene, avatarId, kAskForMissing);
    const auto onAvatar = [&](chnavAvatar& found) { return operation(scene, found); };
    return avatar != nullptr ? ResultOf(onAvatar, *avatar) : noAvatar;
  });
}

}  // namespace korvo
