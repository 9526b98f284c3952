/*
 * Checks how worlds, and the files they refer to, are fetched, unzipped, parsed, refused and
 * reported. A test puts texts into web under their addresses and starts a load with SetUrl, Load
 * or an Inline. SetUrl merely begins the work, so Settle has to run before results are read. The
 * outcome then shows in the nodes themselves and in the fixture's lists: heard for reports,
 * reasons for explanations and requests for the files asked for.
 */
#include <zlib.h>

#include "platform/mv3d/scene/limits.h"
#include "platform/sound/ring_buffer.h"
#include "tests/platform/mv3d/browser_fixture.h"
#include "tests/support/environment.h"

namespace korvo::mv3d {
namespace {

class Loading : public BrowserTest {
 protected:
  // Goes through a file because zlib's gz functions write to one. The 1 in the mode picks the
  // fastest compression, which matters for texts of 64 MB. Each call overwrites the same file, but
  // the returned string is independent of it, so results can be joined.
  std::string Zipped(const std::string& text) {
    const std::string path = folder.path() + "zipped";
    gzFile file = gzopen(path.c_str(), "wb1");
    gzwrite(file, text.data(), static_cast<unsigned>(text.size()));
    gzclose(file);
    return *os::ReadFile(path);
  }

  // Creates an Inline without adding it to the world and tells whether its file arrived. The url
  // is pasted into a quoted string, so it must hold no quotes or backslashes. The author decides
  // which files may be reached.
  bool Loads(const std::string& url, Author author = Author::kMember) {
    const NodePtr node = Child(browser.CreateVrmlFromString("Inline { url \"" + url + "\" }", author));
    Settle();
    return node->getEventOut("isLoaded").getValue<bool>();
  }
};

TEST_F(Loading, AWorldArrivesLaterWithItsZoneAndItsViewpointTwice) {
  web[kWorldUrl] =
      Zipped(kHeader + "Viewpoint {} DEF Gate Viewpoint { position 1 2 3 } DEF SharedZone Group {}");
  browser.GetEventOut("worldUrl_changed").advise(&recorder, nullptr);
  browser.SetUrl(kWorldUrl + "#Gate");
  // SetUrl must return before the world is there, so no event may come from within the call.
  EXPECT_THAT(recorder.values, IsEmpty());
  Settle();
  // The event carries the address without its fragment, which served to choose the viewpoint named
  // Gate over the first one in the file.
  EXPECT_TRUE(recorder.values == std::vector<Value>{kWorldUrl});
  EXPECT_EQ(browser.GetViewpoint(), "Gate");
  EXPECT_THAT(eyes, ElementsAre(Vec3{1, 2, 3}, Vec3{1, 2, 3}));
  EXPECT_EQ(browser.GetEventOut("sharedZone").getValue<NodePtr>(), browser.GetNode("SharedZone"));

  browser.SetUrl("http://town.invalid/next.wrl");
  // There is no Settle before this check: the old zone has to go when the new address is set, not
  // when its answer comes.
  EXPECT_FALSE(browser.GetEventOut("sharedZone").getValue<NodePtr>())
      << "the old zone must not be bound again";
}

TEST_F(Loading, AFailedWorldIsReportedOnceAsItWasSpelled) {
  web["http://town.invalid/page.wrl"] = "<html>";
  // The spellings cover capitals in scheme and host, a space, a foreign scheme, a relative name
  // and a device that can be read without end. page.wrl does arrive but is no VRML. Each report
  // must repeat the url as given, without the fragment.
  for (const std::string& url : {"HTTP://Town.invalid/a b.wrl"s, "http://town.invalid/page.wrl"s,
                                 "ftp://x/y.wrl"s, "missing.wrl"s, "/dev/zero"s}) {
    heard.clear();
    browser.SetUrl(url + "#Gate");
    Settle();
    EXPECT_THAT(heard, ElementsAre("error " + url));
  }
}

TEST_F(Loading, ARefusedWorldSaysWhereAndWhy) {
  std::string deep;
  for (int level = 0; level < kMaxNesting + 1; ++level) deep += "Group { children\n";
  const struct {
    std::string text, why;
  } cases[] = {
      {kHeader + "Transform { children [\n  Shape { geometry Box { size 1 1 } }\n] }",
       "Line 3: \"}\" is out of place."},
      {kHeader + "\n# a comment\nTransform { translation 1 north 0 }", "Line 4: \"north\" is out of place."},
      {kHeader + "Group { children [\n  Shape {}\n",
       "Line 4: The file ends before what is open there is closed."},
      {kHeader + "WorldInfo {\n  title \"Plaza }",
       "Line 3: The file ends before what is open there is closed."},
      {kHeader + "PROTO P [ field SFBool on TRUE, exposed SFBool off FALSE ] { Group {} }",
       "Line 2: \"exposed\" is out of place."},
      {kHeader + deep, "Line 152: The world holds more, or nests deeper, than a world may."},
      {kHeader + "\nWorldInfo {\n  info [\"a\"]\n  title \"x\" \"big\" }",
       "Line 5: \"\"big\"\" is out of place."},
      {kHeader + "Group {\n\"say \\\"hi\\\" aloud\" }", R"(Line 3: ""say \"hi\" aloud"" is out of place.)"},
      {Zipped(kHeader + "Group {\n") + Zipped("  children Shape {}\n") + Zipped("}\n}"),
       "Line 5: \"}\" is out of place."},
      {kHeader + std::string(64 << 20, ' '),
       "The file is larger, once unzipped, than a world's files may be."},
      {Zipped(kHeader + std::string(64 << 20, ' ')),
       "The file is larger, once unzipped, than a world's files may be."},
      {Zipped(kHeader + "Group {}").substr(0, 20), "The file is gzipped, but its gzip is broken."},
      {kHeader + "DEF TouchRightBottom TouchSensor {}\nEXPORT TouchRightBottom AS Touch\n",
       "Line 3: \"EXPORT\" is out of place."},
      {kHeader + "Group { children Shape", "Line 2: The file ends before what is open there is closed."},
      {"#X3D V3.0 utf8\nShape {}", "It is in the X3D format, which is not shown. Only VRML97 worlds are."},
      {"<?xml version=\"1.0\"?>\n<X3D/>",
       R"(It is not a VRML97 file: it does not begin with "#VRML V2.0 utf8".)"},
  };
  for (const auto& each : cases) {
    heard.clear();
    // Both lists are emptied for each case, because exactly one report and one reason are
    // expected.
    reasons.clear();
    web[kWorldUrl] = each.text;
    browser.SetUrl(kWorldUrl);
    Settle();
    EXPECT_THAT(heard, ElementsAre("error " + kWorldUrl)) << each.text;
    EXPECT_THAT(reasons, ElementsAre(each.why)) << each.text;
  }

  // A world that never arrived has nothing to explain, and nor has a file besides the world.
  reasons.clear();
  browser.SetUrl("http://town.invalid/missing.wrl");
  Settle();
  web["http://town.invalid/broken.wrl"] = kHeader + "Group {";
  Load("Inline { url \"broken.wrl\" }");
  // Each(IsEmpty()) also holds for a list without entries, so this line makes sure that something
  // was reported at all.
  EXPECT_THAT(reasons, Not(IsEmpty()));
  EXPECT_THAT(reasons, Each(IsEmpty()));
}

TEST_F(Loading, AGuestCannotFakeTheFailureOfTheWorld) {
  Load("");
  // From here on the world's own address fails. A guest's Inline that asks for it must not produce
  // the error report that a failed world would.
  web.clear();
  EXPECT_FALSE(Loads(kWorldUrl));
  EXPECT_THAT(heard, IsEmpty());
}

TEST_F(Loading, AnUnseenInlineTriesItsUrlsInOrder) {
  Load("");
  web["http://town.invalid/worlds/second.wrl"] = kHeader + "Sphere {}";
  const NodePtr node = Child(browser.CreateVrmlFromString("#VRML V2.0 utf8\n Inline {} \n"));
  node->getEventOut("children_changed").advise(&recorder, nullptr);
  node->getEventOut("isLoaded").advise(&recorder, nullptr);
  node->getEventIn("set_url").set1Value(0, "first.wrl"s);
  // The second call extends the list to two urls. The first is reported as failed and the second
  // loads, with the children announced before isLoaded.
  node->getEventIn("set_url").set1Value(1, "second.wrl"s);
  Settle();
  EXPECT_TRUE(recorder.values == (std::vector<Value>{MFNode{Child(node)}, true}));
  EXPECT_THAT(heard, ElementsAre("error first.wrl"));
  EXPECT_EQ(requests.size(), 3u);
}

TEST_F(Loading, OnlyTheClientAndLocalFilesReachLocalFiles) {
  // The space and the percent sign are part of the file name, so a plain path must not be decoded
  // as if it were a url.
  const std::string path = Save("own 100%.wrl", kHeader + "Group {}");
  Save("own.wrl", kHeader + "Group {}");
  // This world came over http, so neither the file url nor the plain path may load.
  Load("DEF Thief Inline { url [\"file://" + folder.path() + "own.wrl\" \"" + path + "\"] }");
  EXPECT_FALSE(Get<bool>("Thief", "isLoaded"));

  browser.SetUrl(Save("local.wrl", kHeader + "DEF Part Inline { url \"own.wrl\" }"));
  Settle();
  EXPECT_TRUE(Get<bool>("Part", "isLoaded"));
  for (const std::string& url : {path, "own.wrl"s, "file://" + folder.path() + "own.wrl"}) {
    EXPECT_TRUE(Loads(url, Author::kClient)) << url;
    // Even with a local world open, a member's text may not reach the files that the client's text
    // just reached by the same spelling.
    EXPECT_FALSE(Loads(url)) << url;
  }
}

TEST_F(Loading, BombsAndCyclesAreRefused) {
  Load("");
  // Nine megabytes of spaces zip down to very little, so the size has to be checked while
  // unzipping.
  web["http://home.invalid/bomb.wrl"] = Zipped(kHeader + std::string(9 << 20, ' '));
  EXPECT_FALSE(Loads("http://home.invalid/bomb.wrl"));

  requests.clear();
  web["http://home.invalid/a.wrl"] = kHeader + "Inline { url \"b.wrl\" }";
  // Each file leads back to the other, here both as a prototype and as an Inline. Ten seconds
  // would give an endless cycle time to show, yet each file may be asked for once.
  web["http://home.invalid/b.wrl"] = kHeader + "EXTERNPROTO P [] \"a.wrl\" Inline { url \"a.wrl\" }";
  browser.AddNode(browser.CreateVrmlFromString("Inline { url \"http://home.invalid/a.wrl\" }"));
  test::RunFor(10s);
  EXPECT_EQ(requests.size(), 2u);
}

TEST_F(Loading, AFileThatExpandsBeyondTheWorldsMemoryIsRefusedWithinIt) {
  // Each level holds four of the one below: under 2 KB of text for nearly two million nodes.
  std::string text =
      kHeader + "PROTO P0 [] { Group { children [Transform {} Transform {} Transform {} Transform {}] } }\n";
  // Every level multiplies by four, so P9 stands for 4^10 = 1,048,576 Transforms, besides 349,525
  // Groups and as many prototype instances.
  constexpr int kLevels = 9;
  for (int level = 1; level <= kLevels; ++level) {
    const std::string below = "P" + std::to_string(level - 1) + " {} ";
    text += "PROTO P" + std::to_string(level) + " [] { Group { children [" + below + below + below + below +
            "] } }\n";
  }
  text += "P" + std::to_string(kLevels) + " {}\n";
  Load("Shape { geometry Box {} }");
  // A peak does not fall again, so it is taken after an ordinary world has loaded. The difference
  // below then leaves out what the first load costs.
  const std::size_t before = PeakMemory();
  web[kWorldUrl] = text;
  browser.SetUrl(kWorldUrl);
  Settle();
  EXPECT_THAT(reasons, ElementsAre("The world holds more, or nests deeper, than a world may."));
  // Under a sanitizer the blocks' red zones and the freed ones kept aside count too, so there the refusal
  // alone is checked.
  if (!kMemorySanitized) {
    EXPECT_LT(PeakMemory() - before, kWorldAllowance.memory);
  }
}

TEST_F(Loading, AnExternalPrototypeIsThereWhenTheWorldIs) {
  web["http://town.invalid/lib/all.wrl"] = kHeader + R"(PROTO Other [] { Group {} }
      PROTO Lamp [exposedField SFFloat power 7 exposedField SFFloat glow 1 field MFString url [] eventOut SFFloat shown] {
        Inline { url "shade.wrl" } Inline { url IS url } Material { shininess IS power shininess_changed IS shown } })";
  Load(
      R"(EXTERNPROTO Lamp [exposedField SFFloat power exposedField SFFloat glow field MFString url eventOut SFFloat shown]
            ["urn:x:lamp" "../lib/all.wrl#Lamp"]
          EXTERNPROTO Lost [exposedField SFInt32 n] "lost.wrl"
          DEF L Lamp { glow 3 url "foot.wrl" } DEF X Lost { n 4 })");
  // The external declaration gives no default, so 7 comes from the file. The urn is passed over,
  // and #Lamp picks the prototype although Other comes first.
  EXPECT_EQ(Get<float>("L", "power"), 7);
  EXPECT_EQ(Get<float>("L", "glow"), 3);
  Set("L", "power", 0.5f);
  EXPECT_EQ(Get<float>("L", "shown"), 0.5);
  // The file of Lost is missing, but its declared interface still holds the value given to it.
  EXPECT_EQ(Get<int>("X", "n"), 4);
  // A url written in the prototype's body is resolved against the library file, and one passed in
  // by the instance against the world that wrote it.
  EXPECT_THAT(requests, testing::IsSupersetOf(
                            {"http://town.invalid/lib/shade.wrl", "http://town.invalid/worlds/foot.wrl"}));
}

TEST_F(Loading, TheZoneMayStandInTheWorldsInlineButNotInAGuest) {
  web["http://town.invalid/worlds/zone.wrl"] = kHeader + "DEF SharedZone Switch {}";
  Load("DEF Late Inline {}");
  browser.GetEventOut("sharedZone").advise(&recorder, nullptr);
  // A guest's node of that name must not become the zone. The Switch from the world's own Inline,
  // arriving later, must, and with a single event.
  AddGuest("DEF SharedZone Group {}");
  EXPECT_THAT(recorder.values, IsEmpty());
  Set("Late", "url", MFString{"zone.wrl"});
  Settle();
  ASSERT_EQ(recorder.values.size(), 1u);
  EXPECT_EQ(std::get<NodePtr>(recorder.values[0])->getType(), "Switch");
}

TEST_F(Loading, ANewObserverIsAskedForWhatIsStillMissing) {
  // With no observer there is nobody to fetch the world, so the request has to be kept and made
  // again once one is set.
  browser.SetObserver(nullptr, 0);
  Load("DEF G Group {}");
  browser.SetObserver(this, kEverything);
  Settle();
  EXPECT_TRUE(browser.GetNode("G"));
}

TEST_F(Loading, TheBrowserSharesItsSoundSystemAndNothingElse) {
  const test::ScopedVariable speakers("SDL_AUDIODRIVER", "dummy");
  const ComPtr<IUnknown> sound = browser.GetInternalObject(kSoundObject);
  EXPECT_TRUE(QueryInterface<sound::SoundSystem>(sound));
  // A second call must give the same object and not open another sound system.
  EXPECT_EQ(browser.GetInternalObject(kSoundObject), sound);
  EXPECT_FALSE(browser.GetInternalObject(kSoundObject - 1));
}

TEST_F(Loading, WithoutASoundDeviceTheBrowserHasNoSoundSystem) {
  const test::ScopedVariable noDevice("SDL_AUDIODRIVER", "none");
  EXPECT_FALSE(browser.GetInternalObject(kSoundObject));
}

}  // namespace
}  // namespace korvo::mv3d
