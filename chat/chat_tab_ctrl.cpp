// Which chat windows there are, and which one is shown.

#include "chat/chat_tab_ctrl.h"

#include <algorithm>
#include <utility>

#include "chat/chat_common.h"
#include "chat/chat_kinds.h"
#include "chat/invite_dialog.h"
#include "control/app/app.h"
#include "control/app/settings.h"
#include "control/app/trace.h"
#include "session/object_list.h"
#include "session/voice_output.h"

namespace korvo {
namespace {

constexpr CSize kImageSize(13, 13);
// In the order of `TabImage`.
constexpr const char* kImages[] = {"chat_tab_selected", "chat_tab_normal", "chat_tab_blink",
                                   "chat_tab_undocked"};
constexpr int kCyclesPerTick = 5;
constexpr int kLoadPublicChatOpen = 1;

void StopSpeech() {
  if (VoiceOutput* voice = VoiceOutput::Get()) voice->Stop();
}

/** The index of the first element that `matches`, or -1. */
template <class Element, class Predicate>
int IndexOf(const std::vector<Element>& elements, Predicate matches) {
  const auto found = std::find_if(elements.begin(), elements.end(), matches);
  return found != elements.end() ? static_cast<int>(found - elements.begin()) : -1;
}

/** Takes an element out before it is deleted, so that whoever its end calls finds the list in order. */
template <class Element>
Element TakeOut(std::vector<Element>& elements, int index) {
  Element element = std::move(elements[index]);
  elements.erase(elements.begin() + index);
  return element;
}

}  // namespace

CKorvoChatTabCtrl::CKorvoChatTabCtrl(CWnd* parent) : model_(RequireModel()), images_(kImageSize) {
  const UINT look = IsSettingOn("[User]noDefLayout") ? TCS_BUTTONS : 0;
  const UINT direction = IsSettingOn("[World Params]rightaligned") ? kRightToLeftStyles : 0;
  if (!Create(WS_CHILD | WS_VISIBLE | look, {}, parent, 0, direction)) AfxThrowResourceException();
  for (const char* image : kImages) {
    if (images_.Add(CBitmap(image)) == -1) AfxThrowResourceException("a picture of the chat tabs is missing");
  }
  if (!CKorvoApp::IsDBCSEnabled()) SetFont(*TheApp().GetAppFont(kTabsFont));
  SetImageList(&images_);
  // The placeholder stands in while there is no chat; RemoveTab puts it back when the last tab
  // goes.
  AddTab(kChatPlaceholder, 0, "", true);
  CreateLogo(logo_, *this);

  On(WM_KORVO_TICK, &CKorvoChatTabCtrl::OnTick);
  On(WM_SIZE, &CKorvoChatTabCtrl::OnSize);
  On(WM_ERASEBKGND, &CKorvoChatTabCtrl::OnEraseBkgnd);
  OnReflected(TCN_SELCHANGING, &CKorvoChatTabCtrl::OnSelChanging);
  OnReflected(TCN_SELCHANGE, &CKorvoChatTabCtrl::OnSelChange);
  timerClient_ = model_.AddTimerClient(this, kCyclesPerTick);
  registration_.emplace(*this);
}

// Gives up its registration first, so that windows deleted below no longer find this control. The
// tabs go through EraseTab, as RemoveTab would put a placeholder in after the last one and the
// loop would not end.
CKorvoChatTabCtrl::~CKorvoChatTabCtrl() {
  registration_.reset();
  model_.RemoveTimerClient(timerClient_);
  while (!whispers_.empty()) RemoveWhisperWindow(whispers_.back()->GetHandle());
  while (!tabs_.empty()) EraseTab(TabCount() - 1);
  // images_ is destroyed before the base class, so the control must let go of it.
  SetImageList(nullptr);
}

CKorvoChatTabCtrl* CKorvoChatTabCtrl::GetChatTabCtrl() {
  return dynamic_cast<CKorvoChatTabCtrl*>(ChatTabs::Get());
}

int CKorvoChatTabCtrl::AddChatWindow(ChatWindowType type, ModelKey key, const std::string& title,
                                     bool select) {
  StopSpeech();
  // Whispers have no tab, so -1 is no failure here.
  if (type == kChatWhisperWindow) {
    AddWhisperWindow(key, title);
    return -1;
  }
  if (type != kChatPublic) return AddTab(type, key, title, select);

  RemoveOldPublicTab();
  Settings().SetInt("[User]loadState", kLoadPublicChatOpen);
  return AddTab(type, key, title, select);
}

int CKorvoChatTabCtrl::AddTab(ChatWindowType type, ModelKey key, const std::string& title, bool select) {
  if (IsFull()) {
    TraceMessage("CKorvoChatTabCtrl::AddChatWindow( %d ) refused - too many windows\n", key);
    return -1;
  }
  // The tab is built in full before the list or the control hears of it, so an exception from the
  // chat's constructor leaves both unchanged.
  Tab tab{type, std::make_unique<CKorvoBitmapPane>(this)};
  if (type == kChatPrivate) {
    tab.chat = std::make_unique<CKorvoUIChatPrivate>(tab.page.get(), key);
  } else {
    tab.chat = std::make_unique<CKorvoUIChatPublic>(tab.page.get(), key);
  }
  const int index = TabCount();
  // Item and element are both added at the end: an item's index is also its index in tabs_.
  InsertItem(index, title, kImageNormal);
  PlacePage(tabs_.emplace_back(std::move(tab)));
  CKorvoUIChat& chat = *tabs_.back().chat;
  if (select || shown_ == -1) {
    // A window that opens undocked leaves the pane to the docked ones.
    SelectTab(index, /*firstDocked=*/!chat.IsDocked());
    // SelectTab may have given the focus to a docked chat instead.
    chat.SetInputFocus();
  }
  PlaceLogo();
  return index;
}

void CKorvoChatTabCtrl::AddWhisperWindow(ModelKey key, const std::string& name) {
  if (ShowWhisperWindow(key)) return;
  if (whispers_.size() == kMostWindows) {
    TraceMessage("CKorvoChatTabCtrl::AddChatWindow( %d ) refused - too many whisper windows\n", key);
    return;
  }
  whispers_.push_back(std::make_unique<CKorvoUIChatWhisper>(this, key, name));
  model_.SetHandleFlag(key, kHandleWhisperWindow, true);
}

// Unlike RemoveTab, adds no placeholder and selects nothing, since AddChatWindow adds a tab next.
// When the old tab was shown, shown_ is now -1, which makes AddTab select the new one even if
// select is false.
void CKorvoChatTabCtrl::RemoveOldPublicTab() {
  const int old =
      IndexOf(tabs_, [](const Tab& tab) { return tab.type == kChatPlaceholder || tab.type == kChatPublic; });
  if (old != -1) EraseTab(old);
}

void CKorvoChatTabCtrl::RemoveChatWindow(ModelKey key) {
  // Compares the exact key. TabOf would also match another peer of the same partner and could
  // remove the wrong tab.
  RemoveTab(IndexOf(tabs_, [key](const Tab& tab) { return tab.chat->GetHandle() == key; }));
}

bool CKorvoChatTabCtrl::RemoveTab(int index) {
  if (!IsTab(index)) return false;
  // Read before the item is deleted, which can change the control's own selection.
  const int current = GetCurSel();
  StopSpeech();
  EraseTab(index);
  if (tabs_.empty()) {
    AddTab(kChatPlaceholder, 0, "", true);
  } else {
    // With tab 2 current, removing 0, 1 or 2 selects 1, and removing 3 keeps 2. After 0 or 1 has
    // gone, 1 is the same chat as before, moved down by one.
    SelectTab(index <= current ? std::max(current - 1, 0) : current, false);
  }
  PlaceLogo();
  return true;
}

void CKorvoChatTabCtrl::EraseTab(int index) {
  // Lives to the end of the method, so the window is deleted only when the list, the items and
  // shown_ agree again.
  const Tab removed = TakeOut(tabs_, index);
  DeleteItem(index);
  // With shown_ 2, removing 0 gives 1, removing 2 gives -1, and removing 3 leaves 2.
  if (index <= shown_) shown_ = index == shown_ ? -1 : shown_ - 1;
}

int CKorvoChatTabCtrl::TabOf(ModelKey key) const {
  return IndexOf(tabs_, [key](const Tab& tab) { return tab.chat->IsChatWith(key); });
}

CKorvoUIChat* CKorvoChatTabCtrl::GetChatWindow(ModelKey key) {
  const int index = key == 0 ? 0 : TabOf(key);
  return IsTab(index) ? tabs_[index].chat.get() : nullptr;
}

CKorvoUIChat* CKorvoChatTabCtrl::GetCurrentChatWindow() {
  // The selected item, which can differ from shown_: SyncSelection selects the tab of an undocked
  // chat without changing the page.
  return IsTab(GetCurSel()) ? tabs_[GetCurSel()].chat.get() : nullptr;
}

bool CKorvoChatTabCtrl::SelectChatWindow(ModelKey key, bool firstDocked) {
  return SelectTab(TabOf(key), firstDocked);
}

bool CKorvoChatTabCtrl::SelectTab(int index, bool firstDocked) {
  if (!IsTab(index)) return false;
  const int docked = IndexOf(tabs_, [](const Tab& tab) { return tab.chat->IsDocked(); });
  // The first docked chat takes the place of the wanted one; when none is docked, the wanted one
  // stays.
  if (firstDocked && docked != -1) index = docked;
  ShowOnly(index);
  // Sends no notification, so OnSelChange is not called from here.
  SetCurSel(index);
  SetTabImage(index, kImageSelected);
  SetUnread(index, kRead);
  PlacePage(tabs_[index]);
  tabs_[index].chat->SetInputFocus();
  return true;
}

void CKorvoChatTabCtrl::ShowOnly(int index) {
  const int previous = std::exchange(shown_, index);
  if (previous != index && IsTab(previous)) {
    tabs_[previous].page->ShowWindow(SW_HIDE);
    SetTabImage(previous, kImageNormal);
    SetUnread(previous, kRead);
  }
  tabs_[index].page->ShowWindow(SW_SHOW);
}

// Called while an edit takes the focus, so it neither moves the focus nor changes the page, as
// SelectTab would. Whisper windows have no tab and are passed over.
void CKorvoChatTabCtrl::SyncSelection(const CKorvoUIChat* chat) {
  const int index = IndexOf(tabs_, [chat](const Tab& tab) { return tab.chat.get() == chat; });
  if (index == -1) return;
  SetCurSel(index);
  if (chat->IsDocked()) SetTabImage(index, kImageSelected);
}

// The notification comes before the change, so GetCurSel still gives the tab being left.
void CKorvoChatTabCtrl::OnSelChanging() {
  SetUnread(GetCurSel(), kRead);
  SetTabImage(GetCurSel(), kImageNormal);
}

void CKorvoChatTabCtrl::OnSelChange() {
  StopSpeech();
  const CKorvoUIChat* chosen = GetCurrentChatWindow();
  // An undocked chat is not in the pane, so choosing its tab goes back to the one shown.
  SelectTab(chosen != nullptr && chosen->IsDocked() ? GetCurSel() : shown_, false);
}

int CKorvoChatTabCtrl::WhisperOf(ModelKey key) const {
  return IndexOf(whispers_, [key](const auto& whisper) { return whisper->IsChatWith(key); });
}

bool CKorvoChatTabCtrl::ShowWhisperWindow(ModelKey key) {
  const int index = WhisperOf(key);
  if (index != -1) whispers_[index]->ShowDialog();
  return index != -1;
}

void CKorvoChatTabCtrl::RemoveWhisperWindow(ModelKey key) {
  const int index = WhisperOf(key);
  if (index == -1) return;
  model_.ClearHandleFlag(key, kHandleWhisperWindow);
  RemoveWhisperAt(index);
}

void CKorvoChatTabCtrl::RemoveWhisperAt(int index) {
  // The returned pointer is dropped at once, which deletes the window after the list has closed
  // the gap.
  if (index >= 0 && index < static_cast<int>(whispers_.size())) TakeOut(whispers_, index);
}

int CKorvoChatTabCtrl::Invite(ModelKey peer) {
  // Modal, so the dialog can live on the stack.
  CKorvoInviteDlg dialog(CKorvoInviteDlg::kChatInvitation, peer);
  return model_.GetControl().RunModal(dialog);
}

bool CKorvoChatTabCtrl::Withdraw(ModelKey peer) { return CKorvoInviteDlg::Withdraw(peer); }

}  // namespace korvo
