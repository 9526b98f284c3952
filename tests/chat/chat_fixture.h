#pragma once

#include <gmock/gmock.h>

#include <optional>

#include "chat/chat_common.h"
#include "chat/chat_tab_ctrl.h"
#include "tests/support/session/client_fixture.h"

namespace korvo::test {

using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

/** The client with its real chat windows, filling the shell's window. */
class ChatTest : public ClientTest {
 protected:
  /** Makes the tabs, logs in, and lets Ada enter. Settings that windows read go before this. */
  void Start(const MemberOptions& adaOptions = {}, const std::string& adaNickname = "Ada") {
    tabs.emplace(&shell);
    tabs->MoveWindow(shell.GetClientRect());
    ASSERT_TRUE(LogIn());
    ada = AddMember(adaNickname, adaOptions);
    ada->Forget();
  }

  /** Throws when there is no such window. */
  CKorvoUIChat& Chat(ModelKey key) {
    CKorvoUIChat* chat = key != 0 ? tabs->GetChatWindow(key) : nullptr;
    if (chat == nullptr) throw std::runtime_error("there is no such chat window");
    return *chat;
  }
  CKorvoUIChat& Public() { return Chat(model.GetPublicGroupKey()); }

  CKorvoUIChat& JoinGroup(const std::string& topic) {
    model.SendMessage(WM_KORVO_UI_JOINGROUP, 0, topic);
    Settle();
    return Chat(Group(topic));
  }

  CKorvoUIChat& ChatPrivatelyWith(TestMember& member, const std::string& name) {
    model.SendMessage(WM_KORVO_UI_CALLPEER, Avatar(name));
    Settle();
    member.Answer(CSPeerAccept);
    Settle();
    member.Forget();
    return Chat(Avatar(name));
  }

  static void Say(CKorvoUIChatInput& input, std::string_view text) {
    Focus(input);
    Type(text);
    PressKey(VK_RETURN);
    Settle();
  }
  static void Say(CKorvoUIChat& chat, std::string_view text) { Say(chat.GetInput(), text); }

  static void ClickButton(CWnd& parent, UINT id) {
    // The input has the send button's id too.
    Click(*parent.FindInTree(
        [id](CWnd& child) { return child.GetDlgCtrlID() == id && dynamic_cast<CBitmapButton*>(&child); }));
  }

  void ClickTab(int index) { Click(*tabs, tabs->GetItemRect(index).CenterPoint()); }

  std::vector<std::string> TabTitles() const {
    std::vector<std::string> titles;
    titles.reserve(tabs->GetItemCount());
    for (int index = 0; index < tabs->GetItemCount(); ++index) titles.push_back(tabs->GetItemText(index));
    return titles;
  }

  /** The pane of the lines, as found in the window. */
  static CKorvoUIChatHistory& History(CKorvoUIChat& chat) {
    auto* history = FindWindowIn<CKorvoUIChatHistory>(chat);
    if (history == nullptr) throw std::runtime_error("The chat window shows no lines");
    return *history;
  }
  static std::string Shown(CKorvoUIChat& chat) { return History(chat).GetWindowText(); }
  /** Throws when the text is not shown. */
  static CRichEditCtrl::Run RunOf(CKorvoUIChat& chat, std::string_view text) {
    const auto run = History(chat).FindRun(text);
    if (!run) throw std::runtime_error(std::string(text) + " is not in " + Shown(chat));
    return *run;
  }
  std::string PublicLog() const { return home.Read("chatLog/public/Public.htm"); }

  std::optional<CKorvoChatTabCtrl> tabs;
  std::unique_ptr<TestMember> ada;
};

inline std::string Gesture(const std::string& payload) {
  return ChatCommand("", CHATCMD_TEXTGESTURE, payload);
}

}  // namespace korvo::test
