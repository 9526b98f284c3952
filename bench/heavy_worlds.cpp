// Worlds at the limits of what a scene may hold, while another member walks in front of the viewer. Drawing
// them takes software GL a second or more; the chat and the end of the program must not wait for that.

#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <optional>
#include <thread>
#include <variant>

#include "bench/bench.h"
#include "bench/visit.h"
#include "korvo/csapi.h"
#include "platform/os/strings.h"
#include "tests/support/eventually.h"

namespace korvo::bench {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr int kRuns = 3;
constexpr std::uint32_t kBotClientType = 0x31;
// The skyColor 0.2 0.4 0.8 of kHead in eight bits a channel: 51, 102 and 204.
constexpr std::uint32_t kSky = 0x3366CC;
// The pixel that Arrive watches; once it has the sky's colour, the world's first picture is there.
constexpr int kSkyX = VirtualDisplay::kWidth / 2, kSkyY = 60;

constexpr char kServerIni[] = "[Place World]\nurl = world.vtx\n";
constexpr char kPlace[] =
    "server %HOST%\nport %PORT%\nscene world.vtx\nsname World\n3dscene world.wrl\nuseversionserver 0\n";
constexpr char kScene[] = "world.vtx World";
constexpr char kHead[] = R"(#VRML V2.0 utf8
Background { skyColor 0.2 0.4 0.8 }
Viewpoint { position 0 1.75 30 }
Transform { translation 0 -0.1 0 children Shape {
  appearance Appearance { material Material { diffuseColor .3 .6 .3 } } geometry Box { size 200 .2 200 } } }
)";

std::string LightWorld() {
  return std::string(kHead) +
         "Shape { appearance Appearance { material Material { diffuseColor 1 0 0 } } geometry Box {} }\n";
}

/** A million triangles, as boxes of twelve, each of a size of its own. */
std::string TriangleWorld() {
  // 83,334 boxes of 12 triangles make 1,000,008. They fill 290 rows of up to 288.
  constexpr int kBoxes = 83'334, kRow = 288;
  std::string world = kHead;
  for (int box = 0; box < kBoxes; ++box) {
    const int row = box / kRow;
    // Boxes stand 0.7 apart and are 0.4 wide, so they do not touch. Along a row, x runs from -100
    // to 100.9.
    world += Format(
        "Transform { translation %.1f .3 %.1f children Shape { appearance Appearance { material Material { "
        "diffuseColor %.1f .5 .5 } } geometry Box { size .4 %.3f .4 } } }\n",
        box % kRow * 0.7 - 100, row * 0.7 - 100, box % 10 / 10.0, 0.4 + box % 97 / 500.0);
  }
  return world;
}

/** Groups that each hold the one before them twice, for 2^40 boxes: far past what one frame visits. */
std::string UseWorld() {
  constexpr int kDoublings = 40;
  std::string world =
      std::string(kHead) +
      "DEF L0 Transform { translation 0 1 0 children Shape { appearance Appearance { material "
      "Material { diffuseColor 0 0 1 } } geometry Box { size .2 .2 .2 } } }\n";
  // The text grows by one definition a level while the boxes double: L1 holds 2, L2 holds 4, L40
  // holds 2^40. The levels go upwards because a USE can only name a DEF that came before it.
  for (int level = 1; level <= kDoublings; ++level) {
    world += Format(
        "DEF L%d Transform { translation %g 0 %g children [ USE L%d Transform { translation %g "
        "%g 0 children USE L%d } ] }\n",
        level, -0.01 * level, -0.02 * (level % 7), level - 1, 0.03 * (level % 5), 0.01 * (level % 3),
        level - 1);
  }
  return world;
}

/** Another member, who walks in a circle in front of the viewer from the moment it has entered. */
class Walker {
 public:
  explicit Walker(int port) : thread_([this, port] { Walk(port); }) {}
  ~Walker() {
    // Walk sees the flag at its next step and closes its session. The join keeps the flags and the
    // session's pointer to this object valid until then.
    stop_ = true;
    thread_.join();
  }
  Walker(const Walker&) = delete;
  Walker& operator=(const Walker&) = delete;

  bool entered() const { return entered_; }

 private:
  // The callback is static, so it finds its Walker through the session's user data. Events with a
  // negative value are ignored; entered_ then stays false, and Arrive reports that the walker did
  // not enter.
  static int OnEvent(int code, CSHandle session, int32_t value) {
    if (value < 0) return 0;
    if (code == CSEvtSessionOpen) csSessionReqOpenScene(session, 1, 0);
    if (code == CSEvtSessionOpenScene) static_cast<Walker*>(csGetUserDataPtr(session))->entered_ = true;
    return 0;
  }

  // The whole session lives on this thread. Its opening makes OnEvent ask for the scene, the
  // scene's event sets entered_, and only from then on are positions sent.
  void Walk(int port) {
    constexpr auto kStep = 100ms;
    constexpr float kRadius = 3, kAway = 20, kEyes = 1.75f, kTurnPerStep = 0.1f;
    csInit(1, nullptr, kBotClientType, 0);
    csSetUseVersionServer(0);
    const CSHandle session = csSessionCreate();
    // Attached before the handlers are registered, as OnEvent relies on it.
    csAttachUserData(session, this);
    for (const int code : {CSEvtSessionOpen, CSEvtSessionOpenScene}) {
      csRegisterHandler(session, code, OnEvent);
      csActivateEvent(session, code, 1);
    }
    csSessionSetServer(session, "127.0.0.1", port);
    const CSHandle me = csSessionGetMyAvatar(session);
    csAvatarSetNickname(me, "Walker");
    csSceneSetName(session, kScene);
    csSessionReqOpen(session, 0);
    // A circle takes about 63 steps of 0.1 radian, each at least 100 ms long. Its centre is at z
    // 20, ten units in front of the viewpoint at z 30, so the walker stays between z 17 and 23.
    for (float angle = 0; !stop_; angle += kTurnPerStep) {
      std::this_thread::sleep_for(kStep);
      csReceiveEvents(session, 100);
      while (csProcessEvent(session) > 0) {
      }
      if (!entered_) continue;
      csAvatarSetPosition(me, kRadius * std::sin(angle), kEyes, kAway + kRadius * std::cos(angle), 0, 1, 0,
                          angle);
      csSessionSndMyPosition(session);
    }
    csSessionSndClose(session);
    csSessionDelete(session);
    csExit(1);
  }

