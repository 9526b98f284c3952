// A member, a world and a server that put hostile text into every string of theirs.

#include <set>

#include "chat/invite_dialog.h"
#include "control/app/defaults/defaults.h"
#include "control/world_file/keywords.h"
#include "platform/mv3d/browser_window.h"
#include "platform/os/strings.h"
#include "session/chat_command.h"
#include "tests/host/hostile_fixture.h"
#include "tests/support/ui/lists.h"

namespace korvo::test {
namespace {

using namespace std::chrono_literals;
using namespace testing;

// What fits into a packet.
constexpr std::size_t kName = 101;
constexpr std::size_t kLine = 251;
// Cuts LongMultiByte inside a character: 1 + 5 * 9 = 46 bytes, then 2 + 3 make 51, and the last 3
// are part of a four-byte character.
constexpr std::size_t kAttribute = 54;

// The settings tab is not among them: AWorldFileDoesNoHarm clicks its rows instead of opening
// menus.
constexpr ListTabKind kTabsWithMenus[] = {kTabPublicObjects, kTabOwnObjects, kTabGroups, kTabAvatars,
                                          kTabPlaces,        kTabChatLogs,   kTabHelp};

// Needs the 3D view to exist, so call it only after Enter has succeeded.
mv3d::Browser& Browser() { return FindWindow<mv3d::BrowserWindow>()->browser(); }

/** Every chat command, with the text wherever it has room for one. */
std::vector<std::string> ChatLines(const std::string& text) {
  // The bare text comes first, as an ordinary line of chat without any command.
  std::vector<std::string> lines = {text};
  for (const char code : {CHATCMD_TEXTGESTURE, CHATCMD_GESTURE, CHATCMD_STATUS, CHATCMD_OBJREQUEST,
                          CHATCMD_OBJMESSAGE, CHATCMD_VOICESETTINGS, CHATCMD_MODERATION}) {
    // The text is both the words that go with the command and its argument.
    lines.push_back(ChatCommand(text, code, text));
  }
  lines.push_back(ChatCommand(text, CHATCMD_MODERATED, "0"));
  // From here on the arguments have a regular form, so that a command which would drop the bare
  // text as malformed is carried further.
  lines.push_back(ChatCommand("", CHATCMD_MODERATION, "0"));
  lines.push_back(ChatCommand("", CHATCMD_MODERATION, "1"));
  lines.push_back(ChatCommand("", CHATCMD_VOICESETTINGS, "TYPE=" + text + ",DESIGN=" + text));
  lines.push_back(ChatCommand("", CHATCMD_URL, "0 " + text + ".txt"));
  lines.push_back(ChatCommand("", CHATCMD_URL, "0 " + text + ".vtx _top"));
  // The text follows the number between two carriage returns, where a gesture carries an argument
  // of its own.
  for (const char* event : {"\r1\r", "\r8\r", "\r9\r"})
    lines.push_back(ChatCommand("", CHATCMD_GESTURE, std::string("words") + event + text));
  return lines;
}

/** One object, as the object service would list it. */
std::string ObjectList(const std::string& scope, SharedObjectId id, const std::string& text) {
  // Field must accept each value, because its result is used at once; the caller therefore cuts
  // the text to kAttribute.
  const auto field = [](const std::string& value) { return *CKorvoObjectMessage::Field(value); };
  // The 06 agrees with the six pairs of name and value that follow, four from the loop and two
  // after it.
  std::string message = 'l' + field(scope) + "01" + field('o' + CKorvoObjectMessage::FormatId(id)) + "06";
  for (const char* name : {"NAM", "POS", "TPR", "aDRO"}) message += field(name) + field(text);
  // In the last pair the text is part of the attribute's name, not of its value.
  message += field("WRL") + field(text + ".wrl") + field("a3D" + text) + field("Go");
  return ChatCommand("", CHATCMD_OBJMESSAGE, message);
}

/** A scene that names the text wherever a node takes an address or words. */
std::string Scene(const std::string& text) {
  // Backslashes are doubled before quotes are escaped. In the other order the backslash added for
  // a quote would be doubled too, the quote would end the string early, and the scene would no
  // longer parse. The script gets the text through fields, so it reaches the Browser calls as a
  // value and not as code.
  return Replaced(R"(#VRML V2.0 utf8
      EXTERNPROTO Secret [] "TEXT.wrl"
      Secret {}
      Inline { url "TEXT.wrl" }
      WorldInfo { title "TEXT" }
      Viewpoint { description "TEXT" }
      Background { frontUrl "TEXT.png" }
      Sound { source AudioClip { url "TEXT" } }
      Script { url "TEXT" }
      Script { field SFString text "TEXT" field MFString link "TEXT.txt" field MFString none []
               url "javascript: function initialize() { Browser.setDescription(text); Browser.loadURL(link, none); }" }
      Anchor { url "TEXT.txt" description "TEXT" children [
        Shape { geometry Box {} appearance Appearance { texture ImageTexture { url "TEXT.png" } } }
        Shape { geometry Text { string "TEXT" fontStyle FontStyle { family "TEXT" } } } ] })",
                  "TEXT", Replaced(Replaced(text, "\\", "\\\\"), "\"", "\\\""));
}

/** These name a host or the way to it, and the test must stay on this machine. */
bool LeadsToAHost(std::string_view key) {
  // The two endings match in whichever section the key stands.
  return key.starts_with("[Firewall]") || key.starts_with("[Download]") || key.starts_with("[Server]super") ||
         key.ends_with("extftplocation") || key.ends_with("useversionserver");
}

// kTexts spares the keys that hold numbers, so that the client stays able to enter a place and
// show its lists; kAll overwrites those as well.
enum class Keys { kAll, kTexts };

/** Gives every keyword and setting this value. As a number it is 0, which switches most of the client off. */
std::string LinesWith(const std::string& value, Keys which) {
  std::string lines;
  // These four count as numbers whatever their defaults look like.
  std::set<std::string_view> numbers = {"[World Params]showObjects", "[World Params]hideavatarprop",
                                        "[World Params]protectpublicinput", "[World Params]framesizes"};
  const auto add = [&](std::string_view word, std::string_view key) {
    // An empty key passes this filter, which is how words without a known key get their line in
    // both modes.
    if (LeadsToAHost(key) || key == "[Temp]loadworld" || (which == Keys::kTexts && numbers.contains(key)))
      return;
    lines.append(word).append(" ").append(value).append("\n");
  };
  for (const auto table : {WorldDefaults(), PresentationDefaults(), UserDefaults(), WindowTexts(),
                           DialogTexts(), MessageTexts()}) {
    for (const SettingDefault& setting : table) {
      // A default of "0" needs its own comparison, since a leading number of 0 is not enough to
      // tell it from a text.
      if (LeadingInt(setting.value) != 0 || setting.value == "0") numbers.insert(setting.key);
      if (setting.key != "[MultiUser]use3DBrowser") add(setting.key, setting.key);
    }
  }
  // Must come after the tables above: they have filled `numbers`, so a keyword that leads to a
  // numeric key is left out under kTexts too.
  for (const auto& keyword : worldFile::kKeywords) add(keyword.word, keyword.key);
  for (const auto& keyword : worldFile::kColorKeywords) add(keyword.word, "");
  for (const std::string_view key : worldFile::kProtectedKeys) add(key, "");
  for (const char* word : {"chatgroup1", "chatgrouplang1", "[ChatMacro]id01", "[ChatMacro]text01"})
    add(word, "");
  // Here the value is also part of the word itself: as the ending of a group keyword, as a section
  // and as a key.
  return lines + "chatgroup" + value + " x\n[" + value + "]" + value + " x\n";
}

TEST_P(Hostile, AMemberDoesNoHarm) {
  // Served before the member named Figure enters, because the client fetches that avatar as soon
  // as it learns of it.
  web.Serve("/figure.wrl", Scene(Text()));
  ASSERT_TRUE(Enter("urt Home page\nmoderation 1\nvrmldefavatar " + Text() + ".wrl\n"));
  ASSERT_TRUE(Await([] { return Browser().GetWorldUrl().ends_with("garden.wrl"); }));

  const std::string attribute = Text(kAttribute);
  // This member's avatar address is the hostile text itself. The second member has an address that
  // works, so that a hostile scene is really fetched and shown as an avatar.
  TestMember mallory(network, Text(kName),
                     {.definition = Text(kName) + ".wrl",
                      .publicInfo = {{"fnm", attribute}, {"lnm", attribute}, {"int", attribute}}});
  TestMember figure(network, "Figure",
                    {.definition = web.Url("/figure.wrl"),
                     .publicInfo = {{"url", Text(kName) + ".txt"}, {"tts", "D=" + attribute}}});
  for (TestMember* member : {&mallory, &figure}) {
    ASSERT_TRUE(member->Enter());
    member->MoveTo(0, 1.75F, 0);
  }
  ASSERT_EQ(mallory.Join(Text(kName), 0x1f, Text(kName)), 0);
  // Without this wait the test could go on before the client has even asked for the avatar.
  ASSERT_TRUE(Await([&] { return Value(web.Requests(), testing::Contains("/figure.wrl")); }));

  // Our own server would hold some of these back.
  server::Community& community = network.community();
  for (const std::string& line : ChatLines(Text(kName))) {
    community.SayAs(mallory.id(), TestMember::kPublic, line);
    RunFor(100ms);
  }
  // The list of public objects is compared with this same string further down, so the carriage
  // returns are removed before it is sent.
  const std::string object = Replaced(attribute, "\r", "");
  SharedObjectId id = 100;
  // The lists are spoken in the name of the member called Objects, as the object service would do;
  // an id of 0 would mean that it is not there.
  const server::Id objects = csAvatarGetId(mallory.Avatar("Objects"));
  ASSERT_NE(objects, 0U);
  for (const std::string& scope :
       {std::string("p"), std::string("m"), 'm' + CKorvoObjectMessage::FormatId(mallory.id())})
    community.SayAs(objects, TestMember::kPublic, ObjectList(scope, ++id, object));
  EXPECT_TRUE(mallory.Whisper("Me", Text(kLine)));
  // Must be set before the call, because the invitation opens and is answered while the clock
  // runs.
  user.answer = CKorvoInviteDlg::kAcceptButton;
  ASSERT_TRUE(mallory.Call("Me"));
  ASSERT_TRUE(Await([&] { return user.dialogs().contains("invitation"); }));
  user.answer = IDOK;
  Settle();
  // Private chat comes after the accepted invitation has settled.
  EXPECT_TRUE(mallory.SayPrivately(Text(kLine)));
  Settle();
  // Of the three lists sent, with the ids 101 to 103, only one may add a row here, beside the
  // server's own chair.
  EXPECT_THAT(Rows(*Tabs().GetList(kTabPublicObjects)), UnorderedElementsAre("Chair", object));

  for (const ListTabKind kind : kTabsWithMenus) TryEveryRow(kind);
  mallory.Say(Text(kLine), Text(kName));
  Settle();
  EXPECT_THAT(user.dialogs(), IsSupersetOf({"personal_data", "member_objects"}));
  // Shows that the text did arrive and was displayed as plain words, since a client that dropped
  // everything would pass the other checks as well.
  if (Text().starts_with("<h1>")) {
    EXPECT_THAT(user.texts(), testing::Contains(HasSubstr(Text())));
    EXPECT_THAT(Logs(), HasSubstr("&lt;h1&gt;loud"));
  }
}

TEST_P(Hostile, AViscapePlaceDoesNoHarm) {
  TestMember mallory(network, Text(kName), {.definition = Text(kName) + ".svc"});
  ASSERT_TRUE(mallory.Enter());
  // The cache, when there is one, lies in the avatars' own directory; a folder that leads out, or whose name
  // no file may have, is refused.
  const bool aFolderInside =
      std::set<std::string>{"Markup", "Path", "FormatSpecifiers"}.contains(GetParam().name);
  // The second folder is the counterpart: a plain name that has to be accepted in each case.
  for (const std::string& folder : {Text(), std::string("cache")}) {
    // The trace grows over both rounds, so only what is added after this point belongs to the
    // current folder.
    const std::size_t before = home.Read("trace.log").size();
    ASSERT_TRUE(Enter("3dscene plaza.svr\nlocalavatarserver " + Text(1) + "\nlocalavatardirectory " + folder +
                      "\nvisdefavatar " + Text() + ".svc\n"));
    mallory.MoveTo(1, 0, 1);
    for (const std::string& line : ChatLines(Text(kName))) mallory.Say(line);
    RunFor(2s);
    Settle();
    const std::string avatars = Settings().GetString("[User]localDirectory") + "avatars/";
    const std::string trace = home.Read("trace.log").substr(before);
    // With ParentFolders, for example, the first round expects the refusal and no use of the
    // cache, and the second round the reverse.
    const bool used = folder == "cache" || aFolderInside;
    EXPECT_EQ(Contains(trace, "::can't use avatar cache <"), !used) << folder << "\n" << trace;
    EXPECT_EQ(Contains(trace, "::use avatar cache <" + avatars), used) << folder << "\n" << trace;
    // Only the plain folder has its full path checked; for a hostile one it is enough that the
    // path starts in the avatars' directory.
    if (folder == "cache") {
      EXPECT_THAT(trace, HasSubstr("::use avatar cache <" + avatars + "cache/>"));
    }
  }
}

TEST_P(Hostile, AWorldFileDoesNoHarm) {
  // The text appears twice: joined to a web address, and on its own.
  const std::string help = web.Serve("/help.txt", web.Url("/") + Text() + " " + Text() + "\n");
  const std::string world = Text() + ".wrl";
  // These must fit into the packets that log in and enter the place.
  const std::string entry =
      "prenickname p\npostnickname p\nnickname " + Text(kAttribute) + "\n" +
      "firstname f\nlastname l\ninterests i\nurl u\n[Voice]design d\nvrmlmyavatar a.wrl\n" +
      "authenticationid a\nauthenticationpw p\n[CommonString]publicChatTitle " + Text(kAttribute) + "\n";
  // The order matters: the short entries and the scene come after the lines of LinesWith, so that
  // they replace the long values given there. With kAll the client would not get as far as the
  // chat that Enter waits for.
  ASSERT_TRUE(Enter(LinesWith(world, Keys::kTexts) + entry + "3dscene " + world + "\nhelpindex " + help +
                    "\nshowdocument " + Text() + ".txt\nloaddocument " + Text() + ".vtx _top\n"));
  Settle();
  for (const ListTabKind kind : kTabsWithMenus) TryEveryRow(kind);

  // Each row may open a dialog, which is closed without confirming it, so that the rows after it
  // are still tried with the settings from the world file.
  user.answer = IDCANCEL;
  ShowTab(kTabSettings);
  CKorvoUIList& settings = *Tabs().GetList(kTabSettings);
  // The count is asked for again each time, in case a click changes the list.
  for (int row = 0; row < settings.GetItemCount(); ++row) {
    settings.EnsureVisible(row);
    Click(settings, settings.GetSubItemRect(row, 0).CenterPoint());
  }
  EXPECT_THAT(user.dialogs(), IsSupersetOf({"personal_data", "about"}));

  user.answer = IDOK;
  // These files are only loaded, not entered: the first switches most of the client off, and the
  // others lead to a frame set, another world or a host name that cannot exist.
  for (const std::string& lines :
       {LinesWith(world, Keys::kAll) + "sname " + Text() + "\nscene " + world, "frameset " + Text() + ".txt",
        "loadworld " + Text() + ".vtx", "server " + Text() + ".invalid"}) {
    Load(lines);
    RunFor(2s);
    Settle();
    // Time is needed only if there was another world to go to.
    if (page.LoadNextWorld()) RunFor(1s);
  }
}

TEST_P(Hostile, ASceneAndItsServerDoNoHarm) {
  web.Serve("/scene.wrl", Scene(Text()));
  ASSERT_TRUE(Enter("3dscene scene.wrl\n"));
  // The scene must be the one on show, or its nodes would not have been tried.
  ASSERT_TRUE(Await([] { return Browser().GetWorldUrl().ends_with("scene.wrl"); }));
  network.community().AddBot({.nickname = Text(kName), .place = "Plaza", .avatarUrl = Text(kName)});
  for (const std::string& message : {Text(kLine), "http/../" + Text(kName) + ".txt _top"}) {
    // A warning is the kind that EveryKindOfHubMessageDoesNoHarm leaves out.
    network.community().SendHubMessage(server::HubKind::kWarning, message);
    Settle();
  }

  // A place is named by whoever enters it first.
  TestMember mallory(network, "Mallory");
  ASSERT_TRUE(mallory.Enter(Text(kName) + ".vtx " + Text(kName)));
  // The links themselves are harmless; the text waits inside the files they lead to, once as a
  // parameter of a page and once as the scene of a world file.
  for (const std::string& link :
       {web.Serve("/a/world.htm", "<param name=world value=\"" + Text() + ".wrl\">"),
        web.Serve("/linked.vtx", "scene linked.vtx\nsname Other\n3dscene " + Text() + ".wrl\n")}) {
    Model().AddAnchorCheck(link, "", "", "");
    Settle();
  }
  TryEveryRow(kTabPlaces);
  // With the Path text and the ending .vtx, for example, the link is the exact path of one of the
  // user's own files, so TearDown would report it if following the link touched that file.
  for (const char* ending : kEndings) {
    Model().AddAnchorCheck(Text() + ending, Text(), "", Text(kName));
    Settle();
  }
}

}  // namespace
}  // namespace korvo::test
