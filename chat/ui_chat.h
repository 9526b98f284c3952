#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "chat/char_format.h"
#include "chat/chat_edits.h"
#include "session/chat_views.h"

namespace korvo {

class CKorvoChatFrameDlg;
class CKorvoChatLog;
class CKorvoObjectList;
class COwnerDrawMenu;

/** Decides the colour and style of a line and of its sender's name. */
enum ChatLineKind {
  kLineSystem,
  kLineOwnText,
  kLineOwnGesture,
  kLineOtherText,
  kLineOtherWhisper,
  kLineOtherGesture,
  kLineBotText,
  kLineBotGesture,
  kLineBotWhisper,
  kLineHistory,  ///< replayed by the server, and never logged
};

/** Whether a window has lines that the user has not looked at. */
enum UnreadState { kUnreadUnchanged = -1, kRead, kUnread };

/** Macro number n, counted from 1, is the menu command `kChatMacroCommandBase` + n. */
inline constexpr UINT kChatMacroCommandBase = 1300;

/** What all chat windows share: the history above the input and its buttons, the log, and the way of a text
 *  from the input to the model. A window sits on a page of `CKorvoChatTabCtrl`, which owns it, or in a frame
 *  of its own. It can go at any turn of the message loop, so look it up again after a menu or a dialog. */
class CKorvoUIChat : public CWnd, public ChatWindow {
 public:
  enum ButtonId : UINT {
    kSendButton = 1,
    kCloseButton = 2,
    kFontSmallerButton = 4,
    kFontLargerButton = 5,
    kOptionsButton = 6,
  };

  ~CKorvoUIChat() override;

  // ---- What each kind of window decides

  /** Turns typed text into the text to send. With `useSelection` a macro may address the member who is
   *  selected in the list. */
  virtual void PrepareText(std::string& text, bool useSelection) = 0;
  virtual void SendText(std::string text) = 0;
  /** Appends one item for each chat macro; `SendMacro` acts on the choice. `targetedOnly` is for the menu of
   *  the selected member. */
  virtual void AddMacroItems(COwnerDrawMenu* menu, bool targetedOnly) = 0;
  virtual bool IsChatWith(ModelKey key) const { return key == key_; }
  /** What the close button does. The window may be gone afterwards. */
  virtual void CloseChat() = 0;

  /** True for the public chat, a group chat and the placeholder. */
  virtual bool IsGroupWindow() const { return false; }
  virtual bool IsWhisperWindow() const { return false; }
  /** The other member of a private chat; otherwise 0. */
  virtual ModelKey GetPartnerHandle() const { return 0; }
  /** Whether the user's texts reach a moderated group without passing the moderator. */
  virtual bool IsStar() const { return false; }

  // ---- Received text

  ModelKey GetHandle() const override { return key_; }
  void SetUserColour(std::uint16_t colourId) override;
  void OnChatText(const std::string& text, const std::string& senderName, std::uint32_t flags, bool bot,
                  ModelKey sender, bool whisper) override;
  void OnGestureText(const std::string& text, std::uint32_t flags, bool bot) override;
  void OnModeratedText(const std::string& text, const std::string& senderName) override;
  void OnGroupInfo(ModelKey group, std::uint32_t flags) override;
  void AddSystemLine(const std::string& text) override { AddLine(kLineSystem, text); }

  /** Shows and logs a line, with the user's nickname picked out. An empty text adds nothing. */
  void AddLine(ChatLineKind kind, const std::string& text);
  /** The same below a header with the sender's name, if there is one. */
  void AddChatLine(ChatLineKind kind, const std::string& name, const std::string& text);
  void AddModeratorLine(const std::string& name, const std::string& text, const char* moderator);

  /** Returns the state as it is afterwards. */
  UnreadState SetUnread(UnreadState state);
  int GetVoiceLanguage() const override { return voiceLanguage_; }
  void SetVoiceLanguage(int language) override { voiceLanguage_ = language; }

  // ---- Outgoing text

