/*
 * Runs the client's login against a test server and checks what the user, the other members and
 * the server get to see of it. A test first writes settings and scripts the server's refusals or
 * silence, then queues its answers to the dialogs that will open, and only then starts the login.
 * The order matters, because a dialog opens while the message loop runs inside LogIn(), RunUntil()
 * or a similar wait, when the test can no longer step in. The results are read from recorders for
 * chat tabs, message boxes and shown documents, and from the model and the server's own community.
 */
#include "control/app/entry_dialog.h"
#include "control/app/register_dialog.h"
#include "platform/os/socket.h"
#include "tests/session/model_test.h"

namespace korvo::test {
namespace {

using server::Refusal;

class Login : public ModelTest {
 protected:
  // Plaza has an address and no password, Vault a password and no address. Tests pick one by
  // writing its title to "[Server]sname"; Vault is the one that leads to the registration dialog,
  // and "open sesame" is the password it lets in.
  Login()
      : ModelTest({.catalog = {.places = {{.title = "Plaza", .url = "http://worlds.invalid/plaza.vtx"},
                                          {.title = "Vault", .password = "open sesame"}},
                               .registrationUrl = "http://worlds.invalid/register"}}) {}

  // Only queues the answer and returns before any dialog is open. The strings are therefore
  // captured by value: references to the caller's temporaries would be dead by the time the dialog
  // runs. Two calls in a row answer two dialogs, in that order.
  static void RegisterAs(const std::string& nickname, const std::string& password) {
    OnNextDialog([=](CDialog& dialog) {
      TypeInto(dialog.Item(CKorvoRegisterDlg::kNickname), nickname);
      TypeInto(dialog.Item(CKorvoRegisterDlg::kPassword), password);
      Click(dialog.Item(IDOK));
    });
  }

  /** Where the server reaches the client's only session, which logs in by UDP. */
  static os::Address ClientAddress() {
    // The iterator's first session is certain to be the wanted one only while there is exactly
    // one, so the count is part of the check. The iterator belongs to the library and must be
    // reset before it is read.
    EXPECT_EQ(csSessionGetCount(), 1);
    csSessionResetIter();
    return {os::kLoopbackHost, static_cast<uint16_t>(csSessionGetLocalPort(csSessionGetNext()))};
  }

