// An avatar's life, and what the host reads and sets locally.
#include "netlib/api/avatar.h"

#include <bit>

#include "netlib/api/call.h"
#include "netlib/api/session.h"
#include "netlib/transport/chnav.h"
#include "platform/os/address.h"

namespace korvo {
namespace {

constexpr uint32_t kRelayedAddress = 0xFFFFFFFF;

void CancelRequests(CSAvatar& avatar) {
  for (chiRequest& request : avatar.requests) request.Cancel();
}

// The list is sorted by nickname, so the avatar has to leave it before its key changes and be
// filed again afterwards. The own avatar and those with an empty nickname stay out, and so never
// turn up in the walk by nickname.
void SetNickname(CSAvatar& avatar, chString nickname) {
  chiAvatarNickList& list = avatar.session->avatarsByNickname;
  list.Remove(&avatar);
  avatar.nickname = std::move(nickname);
  if (&avatar != avatar.session->myAvatar && !avatar.nickname.empty()) list.Insert(&avatar);
}

CSHandle HandleAt(CSAvatar* const* entry) { return entry != nullptr ? (*entry)->handle : 0; }

}  // namespace

// An attribute is a single bit, and the bit's position is the index: the value 4 has two trailing
// zeros and gives requests[2]. A value of 0 would give 32, far outside the array.
chiRequest& CSAvatar::RequestFor(CSAvatarAttribute attribute) {
  return requests[std::countr_zero(static_cast<uint32_t>(attribute))];
}

void CSAvatar::LearnAddress(uint32_t newAddress) {
  if (newAddress != 0 && newAddress != kRelayedAddress) address = newAddress;
}

// Needs session.myAvatar to be set, for its id is read before the map is searched.
CSAvatar* chiAvatarFind(const CSSession& session, uint32_t id) {
  if (id == session.myAvatar->id) return session.myAvatar;
  const auto found = session.avatarsById.find(id);
  return found != session.avatarsById.end() ? found->second : nullptr;
}

CSAvatar* chiAvatarFind(const chnAvatarRef& ref) {
  CSAvatar* avatar = chiLookup<CSAvatar>(ref.handle);
  // A handle that finds nothing, or an avatar on its way out, is not the last word: someone may
  // have joined since under the same server id. The departing avatar itself cannot come back this
  // way, as its id left the map when its deletion began.
  if (avatar == nullptr || avatar->departing) {
    const CSSession* session = chiSessionOfNet(ref.session);
    avatar = session != nullptr ? chiAvatarFind(*session, ref.avatarId) : nullptr;
  }
  return avatar != nullptr && avatar->session->TakesSceneNews() ? avatar : nullptr;
}

CSAvatar* chiAvatarCreate(CSSession& session, uint32_t id, const char* nickname) {
  CSAvatar* avatar = session.avatars.Create(&session);
  if (avatar == nullptr) {
    chiReportError(session, __func__, CSErrNoMemory);
    return nullptr;
  }
  // The object has to exist by now, because the network layer is given its handle. If that is
  // refused, both the deferred news for this id and the object are dropped, and the id map has not
  // been touched yet.
  if (chnavSetAvatarHandle(session.net, session.SceneId(), id, avatar->handle) != kChnOk) {
    session.deferred.DropFrom(id);
    session.avatars.Destroy(*avatar);
    return nullptr;
  }
  avatar->id = id;
  // An older entry with the same id would stay in place, so the caller must first make sure that
  // the id is unknown.
  session.avatarsById.emplace(id, avatar);
  SetNickname(*avatar, nickname);
  return avatar;
}

// A handler may cause this to run again for the same avatar; each step then finds nothing left to do.
void chiAvatarDelete(CSAvatar& avatar, bool announceSuccessor) {
  CSSession& session = *avatar.session;
  // Only the first pass erases the id. In a later pass it could already belong to a new avatar
  // that a handler's work has let in.
  if (!std::exchange(avatar.departing, true)) session.avatarsById.erase(avatar.id);
  CancelRequests(avatar);
  avatar.leaveTimer.Cancel();
  chiPeerPartnerLeft(avatar);
  chiGrpRemoveAvatar(avatar);
  session.deferred.DropFrom(avatar.id);
  session.horizon.Remove(avatar, announceSuccessor);
  // The nickname entry and the object go only after this, so the avatar still exists while the
  // handlers run.
  chiAnnounceDelete(avatar, chiDeleter::kLibrary, CSEvtAvatarPreDelete);
  session.avatarsByNickname.Remove(&avatar);
  session.avatars.Destroy(avatar);
}

void chiAvatarDeleteAll(CSSession& session) {
  session.avatarListRequest.Cancel();
  // The loop destroys the element it stands on, which the container's iteration has to bear. No
  // successor is announced, since the same loop is about to delete it too.
  for (CSAvatar& avatar : session.avatars) {
    if (&avatar != session.myAvatar) chiAvatarDelete(avatar, /*announceSuccessor=*/false);
  }
  if (session.myAvatar != nullptr) CancelRequests(*session.myAvatar);
}

}  // namespace korvo

