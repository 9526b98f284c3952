#pragma once

#include <list>
#include <string>
#include <vector>

#include "control/app/app.h"
#include "session/object_list.h"
#include "session/voice_output.h"
#include "session/world_view.h"

// Stand-ins for the floors above the model. Each is registered while it lives, and notes what it is told.

namespace korvo::test {

using Texts = std::vector<std::string>;

class RecordingChatWindow final : public ChatWindow {
 public:
  RecordingChatWindow(ModelKey key, std::string title);

  ModelKey GetHandle() const override { return key; }
  void SetUserColour(std::uint16_t id) override { colourId = id; }
  void OnChatText(const std::string& text, const std::string& senderName, std::uint32_t flags, bool bot,
                  ModelKey sender, bool whisper) override;
  void OnGestureText(const std::string& text, std::uint32_t, bool) override { lines.push_back("* " + text); }
  void OnModeratedText(const std::string& text, const std::string& senderName) override;
  void OnGroupInfo(ModelKey group, std::uint32_t flags) override;
  void AddSystemLine(const std::string& text) override { lines.push_back("! " + text); }
  void EnableInput(bool enable) override { inputEnabled = enable; }
  int GetVoiceLanguage() const override { return language; }
  void SetVoiceLanguage(int value) override { language = value; }
  void SetModerator(const std::string& name) override { moderator = name; }
  std::string GetModerator() const override { return moderator; }
  void SetStar(bool value) override { star = value; }

  const ModelKey key;
  const ModelKey partner;  ///< of a private chat
  const std::string title;
  /** "Ada: text", with "(own)", "(bot)", "(whisper)" or "(history)" after the name; "* gesture";
   *  "? Ada: for the moderator"; "! system line"; "+ Ada" and "- Ada" for joining and leaving. */
  Texts lines;
  std::uint16_t colourId = 0;
  bool inputEnabled = true;
  int language = 0;
  std::string moderator;
  bool star = false;
  bool isPublic = false;
};

class RecordingChatTabs final : public ChatTabs {
 public:
  bool IsFull() const override { return false; }
  int AddChatWindow(ChatWindowType type, ModelKey key, const std::string& title, bool select) override;
  void RemoveChatWindow(ModelKey key) override;
  bool SelectChatWindow(ModelKey key, bool firstDocked) override;
  RecordingChatWindow* GetChatWindow(ModelKey key) override;
  RecordingChatWindow* GetCurrentChatWindow() override { return GetChatWindow(selected_); }

  Texts Titles() const;
  /** Throws when there is no such window. */
  RecordingChatWindow& Window(const std::string& title);
  /** Returns that window's lines, and forgets them. */
  Texts TakeLines(const std::string& title = "Public");

  /** What key 0 finds while there is no other window. Unlike the one on screen, which the public chat
   *  replaces, it keeps all that it was shown. */
  RecordingChatWindow placeholder{0, ""};

 private:
  std::list<RecordingChatWindow> windows_;
  ModelKey selected_ = 0;
  Registration registration_{*this};
};

/** A window that listens to one kind. */
class RecordingListener : public CWnd {
 public:
  struct Notice {
    /** "new Ada", "changed Ada", "gone Ada", "listed Ada" or "data Ada". */
    std::string what;
    ModelKey key;
    std::uint32_t flags;
  };

  explicit RecordingListener(CKorvoListenerKind kind);
  ~RecordingListener() override;

  /** Returns the `what` of each notice, and forgets them. */
  Texts Take();

  std::vector<Notice> notices;

 private:
  LRESULT DefWindowProc(const MSG& msg) override;

  CKorvoListenerKind kind_;
};

/** Notes each call as its name and arguments: "ShowTab 2". A key is noted by its display name. */
class RecordingListTabs final : public ListTabs {
 public:
  void SetReloadTabs() override { calls.emplace_back("SetReloadTabs"); }
  void CreateTab(ListTabKind kind, bool) override { Note("CreateTab", kind); }
  void ResetObjectRequest(ListTabKind kind) override { Note("ResetObjectRequest", kind); }
  void RefreshLogAndAvatarLists() override { calls.emplace_back("RefreshLogAndAvatarLists"); }
  bool ShowTab(ListTabKind kind) override;
  int SelectHandle(ListTabKind kind, ModelKey key) override;
  int GetSelectedHandle(ListTabKind) const override { return selected; }
  void ShowItemMenu(ListTabKind kind) override { Note("ShowItemMenu", kind); }

  Texts calls;
  int selected = -1;

 private:
  void Note(const std::string& call, ListTabKind kind) { calls.push_back(call + " " + std::to_string(kind)); }

  Registration registration_{*this};
};

/** Takes whatever follows a "[:" for a speech command. */
class RecordingVoice final : public VoiceOutput {
 public:
  void SetVoiceActive(bool value) override { active = value; }
  bool SetLanguage(int language, bool) override;
  bool SplitChatText(const std::string& text, std::string& display, std::string& speech, bool) override;
  bool Speak(const std::string& text, const CKorvoPublicInfo*) override;
  bool SpeakText(const std::string& text, int, int, const std::string&, int) override {
    return Speak(text, nullptr);
  }
  void Stop() override {}

  bool active = false;
  std::vector<int> languages;
  Texts spoken;

 private:
  Registration registration_{*this};
};

class RecordingWorld final : public WorldView {
 public:
  void PassChatText(ModelKey sender, const std::string& groupName, const std::string& text) override;
  ComPtr<IUnknown> GetBrowserObject(int) override { return nullptr; }

  /** "group/sender/text" */
  Texts lines;

 private:
  Registration registration_{*this};
};

/** Takes the layout window's place, to get the application's sounds before the speakers do. */
class RecordingSounds final : public LayoutWindow {
 public:
  RecordingSounds() { TheApp().SetLayoutWnd(this); }
  ~RecordingSounds() { TheApp().SetLayoutWnd(nullptr); }

  void ApplyFrameSizes() override {}
  bool PlayBrowserSound(const std::string& path) override;

  /** "beam1.wav" */
  Texts files;
};

}  // namespace korvo::test