  void LoseServer() {
    // The old key is kept because the client holds on to its chat until it notices the loss.
    // Waiting for the public chat straight away could be satisfied by the old one; first the key
    // has to change, possibly to 0, and then a chat has to be there again.
    const ModelKey chat = model.GetPublicGroupKey();
    network.community().DropAllSessions();
    ASSERT_TRUE(RunUntil([&] { return model.GetPublicGroupKey() != chat; }));
    ASSERT_TRUE(AwaitPublicChat());
  }
};

TEST_F(Login, ANewUserChoosesANicknameEntersTheSceneAndMeetsEverybody) {
  // The nickname has three parts with \x01 between them: the name, what stands before it and what
  // stands after it. The literal is cut after each separator because a hex escape takes in every
  // hex digit that follows: "\x01Dr." would be read as the single character \x1D and "r.".
  const auto ada = AddMember(
      "Ada\x01"
      "Dr.\x01"
      "PhD",
      {.publicInfo = {{"fnm", "Augusta"}, {"int", "engines"}, {"tts", "T=3,R=180"}}});
  // A stored name equal to the default counts as not chosen yet, so the login opens the entry
  // dialog, which the handler below fills in.
  Settings().SetString("[Public Info]userName", Text("[Public Info]defUserName"));
  Settings().SetString("[Public Info]firstName", "Rolf");
  RecordingListener members(kListenAvatars), scenes(kListenScenes);
  OnNextDialog([](CDialog& dialog) {
    TypeInto(dialog.Item(CKorvoEntryDlg::kNickname), "Rover");
    Click(dialog.Item(CKorvoEntryDlg::kGo));
  });

  ASSERT_TRUE(LogIn());

  EXPECT_THAT(tabs.placeholder.lines, ElementsAre("! " + Text("[CommonString]connecting")));
  EXPECT_THAT(tabs.Titles(), ElementsAre("Public"));
  EXPECT_THAT(tabs.TakeLines(), IsEmpty()) << "those who were there first have not just joined";
  EXPECT_THAT(ada->Others(), ElementsAre("Rover"));
  EXPECT_THAT(scenes.Take(), ElementsAre(std::string("new ") + TestMember::kScene));
  EXPECT_THAT(members.Take(), UnorderedElementsAre("new Rover", "changed Rover", "new Ada", "changed Ada"));
  EXPECT_EQ(model.GetUserCount(model.GetPublicGroupKey()), 2);
  EXPECT_EQ(model.GetPublicInfo(model.GetOwnAvatarKey())->GetFirstName(), "Rolf");

  const CKorvoPublicInfo& info = *model.GetPublicInfo(Avatar("Ada"));
  EXPECT_EQ(info.GetFirstName(), "Augusta");
  EXPECT_EQ(info.GetInterests(), "engines") << "a missing attribute must not hide those after it";
  EXPECT_EQ(info.GetVoiceType(), 3);
  EXPECT_EQ(info.GetVoiceRate(), 180);
  EXPECT_EQ(info.GetIpAddress(), "127.0.0.1");
  EXPECT_EQ(model.GetNicknamePart(Avatar("Ada"), false), "Dr.");
  EXPECT_EQ(model.GetNicknamePart(Avatar("Ada"), true), "PhD");

  ASSERT_TRUE(model.HasSceneListInfo());
  EXPECT_EQ(model.GetSceneListInfo().totalUsers, 2);
}

TEST_F(Login, EveryLoginCarriesTheInstallationsIdByWhichTheServerKnowsItsClientComingBack) {
  // With a setting of 1 the first loss is repaired without a message box, so LoseServer() needs no
  // dialog answer here.
  Settings().SetInt("[Firewall]automaticreconnect", 1);
  ASSERT_TRUE(LogIn());
  // Looked up afresh at each call, because the login after the loss runs in another session on the
  // server, and the one found before is gone.
  const auto carried = [&] {
    return network.community().FindAvatar(model.GetAvatarId(model.GetOwnAvatarKey()))->session->clientId;
  };
  const server::Bytes first = carried();
  EXPECT_EQ(first.size(), 8u);
  EXPECT_NE(first, server::Bytes(8, '\0'));
  LoseServer();
  EXPECT_EQ(carried(), first);
}

TEST_F(Login, OthersGetTheUsersNamesAvatarAndPublicInfo) {
  Settings().SetString("[Server]3dscene", "plaza.wrl");
  // The quotes and the blanks around them belong to the setting; Ada must receive the bare
  // address.
  Settings().SetString("[MultiUser]avatarVrmlDefinition", " \"http://worlds.invalid/me.wrl\" ");
  Settings().SetString("[Public Info]userPostName", "PhD");
  Settings().SetString("[Public Info]interests", "chess");
  ASSERT_TRUE(LogIn());
  const auto ada = AddMember("Ada");
  const CSHandle me = ada->Avatar("Me");
  // Ada's library does not hold these attributes until it has asked for them. The getters below
  // read what has arrived by the end of Settle(), so the request has to come first.
  csAvatarReqAttributes(me, 1, CSAvatarDefinition | CSAvatarPublicInfo);
  Settle();

  EXPECT_THAT(shell.modes, ElementsAre(Mode3d::kVrml));
  // The middle part is empty but keeps its separator. With a single \x01, "PhD" would move to the
  // second place and be shown before the name.
  EXPECT_STREQ(csAvatarGetNickname(me), "Me\x01\x01PhD");
  EXPECT_STREQ(csAvatarGetDefinition(me), "http://worlds.invalid/me.wrl");
  const auto card = CcsTagObj::FromHandle(csAvatarGetPublicInfo(me));
  ASSERT_EQ(card->ParseBuffer(), 0);
  EXPECT_EQ(card->FindText("int"), "chess");
  EXPECT_EQ(card->FindText("tts"), "T=0,R=220,L=-1");
}

TEST_F(Login, NeedsAServerAPortAndNotToBeOffline) {
  // Being offline counts as a handled request: the call returns true, and the placeholder tells
  // the user. A port of "0" or an empty one makes the call itself fail.
  Settings().SetInt("[MultiUser]offline", 1);
  EXPECT_TRUE(model.RequestOpenSession(true));
  EXPECT_THAT(tabs.placeholder.lines, ElementsAre("! " + Text("[CommonString]offline")));
  Settings().SetInt("[MultiUser]offline", 0);
  for (const char* port : {"0", ""}) {
    Settings().SetString("[Server]port", port);
    EXPECT_FALSE(model.RequestOpenSession(true)) << port;
  }
  // The loop runs once more before the check, so that a session started by a posted message would
  // be noticed too.
  Settle();
  EXPECT_EQ(uiCtrl.GetSession(), nullptr);
}

// Runs the same login once for each way around a firewall that the suite below lists.
class Firewall : public Login, public testing::WithParamInterface<FirewallOption> {};

TEST_P(Firewall, ReachesAServerThatIsDeafToUdp) {
  network.script().deafToUdp = true;
  Settings().SetInt("[Firewall]firewallOption", GetParam());
  // Direct TCP needs no further settings. The other two find their proxy under different keys,
  // "[Firewall]proxyCsServer" and "[Firewall]proxyCsPort" or "[Firewall]proxyServer" and
  // "[Firewall]proxyPort", and the test server plays the proxy at its own port.
  if (GetParam() != kFirewallDirectTcp) {
    const std::string proxy = GetParam() == kFirewallCsProxy ? "[Firewall]proxyCs" : "[Firewall]proxy";
    Settings().SetString(proxy + "Server", "127.0.0.1");
    Settings().SetInt(proxy + "Port", network.port());
  }
  EXPECT_TRUE(LogIn());
}

INSTANTIATE_TEST_SUITE_P(Options, Firewall,
                         testing::Values(kFirewallCsProxy, kFirewallDirectTcp, kFirewallHttpTunnel));

TEST_F(Login, AProtectedSceneLeadsThroughRegistrationAndTheTraceNeverShowsThePassword) {
  StartTracing();
  Settings().SetString("[Server]sname", "Vault");
  // The first password is wrong on purpose: it makes the registration dialog come up a second
  // time, and the trace then has a rejected and an accepted password to keep quiet about.
  RegisterAs("Ali", "open barley");
  RegisterAs("Ali", "open sesame");

  ASSERT_TRUE(LogIn());

  EXPECT_EQ(model.GetHandleName(model.GetOwnAvatarKey()), "Ali");
  // Shows that the trace did record this login. Without it, the two checks for absent passwords
  // would also pass on an empty trace.
  EXPECT_THAT(Trace(), HasSubstr("<user=Ali>"));
  EXPECT_THAT(Trace(), Not(HasSubstr("barley")));
  EXPECT_THAT(Trace(), Not(HasSubstr("sesame")));
}

TEST_F(Login, TheTraceTellsWhenNoPortOfTheFirewallsRangeWasFree) {
  StartTracing();
  // Sets the range for the next login and returns the line that the trace would hold if that range
  // were used up, so that settings and expected text cannot drift apart.
  const auto range = [](int first, int last) {
    Settings().SetInt("[Firewall]minPort", first);
    Settings().SetInt("[Firewall]maxPort", last);
    return Format("no local port from %d to %d was free", first, last);
  };
  // So wide a range always has a free port.
  const std::string quiet = range(1024, 65535);
  ASSERT_TRUE(LogIn());

  os::Socket taken = os::Socket::Udp();
  // Binding to an empty address lets the system choose a free port. The socket holds it until the
  // test ends, so a range from that port to itself has nothing left to offer.
  ASSERT_EQ(taken.Bind({}), os::SocketError::kNone);
  const int port = taken.LocalAddress().port;
  const std::string told = range(port, port);
  // The range is read when a session is opened, so the new one takes effect only through another
  // login. That login still has to reach the public chat, even though its range is exhausted.
  model.PostMessage(WM_KORVO_UI_RECONNECT);
  EXPECT_TRUE(RunUntil([&] { return Contains(Trace(), told); })) << Trace();
  EXPECT_TRUE(AwaitPublicChat());
  EXPECT_THAT(Trace(), Not(HasSubstr(quiet)));
}

TEST_F(Login, TheRegistrationDialogKnowsTheServersPage) {
  Settings().SetString("[Server]sname", "Vault");
  AnswerNextDialog(CKorvoRegisterDlg::kRegister);
  model.RequestOpenSession(true);
  ASSERT_TRUE(RunUntil([&] { return !shell.documents.empty(); }));
  EXPECT_THAT(shell.documents[0].url, testing::StartsWith("http://worlds.invalid/register?"));
}

TEST_F(Login, ALoginThatNeedsAPasswordAsksOnceAndDoesNotReconnectByItself) {
  network.script().refusals[server::kOpenSession] = Refusal::kPasswordNeeded;
  AnswerNextDialog(IDCANCEL);
  model.RequestOpenSession(true);
  // Long enough for further attempts to show: a login refused with kNoSession is tried several
  // times within three minutes. Here the placeholder must keep its one line.
  RunFor(2min);
  EXPECT_EQ(tabs.placeholder.lines.size(), 1U);
  EXPECT_THAT(shell.boxTexts, IsEmpty());
}

TEST_F(Login, EachRefusalShowsItsOwnMessage) {
  const struct {
    server::PacketType request;
    Refusal refusal;
    std::string text;
  } cases[] = {
      {server::kOpenSession, Refusal::kBadVersion, "Incompatible versions."},
      {server::kOpenSession, Refusal::kOutOfResources, "The community server 127.0.0.1 is out of resources."},
      {server::kOpenScene, Refusal::kNoScene, "This world is not served by community server 127.0.0.1."},
      {server::kOpenScene, Refusal::kFull, "The max. number of active users is reached"},
      {server::kOpenScene, Refusal::kNotPermitted, "You do not have permission to access this world."},
      {server::kOpenScene, Refusal::kBadPublicInfo, "It's not allowed to use such a public information."},
      // Last, as the next login would ask for another nickname first.
      {server::kOpenScene, Refusal::kBadNickname, "It's not allowed to use such a nickname."},
  };
  for (const auto& refused : cases) {
    // Assigning the whole map drops the refusal of the case before. Otherwise a refused
    // kOpenSession would still be in force and the kOpenScene cases would never get as far as the
    // scene.
    network.script().refusals = {{refused.request, refused.refusal}};
    // The box texts pile up over the cases, so each one waits for the count to grow rather than
    // for a text to be present.
    const std::size_t before = shell.boxTexts.size();
    // Queued answers are used in the order in which the dialogs open: first the box with the
    // message, then, for a bad nickname, the entry dialog.
    AnswerNextDialog(IDOK);
    // Another nickname is asked for; this user gives none.
    if (refused.refusal == Refusal::kBadNickname)
      OnNextDialog([](CDialog& entry) { entry.EndDialog(IDCANCEL); });
    model.PostMessage(WM_KORVO_UI_RECONNECT);
    ASSERT_TRUE(RunUntil([&] { return shell.boxTexts.size() > before; }));
    EXPECT_THAT(shell.boxTexts.back(), HasSubstr(refused.text));
    // Lets whatever follows the box finish, such as the cancelled entry dialog, before the next
    // case replaces the refusal and queues its own answer.
    Settle();
  }
  EXPECT_EQ(shell.boxTexts.size(), std::size(cases));
  EXPECT_EQ(model.GetCurrentSceneKey(), 0);
}

TEST_F(Login, ARefusedNicknameIsAskedForAgainAndTheNewOneEnters) {
  const auto ada = AddMember("Ada");
  network.script().refusals = {{server::kOpenScene, Refusal::kBadNickname}};
  AnswerNextDialog(IDOK);
  OnNextDialog([&](CDialog& dialog) {
    // The server gives way only once the dialog is open, so the first name is sure to be refused.
    // It must happen before the click on kGo, after which the new name is sent.
    network.script().refusals.clear();
    TypeInto(dialog.Item(CKorvoEntryDlg::kNickname), "Rover");
    Click(dialog.Item(CKorvoEntryDlg::kGo));
  });
  model.RequestOpenSession(true);

  ASSERT_TRUE(AwaitPublicChat());
  EXPECT_THAT(shell.boxTexts, ElementsAre("It's not allowed to use such a nickname."));
  EXPECT_THAT(ada->Others(), ElementsAre("Rover"));
  EXPECT_EQ(Text("[Public Info]userName"), "Rover");
}

TEST_F(Login, ANicknameThatTheWorldFixesIsNotAskedForAgain) {
  Settings().SetString("[World Params]protectname", "1");
  Settings().SetString("[Public Info]interests", "chess");
  network.script().refusals = {{server::kOpenScene, Refusal::kBadNickname}};
  model.RequestOpenSession(true);
  EXPECT_THAT(AwaitBox(), HasSubstr("nickname"));
  Settle();
  // ClientAddress() itself expects exactly one session, so this line covers both halves of the
  // message: the session is known to the server, and no second one was opened beside it.
  EXPECT_TRUE(network.community().HasSessionAt(ClientAddress())) << "the session stays, and stays alone";
  EXPECT_EQ(model.GetCurrentSceneKey(), 0);
  EXPECT_EQ(shell.boxTexts.size(), 1U) << "the dialog ends by itself, and nothing is tried again";
  EXPECT_THAT(tabs.placeholder.lines, testing::Contains("! " + Text("[ErrorMessages]csError041")));
  EXPECT_THAT(tabs.placeholder.lines,
              testing::Not(testing::Contains("! " + Text("[ErrorMessages]csNicknameRetry"))))
      << "another nickname cannot be chosen";
}

TEST_F(Login, ARefusedNicknameThatIsNotReplacedLeavesTheChatSayingWhyAndHowToGoOn) {
  network.script().refusals = {{server::kOpenScene, Refusal::kBadNickname}};
  AnswerNextDialog(IDOK);
  OnNextDialog([](CDialog& dialog) { dialog.EndDialog(IDCANCEL); });
  model.RequestOpenSession(true);
  // The third line is the hint on how to go on, which comes after the entry dialog has been
  // cancelled. Waiting for it makes sure that both dialogs are over.
  ASSERT_TRUE(RunUntil([&] { return tabs.placeholder.lines.size() >= 3; }));
  EXPECT_THAT(tabs.placeholder.lines,
              ElementsAre("! " + Text("[CommonString]connecting"), "! " + Text("[ErrorMessages]csError041"),
                          "! " + Text("[ErrorMessages]csNicknameRetry")));
  EXPECT_EQ(model.GetCurrentSceneKey(), 0);

  // F5: the page starts a new control on the same profile, whose login would send the name again.
  model.RequestCloseSession();
  TheApp().InitApp();
  // "Me" is the refused name, configured once more. The entry dialog therefore cannot come from a
  // missing name, only from the refusal having been remembered in the profile.
  ConfigureClient(network, "Me");
  bool asked = false;
  OnNextDialog([&](CDialog& dialog) {
    // The handler accepts either kind of dialog, and the refusal is lifted in both cases. If a
    // message box came first, the login would still succeed and the test would fail at `asked`
    // with a clear message instead of running into a time limit.
    asked = dynamic_cast<CKorvoEntryDlg*>(&dialog) != nullptr;
    network.script().refusals.clear();
    if (!asked) return Click(dialog.Item(IDOK));
    TypeInto(dialog.Item(CKorvoEntryDlg::kNickname), "Rover");
    Click(dialog.Item(CKorvoEntryDlg::kGo));
  });
  model.RequestOpenSession(true);
  ASSERT_TRUE(AwaitPublicChat());
  EXPECT_TRUE(asked) << "the entry dialog comes first";
  EXPECT_THAT(shell.boxTexts, ElementsAre(Text("[ErrorMessages]csError041")));
}

TEST_F(Login, OtherResultsAreExplainedByWhatWasBeingTried) {
  ASSERT_TRUE(LogIn());
  const struct {
    int code;
    std::string context;
    std::string text;
  } cases[] = {
      {CSErrTimedOut, "", "A timeout occured when connecting to community server 127.0.0.1"},
      {CSErrTimedOut, "at noon.", "A timeout occured at noon."},
      {5, "", "Network error %1\n(Error Code = 5)"},
      {-602, "at noon.", "Network error at noon.\n(Error Code = -602)"},
  };
  for (const auto& failure : cases) {
    AnswerNextDialog(IDOK);
    // The context completes the sentence when there is one. The same CSErrTimedOut reads "occured
    // at noon." with the context "at noon.", and names the server when the context is empty.
    EXPECT_TRUE(model.IsCsError(failure.code, failure.context));
    EXPECT_EQ(shell.boxTexts.back(), failure.text);
  }
  // A result of 1 is no error at all, while CSErrGrpStartRefused is one that opens no box. That is
  // why the number of boxes still equals the number of cases afterwards.
  EXPECT_FALSE(model.IsCsError(1, ""));
  EXPECT_TRUE(model.IsCsError(CSErrGrpStartRefused, ""));
  EXPECT_EQ(shell.boxTexts.size(), std::size(cases));
}

TEST_F(Login, ATimeOutOffersTheConnectionSettingsAndTriesAgainIfTheySaySo) {
  // Stands in for the settings dialog as long as its registration member lives. The answer is
  // assigned afterwards, because it needs the test's own objects.
  struct Prompt final : ConnectionSettingsPrompt {
    void AskConnectionSettings() override { answer(); }
    std::function<void()> answer;
    Registration registration{*this};
  } prompt;
  // The prompt returns nothing; the wish to try again reaches the model through SetReconnect().
  // The next login uses the flag up, which is why it is false again at the end.
  prompt.answer = [&] {
    network.script().ignored.clear();
    model.SetReconnect(true);
  };
  // An ignored request gets no reply whatever, unlike a refused one, so the login ends by timing
  // out.
  network.script().ignored = {server::kOpenSession};
  model.RequestOpenSession(true);

  EXPECT_THAT(AwaitBox(), HasSubstr("No connection to community server 127.0.0.1 established."));
  EXPECT_TRUE(AwaitPublicChat());
  EXPECT_FALSE(model.GetReconnect());
  EXPECT_THAT(tabs.placeholder.lines, testing::Contains("! Failed to connect."));
}

TEST_F(Login, ALostServerIsAlwaysReconnectedAndReportedOnceTheLossesExceedTheSetting) {
  // The setting is the number of losses that pass in silence. With 2, the first and second loss
  // open no box and the third does; the client reconnects each time.
  Settings().SetInt("[Firewall]automaticreconnect", 2);
  ASSERT_TRUE(LogIn());
  const ModelKey me = model.GetOwnAvatarKey();
  LoseServer();
  LoseServer();
  EXPECT_THAT(shell.boxTexts, IsEmpty());

  AnswerNextDialog(IDOK);
  LoseServer();
  EXPECT_THAT(shell.boxTexts,
              ElementsAre("Connection to the community server 127.0.0.1 lost. Trying to reconnect."));
  // The user's own key outlives the sessions, although the public chat gets a new key with each
  // login. Views may keep the former across a loss, but not the latter.
  EXPECT_EQ(model.GetOwnAvatarKey(), me);
  EXPECT_EQ(model.GetHandleName(me), "Me");
  EXPECT_EQ(model.GetHandleName(model.GetCurrentSceneKey()), TestMember::kScene);
}

TEST_F(Login, AServerThatTurnsEveryLoginAwayIsNamedOnceAndAskedEverMoreRarely) {
  constexpr auto kRefused = "The community server 127.0.0.1 refused the login. Trying again later.";
  int logins = 0;
  // Counts login requests as they reach the server, by the type in the packet's first byte. An
  // empty packet has no such byte and is skipped.
  network.script().onPacket = [&](server::BytesView packet) {
    if (!packet.empty() && packet[0] == server::kOpenSession) ++logins;
  };
  network.script().refusals[server::kOpenSession] = Refusal::kNoSession;
  AnswerNextDialog(IDOK);
  model.RequestOpenSession(true);
  RunFor(3min);
  EXPECT_THAT(shell.boxTexts, ElementsAre(kRefused)) << "not a lost connection, and not again and again";
  const auto refusals = std::ranges::count(tabs.placeholder.lines, std::string("! ") + kRefused);
  // The bounds enclose a pause that grows: a client that gave up would stay below 4 refusals in
  // three minutes, one that kept a short, constant pause would pass 7. A login may send its
  // request more than once, so with 5 refusals up to 30 packets are accepted.
  EXPECT_GE(refusals, 4);
  EXPECT_LE(refusals, 7) << "each pause is longer than the last";
  EXPECT_LE(logins, 6 * refusals) << "a refused session sends nothing more";

  network.script().refusals.clear();
  ASSERT_TRUE(RunUntil([&] { return model.GetPublicGroupKey() != 0; }, 3min));
  const ModelKey chat = model.GetPublicGroupKey();
  // A retry timer left over from the refusals would go off in this time and replace the chat or
  // open a second session.
  RunFor(3min);
  EXPECT_EQ(model.GetPublicGroupKey(), chat) << "no later retry closes the session that was let in";
  EXPECT_TRUE(network.community().HasSessionAt(ClientAddress())) << "or opens another";
  EXPECT_EQ(shell.boxTexts.size(), 1U);
}

TEST_F(Login, ALostServerTakesIgnoredMembersAndPrivateChatsAlongAndJoinsTheGroupChatsAgain) {
  Settings().SetInt("[Firewall]automaticreconnect", 1);
  ASSERT_TRUE(LogIn());
  const auto ada = AddMember("Ada");
  const auto bo = AddMember("Bo");
  Ask(WM_KORVO_UI_IGNORE, Avatar("Ada"));
  // The group does not exist yet, so there is no key to give: the subject is 0 and the name goes
  // along as the detail.
  Ask(WM_KORVO_UI_JOINGROUP, 0, "Chess");
  Ask(WM_KORVO_UI_CALLPEER, Avatar("Bo"));
  bo->Answer(CSPeerAccept);
  Settle();
  ASSERT_THAT(tabs.Titles(), ElementsAre("Public", "Chess", "Bo"));
  // Created only now, so that it records what the loss causes and not the arrivals before it.
  RecordingListener members(kListenAvatars);

  LoseServer();

  EXPECT_THAT(members.Take(), testing::IsSupersetOf({"gone Ada", "gone Bo"}));
  ASSERT_TRUE(RunUntil([&] {
    return tabs.Titles() == Texts{"Public", "Chess"};
  })) << "the chat that the user had joined is joined again; the private one has ended";
  // A tab titled "Chess" could merely have been left standing. A line from a new member shows that
  // the client really belongs to the group on the server again.
  const auto cy = AddMember("Cy");
  cy->Join("Chess");
  cy->Say("back again", "Chess");
  Settle();
  EXPECT_THAT(tabs.TakeLines("Chess"), testing::Contains("Cy: back again"));

  // This is the second loss with a setting of 1, so it is reported and the box needs an answer.
  // The group must survive this round as well.
  AnswerNextDialog(IDOK);
  LoseServer();
  EXPECT_TRUE(RunUntil([&] { return tabs.Titles() == Texts{"Public", "Chess"}; }));
}

TEST_F(Login, TheChatsOfALostSessionAreJoinedAgainByTheFirstLoginThatIsLetInAfterRefusals) {
  constexpr auto kRefused = "The community server 127.0.0.1 refused the login. Trying again later.";
  Settings().SetInt("[Firewall]automaticreconnect", 1);
  ASSERT_TRUE(LogIn());
  Ask(WM_KORVO_UI_JOINGROUP, 0, "Chess");
  ASSERT_THAT(tabs.Titles(), ElementsAre("Public", "Chess"));
  const ModelKey chat = model.GetPublicGroupKey();

  network.script().refusals[server::kOpenSession] = Refusal::kNoSession;
  AnswerNextDialog(IDOK);
  // LoseServer() would not do here: it waits for a new public chat, which the refusals prevent.
  network.community().DropAllSessions();
  ASSERT_TRUE(RunUntil([&] { return shell.boxTexts == Texts{kRefused}; }));
  RunFor(1min);
  network.script().refusals.clear();

  // Both conditions are needed: the key may still be the old one or already 0 while the logins are
  // being turned away.
  ASSERT_TRUE(
      RunUntil([&] { return model.GetPublicGroupKey() != 0 && model.GetPublicGroupKey() != chat; }, 3min));
  ASSERT_TRUE(RunUntil([&] { return tabs.Titles() == Texts{"Public", "Chess"}; }));
  const auto cy = AddMember("Cy");
  cy->Join("Chess");
  cy->Say("still here", "Chess");
  Settle();
  EXPECT_THAT(tabs.TakeLines("Chess"), testing::Contains("Cy: still here"));
  EXPECT_EQ(shell.boxTexts, Texts{kRefused}) << "the refusals are named once";
}

TEST_F(Login, HubMessagesAreShownByTheirKindAndAnErrorKeepsTheNextLoginOutOfTheScene) {
  ASSERT_TRUE(LogIn());
  server::Community& hub = network.community();
  hub.SendHubMessage(server::HubKind::kInformation, "http://hub.invalid/news side");
  Settle();
  hub.SendHubMessage(server::HubKind::kWarning, " http://hub.invalid/rules ");
  Settle();
  EXPECT_THAT(shell.documents, ElementsAre(ShownDocument{"http://hub.invalid/news", "side"},
                                           ShownDocument{"http://hub.invalid/rules", "_self"}));
  hub.SendHubMessage(server::HubKind::kInformation, "See http://hub.invalid/");
  EXPECT_EQ(AwaitBox(), "See http://hub.invalid/");
  hub.SendHubMessage(server::HubKind::kStandAlone, "");
  EXPECT_EQ(AwaitBox(), Text("[ErrorMessages]csError009"));

  const ModelKey scene = model.GetCurrentSceneKey();
  Ask(WM_KORVO_UI_RECONNECT);
  // There is no event to wait for when a login stays out of the scene, so a fixed time has to pass
  // before its absence can be checked.
  RunFor(30s);
  EXPECT_EQ(model.GetPublicGroupKey(), 0);
  EXPECT_FALSE(model.HasHandle(scene));

  Ask(WM_KORVO_UI_RECONNECT);
  EXPECT_TRUE(AwaitPublicChat()) << "the logins after that one enter again";
}

TEST_F(Login, WaitsForThePlugInUpdateAndGoesAheadEvenIfItFails) {
  // Tells the test whether a download is alive: `running` refers to the pointer in Updates, is set
  // by Start() and cleared by the destructor. The model owns the object, so the test must not
  // delete it.
  struct Update final : SoftwareDownload {
    explicit Update(Update*& running) : running(running) {}
    ~Update() override { running = nullptr; }
    void Start() override { running = this; }
    std::string GetResultText() const override { return "Software update failed."; }
    Update*& running;
  };
  struct Updates final : SoftwareDownloads {
    std::unique_ptr<SoftwareDownload> CreateDownload(CKorvoObjectList&) override {
      return std::make_unique<Update>(running);
    }
    Update* running = nullptr;
    Registration registration{*this};
  } updates;
  Settings().SetInt("[World Params]extprotuse", 1);

  // True means that the request was accepted, not that a session exists: the login waits for the
  // download.
  EXPECT_TRUE(model.RequestOpenSession(true));
  Settle();
  EXPECT_EQ(uiCtrl.GetSession(), nullptr);

  AnswerNextDialog(IDOK);
  // Reports the end of the download as the download itself would, from inside one of its own
  // methods. The model must therefore not destroy it during this call, only later, and the last
  // line checks that it does.
  model.RequestOpenSession(false, updates.running);
  EXPECT_NE(updates.running, nullptr) << "it is the caller";
  EXPECT_TRUE(AwaitPublicChat());
  EXPECT_THAT(shell.boxTexts, ElementsAre("Software update failed."));
  EXPECT_EQ(updates.running, nullptr);
}

}  // namespace
}  // namespace korvo::test
