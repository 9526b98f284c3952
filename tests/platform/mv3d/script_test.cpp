#include "tests/platform/mv3d/browser_fixture.h"

namespace korvo::mv3d {
namespace {

using Scripts = BrowserTest;

TEST_F(Scripts, ComputeWithTheStandardClassesAndSeeNothingOfTheHost) {
  const std::pair<std::string, std::string> cases[] = {
      {"new SFVec3f(1, 2, 3).add(at).multiply(2)", "4 6 8"},
      {"new SFVec3f(1, 0, 0).cross(new SFVec3f(0, 1, 0)).z", "1"},
      {"new SFVec2f(3, 4).length()", "5"},
      {"Math.round(new SFRotation(0, 1, 0, Math.PI / 2).multVec(new SFVec3f(1, 0, 0)).z)", "-1"},
      {"new SFRotation(0, 1, 0, 1).slerp(new SFRotation(0, 1, 0, 2), 0.5).angle.toFixed(2)", "1.50"},
      {"new SFRotation(new SFVec3f(1, 0, 0), new SFVec3f(0, 1, 0)).getAxis()", "0 0 1"},
      {"(c = new SFColor(), c.setHSV(120, 1, 1), c + ' ' + c.getHSV())", "0 1 0 120,1,1"},
      {"new MFString('a', 'b').length + names[0]", "2x"},
      {"node.translation.y + ' ' + (node == node) + ' ' + node.nothing", "5 true undefined"},
      {"Browser.getWorldURL()", kWorldUrl},
      {"[typeof Qt, typeof XMLHttpRequest, typeof console, typeof native, typeof host, typeof "
       "ArrayBuffer].join().replace(/undefined/g, '')",
       ",,,,,"},
  };
  for (const auto& [expression, result] : cases) {
    Load(
        "DEF S Script { field SFVec3f at 1 1 1 field MFString names \"x\" field SFNode node Transform { "
        "translation 0 5 0 }"
        " eventOut SFString out url \"javascript: function initialize() { out = " +
        expression + "; }\" }");
    EXPECT_EQ(Get<std::string>("S", "out"), result) << expression;
  }
}

TEST_F(Scripts, KeepTheirOwnStateAndSendWhatTheyChange) {
  Load(R"(PROTO Counter [eventIn SFInt32 add eventOut SFVec3f sum eventOut MFString log] {
            Script { eventIn SFInt32 add IS add eventOut SFVec3f sum IS sum eventOut MFString log IS log url "vrmlscript:
              function initialize() { total = 0; }
              function add(n, time) { total += n; if (n) sum.x = total; if (n == 5) missing(); }
              function eventsProcessed() { log[log.length] = 'now ' + total; } // no line end" } }
          DEF A Counter {} DEF B Counter {})");
  Out("A", "sum").advise(&recorder, nullptr);
  for (const int n : {2, 0, 5}) Set("A", "add", n);
  Set("B", "add", 1);
  EXPECT_TRUE(recorder.values == (std::vector<Value>{Vec3{2, 0, 0}, Vec3{7, 0, 0}}));
  EXPECT_THAT(Get<MFString>("A", "log"), ElementsAre("now 2", "now 2", "now 7"));
  EXPECT_EQ(Get<Vec3>("B", "sum").x, 1);
}

TEST_F(Scripts, BuildRouteAndLoadThroughTheBrowserObject) {
  web["http://town.invalid/worlds/more.wrl"] = kHeader + "Switch {}";
  web["http://town.invalid/worlds/code.js"] = R"(function initialize() {
      var made = Browser.createVrmlFromString('Transform {}');
      root.addChildren = made;
      Browser.addRoute(root, 'scale_changed', made[0], 'set_translation');
      Browser.createVrmlFromURL(new MFString('more.wrl'), root, 'addChildren');
      Browser.setDescription('ready');
      Browser.loadURL(new MFString('help.html'), new MFString('target=_blank'));
    })";
  Load(
      "DEF Root Transform { children Script { field SFNode root USE Root directOutput TRUE url \"code.js\" } "
      "}");
  const std::weak_ptr<Node> root = browser.GetNode("Root");
  Set("Root", "scale", Vec3{2, 3, 4});
  ASSERT_EQ(Out("Root", "children").getSize(), 3u);
  EXPECT_EQ(Child(root.lock(), 1)->getEventOut("translation").getValue<Vec3>(), (Vec3{2, 3, 4}));
  EXPECT_THAT(heard, ElementsAre("status ready", "open http://town.invalid/worlds/help.html target=_blank"));

  Load("");
  EXPECT_TRUE(root.expired()) << "a script that refers to its parent must not keep it alive";
}

TEST_F(Scripts, OfAGuestCannotNavigateOrTamperWithTheWorld) {
  Load(
      "DEF Abs Script { eventIn SFFloat ask eventOut SFFloat out url \"javascript: function ask(x) { out = "
      "Math.abs(x); }\" }");
  eyes.clear();
  const NodePtr script = Child(
      AddGuest(R"(Script { eventOut SFBool ran field SFNode v Viewpoint { position 9 9 9 } url "javascript:
      function initialize() { Math.abs = function () { return 0; }; v.set_bind = true; Browser.loadURL(['http://x.invalid/']);
                              Browser.replaceWorld([]); Browser.setDescription('hi'); ran = true; }" })"));
  EXPECT_TRUE(script->getEventOut("ran").getValue<bool>());
  Set("Abs", "ask", -2.f);
  EXPECT_EQ(Get<float>("Abs", "out"), 2);
  EXPECT_THAT(heard, IsEmpty());
  EXPECT_THAT(eyes, IsEmpty());
}

TEST_F(Scripts, ThatRunAwayAreStoppedAndTheOthersGoOn) {
  Load(
      "DEF S Script { eventIn SFInt32 ask eventOut SFInt32 out url \"javascript: function ask(n) { out = n; "
      "}\" }");
  for (const std::string source : {
           "function initialize() { for (;;) try { for (;;); } catch (e) {} }",
           "for (;;);",
           "function initialize() { initialize(); }",
           "function initialize() { Array(4e9).join('x'); }",
           "function initialize() { var a = []; a.length = 4e9; out = a; }",
           "function initialize() { out = [0 / 0]; }",
           "function ( {",
       }) {
    const NodePtr script =
        Child(AddGuest("Script { eventOut MFFloat out url \"javascript:" + source + "\" }"));
    EXPECT_EQ(script->getEventOut("out").getSize(), 0u) << source;
  }
  Set("S", "ask", 3);
  EXPECT_EQ(Get<int>("S", "out"), 3);
}

}  // namespace
}  // namespace korvo::mv3d
