/*
 * Follows a clicked link from its text to its result: a document for the shell, a scene to enter,
 * a world file to read, or an error. CKorvoAnchorCheck settles many links by their text alone and
 * downloads the rest, and the model works through the waiting checks in click order. Downloads run
 * in real time while timeouts follow the test clock, so the choice between PumpUntil(), Await()
 * and RunUntil() decides whether a held page arrives or runs out of time.
 */
#include "platform/web/url.h"
#include "session/anchor_check.h"
#include "tests/session/model_test.h"
#include "tests/support/http_server.h"
#include "tests/support/threads.h"

namespace korvo::test {
namespace {

class Links : public ModelTest {
 protected:
  /** Waits in real time, as the downloads do, and leaves the clock alone. */
  static LinkType Classified(CKorvoAnchorCheck& check) {
    EXPECT_TRUE(PumpUntil([&] { return check.Conclude(); }));
    return check.GetType();
  }

  /** Lets the ticks come, but so slowly that no download runs out of time. */
  static bool Await(const std::function<bool()>& done) {
    return PumpUntil([&] {
      RunFor(1ms);
      return done();
    });
  }

  // Has to be called before the link is opened, so that the handler is ready when the box appears.
  // The url is captured by value because the handler runs after this function has returned.
  void ExpectInvalidLinkBox(const std::string& url) {
    OnNextDialog([this, url](CDialog& box) {
      EXPECT_EQ(box.GetDlgItemText(kMessageBoxTextId), FormatSetting("[DialogString]invalidLink", url));
      Click(box.Item(IDOK));
      ++boxes;
    });
  }

  std::string CurrentPlace() const { return model.GetHandleName(model.GetCurrentSceneKey()); }

  HttpServer web;
  // Counts the boxes that were answered, which gives a test something to wait for.
  int boxes = 0;
};

TEST_F(Links, MostAreClassifiedByTheirText) {
  const struct {
    std::string link;
    LinkType type;
    // A row without a url expects the link unchanged. This works because link is declared, and so
    // initialised, before url.
    std::string url = link;
    std::string target = {};
  } cases[] = {
      {"JavaScript:go('A b.wrl", kLinkDocument},
      {"MAILTO:world.htm", kLinkDocument},
      {"Hall.WRL", kLinkVrmlWorld},
      {"a.wrl.gz", kLinkVrmlWorld},
      {"a.vrml", kLinkVrmlWorld},
      {"a.vrml.gz", kLinkVrmlWorld},
      {"Hall.vtx  _Top ", kLinkWorldFile, "hall.vtx", "_top"},
      {"a.svr", kLinkViscapeWorld},
      {"a.htm", kLinkDocument},
      {"a.wrl?door=1", kLinkDocument},
      {"", kLinkUnclassified},
      {" a.wrl", kLinkUnclassified, "", "a.wrl"},
  };
  // The ending is compared without regard to case, but a scheme comes first: "MAILTO:world.htm" is
  // a document. "a.wrl?door=1" no longer ends in .wrl, so it is one too. Only the world file is
  // lowered in case, giving "hall.vtx" and "_top", while "Hall.WRL" stays as written. A leading
  // space leaves the address empty and makes "a.wrl" the target.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.link);
    CKorvoAnchorCheck check(c.link, &model);
    // True on the first call, since none of these links needs a download.
    EXPECT_TRUE(check.Conclude());
    EXPECT_EQ(check.GetType(), c.type);
    EXPECT_EQ(check.GetUrl(), c.url);
    EXPECT_EQ(check.GetTarget(), c.target);
  }
}

TEST_F(Links, AWorldPageIsFetchedAsWrittenAndScanned) {
  const std::string world = "<PARAM NAME=World VALUE=\"A.wrl\">\n";
  const std::string scene = "<param name=scene value=\"B\">\r\n";
  // Builds a frame named World, whose source the scan follows. Inner.htm leads on to its own
  // parameter and yields "A.wrl", Space.wrl alone yields kLinkNoWorld, and Gone.wrl is not served,
  // so it fails.
  const auto frame = [](const std::string& file) { return "<frame SRC=\"" + file + "\" name=\"World\">"; };
  web.Serve("/W/Space.wrl", "#VRML V2.0 utf8");
  web.Serve("/W/Inner.htm", world + frame("Space.wrl"));
  web.Serve("/W/Marked.htm", "<!-- veltrex mvpro -->");
  const struct {
    std::string page;
    LinkType type;
    std::string url = {};
    std::string scene = {};
  } cases[] = {
      {"<p>\n <!-- Veltrex Mirovan -->\n" + world, kLinkWorldFile},
      {world + scene + "<!-- veltrex mvpro -->", kLinkWorldPage, "A.wrl", "B"},
      {scene + world + "<!-- veltrex mvpro -->", kLinkWorldPage, "A.wrl", "B"},
      {"<p class=\"x\"><param name=world value=\"A.wrl\">", kLinkDocument},
      {frame("Space.wrl"), kLinkNoWorld},
      {frame("Inner.htm"), kLinkWorldPage, "A.wrl"},
      {frame("Marked.htm"), kLinkWorldFile},
      {frame("Gone.wrl"), kLinkFailed},
  };
  int number = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.page);
    // The number gives every page its own address, so no row can be answered with the page of
    // another.
    const std::string link = web.Serve(Format("/W/My%dWorld.htm", ++number), c.page);
    CKorvoAnchorCheck check(link, &model);
    EXPECT_EQ(Classified(check), c.type);
    // An empty expected url stands for the link itself.
    EXPECT_EQ(check.GetUrl(), c.url.empty() ? link : c.url);
    EXPECT_EQ(check.GetScene(), c.scene);
  }
  // Unlike "a.htm" above, this page is fetched and scanned, and the target behind the address does
  // not get in the way.
  CKorvoAnchorCheck framed(web.Serve("/W/Hall_wrl.htm", world) + " main", &model);
  EXPECT_EQ(Classified(framed), kLinkWorldPage);
}