using namespace korvo;

uint16_t csAvatarGetCount(CSHandle handle) {
  const chiCall<CSSession> session(handle);
  return session ? session->avatars.Count() : kBadCount;
}

void csAvatarSetIterOrder(CSHandle handle, int32_t order) {
  const chiCall<CSSession> session(handle);
  if (!session) return;
  // The test relies on these two enumerators being the lowest and the highest, with no gaps
  // between them. Choosing an order rewinds nothing; csAvatarResetIter does that.
  if (order < CSAvatarByHandle || order > CSAvatarByDistance) {
    session.Fail(CSErrBadArgument);
  } else {
    session->avatarOrder = static_cast<CSAvatarOrder>(order);
  }
}

void csAvatarResetIter(CSHandle handle) {
  const chiCall<CSSession> session(handle);
  if (!session) return;
  // The distance list is rebuilt only when it is the one to be walked. All three cursors are
  // rewound whatever the order, so a switch of order after this also begins at the start.
  if (session->avatarOrder == CSAvatarByDistance) session->horizon.Rebuild();
  session->avatars.ResetIter();
  session->avatarsByNickname.Rewind();
  session->horizon.list().Rewind();
}

CSHandle csAvatarGetNext(CSHandle handle) {
  const chiCall<CSSession> session(handle);
  if (!session) return CSNoHandle;
  switch (session->avatarOrder) {
    case CSAvatarByNickname: return HandleAt(session->avatarsByNickname.Next());
    case CSAvatarByDistance: return HandleAt(session->horizon.list().Next());
    default:
      // The own avatar sits in this table and has to be skipped here, whereas SetNickname already
      // keeps it out of the nickname list.
      return session->avatars.GetNext([&](const CSAvatar& avatar) { return &avatar != session->myAvatar; });
  }
}

uint32_t csAvatarGetId(CSHandle handle) {
  const chiCall<CSAvatar> avatar(handle);
  return avatar ? avatar->id : 0;
}

// The pointer leads into the avatar's own string: it holds until the nickname changes or the
// avatar is deleted, so a host that needs it longer must copy it. The same goes for the motion
// name and the definition.
const char* csAvatarGetNickname(CSHandle handle) {
  const chiCall<CSAvatar> avatar(handle);
  return avatar ? avatar->nickname.c_str() : nullptr;
}

const char* csAvatarGetMotionName(CSHandle handle) {
  const chiCall<CSAvatar> avatar(handle);
  return avatar ? avatar->motionName.c_str() : nullptr;
}

int32_t csAvatarGetAttr(CSHandle handle) {
  const chiCall<CSAvatar> avatar(handle);
  if (!avatar || avatar->session->currentScene == nullptr) return 0;
  return chnavGetClientType(avatar->session->net, avatar->session->SceneId(), avatar->id);
}

