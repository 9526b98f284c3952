/*
 * Runs scripts inside worlds and guests and checks what they compute, what they may do and how
 * they are stopped. Each script sits in a url field as javascript: or vrmlscript: text, or in a
 * file of its own, and reports through its eventOuts, which the tests read back. What it asks of
 * the browser shows in heard and eyes. The later tests feed it code that would run, grow or
 * recurse without end, and check that the rest goes on.
 */
#include "platform/mv3d/scene/limits.h"
#include "tests/platform/mv3d/browser_fixture.h"

namespace korvo::mv3d {
namespace {

using Scripts = BrowserTest;

TEST_F(Scripts, ComputeWithTheStandardClassesAndSeeNothingOfTheHost) {
  // Each expression is pasted into a url that is itself a quoted VRML string, so it uses single
  // quotes throughout. In the first case, at is 1 1 1, so (1 2 3 + 1 1 1) * 2 gives 4 6 8. A plain
  // sort compares as text, which puts 10 before 2. The last case names six host objects, and once
  // each undefined is removed five commas remain.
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
      {"[3, 10, 2].sort().concat([2, 1].sort(function (a, b) { return a - b; }), 'extends').join('-')",
       "10-2-3-1-2-extends"},
      {"(m = new VrmlMatrix(), m.setTransform(at, new SFRotation(0, 1, 0, Math.PI / 2), new SFVec3f(2, 2, "
       "2)),"
       " p = m.multVecMatrix(new SFVec3f(1, 0, 0)), [p.x, p.z, m.inverse().multVecMatrix(p).x, "
       "m[3][1]].map(Math.round))",
       "1,-1,1,1"},
      {"(m = new VrmlMatrix(), m.setTransform(at, new SFRotation(1, 0, 0, 3), new SFVec3f(2, 3, 40)), r = "
       "new SFRotation(),"
       " s = new SFVec3f(), m.getTransform(null, r, s), [r.x, r.angle, s.x, s.z].map(Math.round))",
       "1,3,2,40"},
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
  // The 0 leaves sum alone and so sends no event. For 5 the function fails after setting sum, yet
  // the 7 is still sent.
  EXPECT_TRUE(recorder.values == (std::vector<Value>{Vec3{2, 0, 0}, Vec3{7, 0, 0}}));
  // eventsProcessed runs after each event, even the one whose handler failed. The script's last
  // line is a comment without a line end, which must not swallow anything added behind it.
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
  // The script holds Root and Root holds the script, so this weak pointer shows at the end whether
  // that circle is broken when the world goes.
  const std::weak_ptr<Node> root = browser.GetNode("Root");
  Set("Root", "scale", Vec3{2, 3, 4});
  // The three are the script itself, the Transform it made and the Switch from more.wrl. Child 1
  // then follows Root's scale through the route that the script added.
  ASSERT_EQ(Out("Root", "children").getSize(), 3u);
  EXPECT_EQ(Child(root.lock(), 1)->getEventOut("translation").getValue<Vec3>(), (Vec3{2, 3, 4}));
  EXPECT_THAT(heard, ElementsAre("status ready", "open http://town.invalid/worlds/help.html _blank"));

  Load("");
  EXPECT_TRUE(root.expired()) << "a script that refers to its parent must not keep it alive";
}

TEST_F(Scripts, OfAGuestCannotNavigateOrTamperWithTheWorld) {
  Load(
      "DEF Abs Script { eventIn SFFloat ask eventOut SFFloat out url \"javascript: function ask(x) { out = "
      "Math.abs(x); }\" }");
  // The world's own first viewpoint is cleared away, so that anything in eyes afterwards would
  // come from the guest binding its Viewpoint.
  eyes.clear();
  const NodePtr script = Child(
      AddGuest(R"(Script { eventOut SFBool ran field SFNode v Viewpoint { position 9 9 9 } url "javascript:
      function initialize() { Math.abs = function () { return 0; }; v.set_bind = true; Browser.loadURL(['http://x.invalid/']);
                              Browser.replaceWorld([]); Browser.setDescription('hi'); ran = true; }" })"));
  // ran is set last, so the refused calls must pass without an exception. Without this check the
  // empty lists below could also mean that the script did not run.
  EXPECT_TRUE(script->getEventOut("ran").getValue<bool>());
  Set("Abs", "ask", -2.f);
  // The guest replaced Math.abs with a function that returns 0. The 2 shows that the world's
  // scripts have their own Math.
  EXPECT_EQ(Get<float>("Abs", "out"), 2);
  EXPECT_THAT(heard, IsEmpty());
  EXPECT_THAT(eyes, IsEmpty());
}

TEST_F(Scripts, ShutDownOnceWhenTheirFileGoesButCannotNavigateThen) {
  web["http://town.invalid/worlds/part.wrl"] = kHeader + R"(Script { eventOut SFInt32 ends url "javascript:
      function shutdown() { ends = ends + 1; Browser.loadURL(['next.wrl']); }" })";
  Load("DEF Part Inline { url \"part.wrl\" }");
  // Holding the node keeps its eventOut readable after its file and world are gone.
  const NodePtr script = Child(browser.GetNode("Part"));
  EXPECT_EQ(script->getEventOut("ends").getValue<int>(), 0);
  Load("");
  EXPECT_EQ(script->getEventOut("ends").getValue<int>(), 1);
  EXPECT_THAT(heard, IsEmpty());
}

// The watchdog is no help against these: each would crash, stall or fill the memory within one built-in call.
TEST_F(Scripts, OfAGuestAreRefusedWhatCannotBeInterrupted) {
  Load("");
  // text(n) doubles a letter n times, so text(22) has 4,194,304. With text(17), each of 131,072
  // matches would be replaced by all that stands before it, about 8.6 billion letters in total.
  for (const std::string attack : {
           "Math.max(...Array(1e6))",
           "Math.max(...text(22))",
           "(function () { arguments.length = 1e7; Math.max(...arguments); })()",
           "e = new Error(); e.name = e; String(e)",
           "String({toString: ''.trim})",
           "a = []; a.join = a.toString; String(a)",
           "[].concat(Array(4e9))",
           "JSON.stringify(Array(4e9))",
           "/a*a*a*a*a*b/.test(text(10))",
           "text(17).replace(/a/g, '$`')",
           "text(21).indexOf(text(19) + 'b' + text(19))",
           "(function* () {}).constructor(text(22))",
       }) {
    const NodePtr script = Child(AddGuest(R"(Script { eventOut SFBool refused url "javascript:
        function text(doublings) { for (var s = 'a'; doublings--;) s += s; return s; }
        function initialize() { try { )" + attack +
                                          "; } catch (error) { refused = true; } }\" }"));
    // refused is set in the script's own catch, so each call has to fail with an ordinary error
    // that the script can handle, not by ending the script.
    EXPECT_TRUE(script->getEventOut("refused").getValue<bool>()) << attack;
  }
}

TEST_F(Scripts, OfAWorldThatDoubleATextAreStoppedWithinTheirMemory) {
  Load("");
  const std::size_t before = PeakMemory();
  // Memory that the engine has had stays with the program, so one text grows here, and one only.
  Load(
      "DEF Grower Script { url \"javascript: function initialize() { var s = 'a'; for (;;) s = s + s; }\" }");
  // Getting here at all shows that the endless loop was stopped. The bound shows that it was
  // stopped before the text outgrew the scripts' share.
  EXPECT_LT(PeakMemory() - before, kWorldAllowance.scriptMemory);
}

TEST_F(Scripts, ThatRunAwayAreStoppedAndTheOthersGoOn) {
  Load(
      "DEF S Script { eventIn SFInt32 ask eventOut SFInt32 out url \"javascript: function ask(n) { out = n; "
      "}\" }");
  // The first source catches whatever is thrown and loops again, so the stop must be one that a
  // script cannot catch. Others fail by recursion, by huge lists, by a syntax error or by sending
  // NaN, which no field takes.
  for (const std::string source : {
           "function initialize() { for (;;) try { for (;;); } catch (e) {} }",
           "for (;;);",
           "function initialize() { initialize(); }",
           "function initialize() { Array(4e9).join('x'); }",
           "function initialize() { var a = []; a.length = 4e9; out = a; }",
           "function initialize() { out = [0 / 0]; }",
           "function ( {",
           "function initialize() { new (class extends Object {})(); out = [1]; }",
       }) {
    const NodePtr script =
        Child(AddGuest("Script { eventOut MFFloat out url \"javascript:" + source + "\" }"));
    // The list stays empty in every case, also for the last source, which must not get as far as
    // setting out to [1].
    EXPECT_EQ(script->getEventOut("out").getSize(), 0u) << source;
  }
  // The world's script was loaded before all of these and must still answer.
  Set("S", "ask", 3);
  EXPECT_EQ(Get<int>("S", "out"), 3);
}

}  // namespace
}  // namespace korvo::mv3d
