// The events of chat groups.

#include "control/app/settings.h"
#include "platform/os/strings.h"
#include "session/model_events.h"
#include "session/object_list.h"
#include "session/voice_output.h"

namespace korvo {

void CKorvoObjectList::RouteGroupEvents() {
  On(WM_KORVO_EVT_GROUPNEW, &CKorvoObjectList::OnGroupNew);
  On(WM_KORVO_EVT_GROUPPREDELETE, &CKorvoObjectList::OnGroupPreDelete);
  On(WM_KORVO_EVT_GROUPSTART, &CKorvoObjectList::OnGroupStart);
  On(WM_KORVO_EVT_GROUPJOIN, &CKorvoObjectList::OnGroupJoin);
  On(WM_KORVO_EVT_GROUPLIST, &CKorvoObjectList::OnGroupList);
  On(WM_KORVO_EVT_GROUPMEMBERJOINED, &CKorvoObjectList::OnGroupMemberJoined);
  On(WM_KORVO_EVT_GROUPMEMBERLEFT, &CKorvoObjectList::OnGroupMemberLeft);
  On(WM_KORVO_EVT_GROUPMEMBERLIST, &CKorvoObjectList::OnGroupMemberList);
  On(WM_KORVO_EVT_GROUPDATA, &CKorvoObjectList::OnGroupData);
  On(WM_KORVO_EVT_GROUPDESCRIPTION, &CKorvoObjectList::OnGroupDescription);
}

void CKorvoObjectList::OnGroupNew(int, Ticket ticket) {
  const auto group = EventObject<CcsGroup>(__func__, ticket);
  if (!group || FindHandle(group.get()) != 0) return;
  NotifyListeners(kListenGroups, WM_KORVO_OBJ_NEW, AddHandle(kHandleGroup, *group), kPosted);
}

void CKorvoObjectList::OnGroupPreDelete(int, Ticket ticket) {
  DropGroup(FindHandle(EventObject<CcsGroup>(__func__, ticket).get()));
}

void CKorvoObjectList::DropGroup(ModelKey key) {
  CloseChatWindow(key);
  NotifyListeners(kListenGroups, WM_KORVO_OBJ_PREDELETE, key, kSent);
  RemoveHandle(key);
}

void CKorvoObjectList::OnGroupList() {
  NotifyListeners(kListenGroups, WM_KORVO_OBJ_LISTDONE, publicGroup_, kPosted);
}

void CKorvoObjectList::OnGroupStart(int result, Ticket ticket) {
  const auto group = EventObject<CcsGroup>(__func__, ticket);
  if (IsGroupRequestError(result, ticket, "[ErrorMessages]socketCall005") || !group) return;
  const bool isNew = FindHandle(group.get()) == 0;
  const ModelKey key = isNew ? AddHandle(kHandleGroup, *group) : FindHandle(group.get());
  if (key == 0 || GetChatWindow(key)) return;
  if (isNew) NotifyListeners(kListenGroups, WM_KORVO_OBJ_NEW, key, kSent);

  const std::string topic = group->GetTopic();
  if (topic == kPublicGroupTopic) {
    TraceMessage("CKorvoObjectList::OnGroupStart( %d, %ld, Public handle=%d)\n", result, ticket, key);
    OpenPublicChat(key, isNew);
  } else if (!isNew || (group->GetAccessType() & kGroupFlagStarterStays)) {
    TraceMessage("CKorvoObjectList::OnGroupStart( %d, %ld, handle=%d <%s>)\n", result, ticket, key,
                 topic.c_str());
    OpenGroupChat(key);
  } else {
    // A world's groups are started only so that they exist.
    TraceMessage("CKorvoObjectList::OnGroupStart() - Send Leave for group = %d, %ld, handle=%d <%s>)\n",
                 result, ticket, key, topic.c_str());
    group->SndLeave();
  }
}

void CKorvoObjectList::OnGroupJoin(int result, Ticket ticket) {
  SetLoadState(kLoadGroupJoined);
  // The library deletes a group whose join it was refused, but the user is still told why.
  if (IsGroupRequestError(result, ticket, "[ErrorMessages]socketCall006")) return;
  const ModelKey key = FindHandle(EventObject<CcsGroup>(__func__, ticket).get());
  if (key == 0) return;
  TraceHandler(__func__, result, ticket, key);
  OpenGroupChat(key);
}

void CKorvoObjectList::OpenPublicChat(ModelKey key, bool isNew) {
  publicGroup_ = key;
  OpenChatWindow(kChatPublic, key, GetHandleName(key));
  // The window that this one replaced took with it what the lost session left unsaid.
  for (const std::string& note : loginRetry_.TakeNotes()) AddSystemLine(key, note);
  // The public chat of a new place or session is muted too: its window and its members are told.
  if (publicMuted_) SetMutePublic(true);
  if (ListTabs* lists = GetListManager()) {
    lists->CreateTab(kTabPublicObjects, true);
    lists->CreateTab(kTabOwnObjects, true);
  }
  // The object service is reached through the public chat, so only now can the list ask for this scene's.
  if (isNew) NotifyListeners(kListenPublicObjects, WM_KORVO_OBJ_NEW, currentScene_, kPosted);
  SetGroupLanguage(key, Settings().GetInt("[World Params]voicelang"));
  RequestGroupMemberList(key, true);
}

void CKorvoObjectList::OpenGroupChat(ModelKey key) {
  // Without a window the user could neither leave the group nor join it again.
  if (AreChatTabsFull() && !GetChatWindow(key)) return LeaveGroup(key);
  RequestGroupDescription(key, true);
  OpenChatWindow(kChatGroup, key, GetHandleName(key));
  NotifyListeners(kListenGroups, WM_KORVO_OBJ_CHANGED, key, kSent);
}

void CKorvoObjectList::SetGroupLanguage(ModelKey key, int language) {
  VoiceOutput* voice = VoiceOutput::Get();
  if (!voice) return;
  if (ChatWindow* window = GetChatWindow(key)) window->SetVoiceLanguage(language);
  voice->SetLanguage(language, true);
}

// A group takes one request at a time, so the member list is asked for only now.
void CKorvoObjectList::OnGroupDescription(int, Ticket ticket) {
  const auto group = EventObject<CcsGroup>(__func__, ticket);
  const ModelKey key = FindHandle(group.get());
  if (key == 0) return;
  SetGroupLanguage(key, LeadingInt(group->GetDescription()));
  RequestGroupMemberList(key, true);
}

void CKorvoObjectList::OnGroupMemberList(int, Ticket ticket) {
  SetHandleFlag(FindHandle(EventObject<CcsGroup>(__func__, ticket).get()), kHandleMemberListKnown, true);
}

void CKorvoObjectList::OnGroupMemberJoined(int, Ticket ticket) {
  const ModelKey key = FindHandle(EventObject<CcsGroup>(__func__, ticket).get());
  NotifyWithFlag(kHandleMemberJoined, kListenGroups, WM_KORVO_OBJ_DATA, key, kSent);
}

void CKorvoObjectList::OnGroupMemberLeft(int, Ticket ticket) {
  const ModelKey key = FindHandle(EventObject<CcsGroup>(__func__, ticket).get());
  NotifyWithFlag(kHandleMemberLeft, kListenGroups, WM_KORVO_OBJ_DATA, key, kSent);
}

void CKorvoObjectList::OnGroupData(std::uint32_t flags, Ticket ticket) {
  SetLoadState(kLoadGroupData);
  const auto group = EventObject<CcsGroup>(__func__, ticket);
  const ModelKey key = FindHandle(group.get());
  if (group && (flags & kChatUndelivered)) return ReportUndelivered(key, group->GetInText());
  lastDataStatus_ = flags;
  NotifyWithFlag(kHandleGroupText, kListenGroups, WM_KORVO_OBJ_DATA, key, kSent);
}

}  // namespace korvo