TEST_F(Links, DocumentsAreShownInClickOrderOnePerTick) {
  model.AddAnchorCheck("a.html side", "", "", "");
  // An empty link adds nothing to the queue. For b.html the target passed separately, "main", wins
  // over the "side" in the link.
  model.AddAnchorCheck("", "", "", "");
  model.AddAnchorCheck("b.html side", "main", "", "");
  EXPECT_EQ(shell.statusTexts.back(), "Loading... b.html side. Please Wait.");
  // Stops at the tick that shows the first document; the second one needs a later tick.
  ASSERT_TRUE(RunUntil([this] { return !shell.documents.empty(); }));
  EXPECT_THAT(shell.documents, ElementsAre(ShownDocument{"a.html", "side"}));
  Settle();
  EXPECT_THAT(shell.documents, ElementsAre(ShownDocument{"a.html", "side"}, ShownDocument{"b.html", "main"}));
}

TEST_F(Links, AnAnchorsParametersChooseTheSceneAndItsName) {
  ASSERT_TRUE(LogIn());
  // The scene parameter replaces door.wrl and is resolved against its address, and the separate
  // name "Hall" replaces the "Old" inside it.
  model.AddAnchorCheck("http://worlds.invalid/w/door.wrl", "", "hall.wrl Old", "Hall");
  Settle();
  ASSERT_TRUE(AwaitPublicChat());
  EXPECT_EQ(CurrentPlace(), "http://worlds.invalid/w/hall.wrl Hall");
  EXPECT_EQ(shell.modes.back(), Mode3d::kVrml);
}

TEST_F(Links, ASlowPageIsWaitedForAndHoldsUpThoseBehindIt) {
  ASSERT_TRUE(LogIn());
  web.Hold("/world.htm");
  model.AddAnchorCheck(web.Serve("/world.htm", "<param name=world value=\"hall.wrl\">"), "", "", "");
  model.AddAnchorCheck("later.html", "", "", "");
  // Moves the test clock while the page is held back. The later link needs no download but still
  // has to wait its turn.
  RunFor(10s);
  EXPECT_THAT(shell.documents, IsEmpty());

  web.Release("/world.htm");
  ASSERT_TRUE(Await([this] { return !shell.documents.empty(); }));
  ASSERT_TRUE(AwaitPublicChat());
  EXPECT_EQ(CurrentPlace(), "hall.wrl");
}

TEST_F(Links, ADeadOrEndlessPageIsReportedAndTheUserStays) {
  ASSERT_TRUE(LogIn());
  const ModelKey chat = model.GetPublicGroupKey();
  ExpectInvalidLinkBox(web.Url("/gone_world.htm"));
  model.AddAnchorCheck(web.Url("/gone_world.htm"), "", "", "");
  ASSERT_TRUE(Await([this] { return boxes == 1; }));

  web.Hold("/world.htm");
  ExpectInvalidLinkBox(web.Url("/world.htm"));
  model.AddAnchorCheck(web.Serve("/world.htm", "<param name=world value=\"hall.wrl\">"), "", "", "");
  // RunUntil() advances the clock until the held download times out, whereas the missing page
  // above failed by its own answer.
  ASSERT_TRUE(RunUntil([this] { return boxes == 2; }));
  // The page arrives after it was given up; it must no longer take the user to hall.wrl.
  web.Release("/world.htm");
  Settle();
  EXPECT_EQ(model.GetPublicGroupKey(), chat);
  EXPECT_EQ(CurrentPlace(), TestMember::kScene);
}

