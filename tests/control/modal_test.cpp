/*
 * Measures how long the control's dialogs and popup menus stay open and what they leave behind.
 * RunModal and TrackPopup block while messages go on being handled, so a test queues an answer or
 * a handler first and then makes the call. In the direct container a confirmation waits for the
 * user; in plug-in mode a countdown in the status text closes it after sixty seconds, while polls
 * keep the main loop turning. Time is read from the platform clock and compared exactly.
 */
#include "control/about_dialog.h"
#include "control/app/entry_dialog.h"
#include "control/app/language_dialog.h"
#include "control/app/message_dialogs.h"
#include "control/app/owner_draw_menu.h"
#include "control/app/register_dialog.h"
#include "control/prop_page.h"
#include "platform/os/clock.h"
#include "session/object_list.h"
#include "tests/control/control_fixture.h"
#include "tests/support/net/logins.h"
#include "tests/support/session/client_fixture.h"

namespace korvo::test {
namespace {

using namespace testing;
using namespace std::chrono_literals;

// Takes the commands and ticks sent to a menu's or timer's owner. onTick must hold a function
// before the window becomes a timer client, because calling an empty std::function throws;
// OnEveryCycles keeps that order.
class CommandLog : public CWnd {
 public:
  explicit CommandLog(CWnd& parent) {
    On(WM_KORVO_TICK, &CommandLog::OnTick);
    Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), &parent);
  }

  std::vector<UINT> commands;
  std::function<void()> onTick;

 private:
  bool OnCmdMsg(UINT id, UINT) override {
    commands.push_back(id);
    return true;
  }
  void OnTick() { onTick(); }
};

class Modal : public ControlTest {
 protected:
  /** Runs a dialog that nobody answers; returns its result and how long it stayed. */
  std::pair<int, os::Ticks> Unanswered(CDialog&& dialog) {
    const os::Ticks start = os::NowTicks();
    const int result = control->RunModal(dialog);
    return {result, os::NowTicks() - start};
  }

  static void OnEveryCycles(CommandLog& client, int cycles, std::function<void()> action) {
    client.onTick = std::move(action);
    CKorvoObjectList::GetObjectList()->AddTimerClient(&client, cycles);
  }

  // A member of the derived class, so it is created after the page it is a child of and goes
  // before it.
  CommandLog owner{page};
};

