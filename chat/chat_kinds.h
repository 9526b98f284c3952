#pragma once

#include "chat/chat_frames.h"
#include "chat/ui_chat.h"

// The kinds of chat window. Only `CKorvoChatTabCtrl` makes and deletes them.

namespace korvo {

/** The public chat or a group chat; with key 0, the placeholder. It tells the group of its opening and
 *  closing. */
class CKorvoUIChatPublic : public CKorvoUIChat {
 public:
  CKorvoUIChatPublic(CWnd* page, ModelKey group);
  ~CKorvoUIChatPublic() override;

  void PrepareText(std::string& text, bool useSelection) override;
  /** In a moderated group there are no gestures, and the text goes to the moderator unless the user is a
   *  star. */
  void SendText(std::string text) override;
  void AddMacroItems(COwnerDrawMenu* menu, bool targetedOnly) override;
  void CloseChat() override;
  /** An input that the world protects stays disabled. */
  void EnableInput(bool enable) override;
  bool IsGroupWindow() const override { return true; }

  void SetModerator(const std::string& name) override { moderator_ = name; }
  std::string GetModerator() const override { return moderator_; }
  void SetStar(bool star) override { star_ = star; }
  bool IsStar() const override { return star_; }

  /** Whom a macro addresses: with `useSelection` the other member who is selected, and otherwise everyone.
   */
  std::string GetGestureTarget(bool useSelection) const;

 private:
  std::string moderator_;
  bool star_ = false;
  bool protected_ = true;
};

/** A private chat, under the key of its peer. */
class CKorvoUIChatPrivate : public CKorvoUIChat {
 public:
  CKorvoUIChatPrivate(CWnd* page, ModelKey peer);
  ~CKorvoUIChatPrivate() override;

  void PrepareText(std::string& text, bool useSelection) override;
  void SendText(std::string text) override;
  void AddMacroItems(COwnerDrawMenu* menu, bool targetedOnly) override;
  /** By the partner's avatar, or by any peer of that partner. */
  bool IsChatWith(ModelKey key) const override;
  void CloseChat() override;
  ModelKey GetPartnerHandle() const override { return partner_; }

 private:
  const ModelKey partner_;
};

/** Whispers to one member inside the current chat. The window itself stays out of sight; its dialog is seen.
 */
class CKorvoUIChatWhisper : public CKorvoUIChat {
 public:
  CKorvoUIChatWhisper(CWnd* parent, ModelKey avatar, const std::string& name);
  ~CKorvoUIChatWhisper() override;

  void PrepareText(std::string& text, bool useSelection) override;
  void SendText(std::string text) override;
  void AddMacroItems(COwnerDrawMenu* menu, bool targetedOnly) override;
  void CloseChat() override;
  bool IsWhisperWindow() const override { return true; }
  CKorvoUIChatInput& GetInput() override { return dialog_.GetInput(); }

  void ShowDialog();

 private:
  /** The chat that a whisper goes into now; null when there is none. */
  CKorvoUIChat* FindCarrier() const;
  void OnSetFocus();

  CKorvoWhisperDlg dialog_{this};
  const std::string title_;
};

}  // namespace korvo
