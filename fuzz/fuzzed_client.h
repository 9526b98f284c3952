#pragma once

#include <cstdlib>

#include "platform/win/application.h"
#include "tests/support/session/client_fixture.h"
#include "tests/support/session/recording_views.h"

namespace korvo {

/** A client that has logged in and met Ada. One serves all the inputs of a run. */
class FuzzedClient {
  // What a test program's main() provides.
  test::ScopedVariable screen_{"QT_QPA_PLATFORM", "offscreen"};
  WindowSystem windows_{"korvo-fuzzer"};
  os::ManualClock clock_;
  struct StartedHome : test::FreshHome {
    StartedHome() { TheApp().InitApp(); }
  } home_;

 public:
  static FuzzedClient& Get() {
    static FuzzedClient client;
    return client;
  }

  test::SessionClient client;
  test::RecordingChatTabs tabs;
  std::unique_ptr<test::TestMember> ada;

 private:
  FuzzedClient() {
    Settings().SetInt("[World Params]clientvoiceenable", 1);
    if (!client.LogIn()) std::abort();
    ada = client.AddMember("Ada");
  }
};

/** Stops the fuzzer at an input that breaks a promise. */
inline void Require(bool holds) {
  if (!holds) std::abort();
}

}  // namespace korvo