const char* csAvatarGetDefinition(CSHandle handle) {
  const chiCall<CSAvatar> avatar(handle);
  if (!avatar) return nullptr;
  // An empty definition counts as not received, whoever set it.
  if (!avatar->definition.empty()) return avatar->definition.c_str();
  avatar.FailQuietly(CSErrNotReceived);
  return nullptr;
}

CSHandle csAvatarGetPublicInfo(CSHandle handle) {
  const chiCall<CSAvatar> avatar(handle);
  if (!avatar) return CSNoHandle;
  if (avatar->publicInfo.empty()) return avatar.FailQuietly(CSErrNotReceived);
  return chiTagObjCreateLoaded(*avatar, avatar->publicInfo);
}

const char* csAvatarGetIpAddress(CSHandle handle) {
  // One buffer serves every call, so the next successful call overwrites the text that an earlier
  // one returned. It has 16 bytes: 15 for the longest dotted address and one for the terminator.
  static char text[sizeof "255.255.255.255"];
  const chiCall<CSAvatar> avatar(handle);
  if (!avatar) return nullptr;
  if (avatar->address == 0) {
    avatar.FailQuietly(CSErrNotReceived);
    return nullptr;
  }
  // copy returns the number of characters written, at most 15, which is just where the terminator
  // belongs.
  text[os::HostText(avatar->address).copy(text, sizeof text - 1)] = '\0';
  return text;
}

int32_t csAvatarGetPosition(CSHandle handle, float* x, float* y, float* z, float* axisX, float* axisY,
                            float* axisZ, float* angle) {
  // Without a position every output is 0, so that none keeps what the caller's variable held.
  const chiCall<CSAvatar> avatar(handle);
  const chnPose pose = avatar && avatar->pose ? *avatar->pose : chnPose{};
  const std::pair<float*, float> values[] = {{x, pose.x},         {y, pose.y},         {z, pose.z},
                                             {axisX, pose.axisX}, {axisY, pose.axisY}, {axisZ, pose.axisZ},
                                             {angle, pose.angle}};
  // The caller may pass null for any value it does not want. The outputs are written before the
  // failures below are reported.
  for (const auto& [out, value] : values) {
    if (out != nullptr) *out = value;
  }
  if (!avatar) return kFailed;
  if (!avatar->pose) return avatar.FailQuietly(CSErrNotReceived);
  return 0;
}

void csAvatarSetNickname(CSHandle handle, const char* nickname) {
  const chiCall<CSAvatar> avatar(handle);
  if (!avatar) return;
  if (chiIsEmpty(nickname)) {
    avatar.Fail(CSErrBadArgument);
  } else {
    SetNickname(*avatar, nickname);
  }
}

void csAvatarSetDefinition(CSHandle handle, const char* definition) {
  if (const chiCall<CSAvatar> avatar{handle}) avatar->definition = csosStrdup(definition);
}

void csAvatarSetPublicInfo(CSHandle handle, CSHandle tagObj) {
  if (const chiCall<CSAvatar> avatar{handle}) chiTagObjCopyBuffer(tagObj, *avatar, avatar->publicInfo);
}

// A zero axis is refused only while the user is visible: (0, 1, 0) passes in either case, (0, 0,
// 0) only for an invisible user. After a refusal the earlier pose stays.
void csAvatarSetPosition(CSHandle handle, float x, float y, float z, float axisX, float axisY, float axisZ,
                         float angle) {
  const chiCall<CSAvatar> avatar(handle);
  if (!avatar) return;
  // On the wire, a zero axis is how an invisible avatar shows.
  if (avatar->session->myAvatarVisible && axisX == 0 && axisY == 0 && axisZ == 0) {
    avatar.Fail(CSErrBadArgument);
  } else {
    avatar->pose = chnPose{x, y, z, axisX, axisY, axisZ, angle};
  }
}