TEST_F(Links, OnlyTheLatestWorldFileIsApplied) {
  std::vector<std::string> read;
  // Reads the file at the moment of the call, so the list shows which download was applied and how
  // often.
  shell.onReadParams = [&](const std::string& file, bool) { read.push_back(*os::ReadFile(file)); };
  web.Hold("/first.vtx");
  web.Hold("/second.vtx");
  model.OpenLink(web.Serve("/first.vtx", "first"));
  ASSERT_TRUE(web.WaitForRequest("/first.vtx"));
  // One download under way takes a thread here and one in the server.
  const std::size_t withOneDownload = ThreadCount();
  model.OpenLink(web.Serve("/second.vtx", "second") + " Its Title");
  ASSERT_TRUE(web.WaitForRequest("/second.vtx"));

  // The first file arrives while the second is still on its way, and its download ends.
  web.Release("/first.vtx");
  ASSERT_TRUE(AwaitThreads(withOneDownload)) << ThreadCount() << " threads";
  // Gives a message from the finished first download the chance to be handled, so that the empty
  // list means something.
  Pump();
  EXPECT_THAT(read, IsEmpty());
  web.Release("/second.vtx");
  ASSERT_TRUE(PumpUntil([&] { return !read.empty(); }));
  EXPECT_THAT(read, ElementsAre("second"));
}

TEST_F(Links, AWorldFileThatCannotBeFetchedLeavesTheUserWhereTheyAre) {
  StartTracing();
  ASSERT_TRUE(LogIn());
  bool read = false;
  shell.onReadParams = [&](const std::string&, bool) { read = true; };
  const ModelKey chat = model.GetPublicGroupKey();
  const std::string gone = web.Url("/gone.vtx");
  model.OpenLink(gone + " Gone");
  // The trace line marks the end of the failed download, so the test depends on its wording, and
  // tracing has to start before the link is opened.
  ASSERT_TRUE(PumpUntil([&] { return Trace().find("OnUrlLoaded( url=" + gone) != std::string::npos; }));
  Settle();
  EXPECT_FALSE(read);
  EXPECT_EQ(model.GetPublicGroupKey(), chat);
  EXPECT_EQ(CurrentPlace(), TestMember::kScene);
  EXPECT_THAT(shell.boxTexts, IsEmpty());
  EXPECT_THAT(shell.statusTexts, ElementsAre(gone + " could not be loaded."));
}

TEST_F(Links, ALocalWorldFindsItsNeighboursAndItsCopiesOfOthersPlaces) {
  const std::string start = home.Write("town/start/a.vtx", "");
  const std::string beside = home.Write("town/start/b.vtx", "");
  const std::string hall = home.Write("town/halls/hall.wrl", "");
  // An empty path means that the link must stay as it is. A path from another root is found by its
  // tail, town/halls/hall.wrl, and its title is kept behind a single space. The http link resolves
  // to the neighbouring file only when a title follows it.
  const std::pair<std::string, std::string> cases[] = {
      {"b.vtx Title", beside},
      {"../halls/hall.wrl", hall},
      {web::FileUrlOf(hall), hall},
      {"/home/bo/town/halls/hall.wrl  Hall", hall + " Hall"},
      {"http://host/town/start/b.vtx Title", beside},
      {"http://host/town/start/b.vtx", ""},
      {"../halls/", ""},
  };
  for (const std::string& config :
       {start, web::FileUrlOf(start), std::string("http://host/town/start/a.vtx")}) {
    shell.configUrl = config;
    for (const auto& [link, path] : cases) {
      // ParseWorldUrl() rewrites its argument, so each call gets a fresh copy.
      std::string resolved = link;
      // When the configuration itself came over http, no link is treated as local and all stay
      // unchanged.
      const bool local = !path.empty() && !config.starts_with("http");
      EXPECT_EQ(model.ParseWorldUrl(resolved), local) << config << ": " << link;
      EXPECT_EQ(resolved, local ? path : link) << config;
    }
  }
}

TEST_F(Links, ALocalSceneFileIsEnteredAndAMissingOneRefused) {
  shell.configUrl = home.Write("town/a.vtx", "");
  const std::string hall = home.Write("town/hall.wrl", "");
  ASSERT_TRUE(LogIn());
  for (const std::string missing : {"C:/gone.wrl", "/gone.wrl", "file:///gone.wrl"}) {
    // The answer is prepared first, because the box is already recorded when OpenLink() returns.
    AnswerNextDialog(IDOK);
    model.OpenLink(missing);
    EXPECT_EQ(shell.boxTexts.back(), FormatSetting("[DialogString]invalidLink", missing));
  }
  EXPECT_NE(model.GetPublicGroupKey(), 0);

  model.OpenLink("hall.wrl Hall");
  ASSERT_TRUE(AwaitPublicChat());
  EXPECT_EQ(CurrentPlace(), "hall.wrl Hall");
  // The place keeps the name as it was typed, while the setting holds the full path of the file
  // found beside a.vtx.
  EXPECT_EQ(Text("[Server]3dscene"), hall);
}

}  // namespace
}  // namespace korvo::test
