#pragma once

#include <gmock/gmock.h>

#include "control/app/text.h"
#include "tests/support/session/client_fixture.h"
#include "tests/support/session/recording_views.h"

namespace korvo::test {

using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using testing::UnorderedElementsAre;

/** The client, with chat windows that record. */
class ModelTest : public ClientTest {
 protected:
  using ClientTest::ClientTest;

  /** Asks the model as a view does, and waits for what follows. */
  void Ask(UINT request, const MessageParam& subject = {}, const MessageParam& detail = {}) {
    model.PostMessage(request, subject, detail);
    Settle();
  }

  /** Closes the next message box and returns its text; empty if none opens. */
  std::string AwaitBox(std::chrono::milliseconds limit = 3min) {
    const std::size_t before = shell.boxTexts.size();
    AnswerNextDialog(IDOK);
    return RunUntil([&] { return shell.boxTexts.size() > before; }, limit) ? shell.boxTexts[before] : "";
  }

  /** Makes a member vanish as if their machine had crashed: with no hang-up and no goodbye. */
  void CutOff(const TestMember& member) {
    network.community().Disconnect(network.MemberAddress(member.id()));
    Settle();
  }

  static std::string Text(const std::string& key) { return Settings().GetString(key); }

  RecordingChatTabs tabs;
  RecordingSounds sounds;
};

}  // namespace korvo::test