  /** Sends the macro of a menu command, as if its word had been typed. */
  void SendMacro(UINT command, bool useSelection);
  /** Replaces macro words by their texts, with the user as "%1" and `target` as "%2". */
  void ExpandMacro(std::string& text, const std::string& target) const;
  /** The chat command of the first gesture whose keyword the text holds; otherwise empty. */
  static std::string ExtractGesture(std::string_view text);
  static void AppendMacroItems(COwnerDrawMenu* menu, const std::string& ownName, const std::string& target,
                               bool targetedOnly);
  /** Offers the macros and "Send" at a button; the choice reaches the button's parent. */
  void TrackMacroMenu(CWnd& button);
  void SetTyping(bool typing);

  // ---- The controls

  /** The input that the user types into. */
  virtual CKorvoUIChatInput& GetInput() { return input_; }
  void SetInputFocus() { GetInput().SetFocus(); }
  void InsertIntoInput(const std::string& text) { GetInput().SetText(text.c_str()); }
  /** Also undocks the window if the user wants all windows undocked. */
  void EnableInput(bool enable) override;
  void EnableButton(CWnd* button, bool enable);
  bool IsOwnButton(const CWnd* window) const;
  /** Lets the user choose the font of the lines to come. */
  void SelectChatFont(bool sample);

  bool IsDocked() const { return frame_ == nullptr; }
  void Undock();
  void Dock(bool select);
  /** Fills the page or the frame. */
  void Layout();

 protected:
  /** Throws `CResourceException` without a model or a page. */
  CKorvoUIChat(CWnd* page, ModelKey key);

  bool OnCommand(WPARAM wParam, LPARAM lParam) override;

  /** Takes out spoken commands and expands macros. */
  void PrepareTextFor(std::string& text, const std::string& target) const;
  std::string GetOwnName() const;
  /** Takes the log and writes the first line, followed by why the log could not be opened, if so. */
  void OpenLog(std::unique_ptr<CKorvoChatLog> log, const std::string& firstLine);

  CKorvoObjectList& model_;
  CBitmapButton sendButton_;
  CBitmapButton closeButton_;
  CBitmapButton optionsButton_;

 private:
  /** What a piece of a line is, for its colour and style. */
  enum Role {
    kSystem,
    kHistory,
    kOwnName,
    kOwnText,
    kOwnGesture,
    kOtherName,
    kOtherText,
    kOtherGesture,
    kBotName,
    kBotText,
    kBotGesture,
    kRoleCount,
  };
  struct Look {
    COLORREF colour = 0;
    int style = 0;
  };
  /** What the header shows of a sender. */
  struct Sender {
    std::string name;
    std::string preName;
    std::string postName;
    std::string interests;
  };

  // Lines
  void InitChatFormats();
  static Role TextRole(ChatLineKind kind);
  static Role NameRole(ChatLineKind kind);
  CKorvoCharFormat FormatOf(Role role) const;
  ParagraphAlignment DirectionOf(std::string_view text) const;
  bool IsHistoryLine(std::uint32_t flags) const;
  void AddHeader(ChatLineKind kind, Sender sender);
  void Log(ChatLineKind kind, ParagraphAlignment alignment, std::string_view text, const CHARFORMAT& format);
  void OnMemberJoined(ModelKey group);
  void OnMemberLeft(ModelKey group);

  // Controls
  void CreateControls();
  void LayoutInputRow(const CRect& row);
  void OnEraseBkgnd(CDC* dc);
  void OnCancelMode();
  void OnKillFocus();

  // Commands
  void RunCommand(UINT command);
  void ShowMacroMenu() { TrackMacroMenu(sendButton_); }
  void ShowOptionsMenu();
  void OnFontLarger();
  void OnFontSmaller();
  void ApplyFontSize(int points);
  void AppendFontSample();

  CWnd& page_;
  const ModelKey key_;
  const bool rightAligned_;
  const bool noDetails_;
  const bool noHistory_;
  const int margin_;

  std::unique_ptr<CKorvoChatLog> log_;
  std::unique_ptr<CKorvoChatFrameDlg> frame_;
  CKorvoUIChatHistory history_{this};
  CKorvoUIChatInput input_{this};
  CBitmapButton fontLargerButton_;
  CBitmapButton fontSmallerButton_;
  CButton divider_;

  CKorvoCharFormat lineFormat_;
  std::array<Look, kRoleCount> looks_;
  UnreadState unread_ = kRead;
  int voiceLanguage_ = 0;
};

}  // namespace korvo
