// The 3D view, at 800 by 600 with software GL, on a virtual display of its own.

#include <cmath>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <thread>

#include "bench/bench.h"
#include "platform/mv3d/browser_window.h"
#include "platform/os/clock.h"
#include "platform/os/files.h"
#include "platform/os/process.h"
#include "platform/os/strings.h"
#include "platform/win/application.h"

namespace korvo::bench {
namespace {

constexpr int kAvatars = 100;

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
DEF Clock TimeSensor { loop %s cycleInterval %g }
DEF Path PositionInterpolator { key [0 .5 1] keyValue [0 0 0, 1 0 1, 0 0 0] }
ROUTE Clock.fraction_changed TO Path.set_fraction ROUTE Path.value_changed TO Body.translation)";

class VirtualDisplay {
 public:
  VirtualDisplay() {
    for (int tries = 0; tries < 500 && !ready_ && !server_.Status(); ++tries) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      const std::string output = os::ReadFile(log_).value_or("");
      for (const std::string_view line : SplitLines(output)) {
        if (output.ends_with('\n') && ParseInt(line)) Use(line);
      }
    }
  }
  ~VirtualDisplay() {
    server_.Signal(SIGTERM);
    server_.Wait();
  }

  bool ready() const { return ready_; }

 private:
  void Use(std::string_view number) {
    setenv("DISPLAY", std::string(":").append(number).c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    ready_ = true;
  }

  os::TemporaryDirectory folder_;
  std::string log_ = folder_.path() + "log";
  os::Process server_{{"Xvfb", "-displayfd", "1", "-screen", "0", "1024x768x24", "-nolisten", "tcp"},
                      {{}, log_}};
  bool ready_ = false;
};

class Crowd : public mv3d::BrowserWindow {
 public:
  explicit Crowd(bool moving) {
    On(WM_PAINT, &Crowd::OnPaint);
    Create(WS_POPUP | WS_VISIBLE, CRect(0, 0, 800, 600), nullptr);
    os::WriteFile(folder_.path() + "world.wrl", kWorld);
    browser().SetUrl(folder_.path() + "world.wrl");
    for (int i = 0; i < kAvatars; ++i) {
      browser().AddNode(
          browser().CreateVrmlFromString(Format(kAvatar, i % 10 * 3 / 2 - 7, 5 - i / 10 * 2, i / 100.0, i,
                                                moving ? "TRUE" : "FALSE", 2 + i / 50.0)));
    }
  }

  /** Returns the number of frames that were painted meanwhile. */
  int RunFor(UINT milliseconds) {
    frames_ = 0;
    const os::Ticks end = os::NowTicks() + milliseconds;
    CWnd alarm;
    alarm.CreateMessageWindow();
    alarm.SetTimer(1, milliseconds);
    RunMessageLoopUntil([end] { return os::NowTicks() >= end; });
    return frames_;
  }

 private:
  void OnPaint() {
    ++frames_;
    Default();
  }

  os::TemporaryDirectory folder_;
  int frames_ = 0;
};

double WithCrowd(bool moving, const std::function<double(Crowd&)>& measure) {
  const VirtualDisplay display;
  if (!display.ready()) return NAN;
  const WindowSystem windows("korvo-bench");
  Crowd crowd(moving);
  crowd.RunFor(1000);
  crowd.RunFor(1500);
  return measure(crowd);
}

double FramesPerSecond(Crowd& crowd) {
  crowd.browser().SetFrameInterval(1);
  return Median(5, [&] {
    int frames = 0;
    const double seconds = WallSeconds([&] { frames = crowd.RunFor(600); });
    return frames > 1 ? frames / seconds : NAN;
  });
}

// Of the whole process, for GL draws on threads of its own.
double IdlePercent(Crowd& crowd) {
  const std::clock_t start = std::clock();
  const double seconds = WallSeconds([&] { crowd.RunFor(2000); });
  return 100.0 * static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC / seconds;
}

const Registration kIdle({"3d/idle", "CPU while nothing moves, 3D view open", Bound::kAtMost, 1, "%",
                          [] { return WithCrowd(false, IdlePercent); }});
const Registration kFrames({"3d/frames", "100 moving avatars, 800 x 600, software GL", Bound::kAtLeast, 60,
                            "fps", [] { return WithCrowd(true, FramesPerSecond); }});

}  // namespace
}  // namespace korvo::bench
