/*
 * Feeds world texts to the control and checks the settings, the profile file, the page and the
 * trace that result. LoadWorld reads a text as the page's own world; SwitchWorld reads one as the
 * next place, where server and scene values wait under keys ending in NEW. The profile file in the
 * home outlives a control, so several tests load more than once and compare the setting in use
 * with the stored entry.
 */
#include <filesystem>

#include "control/app/user_colours.h"
#include "platform/os/program.h"
#include "tests/control/control_fixture.h"
#include "tests/support/http_server.h"
#include "tests/support/recording_browser.h"

namespace korvo::test {
namespace {

using namespace testing;
using WorldFile = ControlTest;

TEST_F(WorldFile, EachKindOfLineSetsItsKey) {
  const struct {
    // A keyword is matched in its exact case and may be a mere prefix: servername x sets server to
    // name x, and Server host sets nothing. Where a longer keyword exists it wins, so
    // avatarhorizoncount 12 leaves avatarhorizon at 7. A block for versions below 4.400 is skipped
    // and one for below 4.401 is read; an #endif line without the number leaves the block open.
    const char* text;
    const char* key;
    // For the language keys, GR becomes 1, while 1 and gr become 0. A second message line without
    // a value leaves hello in place.
    const char* value;
  } cases[] = {
      {" \tserver  host \r\n", "[Server]server", "host"},
      {"servername x", "[Server]server", "name x"},
      {"\xef\xbb\xbfserver host\r\nport 1", "[Server]server", "host"},
      {"Server host\nsname Plaza", "[Server]server", ""},
      {"  ### server a\nDISABLEDserver b\nUNSUPPORTED server c\nsname Plaza", "[Server]server", ""},
      {"message hello\nmessage", "[World Params]message", "hello"},
      {"avatarhorizoncount 12", "[MultiUser]avatarHorizonCount", "12"},
      {"avatarhorizon 7\navatarhorizoncount 12", "[MultiUser]avatarHorizon", "7"},
      {"nicknamecolsize 80", "[Public Info]userName", "Visitor"},
      {"extftpdescript Updating", "[World Params]extftpdescrip", "Updating"},
      {"[World Params]framesizes\t 30 ", "[World Params]framesizes", "30"},
      {"[World Params]framesizes\n[World Params framesizes 30", "[World Params]framesizes", ""},
      {"[Server] x", "[Server]", "x"},
      {"voicelang GR", "[World Params]voicelang", "1"},
      {"voicelang 1", "[World Params]voicelang", "0"},
      {"chatgroup2 Lobby talk", "[World Params]chatgroup2", "Lobby talk"},
      {"chatgroup Main", "[World Params]chatgroup", "Main"},
      {"chatgrouplang1 GR", "[World Params]chatgrouplang1", "1"},
      {"chatgrouplang1 gr", "[World Params]chatgrouplang1", "0"},
      {"panelback2rgb 1,2,3\nsname Plaza", "[World Params]panelback2rgb", ""},
      {"port 1\n #if version < 4.400\nport 2\n#endif version < 4.400", "[Server]port", "1"},
      {"#if version < 4.400\n#endif version <4.400\nport 3", "[Server]port", "3"},
      {"#if version < 4.401\nport 2\n#endif version < 4.401", "[Server]port", "2"},
      {"#if version <4.5\nport 2", "[Server]port", "2"},
      {"#if version < 10.0\nport 2", "[Server]port", ""},
      {"#if version 4.0\nport 2", "[Server]port", "2"},
      {"#if version < 4.400\n#endif version\nport 2", "[Server]port", ""},
  };
  for (const auto& c : cases) {
    NewControl();
    LoadWorld(c.text);
    EXPECT_EQ(Setting(c.key), c.value) << c.text;
  }
}

TEST_F(WorldFile, FromAPathItsAddressesLieBesideIt) {
  // The world lies in the worlds folder, so a.vtx is placed there and ../3d climbs to the home;
  // the default avatar differs and is placed in the home itself. Quotes around a path are removed.
  LoadWorld("scene a.vtx\n3dscene ../3d/a.wrl\nvrmldefavatar my.wrl\nvrmlmyavatar 'avatars/captain.wrl'\n");
  EXPECT_TRUE(control->AreParamsRead());
  EXPECT_EQ(Setting("[Server]scene"), home.path() + "worlds/a.vtx");
  EXPECT_EQ(Setting("[Server]3dscene"), home.path() + "3d/a.wrl");
  EXPECT_EQ(Setting("[MultiUser]avatarVrmlDefault"), home.path() + "my.wrl");
  EXPECT_EQ(Setting("[MultiUser]avatarVrmlDefinition"), home.path() + "worlds/avatars/captain.wrl");
}

TEST_F(WorldFile, FromTheWebItsAddressesLieOnItsServerAndItsDocumentsOpenAtOnce) {
  HttpServer web;
  // Scene, frameset and default avatar become full addresses on the server, while documents go to
  // the page as written. The last showdocument has no address and opens nothing.
  LoadFrom(web.Serve("/w/a.vtx",
                     "3dscene a.wrl\nframeset ../f.html\nvrmldefavatar /av/my.wrl\n"
                     "showdocument http://host/news.html  main\nloaddocument\tmotd.html\nshowdocument\n"));
  EXPECT_EQ(control->GetConfigUrl(), web.Url("/w/a.vtx"));
  EXPECT_EQ(Setting("[Server]3dscene"), web.Url("/w/a.wrl"));
  EXPECT_EQ(Setting("[Server]frameset"), web.Url("/f.html"));
  EXPECT_EQ(Setting("[MultiUser]avatarVrmlDefault"), web.Url("/av/my.wrl"));
  EXPECT_THAT(page.documents, ElementsAre(ShownDocument{"http://host/news.html", "main"},
                                          ShownDocument{"motd.html", "_blank"}));
}

TEST_F(WorldFile, AMissingOneIsReportedAndChangesNothing) {
  HttpServer web;
  const std::string profile = home.Read("mvpro.ini");
  for (const std::string& source : {web.Url("/gone.vtx"), home.path() + "gone.vtx"}) {
    ExpectBox(AllOf(StartsWith("Can't open .vtx file."), EndsWith("\n" + source)));
    LoadFrom(source);
  }
  // A directory can't be read as a world either and is reported by its path.
  ExpectBox(EndsWith("\n" + home.path()));
  control->ReadParams(home.path(), false);

  // With its parameters read, the control would now ask for a nickname and log in.
  Activate();
  RunFor(std::chrono::seconds(10));
  EXPECT_FALSE(control->AreParamsRead());
  EXPECT_EQ(Settings().GetInt("[User]loadState"), 0);
  EXPECT_EQ(home.Read("mvpro.ini"), profile);
}

TEST_F(WorldFile, ColoursAreWrittenAndEveryWorldStartsFromTheDefaults) {
  // The line for one's own text colour fills three entries. Of the two lines for others' text the
  // later one is used, yet both stay in the list of user colours. The nickname is not written to
  // the profile.
  LoadWorld("owntextchatrgb 0,0,128\nothertextchatrgb 1,2,3\nothertextchatrgb 4,5,6\nnickname Guest\n");
  for (const char* name : {"ownNicknameRGB", "ownTextRGB", "ownGestureRGB"}) {
    EXPECT_EQ(Stored("ChatProperties", name), "0,0,128");
  }
  EXPECT_EQ(Setting("[ChatProperties]otherTextRGB"), "4,5,6");
  EXPECT_THAT(GetUserColours(), ElementsAre("1,2,3", "4,5,6"));
  EXPECT_EQ(Stored("Public Info", "userName"), "");

  // This leaves the world's colour; the next world brings back the default, 0,0,255, and empties
  // the list.
  control->ResetColors(false);
  EXPECT_EQ(Setting("[ChatProperties]ownTextRGB"), "0,0,128");
  SwitchWorld("sname Garden");
  EXPECT_EQ(Stored("ChatProperties", "ownTextRGB"), "0,0,255");
  EXPECT_THAT(GetUserColours(), IsEmpty());
}

TEST_F(WorldFile, ASwitchLeavesTheLiveServerAloneAndDropsTheLastWorldsVoicesAndMessage) {
  Settings().SetString("[Server]server", "old");
  Settings().SetString("[World Params]message", "Welcome");
  // The new server and scene go to separate keys so that the values in use stay as they are. The
  // message is emptied because this world has none, and voicesupport 0 applies without replacing
  // the stored 1.
  SwitchWorld("server new\n3dscene b.wrl\nvoicesupport 0\n");
  EXPECT_EQ(Setting("[Server]server"), "old");
  EXPECT_EQ(Setting("[Server]serverNEW"), "new");
  EXPECT_EQ(Setting("[Server]3dsceneNEW"), "b.wrl");
  EXPECT_EQ(Setting("[World Params]message"), "");
  EXPECT_EQ(Setting("[World Params]voicesupport"), "0");
  EXPECT_EQ(Stored("World Params", "voicesupport"), "1");
  EXPECT_FALSE(control->AreParamsRead());
}

TEST_F(WorldFile, TheLastPlaceIsUsedOnceAndOnlyWhenAskedFor) {
  for (const bool asked : {true, false}) {
    // Even a world that doesn't ask for the last place uses it up, so a later one can't return to
    // it.
    Settings().Store("[Server]lastsname", "Beach", true);
    NewControl();
    LoadWorld(std::string("sname Plaza\nport 2000\n") + (asked ? "uselastscene 1" : ""));
    EXPECT_EQ(Setting("[Server]sname"), asked ? "Beach" : "Plaza");
    EXPECT_EQ(Setting("[Server]port"), "2000");
    EXPECT_EQ(Stored("Server", "lastsname"), "");
    EXPECT_EQ(Stored("Server", "uselastscene"), "0");
  }
}

class WorldAvatars : public ControlTest {
 protected:
  WorldAvatars() {
    // Two entries: the avatar in use and the user's own. A world may change the first, and the
    // tests watch whether the second follows.
    Settings().Store("[MultiUser]avatarVrmlDefinition", "mine", true);
    Settings().Store("[MultiUser]avatarVrmlDefinitionUser", "mine", true);
  }

