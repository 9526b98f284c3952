// Chat windows, sending and reading chat, and moderation.

#include "control/app/settings.h"
#include "control/app/text.h"
#include "control/app/trace.h"
#include "session/names.h"
#include "session/object_list.h"
#include "session/voice_output.h"

namespace korvo {

// The library's flags of a group's line are the chat's.
static_assert(kChatFromOther == std::uint32_t{CSGrpDataFromOther} &&
              kChatHistory == std::uint32_t{CSGrpDataAlternate} &&
              kChatWhisper == std::uint32_t{CSGrpDataWhisper} &&
              kChatUndelivered == std::uint32_t{CSGrpDataUndelivered});

ChatWindow* CKorvoObjectList::GetChatWindow(ModelKey key) const {
  ChatTabs* tabs = GetChatManager();
  return tabs ? tabs->GetChatWindow(key) : nullptr;
}

ChatWindow* CKorvoObjectList::GetPublicChatWindow() const {
  return publicGroup_ != 0 ? GetChatWindow(publicGroup_) : nullptr;
}

bool CKorvoObjectList::HasChatWindow(ModelKey key) const {
  const CKorvoHandleType type = GetHandleType(key);
  if (type != kHandleAvatar && type != kHandleGroup) return false;
  return !(key == publicGroup_ && publicMuted_) && GetChatWindow(key);
}

void CKorvoObjectList::AddSystemLine(ModelKey chat, const std::string& text) const {
  if (ChatWindow* window = GetChatWindow(chat)) window->AddSystemLine(text);
}

bool CKorvoObjectList::AreChatTabsFull() const { return GetChatManager() && GetChatManager()->IsFull(); }

void CKorvoObjectList::OpenChatWindow(ChatWindowType type, ModelKey key, const std::string& title) {
  if (!HasHandle(key)) return;
  // Otherwise the partner would talk to nobody, in a call that the user has no button to end.
  if (type == kChatPrivate && AreChatTabsFull()) return HangupPeer(key);
  if (ChatTabs* tabs = GetChatManager()) tabs->AddChatWindow(type, key, title, true);
  if (ListTabs* lists = GetListManager()) lists->RefreshLogAndAvatarLists();
}

/** False when there is no such window. */
bool CKorvoObjectList::SelectChatWindow(ModelKey key) {
  if (!GetChatWindow(key)) return false;
  GetChatManager()->SelectChatWindow(key, false);
  return true;
}

void CKorvoObjectList::CloseChatWindow(ModelKey key) {
  ChatTabs* tabs = GetChatManager();
  if (tabs && HasHandle(key)) tabs->RemoveChatWindow(key);
}

void CKorvoObjectList::SendGroupCommand(ModelKey key, const std::string& text, ModelKey whisperKey) {
  CcsGroup* group = WrapperOf<CcsGroup>(key);
  if (!group) return ReportUndelivered(key, text);
  group->SetOutText(text);
  if (whisperKey == 0) {
    if (group->SndData() < 0) ReportUndelivered(key, text);
  } else {
    const CcsAvatar* addressee = WrapperOf<CcsAvatar>(whisperKey);
    if (!addressee || group->SndWhisper(*addressee) < 0) ReportUndelivered(key, text);
  }
}

void CKorvoObjectList::SendPeerText(ModelKey key, const std::string& text) {
  CcsPeer* peer = WrapperOf<CcsPeer>(key);
  if (!peer) return;
  peer->SetOutText(text);
  if (peer->SndData(CSPeerText) < 0) ReportUndelivered(key, text);
}

// A line that reached nobody must not pass for said: its chat says so. What it carried for the world alone
// is nobody's loss.
void CKorvoObjectList::ReportUndelivered(ModelKey chat, const std::string& text) {
  const std::string visible = text.substr(0, text.find(kChatCommandMark));
  std::string shown = visible;
  std::string speech;
  if (VoiceOutput* voice = VoiceOutput::Get()) voice->SplitChatText(visible, shown, speech, false);
  if (shown.empty()) return;
  TraceMessage("CKorvoObjectList: a line to %d was not delivered\n", chat);
  const std::string note = FormatSetting("[CommonString]lineNotDelivered", shown);
  // A chat that has closed leaves the note where the user waits. While the server is away, that is a public
  // chat that the next session's replaces, and the note is told there once more.
  loginRetry_.KeepNote(note);
  AddSystemLine(GetChatWindow(chat) ? chat : ModelKey{0}, note);
}

void CKorvoObjectList::SendPublicCommand(char type, std::string_view payload) {
  std::string text;
  AppendChatCommand(text, type, payload);
  SendGroupCommand(publicGroup_, text);
}

void CKorvoObjectList::SetMutePublic(bool mute) {
  TraceMessage("CKorvoObjectList::SetMutePublic(%d)\n", mute);
  publicMuted_ = mute;
  std::string text = FormatSetting(mute ? "[CommonString]memberMuteChat" : "[CommonString]memberUnmuteChat",
                                   GetHandleName(ownAvatar_));
  if (ChatWindow* window = GetPublicChatWindow()) {
    // The echo shows the line that ends the muting, but not this one.
    if (mute) window->AddSystemLine(text);
    window->EnableInput(!mute);
  }
  AppendChatCommand(text, CHATCMD_STATUS, "");
  SendGroupCommand(publicGroup_, text);
  NotifyListeners(kListenGroups, WM_KORVO_OBJ_CHANGED, publicGroup_, kPosted);
}

void CKorvoObjectList::LeaveGroup(ModelKey key) {
  CcsGroup* group = WrapperOf<CcsGroup>(key);
  if (!group) return;
  // The window takes leave as it closes, and the group only hears that from a member.
  CloseChatWindow(key);
  group->SndLeave();
  NotifyWithFlag(kHandleMemberLeft, kListenGroups, WM_KORVO_OBJ_CHANGED, key, kPosted);
}

void CKorvoObjectList::HangupPeer(ModelKey key) {
  CcsPeer* peer = WrapperOf<CcsPeer>(key);
  if (!peer) return;
  peer->SndHangup();
  CloseChatWindow(key);
  NotifyListeners(kListenAvatars, WM_KORVO_OBJ_CHANGED, GetPeerPartner(key), kPosted);
}

void CKorvoObjectList::SendPeerAnswer(ModelKey key, CSPeerAnswer answer) {
  if (CcsPeer* peer = WrapperOf<CcsPeer>(key)) peer->SndAnswer(answer);
}

void CKorvoObjectList::SetTyping(bool typing) {
  if (TestHandleFlag(currentScene_, kHandleTyping) == typing) return;
  SetHandleFlag(currentScene_, kHandleTyping, typing);
  NotifyListeners(kListenScenes, WM_KORVO_OBJ_CHANGED, currentScene_, kPosted);
}

ReceivedLine CKorvoObjectList::GetGroupData(ModelKey key) const {
  const CcsGroup* group = WrapperOf<CcsGroup>(key);
  if (!group) return {};
  const ModelKey sender = FindHandle(group->GetInMember());
  return {sender, GetMemberName(sender), group->GetInText(), lastDataStatus_, group->IsWhisper()};
}

ReceivedLine CKorvoObjectList::GetPeerData(ModelKey key) const {
  const CcsPeer* peer = WrapperOf<CcsPeer>(key);
  if (!peer) return {};
  const bool echo = lastDataStatus_ == 0;
  const ModelKey sender = echo ? ownAvatar_ : GetPeerPartner(key);
  return {sender, GetMemberName(sender), peer->GetInText(), echo ? 0 : std::uint32_t{kChatFromOther}, false};
}

ModelKey CKorvoObjectList::GetMemberJoined(ModelKey key, std::string& name) const {
  const CcsGroup* group = WrapperOf<CcsGroup>(key);
  const CcsAvatar* avatar = group ? group->GetMemberJoined() : nullptr;
  const ModelKey member = FindHandle(avatar);
  name = avatar ? Nickname::Parse(avatar->GetNickname()).name : "";
  if (name.empty()) name = GetMemberName(member);
  return member;
}

ModelKey CKorvoObjectList::GetMemberLeft(ModelKey key, std::string& name) const {
  const CcsGroup* group = WrapperOf<CcsGroup>(key);
  const ModelKey member = group ? FindHandle(group->GetMemberLeft()) : 0;
  name = GetMemberName(member);
  return member;
}

/** The moderator gives moderation's news under her own avatar: once it has begun, nobody else can end it or
 *  make the user a star. */
void CKorvoObjectList::OnModeration(ModelKey key, std::string_view code, const std::string& moderator) {
  if (GetHandleType(key) != kHandleGroup) return;
  if (code == "0") {
    if (!TestHandleFlag(key, kHandleModerated)) StartModeration(key, moderator);
    return;
  }
  const ChatWindow* window = GetChatWindow(key);
  if (!window || !TestHandleFlag(key, kHandleModerated) || window->GetModerator() != moderator) return;
  if (code == "1") EndModeration(key);
  if (code == "2" || code == "3") SetStar(key, code == "2");
}

void CKorvoObjectList::StartModeration(ModelKey group, const std::string& moderator) {
  TraceMessage(
      "CKorvoObjectList::OnModeration() - Moderation started for group [%s] with [%s] as Moderator\n",
      GetHandleName(group).c_str(), moderator.c_str());
  AddSystemLine(group, FormatSetting("[CommonString]moderateInfo001", moderator));
  SetHandleFlag(group, kHandleModerated, true);
  NotifyListeners(kListenGroups, WM_KORVO_OBJ_CHANGED, group, kSent);
  if (ChatWindow* window = GetChatWindow(group)) window->SetModerator(moderator);
}

void CKorvoObjectList::EndModeration(ModelKey group) {
  TraceMessage("CKorvoObjectList::OnModeration() - Moderation ended for group [%s]\n",
               GetHandleName(group).c_str());
  AddSystemLine(group, Settings().GetString("[CommonString]moderateInfo002"));
  ClearHandleFlag(group, kHandleModerated);
  NotifyListeners(kListenGroups, WM_KORVO_OBJ_CHANGED, group, kSent);
  if (ChatWindow* window = GetChatWindow(group)) {
    window->SetModerator("");
    window->SetStar(false);
  }
}

/** A star's lines go straight to the group, not to the moderator. */
void CKorvoObjectList::SetStar(ModelKey group, bool star) {
  TraceMessage("CKorvoObjectList::OnModeration() - User %s for this moderated group [%s]\n",
               star ? "set to Star" : "is no longer a Star", GetHandleName(group).c_str());
  AddSystemLine(
      group, Settings().GetString(star ? "[CommonString]moderateInfo003" : "[CommonString]moderateInfo004"));
  if (ChatWindow* window = GetChatWindow(group)) window->SetStar(star);
}

}  // namespace korvo