TEST_F(Modal, AnInformationBoxClosesItselfAfterTheUsersTimeOut) {
  Activate();
  EXPECT_THAT(Unanswered(CKorvoInfoDlg("hello")), Pair(0, 30'000));
  // The setting is in seconds: 5 gives 5'000 ticks, while 0 falls back to 30 seconds.
  Settings().WriteToIni("[MultiUser]infoTimeout", "5");
  EXPECT_THAT(Unanswered(CKorvoInfoDlg("hello")), Pair(0, 5'000));
  Settings().WriteToIni("[MultiUser]infoTimeout", "0");
  EXPECT_THAT(Unanswered(CKorvoInfoDlg("hello")), Pair(0, 30'000));
  EnterPlugInMode();
  EXPECT_THAT(Unanswered(CKorvoInfoDlg("hello")), Pair(0, 30'000));
}

TEST_F(Modal, InTheDirectContainerADialogWaitsForTheUser) {
  Activate();
  OnNextDialog([](CDialog& box) {
    // Twice the sixty seconds after which plug-in mode would cancel.
    RunFor(120s);
    Click(box.Item(IDOK));
  });
  EXPECT_TRUE(AskToConfirm("Sure?"));
  EXPECT_THAT(page.statusTexts, IsEmpty());
}

TEST_F(Modal, InPlugInModeItCountsDownUntilItIsAnswered) {
  EnterPlugInMode();
  Activate();
  OnNextDialog([&](CDialog& box) {
    EXPECT_TRUE(control->IsModalThreadRunning());
    // Polls come every 300 ms: those at 300, 600 and 900 leave 59.7 to 59.1 seconds and show 59,
    // those at 1200 and 1500 show 58, and the closing clears the text.
    RunFor(1500ms);
    Click(box.Item(IDOK));
  });
  EXPECT_TRUE(AskToConfirm("Sure?"));
  EXPECT_THAT(page.statusTexts, ElementsAre("59", "59", "59", "58", "58", ""));
  EXPECT_FALSE(control->IsModalThreadRunning());
}

TEST_F(Modal, InPlugInModeItTimesOutWithOrWithoutAMainLoop) {
  EnterPlugInMode();
  EXPECT_THAT(Unanswered(CKorvoErrorDlg("before the start")), Pair(IDCANCEL, 60'000));
  // The last text is the empty one that clears the status, so the end of the countdown lies just
  // before it.
  EXPECT_EQ(page.statusTexts.end()[-2], "0");

  Activate();
  int cycles = 0;
  OnEveryCycles(owner, 1, [&] { ++cycles; });
  EXPECT_THAT(Unanswered(CKorvoErrorDlg("after it")), Pair(IDCANCEL, 60'000));
  Pump();
  EXPECT_EQ(cycles, 60'000 / 200);
}

TEST_F(Modal, InPlugInModeThePollsKeepASlowMainLoopAlive) {
  // Longer than the dialog stays open, so the timer adds no cycle and the polls alone drive the
  // loop: 60'000 / 300 gives 200.
  Settings().SetInt("[MultiUser]socketMainTimer", 600'000);
  EnterPlugInMode();
  Activate();
  int cycles = 0;
  OnEveryCycles(owner, 1, [&] { ++cycles; });
  Unanswered(CKorvoErrorDlg("slow"));
  Pump();
  EXPECT_EQ(cycles, 60'000 / 300);
}

TEST_F(Modal, InPlugInModeALaterDialogTakesThePlaceOfAnEarlierOne) {
  EnterPlugInMode();
  Activate();
  CKorvoInfoDlg earlier("earlier");
  std::optional<bool> later;
  OnEveryCycles(owner, 10, [&] {
    // std::exchange returns the empty optional the first time and leaves false behind, so ticks
    // that arrive while the later dialog is open, or after it, return here instead of opening
    // another.
    if (std::exchange(later, later.value_or(false))) return;
    OnNextDialog([&](CDialog& box) {
      EXPECT_FALSE(earlier.IsWindowVisible());
      RunFor(40s);
      Click(box.Item(IDOK));
    });
    later = AskToConfirm("later");
  });
  // Displaced, the earlier box ends with IDCANCEL, not with the 0 of its own time-out.
  EXPECT_EQ(control->RunModal(earlier), IDCANCEL);
  EXPECT_EQ(later, true);
  EXPECT_EQ(page.statusTexts.back(), "");
}

TEST_F(Modal, TheControlMayGoWhileItsDialogIsOpen) {
  EnterPlugInMode();
  Activate();
  CKorvoInfoDlg box("left behind");
  // The fixture's reference goes while RunModal is still running, and the call must still close
  // the box and return.
  OnNextDialog([&](CDialog&) { control = nullptr; });
  EXPECT_EQ(control->RunModal(box), IDCANCEL);
}

TEST_F(Modal, TheRegistrationDialogHandsItsCredentialsToTheSession) {
  Activate();
  CKorvoObjectList& model = *CKorvoObjectList::GetObjectList();
  model.SetAuthentication("", "old");
  OnNextDialog([](CDialog& dialog) {
    EXPECT_EQ(dialog.GetDlgItemText(CKorvoRegisterDlg::kPassword), "old");
    TypeInto(dialog.Item(CKorvoRegisterDlg::kNickname), "Ada");
    TypeInto(dialog.Item(CKorvoRegisterDlg::kPassword), "engine");
    PressKey(VK_RETURN);
  });
  CKorvoRegisterDlg dialog("Club", "http://host/join");
  EXPECT_EQ(control->RunModal(dialog), IDOK);
  EXPECT_EQ(Stored("Public Info", "userName"), "Ada");
  // The nickname is saved to the profile; the password is kept for the session and must not appear
  // there.
  EXPECT_THAT(home.Read("mvpro.ini"), Not(HasSubstr("engine")));

  // The next login carries them.
  TestNetwork network;
  NetworkInLoop inLoop{network};
  Logins logins(network);
  ConfigureClient(network, "Ada");
  model.RequestOpenSession(true);
  ASSERT_TRUE(RunUntil([&] { return !logins.all().empty(); }));
  EXPECT_EQ(logins.Last(), (Login{"Ada", "engine"}));
}

TEST_F(Modal, EveryDialogFitsItsTextsInBothDirections) {
  Activate();
  for (const int rightAligned : {0, 1}) {
    Settings().SetInt("[World Params]rightaligned", rightAligned);
    const auto inspect = [&](CDialog&& dialog) {
      OnNextDialog([&](CDialog& shown) {
        EXPECT_THAT(LayoutFaults(shown), IsEmpty()) << shown.GetTemplateName();
        SaveScreenshot(shown, shown.GetTemplateName() + (rightAligned != 0 ? "-rtl" : ""));
        // Ended from inside the handler, which lets RunModal return so that the next dialog can be
        // inspected.
        shown.EndDialog(IDCANCEL);
      });
      control->RunModal(dialog);
    };
    inspect(CKorvoInfoDlg(Setting("[ErrorMessages]csError200")));
    inspect(CKorvoErrorDlg(Setting("[DialogString]vtxLoadError") + "\nhttp://worlds.invalid/plaza.vtx"));
    inspect(CKorvoConfirmDlg(rightAligned != 0 ? "למחוק את הקובץ chat.html?" : "Delete the file chat.html?"));
    inspect(CKorvoEntryDlg());
    inspect(CKorvoRegisterDlg("The Club", ""));
    inspect(CKorvoLanguageDlg());
    inspect(CKorvoAboutDlg(CKorvoCtrl::GetVersionString()));
    inspect(CKorvoPropPage());
  }
}

class Popup : public Modal {
 protected:
  Popup() {
    submenu.AppendItem(MF_OWNERDRAW, 21, "Wave");
    // Cancel carries command 0, the same that the owner gets when the menu times out.
    menu.AppendItem(MF_OWNERDRAW, 0, "Cancel", kMenuIconGreyCross, kMenuIconBlackCross);
    menu.AppendItem(MF_SEPARATOR);
    menu.AppendItem(MF_OWNERDRAW | MF_POPUP, submenu.GetSafeHmenu(), "Gestures");
    Activate();
  }

  void Track() {
    control->TrackPopup(menu, CPoint(300, 100), owner);
    Pump();
  }

  COwnerDrawMenu submenu{&owner};
  COwnerDrawMenu menu{&owner};
};

TEST_F(Popup, TheChoiceReachesTheOwnerInBothModes) {
  ChooseInNextMenu(21);
  Track();
  EnterPlugInMode();
  OnNextMenu([](CMenu& shown) {
    EXPECT_THAT(MenuTexts(shown), ElementsAre("Cancel", "-", "Gestures"));
    SaveMenuScreenshot("plug-in-menu");
    ChooseMenuItem(21);
  });
  Track();
  EXPECT_THAT(owner.commands, ElementsAre(21, 21));
}

TEST_F(Popup, InPlugInModeItClosesAfterHalfAMinute) {
  EnterPlugInMode();
  const os::Ticks start = os::NowTicks();
  Track();
  EXPECT_EQ(os::NowTicks() - start, 30'000);
  EXPECT_THAT(owner.commands, ElementsAre(0));
}

TEST_F(Popup, ItIsMirroredOnceARightToLeftPlaceIsEntered) {
  Settings().SetInt("[World Params]rightaligned", 1);
  // Entering the place applies the setting to menus. The order of the items stays the same, and
  // the mirroring shows in the item's flag.
  control->Set3dMode({});
  OnNextMenu([](CMenu& shown) {
    EXPECT_NE(shown.GetMenuItem(2).flags & MFT_RIGHTORDER, 0U);
    EXPECT_THAT(MenuTexts(shown), ElementsAre("Cancel", "-", "Gestures"));
  });
  Track();
}

}  // namespace
}  // namespace korvo::test
