/*
 * Implements views that turn what the model tells them into short texts for tests to compare. Chat
 * windows are kept by key in the tabs object, listeners receive the model's notices as window
 * messages, and the other views append to their own lists. Names are looked up in the one global
 * model, which must exist before a view needs them. The Take methods empty what they return, so
 * each call yields only what is new.
 */
#include "tests/support/session/recording_views.h"

#include <stdexcept>
#include <utility>

namespace korvo::test {
namespace {

CKorvoObjectList& Model() { return *CKorvoObjectList::GetObjectList(); }

// Pairs each notice message with the prefix of its text. Messages not listed here are dropped by
// the listener.
constexpr std::pair<UINT, const char*> kNoticeNames[] = {
    {WM_KORVO_OBJ_NEW, "new "},         {WM_KORVO_OBJ_CHANGED, "changed "}, {WM_KORVO_OBJ_PREDELETE, "gone "},
    {WM_KORVO_OBJ_LISTDONE, "listed "}, {WM_KORVO_OBJ_DATA, "data "},
};

}  // namespace

// Key 0 does not ask the model for a partner, so the placeholder can be built before there is a
// model.
RecordingChatWindow::RecordingChatWindow(ModelKey key, std::string title)
    : key(key), partner(key != 0 ? Model().GetPeerPartner(key) : 0), title(std::move(title)) {}

void RecordingChatWindow::OnChatText(const std::string& text, const std::string& senderName,
                                     std::uint32_t flags, bool bot, ModelKey, bool whisper) {
  std::string line = senderName;
  // Own means neither from another member nor from the history: with flags 0, "hi" from Me becomes
  // "Me(own): hi".
  if (!(flags & (kChatFromOther | kChatHistory))) line += "(own)";
  if (bot) line += "(bot)";
  if (whisper) line += "(whisper)";
  if (flags & kChatHistory) line += "(history)";
  lines.push_back(line + ": " + text);
}

void RecordingChatWindow::OnModeratedText(const std::string& text, const std::string& senderName) {
  lines.push_back("? " + senderName + ": " + text);
}

void RecordingChatWindow::OnGroupInfo(ModelKey group, std::uint32_t flags) {
  const bool joined = (flags & kHandleMemberJoined) != 0;
  std::string name;
  // The call carries only the group and the flags, so the name has to be fetched from the model.
  joined ? Model().GetMemberJoined(group, name) : Model().GetMemberLeft(group, name);
  lines.push_back((joined ? "+ " : "- ") + name);
}

int RecordingChatTabs::AddChatWindow(ChatWindowType type, ModelKey key, const std::string& title,
                                     bool select) {
  // As on screen, a public chat takes the place of the one before it, and its lines.
  if (type == kChatPublic) {
    windows_.remove_if([](const RecordingChatWindow& window) { return window.isPublic; });
  }
  // A list leaves its other elements in place, so a pointer to a window holds until that window
  // itself is removed.
  windows_.emplace_back(key, title).isPublic = type == kChatPublic;
  if (select) selected_ = key;
  // The new window is last, so its index is the count less one: the third gets 2.
  return static_cast<int>(windows_.size()) - 1;
}

void RecordingChatTabs::RemoveChatWindow(ModelKey key) {
  windows_.remove_if([key](const RecordingChatWindow& window) { return window.key == key; });
  // With 0 selected, the current window is the first one left, or the placeholder.
  if (selected_ == key) selected_ = 0;
}

bool RecordingChatTabs::SelectChatWindow(ModelKey key, bool) {
  const RecordingChatWindow* window = GetChatWindow(key);
  // Stores the window's own key even when it was found by its partner, because removal compares
  // with the own key.
  if (window) selected_ = window->key;
  return window != nullptr;
}

// Key 0 finds the first window, or the placeholder when there is none. Another key matches a
// window or its chat partner, and gives null when unknown.
RecordingChatWindow* RecordingChatTabs::GetChatWindow(ModelKey key) {
  for (RecordingChatWindow& window : windows_) {
    if (key == 0 || window.key == key || window.partner == key) return &window;
  }
  return key == 0 ? &placeholder : nullptr;
}

Texts RecordingChatTabs::Titles() const {
  Texts titles;
  for (const RecordingChatWindow& window : windows_) titles.push_back(window.title);
  return titles;
}

RecordingChatWindow& RecordingChatTabs::Window(const std::string& title) {
  for (RecordingChatWindow& window : windows_) {
    if (window.title == title) return window;
  }
  throw std::runtime_error("there is no chat window called " + title);
}

Texts RecordingChatTabs::TakeLines(const std::string& title) {
  return std::exchange(Window(title).lines, {});
}

RecordingListener::RecordingListener(CKorvoListenerKind kind) : kind_(kind) {
  // The notices arrive as messages, so the window has to exist before it is registered.
  CreateMessageWindow();
  Model().AddListener(this, kind_);
}

// Needs the model, so the listener must be destroyed first.
RecordingListener::~RecordingListener() { Model().RemoveListener(this, kind_); }

LRESULT RecordingListener::DefWindowProc(const MSG& msg) {
  for (const auto& [message, name] : kNoticeNames) {
    if (message != msg.message) continue;
    const auto key = ParamAs<ModelKey>(msg.wParam);
    // The name is looked up on arrival, so that a later renaming or deletion does not alter the
    // noted text.
    notices.push_back({name + Model().GetHandleName(key), key, ParamAs<std::uint32_t>(msg.lParam)});
  }
  return 0;
}

Texts RecordingListener::Take() {
  Texts taken;
  for (const Notice& notice : std::exchange(notices, {})) taken.push_back(notice.what);
  return taken;
}

bool RecordingListTabs::ShowTab(ListTabKind kind) {
  Note("ShowTab", kind);
  return true;
}

int RecordingListTabs::SelectHandle(ListTabKind kind, ModelKey key) {
  Note("SelectHandle", kind);
  // Extends the entry that Note has just added: kind 2 and Ada give "SelectHandle 2 Ada".
  calls.back() += " " + Model().GetHandleName(key);
  return 0;
}

bool RecordingVoice::SetLanguage(int language, bool) {
  languages.push_back(language);
  return true;
}

bool RecordingVoice::SplitChatText(const std::string& text, std::string& display, std::string& speech, bool) {
  // "Hi[:x" is displayed as "Hi" and spoken whole, which returns true. Without a "[:" the search
  // gives npos, substr takes the whole text, and the result is false.
  display = text.substr(0, text.find("[:"));
  speech = text;
  return display != speech;
}

bool RecordingVoice::Speak(const std::string& text, const CKorvoPublicInfo*) {
  spoken.push_back(text);
  return true;
}

void RecordingWorld::PassChatText(ModelKey sender, const std::string& groupName, const std::string& text) {
  lines.push_back(groupName + "/" + Model().GetHandleName(sender) + "/" + text);
}

bool RecordingSounds::PlayBrowserSound(const std::string& path) {
  // Without a slash, rfind gives npos, and adding 1 wraps to 0, so the whole path is kept.
  files.push_back(path.substr(path.rfind('/') + 1));
  return true;
}

}  // namespace korvo::test
