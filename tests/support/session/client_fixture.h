#pragma once

#include <memory>
#include <string>

#include "session/chat_data_wnd.h"
#include "session/object_list.h"
#include "session/ui_ctrl.h"
#include "tests/support/app/app_fixture.h"
#include "tests/support/app/test_shell.h"
#include "tests/support/net/test_member.h"
#include "tests/support/net/test_network.h"
#include "tests/support/ui/ui.h"

namespace korvo::test {

/** Makes a test network and the client's message loop run together, whichever of them the test drives: the
 *  network goes on during `RunFor` and behind dialogs, and the client while a `TestMember` waits. */
class NetworkInLoop : public CWnd {
 public:
  explicit NetworkInLoop(TestNetwork& network);

 private:
  void OnTimer();

  TestNetwork& network_;
  TestNetwork::Pump clientPump_;
  bool steppingFromLoop_ = false;
};

/** Points the settings at this server and at `TestMember::kScene`, for a user called `nickname`. */
void ConfigureClient(const TestNetwork& network, const std::string& nickname);

/** The client from its main loop up to the model, with no view, and a server for it. The user is "Me".
 *  It needs a started `CKorvoApp`, the window system and a manual clock. */
class SessionClient {
 public:
  explicit SessionClient(server::Options options = {});

  /** Logs in and enters the place of the settings. True once the public chat knows its members. */
  [[nodiscard]] bool LogIn();
  /** Waits for that state, after whatever is to lead there. */
  [[nodiscard]] bool AwaitPublicChat();
  /** Long enough for a few requests in a row and their answers, and too short for anything to time out. */
  static void Settle();

  /** Another member who has entered, and whom the client knows if it is there too. */
  std::unique_ptr<TestMember> AddMember(const std::string& nickname, const MemberOptions& options = {},
                                        const std::string& scene = TestMember::kScene);

  /** 0 when the model has none of that display name. */
  ModelKey Avatar(const std::string& name) const { return model.FindHandleByName(name, kHandleAvatar); }
  ModelKey Group(const std::string& name) const { return model.FindHandleByName(name, kHandleGroup); }

  TestNetwork network;
  NetworkInLoop networkInLoop{network};
  TestShell shell;
  CKorvoUICtrl uiCtrl{shell};
  CKorvoObjectList model{shell, uiCtrl};
  CKorvoChatDataWnd chatData{shell};
};

/** The base for tests of the model and of the views above it. Make the views, real ones or those of
 *  "recording_views.h", as members or locals, and then log in:
 *
 *      TEST_F(Chat, ShowsWhatOthersSay) {
 *        RecordingChatTabs tabs;
 *        ASSERT_TRUE(LogIn());
 *        AddMember("Ada")->Say("hello");
 *        Settle();
 *
 *  Received chat, and with it shared objects and gestures, needs some `ChatTabs`. */
class ClientTest : public AppTest, public SessionClient {
 protected:
  using SessionClient::SessionClient;
};

}  // namespace korvo::test
