#pragma once

#include <cstdint>
#include <string>

#include "session/model_keys.h"
#include "session/provided.h"

// The chat windows, as the model sees them.

namespace korvo {

/** One chat window. `CKorvoUIChat` implements it. `flags` of a line are `ChatLineFlag` bits. */
class ChatWindow {
 public:
  /** The group, peer or, for a whisper window, avatar that it belongs to; 0 for the placeholder. */
  virtual ModelKey GetHandle() const = 0;

  /** Announces the colour id of the member whose line follows. */
  virtual void SetUserColour(std::uint16_t colourId) = 0;
  virtual void OnChatText(const std::string& text, const std::string& senderName, std::uint32_t flags,
                          bool bot, ModelKey sender, bool whisper) = 0;
  virtual void OnGestureText(const std::string& text, std::uint32_t flags, bool bot) = 0;
  /** A line that a member wrote for the moderator. */
  virtual void OnModeratedText(const std::string& text, const std::string& senderName) = 0;
  /** `flags` holds `kHandleMemberJoined` or `kHandleMemberLeft`. Inside this call the model's
   *  `GetMemberJoined` or `GetMemberLeft` says who. */
  virtual void OnGroupInfo(ModelKey group, std::uint32_t flags) = 0;
  virtual void AddSystemLine(const std::string& text) = 0;

  /** Follows the muting of the public chat. An input that the world protects must stay disabled. */
  virtual void EnableInput(bool enable) = 0;
  virtual int GetVoiceLanguage() const = 0;
  virtual void SetVoiceLanguage(int language) = 0;

  // Only the windows of groups are moderated. An empty name ends it.
  virtual void SetModerator(const std::string& /*name*/) {}
  /** Empty unless this is a moderated group. */
  virtual std::string GetModerator() const { return {}; }
  virtual void SetStar(bool /*star*/) {}

 protected:
  ~ChatWindow() = default;
};

enum ChatWindowType { kChatPlaceholder, kChatPublic, kChatPrivate, kChatGroup, kChatWhisperWindow };

/** The owner of all chat windows. `CKorvoChatTabCtrl` implements it, and may return its own window class. */
class ChatTabs : public Provided<ChatTabs> {
 public:
  /** Whether the tab of another group or private chat would be refused. */
  virtual bool IsFull() const = 0;
  /** The new tab's index; -1 when there is none. */
  virtual int AddChatWindow(ChatWindowType type, ModelKey key, const std::string& title, bool select) = 0;
  /** Removes the tab whose window has exactly this key, if there is one. The key is still in the model. */
  virtual void RemoveChatWindow(ModelKey key) = 0;
  virtual bool SelectChatWindow(ModelKey key, bool firstDocked) = 0;
  /** The window of a group, or the private chat with a peer or its partner avatar. Key 0 gives the first
   *  tab's. Null when there is none. */
  virtual ChatWindow* GetChatWindow(ModelKey key) = 0;
  virtual ChatWindow* GetCurrentChatWindow() = 0;

 protected:
  ~ChatTabs() = default;
};

/** The results of `CKorvoInviteDlg`. */
enum InviteAnswer { kInviteAccepted, kInviteDenied, kInviteNotNow, kInviteTimedOut, kInviteWithdrawn };

/** Asks the user about incoming private calls. Without one, calls ring unanswered. */
class ChatInvitations : public Provided<ChatInvitations> {
 public:
  /** Runs the `CKorvoInviteDlg` of a peer through `Shell::RunModal` and returns its `InviteAnswer`. */
  virtual int Invite(ModelKey peer) = 0;
  /** Ends the peer's dialog with `kInviteWithdrawn`. False when none is open. */
  virtual bool Withdraw(ModelKey peer) = 0;

 protected:
  ~ChatInvitations() = default;
};

}  // namespace korvo
