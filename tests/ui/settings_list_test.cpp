/*
 * Tests the settings list and the dialogs for language and connection that it leads to. World
 * parameters decide which rows appear, and a click on a row opens a dialog, a page or a place. The
 * connection tests block some transports on the test server, so that a successful login shows
 * which way the client took. Answers to dialogs are queued in the order in which the dialogs will
 * open, and before the action that opens them.
 */
#include "ui/settings/settings_list.h"
#include "control/app/language_dialog.h"
#include "tests/ui/settings_fixture.h"
#include "ui/settings/firewall_dialog.h"

namespace korvo::test {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Not;
using testing::SizeIs;
using Firewall = CKorvoFirewallDlg;

using SettingsList = SettingsTest;

TEST_F(SettingsList, ShowsTheEntriesThatTheWorldOffersByName) {
  // Builds a new list for each string of digits, so that every call starts from the flags just
  // set.
  const auto rowsFor = [this](const char* digits) {
    Settings().SetString("[World Params]settingslistflag", digits);
    return Rows(CKorvoUISettingsList(&shell));
  };
  // Seven digits yield eight rows, so an entry without a digit of its own is shown.
  EXPECT_THAT(rowsFor("1111111"),
              ElementsAre("About veltrex Mirovan", "Avatar Library", "Body Language", "Chat Macros",
                          "Firewall Configuration", "Language", "Personal Data", "Voice"));
  // The leading blank does not count as a digit. The 0 therefore belongs to the first entry, the
  // firewall, and the seven others have no digit and stay.
  EXPECT_THAT(rowsFor(" 0"), testing::AllOf(SizeIs(7), Not(Contains("Firewall Configuration"))));
  // Anything but 0 switches an entry on: the x in second place shows Personal Data, and the zeros
  // around it hide the rest.
  EXPECT_THAT(rowsFor("0x000000"), ElementsAre("Personal Data"));
  EXPECT_THAT(rowsFor("00000000"), IsEmpty());
}

TEST_F(SettingsList, AClickRunsItsRowAndEmptySpaceNothing) {
  ASSERT_TRUE(Start());
  CKorvoUIList& list = ShowList(kTabSettings);
  Click(list, RowPoint(list, "About veltrex Mirovan"));
  // Two pixels above the bottom edge lies below the last row. The count of one About box covers
  // both clicks.
  Click(list, {50, list.GetClientRect().bottom - 2});
  EXPECT_EQ(shell.aboutBoxes, 1);
}

TEST_F(SettingsList, TheAvatarLibraryIsAPageOrAPlace) {
  ASSERT_TRUE(Start());
  Settings().Store("[MultiUser]avatarVrmlDefinitionUser", "old.wrl", true);
  // The value is an address, a blank and the name of the window to show it in.
  Settings().SetString("[World Params]avatarworld", "http://library.invalid/ side");
  // Cancel comes first, to show that the user's stored avatar is removed on consent and not by the
  // question itself.
  Open("Avatar Library", [](CDialog& question) { Click(question.Item(IDCANCEL)); });
  EXPECT_TRUE(Settings().IsInIni("[MultiUser]avatarVrmlDefinitionUser"));

  Open("Avatar Library", [](CDialog& question) { Click(question.Item(IDOK)); });
  EXPECT_THAT(shell.documents, ElementsAre(ShownDocument{"http://library.invalid/", "side"}));
  EXPECT_FALSE(Settings().IsInIni("[MultiUser]avatarVrmlDefinitionUser"));
  EXPECT_TRUE(Settings().IsInIni("[Server]lastscene"));
  EXPECT_EQ(Settings().GetInt("[Server]lastport"), network.port());

  // An address that ends in .wrl is entered as a place, where the one above was opened as a page.
  Settings().SetString("[World Params]avatarworld", "http://library.invalid/all.wrl");
  Open("Avatar Library", [](CDialog& question) { Click(question.Item(IDOK)); });
  EXPECT_TRUE(model.IsAvatarChanged());
  Settle();
  EXPECT_EQ(model.GetHandleName(model.GetCurrentSceneKey()), "http://library.invalid/all.wrl");
}

TEST_F(SettingsList, TheClientStillReconnectsInAnotherLanguage) {
  ASSERT_TRUE(Start());
  CKorvoUIList& list = ShowList(kTabSettings);
  OnNextDialog([](CDialog& dialog) {
    Focus(dialog.Item(CKorvoLanguageDlg::kLanguageList));
    PressKey(VK_DOWN);
    Click(dialog.Item(IDOK));
  });
  // Choosing a language brings up a second box. Its answer is queued here because both dialogs
  // open within the click below.
  AnswerNextDialog(IDOK);
  Click(list, RowPoint(list, "Language"));
  EXPECT_EQ(Settings().GetString("[ButtonTitles]cancel"), "Annuler");

  TestMember ada(network, "Ada");
  ASSERT_TRUE(ada.Enter());
  const std::uint32_t firstId = model.GetAvatarId(model.GetOwnAvatarKey());
  // Posting just queues the message. The wait that follows lets the client work through it and log
  // in again.
  model.PostMessage(WM_KORVO_UI_RECONNECT);
  ASSERT_TRUE(AwaitPublicChat());
  EXPECT_NE(model.GetAvatarId(model.GetOwnAvatarKey()), firstId);
  // Ada sees a single "Me", so the old session has gone and left no double behind.
  EXPECT_THAT(ada.Others(), ElementsAre("Me"));
}

using Connection = SettingsTest;

struct Way {
  const char* name;
  UINT button;
  // The number that is stored as the firewall option when this way is chosen.
  int option;
  // Zero, like the port field, for a way that needs no proxy.
  UINT hostField;
  UINT portField;
};

class ConnectionWay : public SettingsTest, public testing::WithParamInterface<Way> {};

TEST_P(ConnectionWay, IsTakenAtOnceWithRelogon) {
  const Way way = GetParam();
  ASSERT_TRUE(Start());
  // Ada connects over TCP, so she stays in touch when the server stops listening to UDP.
  const auto ada = AddMember("Ada", {.transport = Transport::kDirectTcp});
  const std::uint32_t firstId = model.GetAvatarId(model.GetOwnAvatarKey());
  Open("Firewall Configuration", [&](CDialog& dialog) {
    Click(dialog.Item(way.button));
    if (way.hostField != 0) {
      TypeInto(dialog.Item(way.hostField), "127.0.0.1");
      TypeInto(dialog.Item(way.portField), std::to_string(network.port()));
      // Must come after the proxy's port is typed. From here on a direct connection would go to
      // port 1, and just the proxy still knows the server's real port.
      Settings().SetInt("[Server]port", 1);  // only the proxy leads anywhere
    }
    // Once the user has taken leave over UDP, only the new way leads anywhere.
    network.script().onPacket = [this](server::BytesView packet) {
      // The first byte of a packet is its type. UDP is cut off at the close packet and not before,
      // since the old session uses it until then.
      if (packet.front() == server::kClose) network.script().deafToUdp = true;
    };
    Click(dialog.Item(Firewall::kRelogon));
    Click(dialog.Item(IDOK));
  });
  ASSERT_TRUE(AwaitPublicChat());
  // A new id proves a new login, not merely a session that went on over the old connection.
  EXPECT_NE(model.GetAvatarId(model.GetOwnAvatarKey()), firstId);
  EXPECT_NE(Avatar("Ada"), 0);
  EXPECT_FALSE(model.GetReconnect());
  EXPECT_EQ(Restarted().GetInt("[Firewall]firewallOption"), way.option);

  Open("Firewall Configuration", [&](CDialog& dialog) {
    EXPECT_TRUE(dialog.Item<CButton>(way.button).GetCheck());
    // For plain TCP the host field is 0, which matches neither proxy, so both must be hidden.
    for (const UINT field : {Firewall::kCsHost, Firewall::kHttpHost}) {
      EXPECT_EQ(dialog.Item(field).IsWindowVisible(), field == way.hostField);
    }
    Click(dialog.Item(IDCANCEL));
  });
}

// The empty first argument leaves out the prefix, and the last one names each case, as in
// ConnectionWay.IsTakenAtOnceWithRelogon/Tcp. GoogleTest needs these names to be unique and free
// of blanks.
INSTANTIATE_TEST_SUITE_P(
    , ConnectionWay,
    testing::Values(Way{"Tcp", Firewall::kTcp, 2, 0, 0},
                    Way{"CsProxy", Firewall::kCsProxy, 1, Firewall::kCsHost, Firewall::kCsPort},
                    Way{"HttpProxy", Firewall::kHttpProxy, 3, Firewall::kHttpHost, Firewall::kHttpPort}),
    [](const auto& info) { return info.param.name; });

TEST_F(Connection, APortThatIsNoNumberIsRefusedAndCancelStoresNothing) {
  ASSERT_TRUE(Start());
  const std::string profile = home.Read("mvpro.ini");
  Open("Firewall Configuration", [](CDialog& dialog) {
    // Ticked so that the check of the reconnect flag at the end means something: Cancel has to
    // drop this choice too.
    Click(dialog.Item(Firewall::kRelogon));
    TypeInto(dialog.Item(Firewall::kMaxPort), "42x");
    EXPECT_EQ(Refusal([&] { Click(dialog.Item(IDOK)); }), "Please enter an integer.");
    EXPECT_EQ(dialog.GetDlgItemText(Firewall::kMaxPort), "42x");
    Click(dialog.Item(IDCANCEL));
  });
  EXPECT_EQ(home.Read("mvpro.ini"), profile);
  EXPECT_FALSE(model.GetReconnect());
}

TEST_F(Connection, ARangeThatRunsBackwardsOrAProxyWithoutAnAddressIsRefused) {
  constexpr char kPorts[] =
      "The local ports must run from a lower to a higher number, each from 1 to 65535, or be 0 to 0 for any "
      "port.";
  constexpr char kProxy[] = "Please enter the proxy's host and a port from 1 to 65535.";
  struct Case {
    UINT button;
    std::vector<std::pair<UINT, const char*>> typed;
    const char* refusal;
    UINT focused;
  };
  // The port cases cover a range that runs backwards, 70000 above the limit of 65535, and a single
  // 0, which is valid just as a pair. In the proxy cases the focus goes to the first field at
  // fault: to the host when both are wrong, to the port when the host is filled in.
  const Case kCases[] = {
      {Firewall::kUdp,
       {{Firewall::kMinPort, "4300"}, {Firewall::kMaxPort, "4200"}},
       kPorts,
       Firewall::kMinPort},
      {Firewall::kUdp,
       {{Firewall::kMinPort, "4200"}, {Firewall::kMaxPort, "70000"}},
       kPorts,
       Firewall::kMinPort},
      {Firewall::kUdp, {{Firewall::kMinPort, "0"}, {Firewall::kMaxPort, "4299"}}, kPorts, Firewall::kMinPort},
      {Firewall::kHttpProxy,
       {{Firewall::kHttpHost, " "}, {Firewall::kHttpPort, "0"}},
       kProxy,
       Firewall::kHttpHost},
      {Firewall::kHttpProxy,
       {{Firewall::kHttpHost, "web.invalid"}, {Firewall::kHttpPort, "0"}},
       kProxy,
       Firewall::kHttpPort},
      {Firewall::kCsProxy, {{Firewall::kCsHost, ""}, {Firewall::kCsPort, "3000"}}, kProxy, Firewall::kCsHost},
  };
  ASSERT_TRUE(Start());
  const std::string profile = home.Read("mvpro.ini");
  for (const Case& refused : kCases) {
    Open("Firewall Configuration", [&](CDialog& dialog) {
      Click(dialog.Item(refused.button));
      for (const auto& [field, text] : refused.typed) TypeInto(dialog.Item(field), text);
      EXPECT_EQ(Refusal([&] { Click(dialog.Item(IDOK)); }), refused.refusal);
      // Looked at after the message box has closed, when the focus is back in the dialog.
      EXPECT_EQ(CWnd::GetFocus(), &dialog.Item(refused.focused));
      Click(dialog.Item(IDCANCEL));
    });
  }
  EXPECT_EQ(home.Read("mvpro.ini"), profile);

  // Its box is titled as the other error boxes are.
  Open("Firewall Configuration", [&](CDialog& dialog) {
    TypeInto(dialog.Item(Firewall::kMinPort), "5000");
    OnNextDialog([](CDialog& box) {
      EXPECT_EQ(box.GetWindowText(), "veltrex Mirovan: Error");
      Click(box.Item(IDOK));
    });
    Click(dialog.Item(IDOK));
    Click(dialog.Item(IDCANCEL));
  });

  // A proxy that is not chosen keeps whatever its hidden fields hold.
  Open("Firewall Configuration", [&](CDialog& dialog) {
    Click(dialog.Item(Firewall::kTcp));
    // Port 0 was refused above while the HTTP proxy was chosen. With TCP chosen the same value
    // must not stand in the way of OK.
    dialog.SetDlgItemText(Firewall::kHttpPort, "0");
    Click(dialog.Item(IDOK));
  });
  EXPECT_EQ(Restarted().GetInt("[Firewall]firewallOption"), 2);
}

TEST_F(Connection, OffersTheBrowsersProxyItsToolTipsAndItsHelpPage) {
  // Set before the dialog is created, which is to split the address into the host web.invalid and
  // the port 3128.
  const ScopedVariable proxy("http_proxy", "http://web.invalid:3128/");
  Settings().SetString("[World Params]helpfw", "http://help.invalid/fw side");
  Settings().SetString("[Firewall]TCPTooltip", "Slower");
  // Option 4 is none of the three ways tested above, and the dialog must come up with UDP checked.
  Settings().SetInt("[Firewall]firewallOption", 4);
  OnNextDialog([](CDialog& dialog) {
    EXPECT_TRUE(dialog.Item<CButton>(Firewall::kUdp).GetCheck());
    EXPECT_EQ(dialog.GetDlgItemText(Firewall::kHttpHost), "web.invalid");
    EXPECT_EQ(dialog.GetDlgItemText(Firewall::kHttpPort), "3128");
    EXPECT_EQ(ToolTipOf(dialog.Item(Firewall::kTcp)), "Slower");
    Click(dialog.Item(Firewall::kHelp));
    Click(dialog.Item(IDCANCEL));
  });
  Firewall dialog;
  shell.RunModal(dialog);
  EXPECT_THAT(shell.documents, ElementsAre(ShownDocument{"http://help.invalid/fw", "side"}));
}

TEST_F(Connection, IsOfferedAfterALoginThatTimedOut) {
  // With both transports blocked the first login has to time out, whichever way it is tried.
  network.script().deafToUdp = network.script().deafToTcp = true;
  CreateLayout();
  // Answers the box that comes before the firewall dialog. The two answers are used up in this
  // order.
  AnswerNextDialog(IDOK);
  OnNextDialog([this](CDialog& dialog) {
    EXPECT_TRUE(dialog.Item<CButton>(Firewall::kRelogon).GetCheck());
    // TCP is opened again just here and UDP stays blocked, so the login below can succeed only by
    // the way chosen in the dialog.
    network.script().deafToTcp = false;
    Click(dialog.Item(Firewall::kTcp));
    Click(dialog.Item(IDOK));
  });
  model.RequestOpenSession(true);
  // The long limit leaves room for the first attempt to time out before the second begins.
  EXPECT_TRUE(RunUntil([this] { return model.GetPublicGroupKey() != 0; }, std::chrono::minutes(5)));
}

}  // namespace
}  // namespace korvo::test