  static std::string Worn() { return Setting("[MultiUser]avatarVrmlDefinition"); }
  std::string Own() const { return Stored("MultiUser", "avatarVrmlDefinitionUser"); }
};

TEST_F(WorldAvatars, OneThatAWorldLendsNeverBecomesTheUsersOwn) {
  LoadWorld("vrmlmyavatar http://av.invalid/knight.wrl");
  EXPECT_EQ(Worn(), "http://av.invalid/knight.wrl");
  SwitchWorld("vrmlmyavatar http://av.invalid/diver.wrl");
  EXPECT_EQ(Worn(), "http://av.invalid/diver.wrl");
  EXPECT_EQ(Own(), "mine");
  // This world saves but names no avatar, so the diver lent by the world before must not become
  // the user's own.
  SwitchWorld("vrmlmyavatar\nsaveavatar");
  EXPECT_EQ(Own(), "mine");
  SwitchWorld("vrmlmyavatar http://av.invalid/diver.wrl");
  SwitchWorld("sname Garden");
  EXPECT_EQ(Worn(), "mine");
}

TEST_F(WorldAvatars, AWorldThatSavesMakesItsOwnAndEveryPickTheUsers) {
  LoadWorld("vrmlmyavatar http://av.invalid/knight.wrl\nsaveavatar");
  EXPECT_EQ(Own(), "http://av.invalid/knight.wrl");
  EXPECT_FALSE(control->SetAvatarVrmlDefinition(""));
  EXPECT_TRUE(control->SetAvatarVrmlDefinition("picked"));
  EXPECT_EQ(Own(), "picked");

  // Garden has no saveavatar line, so the next pick is accepted but the stored entry stays at
  // picked.
  SwitchWorld("sname Garden");
  EXPECT_TRUE(control->SetAvatarVrmlDefinition("for now"));
  EXPECT_EQ(Own(), "picked");
}

TEST_F(WorldFile, AHostileOneCannotMoveOurFilesOrHaveOneOpened) {
  const os::TemporaryDirectory outside;
  const RecordingBrowser browser;
  const char* const keys[] = {"[User]localDirectory",      "[User]chatLogDirectory",
                              "[User]publicLogDirectory",  "[User]groupLogDirectory",
                              "[User]privateLogDirectory", "[User]soundDiretory",
                              "[Dump]showdefaults",        "[ user ]LOCALDIRECTORY"};
  std::string text;
  std::vector<std::string> before;
  // The values in force are noted first, since they must be the same after both a load and a
  // switch; one key is spelled in other case and with spaces.
  for (const char* key : keys) {
    text += std::string(key) + ' ' + outside.path() + '\n';
    before.push_back(Setting(key));
  }
  // Bare carriage returns stand inside the colour value; written out unchanged, they could start a
  // section of their own in the profile.
  text += "[Trace]enable 1\npanelbackrgb 1\r[User]\rsoundDiretory=" + outside.path() + '\n';
  LoadWorld(text);
  SwitchWorld(text);

  for (size_t index = 0; index < before.size(); ++index) EXPECT_EQ(Setting(keys[index]), before[index]);
  EXPECT_EQ(Stored("User", "soundDiretory"), "");
  EXPECT_THAT(os::ListDirectory(outside.path()), IsEmpty());
  EXPECT_THAT(browser.Opened(), IsEmpty());
}

TEST_F(WorldFile, TheProfileIsWrittenOnlyForWhatHasChangedAtTheEnd) {
  // The second line wins, so a reload passes through 1,1,1 and ends at the stored 2,2,2; the count
  // of two names shows that no write took place.
  const std::string text = "panelbackrgb 1,1,1\npanelbackrgb 2,2,2\n";
  LoadWorld(text);
  EXPECT_EQ(Stored("World Params", "panelbackrgb"), "2,2,2");

  // A write replaces the file, which parts it from a second name.
  const std::filesystem::path profile = home.path() + "mvpro.ini";
  std::filesystem::create_hard_link(profile, home.path() + "second-name");
  LoadWorld(text);
  EXPECT_EQ(std::filesystem::hard_link_count(profile), 2U);
}

TEST_F(WorldFile, TheTraceHidesThePasswordAndCutsLongValues) {
  const std::string longText(300, 'x');
  LoadWorld(
      "[Trace]enable 1\nauthenticationpw first-secret\n[World Params]authenticationpw second-secret\n"
      "message " +
      longText + "\ninterests %s%n\n");
  EXPECT_EQ(Setting("[World Params]authenticationpw"), "second-secret");
  EXPECT_EQ(Setting("[World Params]message"), longText);
  // The password's value is left out for both spellings of its key, and %s%n appears as plain
  // text. The trace keeps 256 of the 300 characters behind a marker, though the setting holds them
  // all.
  EXPECT_THAT(home.Read("trace.log"),
              AllOf(HasSubstr("authenticationpw"), Not(HasSubstr("secret")), HasSubstr("interests, %s%n)"),
                    HasSubstr("[trunctuated]:" + longText.substr(0, 256) + ")\n")));
}

TEST_F(WorldFile, ItsAuthorCanHaveItShownAsItArrived) {
  const RecordingBrowser browser;
  // Set through the settings, since a world's own line for this key has no effect.
  Settings().SetString("[Dump]showdefaults", "1");
  LoadWorld("port 1\n");
  EXPECT_THAT(browser.Opened(1), ElementsAre(EndsWith("vtx.txt")));
  EXPECT_EQ(os::ReadFile(os::TempDirectory() + "vtx.txt"), "port 1\n");
}

}  // namespace
}  // namespace korvo::test