  std::atomic<bool> stop_ = false, entered_ = false;
  // Declared last, because Walk starts as soon as the thread is constructed and uses the flags
  // above.
  std::thread thread_;
};

struct Arrival {
  // chatAfterScene is negative when the chat is seen before the world.
  double chatAfterScene, quitting;  // seconds
};

/** Why `client` stopped being watched, or nothing while it goes on. */
std::optional<std::string> Watch(const Visit& visit, os::Process& client, Clock::time_point start) {
  constexpr auto kPatience = 40s;
  if (client.Status()) return "the client" + visit.Ended(client);
  if (Clock::now() - start > kPatience) return std::string("the client did not show the world and the chat");
  // Paces the polling in Arrive, so its two times are no finer than about 2 ms.
  std::this_thread::sleep_for(2ms);
  return std::nullopt;
}

/** One visit: from the world's first picture to the chat's, and from SIGTERM to the end. */
std::variant<Arrival, std::string> Arrive(const std::string& world) {
  constexpr auto kWalkingTime = 2s, kLongestEnd = 20s;
  const os::TemporaryDirectory site;
  os::WriteFile(site.path() + "server.ini", kServerIni);
  os::WriteFile(site.path() + "world.vtx", kPlace);
  os::WriteFile(site.path() + "world.wrl", world);
  const Visit visit(site.path());
  if (const std::string unready = visit.Unready(); !unready.empty()) return unready;
  // Enters before the client starts, so that somebody is walking from the client's first picture
  // on. Being declared after the visit, it is stopped and joined before the visit is destroyed.
  const Walker walker(visit.port());
  if (!test::Eventually([&] { return walker.entered(); })) return std::string("the walker did not enter");

  os::Process client = visit.Start(visit.Client("/world.vtx"));
  const Clock::time_point start = Clock::now();
  std::optional<Clock::time_point> scene, chat;
  while (!scene || !chat) {
    // Each time is kept from the first pass that finds its sign. If one pass finds both, the
    // difference is close to zero.
    if (!scene && visit.display().ColourAt(kSkyX, kSkyY) == kSky) scene = Clock::now();
    if (!chat && visit.ShowsChat() && visit.HasLogged()) chat = Clock::now();
    if (const std::optional<std::string> failure = Watch(visit, client, start)) return *failure;
  }
  std::this_thread::sleep_for(kWalkingTime);
  // A client that ended by itself during the walk would otherwise pass for one that quits at once.
  if (client.Status()) return "the client" + visit.Ended(client);

  client.Signal(SIGTERM);
  const Clock::time_point term = Clock::now();
  while (!client.Status()) {
    if (Clock::now() - term > kLongestEnd) return std::string("the client did not end at SIGTERM");
    std::this_thread::sleep_for(1ms);
  }
  // Runs from just after the signal until the polling sees the end, so it can include up to a
  // sleep of about 1 ms.
  const std::chrono::duration<double> quitting = Clock::now() - term, chatAfterScene = *chat - *scene;
  return Arrival{chatAfterScene.count(), quitting.count()};
}

// Each run is a whole visit, of which one figure is used. Median passes NaN on, so one failed
// visit of the three leaves the figure unmeasured.
double Measure(const std::string& world, double Arrival::*figure) {
  return Median(kRuns, [&] {
    const std::variant<Arrival, std::string> arrival = Arrive(world);
    if (const std::string* failure = std::get_if<std::string>(&arrival)) return Unmeasured(*failure);
    return std::get<Arrival>(arrival).*figure;
  });
}

struct Row {
  const char* name;
  const char* world;
  // A function instead of the text, so that a world of many megabytes is written out only when its
  // figure is measured, and not while the figures are registered.
  std::string (*make)();
  Bound bound;
};

constexpr Row kRows[] = {
    {"light", "a light world", LightWorld, Bound::kBeside},
    {"triangles", "1 M triangles", TriangleWorld, Bound::kAtMost},
    {"uses", "USEs past the frame's bound", UseWorld, Bound::kAtMost},
};

std::vector<Registration> Register() {
  constexpr double kChatSeconds = 3, kQuitSeconds = 1;
  std::vector<Registration> registrations;
  for (const Row& row : kRows) {
    registrations.emplace_back(Figure{Format("3d/heavy/%s/chat", row.name),
                                      Format("chat shown after the scene, %s, a member walking", row.world),
                                      row.bound, kChatSeconds, "s",
                                      [row] { return Measure(row.make(), &Arrival::chatAfterScene); }});
    registrations.emplace_back(Figure{
        Format("3d/heavy/%s/quit", row.name), Format("SIGTERM to the end, %s, a member walking", row.world),
        row.bound, kQuitSeconds, "s", [row] { return Measure(row.make(), &Arrival::quitting); }});
  }
  return registrations;
}

// Its initialisation registers six figures, two for each row of kRows.
const std::vector<Registration> kRegistrations = Register();

}  // namespace
}  // namespace korvo::bench
