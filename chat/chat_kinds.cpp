/*
 * Three kinds of chat window on one base: the public or a group chat, a private chat and a
 * whisper. PrepareText supplies whom a macro addresses, and SendText sends the text and then any
 * gesture found in it through the model. A whisper has no line of its own: for each text
 * FindCarrier picks the chat that takes it, and the caption follows the same choice. The public
 * and private kinds listen to the model from constructor to destructor, except for the
 * placeholder, which has no group.
 */
#include "chat/chat_kinds.h"

#include "chat/chat_log.h"
#include "chat/chat_tab_ctrl.h"
#include "control/app/settings.h"
#include "control/app/text.h"
#include "control/app/trace.h"
#include "session/object_list.h"

namespace korvo {
namespace {

// The payloads of CHATCMD_MODERATED.
constexpr char kForModerator[] = "0";
constexpr char kWindowOpened[] = "1";
constexpr char kWindowClosed[] = "2";

std::string Announcement(const char* payload) {
  std::string text;
  AppendChatCommand(text, CHATCMD_MODERATED, payload);
  return text;
}

std::string WelcomeToGroup(const std::string& name, bool isPublic) {
  std::string message = Settings().GetString("[World Params]message");
  if (!message.empty()) return message;
  return FormatSetting(isPublic ? "[CommonString]welcomePublicChat" : "[CommonString]welcomeGroupChat", name);
}

}  // namespace

CKorvoUIChatPublic::CKorvoUIChatPublic(CWnd* page, ModelKey group) : CKorvoUIChat(page, group) {
  // The placeholder stops here, without listener or log. protected_ stays true, so its input
  // cannot be enabled later; the destructor makes the same test and undoes nothing.
  if (group == 0) return;
  model_.AddListener(this, kListenGroups);
  const std::string name = model_.GetHandleName(group);
  const bool isPublic = group == model_.GetPublicGroupKey();
  // 0 protects no chat, 1 the public chat alone (1 > 0, but not 1 > 1), and 2 or more the group
  // chats too.
  protected_ = Settings().GetInt("[World Params]protectpublicinput") > (isPublic ? 0 : 1);
  EnableButton(&closeButton_, !isPublic);
  // Has to follow the line that sets protected_, because EnableInput does nothing while that is
  // true.
  CKorvoUIChatPublic::EnableInput(true);
  // One log for the public chat, whatever the interface language or the world calls it.
  auto log = isPublic ? std::make_unique<CKorvoChatLog>(kPublicLogName, kPublicLog)
                      : std::make_unique<CKorvoChatLog>(name, kGroupLog);
  OpenLog(std::move(log), WelcomeToGroup(name, isPublic));
  CKorvoUIChatPublic::SendText(Announcement(kWindowOpened));
}

CKorvoUIChatPublic::~CKorvoUIChatPublic() {
  if (GetHandle() == 0) return;
  model_.SendGroupCommand(GetHandle(), Announcement(kWindowClosed));
  model_.RemoveListener(this, kListenGroups);
}

void CKorvoUIChatPublic::EnableInput(bool enable) {
  if (!protected_) CKorvoUIChat::EnableInput(enable);
}

// The undirected phrase is used when no selection is wanted, there is no list, nobody is selected,
// the member is no longer in the model, or the selected member is the user's own avatar.
std::string CKorvoUIChatPublic::GetGestureTarget(bool useSelection) const {
  const ListTabs* lists = useSelection ? ListTabs::Get() : nullptr;
  const int selected = lists != nullptr ? lists->GetSelectedHandle(kTabAvatars) : -1;
  const auto member = static_cast<ModelKey>(selected);
  if (selected != -1 && model_.HasHandle(member) && member != model_.GetOwnAvatarKey()) {
    return model_.GetHandleName(member);
  }
  return Settings().GetString("[CommonString]undirectedGesture");
}

void CKorvoUIChatPublic::PrepareText(std::string& text, bool useSelection) {
  PrepareTextFor(text, GetGestureTarget(useSelection));
}

void CKorvoUIChatPublic::SendText(std::string text) {
  const bool moderated = model_.TestHandleFlag(GetHandle(), kHandleModerated);
  if (moderated && !star_) AppendChatCommand(text, CHATCMD_MODERATED, kForModerator);
  const std::string gesture = moderated ? std::string() : ExtractGesture(text);
  model_.SendGroupCommand(GetHandle(), text);
  if (!gesture.empty()) model_.SendGroupCommand(GetHandle(), gesture);
}

void CKorvoUIChatPublic::AddMacroItems(COwnerDrawMenu* menu, bool targetedOnly) {
  AppendMacroItems(menu, GetOwnName(), GetGestureTarget(targetedOnly), targetedOnly);
}

void CKorvoUIChatPublic::CloseChat() { model_.LeaveGroup(GetHandle()); }

CKorvoUIChatPrivate::CKorvoUIChatPrivate(CWnd* page, ModelKey peer)
    : CKorvoUIChat(page, peer), partner_(model_.GetPeerPartner(peer)) {
  model_.AddListener(this, kListenPeers);
  const std::string name = model_.GetHandleName(peer);
  CKorvoUIChat::GetInput().EnableWindow();
  for (CWnd* button : {&sendButton_, &closeButton_, &optionsButton_}) EnableButton(button, true);
  OpenLog(std::make_unique<CKorvoChatLog>(name, kPrivateLog),
          FormatSetting("[CommonString]welcomePrivateChat", name));
}

CKorvoUIChatPrivate::~CKorvoUIChatPrivate() { model_.RemoveListener(this, kListenPeers); }

void CKorvoUIChatPrivate::PrepareText(std::string& text, bool) {
  PrepareTextFor(text, model_.GetHandleName(GetHandle()));
}

void CKorvoUIChatPrivate::SendText(std::string text) {
  // Tested before the gesture is split off, so a text that is only a gesture still goes out.
  if (text.empty()) return;
  const std::string gesture = ExtractGesture(text);
  model_.SendPeerText(GetHandle(), text);
  if (!gesture.empty()) model_.SendPeerText(GetHandle(), gesture);
}

void CKorvoUIChatPrivate::AddMacroItems(COwnerDrawMenu* menu, bool) {
  AppendMacroItems(menu, GetOwnName(), model_.GetHandleName(GetHandle()), /*targetedOnly=*/false);
}

// Peers are compared by their avatars. With peer 20 and partner_ 7, the keys 20, 7 and any other
// peer whose partner is 7 match. 0 is ruled out, or a peer without a partner would match a window
// whose partner_ is 0.
bool CKorvoUIChatPrivate::IsChatWith(ModelKey key) const {
  if (key == GetHandle()) return true;
  const ModelKey avatar = model_.GetHandleType(key) == kHandlePeer ? model_.GetPeerPartner(key) : key;
  return avatar != 0 && avatar == partner_;
}

void CKorvoUIChatPrivate::CloseChat() { model_.HangupPeer(GetHandle()); }

CKorvoUIChatWhisper::CKorvoUIChatWhisper(CWnd* parent, ModelKey avatar, const std::string& name)
    : CKorvoUIChat(parent, avatar), title_(FormatSetting("[DialogTitles]whisperDialog", name)) {
  On(WM_SETFOCUS, &CKorvoUIChatWhisper::OnSetFocus);
  ShowWindow(SW_HIDE);
  // Creating the dialog makes its input, which asks this window for its key and kind, so this
  // waits until the members are built.
  if (!dialog_.Create()) AfxThrowResourceException();
  dialog_.SetWindowText(title_);
}

CKorvoUIChatWhisper::~CKorvoUIChatWhisper() { dialog_.DestroyWindow(); }

void CKorvoUIChatWhisper::ShowDialog() {
  dialog_.ShowWindow(SW_SHOW);
  SetInputFocus();
}

// A group window, or a private chat with this very member, carries the whisper itself. A private
// chat with somebody else must not, so the public chat takes its place. The placeholder, with key
// 0, counts as no chat.
CKorvoUIChat* CKorvoUIChatWhisper::FindCarrier() const {
  CKorvoChatTabCtrl* tabs = CKorvoChatTabCtrl::GetChatTabCtrl();
  CKorvoUIChat* chat = tabs != nullptr ? tabs->GetCurrentChatWindow() : nullptr;
  if (chat != nullptr && !chat->IsGroupWindow() && chat->GetPartnerHandle() != GetHandle()) {
    const ModelKey publicGroup = model_.GetPublicGroupKey();
    // Key 0 must not reach GetChatWindow, which would answer with the first tab.
    chat = publicGroup != 0 ? tabs->GetChatWindow(publicGroup) : nullptr;
  }
  return chat != nullptr && chat->GetHandle() != 0 ? chat : nullptr;
}

void CKorvoUIChatWhisper::PrepareText(std::string& text, bool) {
  PrepareTextFor(text, model_.GetHandleName(GetHandle()));
}

void CKorvoUIChatWhisper::SendText(std::string text) {
  CKorvoUIChat* chat = FindCarrier();
  if (chat == nullptr) {
    TraceMessage("CKorvoUIChatWhisper::SendText() no valid uichat object found - cannot send text!\n");
    return;
  }
  if (!chat->IsGroupWindow()) return chat->SendText(std::move(text));

  const std::string gesture = ExtractGesture(text);
  model_.SendGroupCommand(chat->GetHandle(), text, GetHandle());
  if (!gesture.empty()) model_.SendGroupCommand(chat->GetHandle(), gesture, GetHandle());
  if (HasChatCommand(text)) return;
  chat->AddChatLine(kLineOwnText,
                    FormatSetting("[CommonString]whisperToChat", model_.GetHandleName(GetHandle())), text);
}

void CKorvoUIChatWhisper::AddMacroItems(COwnerDrawMenu* menu, bool) {
  AppendMacroItems(menu, GetOwnName(), model_.GetHandleName(GetHandle()), /*targetedOnly=*/false);
}

void CKorvoUIChatWhisper::CloseChat() {
  if (CKorvoChatTabCtrl* tabs = CKorvoChatTabCtrl::GetChatTabCtrl()) tabs->RemoveWhisperWindow(GetHandle());
}

void CKorvoUIChatWhisper::OnSetFocus() {
  const CKorvoUIChat* chat = FindCarrier();
  if (chat == nullptr) return;
  // title_ stays as it is and the suffix is added anew, so group names do not pile up when the tab
  // changes.
  dialog_.SetWindowText(chat->IsGroupWindow() ? title_ + " - " + model_.GetHandleName(chat->GetHandle())
                                              : title_);
}

}  // namespace korvo
