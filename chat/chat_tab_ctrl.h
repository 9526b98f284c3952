#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "chat/bitmap_pane.h"
#include "chat/ui_chat.h"
#include "platform/win/tab_ctrl.h"
#include "session/chat_views.h"

namespace korvo {

class CKorvoUIChatWhisper;
struct CKorvoTimerClient;

/** Owns every chat window: one on the page of each tab, and the whisper windows, which have no tab. While
 *  there is no chat, an empty placeholder stands in. It also answers the model's invitations. */
class CKorvoChatTabCtrl : public CTabCtrl, public ChatTabs, private ChatInvitations {
 public:
  /** Of tabs, and of whisper windows. */
  static constexpr int kMostWindows = 10;

  /** The indexes of the tabs' pictures. */
  enum TabImage { kImageSelected, kImageNormal, kImageBlink, kImageUndocked };

  /** A visible child without a size; the parent moves it. Throws `CResourceException` without a model, which
   *  must outlive it. */
  explicit CKorvoChatTabCtrl(CWnd* parent);
  ~CKorvoChatTabCtrl() override;

  /** Null while there is none. */
  static CKorvoChatTabCtrl* GetChatTabCtrl();

  bool IsFull() const override { return TabCount() == kMostWindows; }
  /** The new tab's index; -1 for a whisper window, and when there are too many. A public chat takes the place
   *  of the placeholder or of the public chat before it. A member's whisper window is made only once. */
  int AddChatWindow(ChatWindowType type, ModelKey key, const std::string& title, bool select) override;
  void RemoveChatWindow(ModelKey key) override;
  bool RemoveTab(int index);

  /** With `firstDocked` the first docked tab is selected instead, if there is one. */
  bool SelectChatWindow(ModelKey key, bool firstDocked) override;
  bool SelectTab(int index, bool firstDocked);
  /** Makes the tab of a window that the user works in current, without showing another page. */
  void SyncSelection(const CKorvoUIChat* chat);

  CKorvoUIChat* GetChatWindow(ModelKey key) override;
  CKorvoUIChat* GetCurrentChatWindow() override;

  /** Brings a member's whisper dialog to the front. False when there is none. */
  bool ShowWhisperWindow(ModelKey key);
  void RemoveWhisperWindow(ModelKey key);
  void RemoveWhisperAt(int index);

  void SetUnread(int index, UnreadState state);
  void RefreshUnread();
  void SetTabImage(int index, int image) { SetItemImage(index, image); }

 private:
  struct Tab {
    ChatWindowType type = kChatPlaceholder;
    std::unique_ptr<CKorvoBitmapPane> page;
    std::unique_ptr<CKorvoUIChat> chat;
    UnreadState unread = kRead;
  };

  int Invite(ModelKey peer) override;
  bool Withdraw(ModelKey peer) override;

  int TabCount() const { return static_cast<int>(tabs_.size()); }
  bool IsTab(int index) const { return index >= 0 && index < TabCount(); }
  int TabOf(ModelKey key) const;
  int WhisperOf(ModelKey key) const;
  int AddTab(ChatWindowType type, ModelKey key, const std::string& title, bool select);
  void AddWhisperWindow(ModelKey key, const std::string& name);
  void RemoveOldPublicTab();
  void EraseTab(int index);
  void ShowOnly(int index);
  void PlacePage(Tab& tab);

  void OnSelChanging();
  void OnSelChange();
  void OnTick();
  void BlinkTabs();
  void OnSize();
  void OnEraseBkgnd(CDC* dc);
  void PlaceLogo();

  CKorvoObjectList& model_;
  CImageList images_;
  CStatic logo_;
  std::vector<Tab> tabs_;
  std::vector<std::unique_ptr<CKorvoUIChatWhisper>> whispers_;
  /** The tab whose page is shown. The current tab differs while the user works in an undocked window. */
  int shown_ = -1;
  bool allUndocked_ = false;
  bool blinkPhase_ = false;
  CKorvoTimerClient* timerClient_ = nullptr;
  std::optional<ChatTabs::Registration> registration_;
  ChatInvitations::Registration invitations_{*this};
};

}  // namespace korvo
