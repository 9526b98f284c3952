/*
 * Loads small VRML worlds as text into a browser window and judges the drawing by the colour of
 * single pixels. The tables pair a scene with the colour that the rules for lights, textures, fog,
 * skies and levels give at the centre of the view, so each scene puts what it tests there. Tests
 * that send events to named nodes let the window settle before they look again, since a pixel
 * shows what was last drawn. The closing tests load damaged and large scenes, where surviving, or
 * drawing something at all, is the point.
 */
#include <cmath>
#include <random>

#include "platform/os/clock.h"
#include "platform/os/strings.h"
#include "tests/platform/mv3d/browser_fixture.h"

namespace korvo::mv3d {
namespace {

MATCHER_P(Looks, color, Format("looks like %06x", static_cast<unsigned>(color))) {
  const auto apart = [](int a, int b) { return std::abs(a - b); };
  *result_listener << Format("%06x", static_cast<unsigned>(arg));
  // The channel that is furthest off decides, and a difference of 16 is already too much: for an
  // expected 128, values from 113 to 143 pass. That absorbs rounding in lighting and blending but
  // still tells an ambient 51 from black.
  return std::max({apart(GetRValue(arg), GetRValue(color)), apart(GetGValue(arg), GetGValue(color)),
                   apart(GetBValue(arg), GetBValue(color))}) < 16;
}

constexpr COLORREF kBlack = RGB(0, 0, 0), kWhite = RGB(255, 255, 255), kRed = RGB(255, 0, 0),
                   kGreen = RGB(0, 255, 0), kBlue = RGB(0, 0, 255);

class Drawing : public BrowserTest {
 protected:
  COLORREF Middle() { return test::PixelAt(window, kMiddle); }

