// How the chat tabs look: the marks of unread text, and the places of the pages and the logo.

#include <utility>

#include "chat/chat_common.h"
#include "chat/chat_tab_ctrl.h"
#include "control/app/app.h"
#include "control/app/settings.h"

namespace korvo {
namespace {

constexpr int kLogoRoom = 122;
constexpr int kLogoGap = 2;

void ShareFrame(const char* chatPercent) {
  Settings().SetString("[World Params]framesizes", chatPercent);
  if (LayoutWindow* layout = TheApp().GetLayoutWnd()) layout->ApplyFrameSizes();
}

}  // namespace

void CKorvoChatTabCtrl::SetUnread(int index, UnreadState state) {
  if (IsTab(index)) tabs_[index].unread = tabs_[index].chat->SetUnread(state);
}

void CKorvoChatTabCtrl::RefreshUnread() {
  for (int index = 0; index < TabCount(); ++index) SetUnread(index, kUnreadUnchanged);
}

void CKorvoChatTabCtrl::OnTick() {
  bool allUndocked = true;
  for (const Tab& tab : tabs_) {
    allUndocked &= !tab.chat->IsDocked();
    if (!tab.chat->IsDocked()) tab.chat->SetUnread(kUnread);
  }
  if (std::exchange(allUndocked_, allUndocked) != allUndocked) {
    ShareFrame(allUndocked ? "0" : "50");
    if (allUndocked) return;
  }
  RefreshUnread();
  BlinkTabs();
}

void CKorvoChatTabCtrl::BlinkTabs() {
  bool blinks = false;
  for (int index = 0; index < TabCount(); ++index) {
    if (tabs_[index].unread == kRead) continue;
    if (!tabs_[index].chat->IsDocked()) {
      SetTabImage(index, kImageUndocked);
    } else if (index != GetCurSel()) {
      SetTabImage(index, blinkPhase_ ? kImageNormal : kImageBlink);
      blinks = true;
    }
  }
  blinkPhase_ = blinks && !blinkPhase_;
}

void CKorvoChatTabCtrl::OnSize() {
  if (GetClientRect().IsRectEmpty()) return;
  for (Tab& tab : tabs_) PlacePage(tab);
  PlaceLogo();
}

void CKorvoChatTabCtrl::PlacePage(Tab& tab) {
  tab.page->MoveWindow(GetDisplayRect());
  tab.chat->Layout();
}

void CKorvoChatTabCtrl::OnEraseBkgnd(CDC* dc) {
  const bool plain = IsSettingOn("[User]noDefLayout");
  dc->FillSolidRect(dc->GetClipBox(),
                    plain ? Settings().GetColor("[World Params]panelbackrgb") : GetSysColor(COLOR_BTNFACE));
  // The world file, which may forbid the logo, is read after this window is made.
  PlaceLogo();
}

void CKorvoChatTabCtrl::PlaceLogo() {
  const CRect client = GetClientRect();
  const CRect last = GetItemRect(TabCount() - 1);
  const bool wanted = !IsSettingOn("[World Params]noveltrexicon") && !IsSettingOn("[User]noDefLayout");
  // Right to left, the tabs start at the right, and the room beside them is at the left.
  const bool mirrored = IsSettingOn("[World Params]rightaligned");
  const int room = mirrored ? last.left - client.left : client.right - last.right;
  CRect place;
  if (wanted && !client.IsRectEmpty() && room >= kLogoRoom) {
    place = mirrored ? CRect(client.left, client.top, last.left - kLogoGap, last.bottom)
                     : CRect(last.right + kLogoGap, client.top, client.right, last.bottom);
    place.DeflateRect(1, 1);
  }
  logo_.MoveWindow(place);
}

}  // namespace korvo
