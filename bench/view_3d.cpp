// The 3D view, at 800 by 600 with software GL, on a virtual display of its own.

#include <cmath>

#include "bench/bench.h"
#include "bench/virtual_display.h"
#include "platform/mv3d/browser_window.h"
#include "platform/os/clock.h"
#include "platform/os/files.h"
#include "platform/os/strings.h"
#include "platform/win/application.h"

namespace korvo::bench {
namespace {

constexpr int kAvatars = 100;

// The ground is .2 thick and centred at -.1, which puts its top at height 0, where the figures'
// legs end.
constexpr char kWorld[] = R"(#VRML V2.0 utf8
Viewpoint { position 0 5 16 orientation 1 0 0 -0.3 }
Background { skyColor [.1 .3 .8, .9 .9 1] skyAngle 1.57 }
DirectionalLight { direction -1 -2 -1 intensity .5 ambientIntensity .5 }
Transform { translation 0 -.1 0 children Shape { geometry Box { size 60 .2 60 } appearance Appearance { material Material {}
  texture PixelTexture { image 2 2 1 220 160 160 220 } textureTransform TextureTransform { scale 30 30 } } } })";

// Each is a model of its own, with seven parts and a name tag, and walks to and fro.
constexpr char kAvatar[] = R"(
PROTO Part [ field SFVec3f at 0 0 0  field SFNode shape NULL  field SFNode look NULL ] {
  Transform { translation IS at children Shape { geometry IS shape appearance IS look } } }
Transform { translation %d 0 %d children DEF Body Transform { children [ TouchSensor {}
  Part { at 0 1.6 0 shape Sphere { radius .14 } look Appearance { material Material { diffuseColor 1 .8 .6 } } }
  Part { at 0 1.8 0 shape Cone { bottomRadius .18 height .2 } look DEF Cloth Appearance { material Material { diffuseColor %g .4 .7 } } }
  Part { at 0 1.15 0 shape Box { size .4 .6 .22 } look USE Cloth }
  Part { at .27 1.12 0 shape DEF Arm Cylinder { radius .05 height .6 } look USE Cloth } Part { at -.27 1.12 0 shape USE Arm look USE Cloth }
  Part { at .1 .42 0 shape DEF Leg Cylinder { radius .08 height .85 } look USE Cloth } Part { at -.1 .42 0 shape USE Leg look USE Cloth }
  Billboard { children Part { at 0 2 0 shape Text { string "Member %d" fontStyle FontStyle { size .2 justify "MIDDLE" } } } } ] } }
DEF Clock TimeSensor { loop TRUE cycleInterval %g }
DEF Path PositionInterpolator { key [0 .5 1] keyValue [0 0 0, 1 0 1, 0 0 0] }
ROUTE Clock.fraction_changed TO Path.set_fraction ROUTE Path.value_changed TO Body.translation)";

// A window that loads the world, adds the figures and counts its own paint messages. RunFor()
// drives the message loop, so nothing is counted between its calls.
class Crowd : public mv3d::BrowserWindow {
 public:
  Crowd() {
    // Registered before Create(), which makes the window visible, so that not even the first paint
    // goes uncounted.
    On(WM_PAINT, &Crowd::OnPaint);
    Create(WS_POPUP | WS_VISIBLE, CRect(0, 0, 800, 600), nullptr);
    os::WriteFile(folder_.path() + "world.wrl", kWorld);
    browser().SetUrl(folder_.path() + "world.wrl");
    for (int i = 0; i < kAvatars; ++i) {
      // Ten columns by ten rows, in whole-number arithmetic. Number 37 has column 7 and row 3: 7 *
      // 3 / 2 - 7 is 3 across, and 5 - 3 * 2 is -1 in depth. Its red is 0.37 and its walk takes
      // 2.74 s. As the periods differ, the figures do not move in step.
      browser().AddNode(browser().CreateVrmlFromString(
          Format(kAvatar, i % 10 * 3 / 2 - 7, 5 - i / 10 * 2, i / 100.0, i, 2 + i / 50.0)));
    }
  }

  /** Returns the number of frames that were painted meanwhile. */
  int RunFor(UINT milliseconds) {
    frames_ = 0;
    const os::Ticks end = os::NowTicks() + milliseconds;
    // The timer's message wakes the loop at the end of the run, which might otherwise wait on for
    // a message when nothing is being painted.
    CWnd alarm;
    alarm.CreateMessageWindow();
    alarm.SetTimer(1, milliseconds);
    RunMessageLoopUntil([end] { return os::NowTicks() >= end; });
    return frames_;
  }

 private:
  void OnPaint() {
    // Counts the message, then hands it on, so that the painting itself goes ahead as it would
    // without the counter.
    ++frames_;
    Default();
  }

  // A member, so that the world's file is there for as long as the browser may read it.
  os::TemporaryDirectory folder_;
  int frames_ = 0;
};

// The order of the locals matters: the display sets the environment that the window system reads
// when it connects, and the crowd needs both. They are destroyed in reverse.
double FramesPerSecond() {
  const VirtualDisplay display;
  if (!display.ready()) return NAN;
  const WindowSystem windows("korvo-bench");
  Crowd crowd;
  // The counts of these two runs are dropped. They give the world and the hundred models time to
  // load before the frame interval is lowered and measuring begins.
  crowd.RunFor(1000);
  crowd.RunFor(1500);
  crowd.browser().SetFrameInterval(1);
  return Median(5, [&] {
    int frames = 0;
    const double seconds = WallSeconds([&] { frames = crowd.RunFor(600); });
    // A run with one frame or none gives no rate. Otherwise 45 frames in 0.6 s make 75, which
    // meets the bound of 60.
    return frames > 1 ? frames / seconds : NAN;
  });
}

const Registration kFrames({"3d/frames", "100 moving avatars, 800 x 600, software GL", Bound::kAtLeast, 60,
                            "fps", FramesPerSecond});

}  // namespace
}  // namespace korvo::bench