  // Both parts are pasted in as VRML text, so the first can join several fields. Left empty, it
  // gives an Appearance without a material, which VRML draws unlit and white. The default box
  // reaches from -1 to 1 on each axis, so its front stands at z = 1.
  static std::string Shape(const std::string& appearance, const std::string& geometry = "Box {}") {
    return "Shape { appearance Appearance { " + appearance + " } geometry " + geometry + " }";
  }
};

// Many cases differ from a neighbour in one rule: a directional light stays inside its group while
// a point light shines out of it, and the same back face is hidden in a solid set but drawn with
// solid FALSE. The notch is a concave face whose dent covers the centre; filling it as if it were
// convex would paint that pixel red.
TEST_F(Drawing, ShowsWhatTheStandardSays) {
  const std::string red = "material Material { diffuseColor 1 0 0 }",
                    dark = "NavigationInfo { headlight FALSE }";
  // The corners run counterclockwise for a viewer on the +z side, so the index list 3 2 1 0 turns
  // the back of the face to the viewer.
  const std::string square = "coord Coordinate { point [-1 -1 0, 1 -1 0, 1 1 0, -1 1 0] }";
  // The two middle texels are both green, so the centre of the box, at s = 0.5 on their border, is
  // green however the texture is filtered. The moved case takes s to (0.5 + 1.25) * 0.5 = 0.875,
  // the centre of the blue texel.
  const std::string stripes = "texture PixelTexture { image 4 1 3 0xff0000 0x00ff00 0x00ff00 0x0000ff }";
  // The halves follow from the scenes' numbers: attenuation 2 0 0 divides the light by 2, and fog
  // with a range of 18 has half its effect over the 9 units from the viewer at z = 10 to the box
  // front at z = 1. Ambient light gives 255 * 0.2 = 51, as 0.2 is a material's default
  // ambientIntensity.
  const struct {
    std::string what, text;
    COLORREF color;
  } cases[] = {
      {"no material", Shape(""), kWhite},
      {"the headlight", Shape(red), kRed},
      {"no light", dark + Shape(red), kBlack},
      {"a sibling's light", dark + "DirectionalLight { intensity 0.5 }" + Shape(red), RGB(128, 0, 0)},
      {"a light in another group", dark + "Group { children DirectionalLight {} }" + Shape(red), kBlack},
      {"ambient light", dark + "DirectionalLight { intensity 0 ambientIntensity 1 }" + Shape(red),
       RGB(51, 0, 0)},
      {"a lamp", dark + "Group { children PointLight { location 0 0 50 attenuation 2 0 0 } }" + Shape(red),
       RGB(128, 0, 0)},
      {"a lamp out of reach", dark + "PointLight { location 0 0 50 radius 5 }" + Shape(red), kBlack},
      {"a spot", dark + "SpotLight { location 0 0 50 }" + Shape(red), kRed},
      {"a spot that looks away", dark + "SpotLight { location 0 0 50 direction 1 0 0 }" + Shape(red), kBlack},
      {"a mirrored shape", "Transform { scale -1 1 1 children " + Shape(red) + "}", kRed},
      {"the back of a solid", Shape(red, "IndexedFaceSet { coordIndex [3 2 1 0] " + square + "}"), kBlack},
      {"the back of a sheet", Shape(red, "IndexedFaceSet { solid FALSE coordIndex [3 2 1 0] " + square + "}"),
       kRed},
      {"a clockwise face", Shape(red, "IndexedFaceSet { ccw FALSE coordIndex [3 2 1 0] " + square + "}"),
       kRed},
      {"a face's colour",
       Shape(red,
             "IndexedFaceSet { coordIndex [0 1 2 3] colorPerVertex FALSE colorIndex 1 color Color { color [0 "
             "1 0, 0 0 1] } " +
                 square + "}"),
       kBlue},
      {"a notch",
       Shape(red,
             "IndexedFaceSet { convex FALSE coordIndex [0 1 2 3] coord Coordinate { point [-1 -1 0, 0 0.5 0, "
             "1 -1 0, 0 1 0] } }"),
       kBlack},
      {"an extrusion", Shape(red, "Extrusion { spine [0 -1 0, 0 1 0] }"), kRed},
      {"a texture", Shape(red + stripes), kGreen},
      {"a moved texture",
       Shape(stripes + "textureTransform TextureTransform { translation 1.25 0 scale 0.5 1 }"), kBlue},
      {"a grey texture", Shape(red + "texture PixelTexture { image 1 1 1 0x80 }"), RGB(128, 0, 0)},
      {"a clear texture", Shape("texture PixelTexture { image 1 1 4 0xffffff00 }"), kBlack},
      {"glass before a wall",
       Shape("material Material { diffuseColor 0 0 1 transparency 0.5 }") + Shape(red, "Box { size 1 1 1 }"),
       RGB(128, 0, 128)},
      {"fog", "Fog { color 0 0 1 visibilityRange 18 }" + Shape(red), RGB(128, 0, 128)},
      {"the sky", "Background { skyAngle [1 2] skyColor [1 0 0, 0 1 0, 0 1 0] }", kGreen},
      {"the ground", "Background { groundAngle 2 groundColor [0 0 1, 0 0 1] }", kBlue},
      {"a billboard",
       "Transform { rotation 0 1 0 3 children Billboard { children " +
           Shape(red, "IndexedFaceSet { coordIndex [0 1 2 3] " + square + "}") + "} }",
       kRed},
      {"a far level", "LOD { range 5 level [" + Shape(red) + Shape("") + "] }", kWhite},
      {"a letter",
       Shape(red,
             "Text { string \"I\" fontStyle FontStyle { size 5 family \"SANS\" style \"BOLD\" justify "
             "[\"MIDDLE\" \"MIDDLE\"] } }"),
       kRed},
  };
  for (const auto& each : cases) {
    Load(each.text);
    EXPECT_THAT(Middle(), Looks(each.color)) << each.what;
  }
}

TEST_F(Drawing, BindsTheSkyThatTheWorldShowsAndTurnsItWithTheGroupsAboveIt) {
  // Red above, green around the viewer, blue below.
  const std::string sky =
      "Background { skyAngle [0.3 1.2 1.9 2.8] skyColor [1 0 0, 1 0 0, 0 1 0, 0 1 0, 0 0 1] }";
  // About the x axis, -90 degrees carries the top of the sky from +y to -z, where the viewer
  // looks, so up shows red. The opposite turn brings the bottom there, so down shows blue.
  const std::string up = "Transform { rotation 1 0 0 -1.5708 children ",
                    down = "Transform { rotation 1 0 0 1.5708 children ";
  // The level cases keep the blue sky in the second level: with a range of 100, a viewer 10 units
  // away gets the first one, and a viewer at 500 the second. Of a prototype only the first node is
  // drawn, so a background behind it must not be bound.
  const struct {
    std::string what, text;
    COLORREF color;
  } cases[] = {
      {"a sky in a choice not shown", "Switch { choice Background { skyColor 0 0 1 } } " + sky, kGreen},
      {"a sky in a level not shown",
       "LOD { range 100 level [Group {} Background { skyColor 0 0 1 }] } " + sky, kGreen},
      {"a sky in the level that the viewpoint sees",
       "LOD { range 100 level [Group {} Background { skyColor 0 0 1 }] } Viewpoint { position 0 0 500 } " +
           sky,
       kBlue},
      {"a sky after the first node of a prototype",
       "PROTO Sky [] { Group {} Background { skyColor 0 0 1 } } Sky {} " + sky, kGreen},
      {"a sky shrunk to nothing", "Transform { scale 0 0 0 children Background { skyColor 0 0 1 } } " + sky,
       kBlue},
      {"a turned sky", up + sky + " }", kRed},
      {"a chosen sky in a turned group", down + "Switch { whichChoice 0 choice " + sky + " } }", kBlue},
  };
  for (const auto& each : cases) {
    Load(each.text);
    EXPECT_THAT(Middle(), Looks(each.color)) << each.what;
  }

  // Bound by an event, a sky that is not shown still turns with its groups, also when they change.
  Load("DEF Turn " + up + "DEF Choice Switch { choice DEF Sky " + sky + " } } " + up +
       "Switch { choice DEF Holder Group {} } }");
  EXPECT_THAT(Middle(), Looks(kBlack));
  ASSERT_TRUE(Set("Sky", "set_bind", true));
  Settle();
  EXPECT_THAT(Middle(), Looks(kRed));
  ASSERT_TRUE(Set("Turn", "set_rotation", Rotation{1, 0, 0, 1.5708f}));
  Settle();
  EXPECT_THAT(Middle(), Looks(kBlue));
  // Emptying the switch first leaves Holder as the sky's only parent. That group is turned by up
  // again, so the colour must go from blue back to red; if the old path were still used, it would
  // stay blue.
  ASSERT_TRUE(Set("Choice", "set_choice", MFNode{}));
  Settle();
  ASSERT_TRUE(Set("Holder", "set_children", MFNode{browser.GetNode("Sky")}));
  Settle();
  EXPECT_THAT(Middle(), Looks(kRed));

  // A billboard that faces the viewer undoes the turn above it, for a sky that is shown and one that is not.
  for (const std::string& choice : {"whichChoice 0"s, ""s}) {
    Load(up + "Billboard { axisOfRotation 0 0 0 children Switch { " + choice + " choice DEF Sky " + sky +
         " } } }");
    ASSERT_TRUE(Set("Sky", "set_bind", true));
    Settle();
    EXPECT_THAT(Middle(), Looks(kGreen)) << choice;
  }
}

// A wall of one square, 20 units wide, faces the viewer; lamps stand a unit in front of it.
TEST_F(Drawing, LampsLightTheWallWhereTheyStandAndFadeAway) {
  // The corners lie about 14 units from the middle, so light worked out at the corners alone would
  // miss the bright spot before the lamp.
  const std::string wall =
      "NavigationInfo { headlight FALSE } Viewpoint { position 0 0 10 fieldOfView 1.5 } " +
      Shape("material Material { diffuseColor 1 0 0 }",
            "IndexedFaceSet { coordIndex [0 1 2 3] coord Coordinate { point [-10 -10 0, 10 -10 0, 10 10 0, "
            "-10 10 0] } }");
  const CPoint aside{kMiddle.x + 170, kMiddle.y};  // about 7 units from the middle of the wall
  const auto red = [&](CPoint point) { return GetRValue(test::PixelAt(window, point)); };
  const struct {
    std::string what, lamp;
    CPoint lit, dark;
  } cases[] = {
      {"a lamp before the middle", "PointLight { location 0 0 1 attenuation 0 1 0 }", kMiddle, aside},
      {"a lamp before the side", "PointLight { location 7 0 1 attenuation 0 1 0 }", aside, kMiddle},
  };
  for (const auto& each : cases) {
    Load(wall + each.lamp);
    // Attenuation 0 1 0 divides the light by the distance, and the slant at which it strikes
    // weakens it again. Straight before the lamp the distance is 1 and red is full; 7 units aside
    // it is about 7.07, which leaves 255 / 7.07 / 7.07, about 5.
    EXPECT_GT(red(each.lit), 160) << each.what;
    EXPECT_LT(red(each.dark), 40) << each.what;
  }
  // Parallel light does not fade and meets the flat wall at one angle, so both points must be
  // equally bright.
  Load(wall + "DirectionalLight { direction 0 0 -1 }");
  EXPECT_THAT(Middle(), Looks(kRed));
  EXPECT_THAT(test::PixelAt(window, aside), Looks(kRed));
}

TEST_F(Drawing, FollowsEventsButNotInsideABatch) {
  Load(Shape("material DEF M Material { diffuseColor 1 0 0 }"));
  browser.BeginUpdate();
  Set("M", "diffuseColor", Color{0, 1, 0});
  // Settling inside the batch gives a redraw its chance, so red here means that the change is
  // really held back.
  Settle();
  EXPECT_THAT(Middle(), Looks(kRed));
  browser.EndUpdate();
  Settle();
  EXPECT_THAT(Middle(), Looks(kGreen));
}

TEST_F(Drawing, LoadsPicturesForTexturesAndPanoramas) {
  // The s suffix keeps the zero bytes; taken as a plain C string, the picture would end at the
  // first of them.
  web["http://town.invalid/worlds/red.gif"] =
      "GIF89a\1\0\1\0\x80\0\0\xff\0\0\0\0\0,\0\0\0\0\1\0\1\0\0\2\2\x44\1\0;"s;
  web["http://town.invalid/worlds/broken.png"] = "\x89PNG and no more";
  // The broken picture comes first in the list, so red appears only if a failed decode moves on to
  // the next address.
  for (const std::string& text : {Shape("texture ImageTexture { url [\"broken.png\" \"red.gif\"] }"),
                                  "Background { frontUrl \"red.gif\" }"s}) {
    Load(text);
    EXPECT_THAT(Middle(), Looks(kRed)) << text;
  }
}

TEST_F(Drawing, SurvivesScenesWithAbsurdNumbers) {
  constexpr const char* kNumbers[] = {"0", "-1", "-7", "99", "65536", "2147483647", "-2147483648"};
  constexpr const char* kFractions[] = {"3e38", "-3e38", "1e-38", "1e19", "-0.0"};
  // The fixed seed yields the same damaged scenes in every run, so a failure can be repeated.
  std::mt19937 random(1);
  for (int round = 0; round < 40; ++round) {
    const std::string scene =
        *os::ReadFile(round % 2 ? KORVO_SCENES "gallery.wrl" : KORVO_SCENES "events.wrl");
    std::string text;
    // Splitting at blanks alone leaves line breaks inside the words, so a number that touches a
    // line break or a bracket stays as it is.
    for (const std::string_view word : Split(scene, ' ')) {
      const bool number = !word.empty() && word.find_first_not_of("0123456789.-") == std::string_view::npos;
      if (!number || random() % 30 != 0) {
        text += word;
      } else {
        // A word with a point becomes a fraction and one without a whole number, so integer fields
        // still get integers. 3e38 is just below the largest float, about 3.4e38, so merely
        // doubling it overflows.
        text += Contains(word, ".") ? kFractions[random() % std::size(kFractions)]
                                    : kNumbers[random() % std::size(kNumbers)];
      }
      text += ' ';
    }
    Load(text, 60ms);
    test::Click(window, kMiddle);
  }
  // The pictures in between are not judged; this shows that the same window still draws a plain
  // scene afterwards.
  Load(Shape(""));
  EXPECT_THAT(Middle(), Looks(kWhite));
}

TEST_F(Drawing, ShowsWholeScenesIncludingThoseOfOtherPrograms) {
  const std::string models = "/usr/share/assimp/models/WRL/";
  const struct {
    std::string path, camera;
  } scenes[] = {
      {KORVO_SCENES "gallery.wrl", ""},
      {models + "Wuson.wrl", "Viewpoint { position 5 0 -0.7 orientation 0 1 0 1.57 }"},
      {models + "MotionCaptureROM.WRL", "Viewpoint { position 0 45 90 }"},
  };
  constexpr double kDanceSeconds = 45.27;
  for (const auto& scene : scenes) {
    // Moves the clock to the next multiple of the dance's length, so that the animation is caught
    // at the same phase whenever the test runs. At 100 seconds, 9.46 have passed since the last
    // multiple, and 35.81 more lead to 135.81, three times 45.27.
    const double toStartOfDance = kDanceSeconds - std::fmod(Now(), kDanceSeconds);
    os::ManualClock::Current()->Advance(std::lround(toStartOfDance * os::kTicksPerSecond));
    // A scene with a camera is wrapped in a file that names the viewpoint before the Inline, so
    // that this viewpoint is the first one found and gets bound.
    browser.SetUrl(scene.camera.empty()
                       ? scene.path
                       : Save("scene.wrl", kHeader + scene.camera + "Inline { url \"" + scene.path + "\" }"));
    test::RunFor(100ms);
    EXPECT_THAT(heard, IsEmpty());
    // The corner stands for the background: the test asks only that something else is drawn in the
    // middle.
    EXPECT_THAT(Middle(), testing::Not(Looks(test::PixelAt(window, {1, 1})))) << scene.path;
    test::SaveScreenshot(window, os::FileNameOf(scene.path));
  }
}

}  // namespace
}  // namespace korvo::mv3d
