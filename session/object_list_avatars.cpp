// Avatars come, go, move and tell about themselves.

#include "control/app/app.h"
#include "session/model_events.h"
#include "session/object_list.h"
#include "session/ui_ctrl.h"

namespace korvo {

void CKorvoObjectList::RouteAvatarEvents() {
  On(WM_KORVO_EVT_AVATARNEW, &CKorvoObjectList::OnNewAvatar);
  On(WM_KORVO_EVT_AVATARPREDELETE, &CKorvoObjectList::OnPreDeleteAvatar);
  On(WM_KORVO_EVT_AVATARPUBLICINFO, &CKorvoObjectList::OnAvatarPublicInfo);
  On(WM_KORVO_EVT_AVATARIPADDRESS, &CKorvoObjectList::OnAvatarIpAddress);
  On(WM_KORVO_EVT_AVATARDEFINITION, &CKorvoObjectList::OnAvatarDefinition);
  On(WM_KORVO_EVT_AVATARPOSITION, &CKorvoObjectList::OnAvatarPosition);
  On(WM_KORVO_EVT_AVATARMOVED, &CKorvoObjectList::OnAvatarMoved);
  On(WM_KORVO_EVT_AVATARENTERHORIZON, &CKorvoObjectList::OnAvatarEnterHorizon);
  On(WM_KORVO_EVT_AVATARLEFTHORIZON, &CKorvoObjectList::OnAvatarLeftHorizon);
}

void CKorvoObjectList::OnNewAvatar(int, Ticket ticket) {
  const auto avatar = EventObject<CcsAvatar>(__func__, ticket);
  if (!avatar) return;
  const ModelKey key = AddHandle(kHandleAvatar, *avatar);
  TraceHandler(__func__, 0, ticket, key, GetHandleName(key));
  SetAvatarInfo(key);
  RequestAvatarPublicInfo(key);
  if (!hasSceneListInfo_) MarkSceneListStale();
  if (IsShownIn3D(key)) NotifyListeners(kListenAvatars3d, WM_KORVO_OBJ_NEW, key, kSent);
  NotifyListeners(kListenAvatars, WM_KORVO_OBJ_NEW, key, kPosted);
}

void CKorvoObjectList::OnPreDeleteAvatar(int, Ticket ticket) {
  DropAvatar(FindHandle(EventObject<CcsAvatar>(__func__, ticket).get()));
}

void CKorvoObjectList::DropAvatar(ModelKey key) {
  if (key != 0 && !hasSceneListInfo_) MarkSceneListStale();
  NotifyListeners(kListenAvatars3d, WM_KORVO_OBJ_PREDELETE, key, kSent, kForced);
  NotifyListeners(kListenAvatars, WM_KORVO_OBJ_PREDELETE, key, kSent, kForced);
  RemoveHandle(key);
}

void CKorvoObjectList::OnAvatarPublicInfo(int result, Ticket ticket) {
  const auto avatar = EventObject<CcsAvatar>(__func__, ticket);
  const ModelKey key = FindHandle(avatar.get());
  if (key == 0) return;
  const std::unique_ptr<CcsTagObj> tag = avatar->GetPublicInfo();
  if (!tag) {
    TraceMessage(
        "CKorvoObjectList::OnAvatarPublicInfo( %d, %ld, handle=%d ) called - No Public Info for this "
        "avatar!!!\n",
        result, ticket, key);
    return;
  }
  if (CKorvoPublicInfo* info = GetPublicInfo(key)) info->ExtractPublicInfo(tag.get());
  RequestAvatarIpAddress(key);
  NotifyListeners(kListenAvatars, WM_KORVO_OBJ_CHANGED, key, kPosted);
}

void CKorvoObjectList::OnAvatarIpAddress(int result, Ticket ticket) {
  const auto avatar = EventObject<CcsAvatar>(__func__, ticket);
  const ModelKey key = FindHandle(avatar.get());
  CKorvoPublicInfo* info = GetPublicInfo(key);
  if (!info) return;
  const std::string address = avatar->GetIpAddress();
  if (address.empty()) {
    TraceMessage(
        "CKorvoObjectList::OnAvatarIpAddress( %d, %ld, handle=%d ) called - No IP Address for this "
        "avatar!!!\n",
        result, ticket, key);
    return;
  }
  info->SetIpAddress(address);
}

void CKorvoObjectList::OnAvatarDefinition(int, Ticket ticket) {
  const auto avatar = EventObject<CcsAvatar>(__func__, ticket);
  const ModelKey key = FindHandle(avatar.get());
  if (CKorvoPublicInfo* info = GetPublicInfo(key)) info->SetAvatarDefinition(avatar->GetDefinition());
  SetHandleFlag(key, kHandleDefinitionChanged, true);
  NotifyListeners(kListenAvatars, WM_KORVO_OBJ_CHANGED, key, kSent);
  NotifyListeners(kListenAvatars3d, WM_KORVO_OBJ_CHANGED, key, kSent);
}

void CKorvoObjectList::OnAvatarPosition(int result, Ticket ticket) {
  const ModelKey key = FindHandle(EventObject<CcsAvatar>(__func__, ticket).get());
  if (key != 0 && (result == 0 || result == CSErrNotReceived)) BeamToAvatar(key);
}

/** The 3D views find the flag at their next tick. */
void CKorvoObjectList::BeamToAvatar(ModelKey key) {
  SetHandleFlag(key, kHandleLocate, true);
  TheApp().PlaySoundFile(kSoundBeamToAvatar);
}

void CKorvoObjectList::OnAvatarMoved(int, Ticket ticket) {
  SetHandleFlag(FindHandle(EventObject<CcsAvatar>(__func__, ticket).get()), kHandleMoved, true);
}

void CKorvoObjectList::OnAvatarEnterHorizon(int, Ticket ticket) {
  const ModelKey key = FindHandle(EventObject<CcsAvatar>(__func__, ticket).get());
  ClearHandleFlag(key, kHandleOutsideHorizon);
  SetHandleFlag(key, kHandleInsideHorizon | kHandleMoved, true);
}

void CKorvoObjectList::OnAvatarLeftHorizon(int, Ticket ticket) {
  const ModelKey key = FindHandle(EventObject<CcsAvatar>(__func__, ticket).get());
  ClearHandleFlag(key, kHandleInsideHorizon);
  SetHandleFlag(key, kHandleOutsideHorizon, true);
}

void CKorvoObjectList::PlayGesture(ModelKey key, char type, const std::string& payload) {
  gestureType_ = type;
  gesturePayload_ = payload;
  NotifyWithFlag(kHandleGesture, kListenAvatars3d, WM_KORVO_OBJ_CHANGED, key, kSent, kForced);
}

void CKorvoObjectList::GetGesture(char& type, std::string& payload) const {
  type = gestureType_;
  payload = gesturePayload_;
}

void CKorvoObjectList::SetMyPosition(const WorldPose& pose) {
  if (CcsAvatar* avatar = WrapperOf<CcsAvatar>(ownAvatar_)) avatar->SetPosition(pose);
  if (CcsSession* session = uiCtrl_.GetSession()) session->SndMyPosition();
}

}  // namespace korvo
