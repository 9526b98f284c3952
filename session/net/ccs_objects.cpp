/*
 * Forwards the wrappers' methods to the C library by handle, turning its null texts into empty
 * strings and its object handles into wrappers. Requests and sends go through ThenReceive, so a
 * receive pass over all sessions runs before they return, yet the caller gets the result of the
 * request itself. Outgoing text is set first with SetOutText and then sent by a separate call. Tag
 * objects are owned by their C++ object, while avatars, scenes, groups and peers share one
 * attached wrapper per handle.
 */
#include "session/net/ccs_objects.h"

#include "session/net/ccs_calls.h"

namespace korvo {

// Each call makes a new owner, unlike the FromHandle of the network objects, so a handle must be
// passed here only once, or it would be deleted twice.
std::unique_ptr<CcsTagObj> CcsTagObj::FromHandle(CSHandle handle) {
  return handle < 1 ? nullptr : std::make_unique<CcsTagObj>(handle);
}

CcsTagObj::~CcsTagObj() { csTagObjDelete(handle_); }

int CcsTagObj::AddAttribute(const CSTagAttribute& attribute) {
  return csTagObjAddAttribute(handle_, &attribute);
}

int CcsTagObj::AddText(const char* tag, const std::string& text) {
  // The attribute carries the address of the characters as an integer, which FindText casts back.
  // The temporary attribute lives until the call has returned.
  return AddAttribute({tag, CSTagText, reinterpret_cast<std::uintptr_t>(text.c_str()), 0, 0});
}

void CcsTagObj::ResetIter() { csTagObjResetIter(handle_); }

const CSTagAttribute* CcsTagObj::FindTag(const char* tag, int type) {
  return csTagObjFindTag(handle_, tag, type);
}

std::optional<std::string> CcsTagObj::FindText(const char* tag) {
  // The iterator belongs to the tag object and is shared by all searches, so it is reset before
  // this one. FindTag leaves that to its caller.
  ResetIter();
  const CSTagAttribute* attribute = FindTag(tag, CSTagText);
  if (!attribute) return std::nullopt;
  // A tag that is present with a null value gives an empty string, while a missing tag gives
  // nullopt above. The copy stays valid after the tag object is gone.
  return CopyOfText(reinterpret_cast<const char*>(attribute->value));
}

int CcsTagObj::BuildBuffer() { return csTagObjBuildBuffer(handle_); }
int CcsTagObj::ParseBuffer() { return csTagObjParseBuffer(handle_); }

void CcsAvatar::SetNickname(const std::string& nickname) {
  csAvatarSetNickname(GetHandle(), nickname.c_str());
}
void CcsAvatar::SetDefinition(const std::string& url) { csAvatarSetDefinition(GetHandle(), url.c_str()); }
void CcsAvatar::SetPublicInfo(const CcsTagObj& info) { csAvatarSetPublicInfo(GetHandle(), info.GetHandle()); }

void CcsAvatar::SetPosition(const WorldPose& pose) {
  csAvatarSetPosition(GetHandle(), pose.x, pose.y, pose.z, pose.axisX, pose.axisY, pose.axisZ, pose.angle);
}

// The library writes straight into the caller's pose; the returned code is its own result, passed
// on unchanged.
int CcsAvatar::GetPosition(WorldPose& pose) const {
  return csAvatarGetPosition(GetHandle(), &pose.x, &pose.y, &pose.z, &pose.axisX, &pose.axisY, &pose.axisZ,
                             &pose.angle);
}

int CcsAvatar::GetAttr() const { return csAvatarGetAttr(GetHandle()); }
std::uint32_t CcsAvatar::GetId() const { return csAvatarGetId(GetHandle()); }
std::string CcsAvatar::GetNickname() const { return CopyOfText(csAvatarGetNickname(GetHandle())); }
std::string CcsAvatar::GetDefinition() const { return CopyOfText(csAvatarGetDefinition(GetHandle())); }
std::string CcsAvatar::GetIpAddress() const { return CopyOfText(csAvatarGetIpAddress(GetHandle())); }

std::unique_ptr<CcsTagObj> CcsAvatar::GetPublicInfo() const {
  // A handle below 1 becomes null, so callers must test the result. Otherwise the caller owns the
  // tag object, which is deleted with the pointer.
  return CcsTagObj::FromHandle(csAvatarGetPublicInfo(GetHandle()));
}

// The argument is evaluated first, so the request is made before the receive pass, and its result
// is not lost to that pass.
int CcsAvatar::ReqPublicInfo(bool force) { return ThenReceive(csAvatarReqPublicInfo(GetHandle(), force)); }
int CcsAvatar::ReqDefinition(bool force) { return ThenReceive(csAvatarReqDefinition(GetHandle(), force)); }
int CcsAvatar::ReqIpAddress(bool force) { return ThenReceive(csAvatarReqIpAddress(GetHandle(), force)); }
int CcsAvatar::ReqPosition(bool force) { return ThenReceive(csAvatarReqPosition(GetHandle(), force)); }

std::string CcsScene::GetName() const { return CopyOfText(csSceneGetName(GetHandle())); }
std::string CcsScene::GetUrl() const { return CopyOfText(csSceneGetUrl(GetHandle())); }
int CcsScene::GetAvatarCount() const { return csSceneGetAvatarCount(GetHandle()); }
bool CcsScene::IsUrlPending() const {
  const int32_t pending = csSceneGetPendingRequests(GetHandle());
  // The sign is tested before the bit because a negative result has high bits set: -1 has every
  // bit set and would otherwise read as a pending URL.
  return pending > 0 && (pending & CSScenePendingUrl) != 0;
}
int CcsScene::ReqUrl(bool force) { return ThenReceive(csSceneReqUrl(GetHandle(), force)); }

std::string CcsGroup::GetTopic() const { return CopyOfText(csGrpGetTopic(GetHandle())); }
std::string CcsGroup::GetDescription() const { return CopyOfText(csGrpGetDescription(GetHandle())); }
int CcsGroup::GetAccessType() const { return csGrpGetAccessType(GetHandle()); }
int CcsGroup::GetMemberCount() const { return csGrpGetMemberCount(GetHandle()); }
bool CcsGroup::IsJoined() const { return csGrpGetState(GetHandle()) == CSGrpJoined; }
CcsAvatar* CcsGroup::GetMemberJoined() const {
  // This getter can create: an avatar seen here for the first time gets its wrapper now. A handle
  // below 1 gives null.
  return CcsAvatar::FromHandle(csGrpGetMemberJoined(GetHandle()));
}
CcsAvatar* CcsGroup::GetMemberLeft() const { return CcsAvatar::FromHandle(csGrpGetMemberLeft(GetHandle())); }
CcsAvatar* CcsGroup::GetInMember() const { return CcsAvatar::FromHandle(csGrpGetInMember(GetHandle())); }
std::string CcsGroup::GetInText() const { return CopyOfText(csGrpGetInText(GetHandle())); }
// Comparing with 1 makes every other result, a negative one included, count as no whisper.
bool CcsGroup::IsWhisper() const { return csGrpIsWhisper(GetHandle()) == 1; }
void CcsGroup::SetOutText(const std::string& text) { csGrpSetOutText(GetHandle(), text.c_str()); }
int CcsGroup::ReqJoin(int access, bool force) {
  return ThenReceive(csGrpReqJoin(GetHandle(), access, force));
}
int CcsGroup::ReqDescription(bool force) { return ThenReceive(csGrpReqDescription(GetHandle(), force)); }
int CcsGroup::ReqMemberList(bool force) { return ThenReceive(csGrpReqMemberList(GetHandle(), force)); }
int CcsGroup::SndData() { return ThenReceive(csGrpSndData(GetHandle())); }

int CcsGroup::SndWhisper(const CcsAvatar& addressee) {
  // Only the addressee is passed here; the text is whatever SetOutText last put on the group.
  return ThenReceive(csGrpSndWhisper(GetHandle(), addressee.GetHandle()));
}

int CcsGroup::SndLeave() { return ThenReceive(csGrpSndLeave(GetHandle())); }

void CcsPeer::SetOutText(const std::string& text) { csPeerSetOutText(GetHandle(), text.c_str()); }
int CcsPeer::SetPartner(const CcsAvatar& partner) {
  // Unlike the requests below, this runs no receive pass.
  return csPeerSetPartner(GetHandle(), partner.GetHandle());
}
CcsAvatar* CcsPeer::GetPartner() const { return CcsAvatar::FromHandle(csPeerGetPartner(GetHandle())); }
std::string CcsPeer::GetInText() const { return CopyOfText(csPeerGetInText(GetHandle())); }
int CcsPeer::GetInDataType() const { return csPeerGetInDataType(GetHandle()); }
int CcsPeer::ReqCall(int parameter, int value) {
  return ThenReceive(csPeerReqCall(GetHandle(), parameter, value));
}
int CcsPeer::SndAnswer(int answer) { return ThenReceive(csPeerSndAnswer(GetHandle(), answer)); }
int CcsPeer::SndHangup() { return ThenReceive(csPeerSndHangup(GetHandle())); }
int CcsPeer::SndData(int type) { return ThenReceive(csPeerSndData(GetHandle(), type)); }

void CcsPeer::Delete() {
  // Detach resets the handle to CSNoHandle and may free this wrapper if nobody else holds it. The
  // copy lets the last call reach the right peer without touching a member.
  const CSHandle handle = GetHandle();
  Detach();
  csPeerDelete(handle);
}

}  // namespace korvo
