/*
 * Runs a real browser window inside a test and plays the client around it. The test puts texts
 * into web, the browser asks for them through OnUrlRequest, and the answer goes back as a file in
 * a temporary folder. What the browser reports on the way is collected in lists that the test
 * compares afterwards. All of it advances only while the test lets time run, which Load, AddGuest
 * and Settle do.
 */
#pragma once

#include <gmock/gmock.h>
#include <sys/resource.h>

#include <map>

#include "platform/mv3d/browser_window.h"
#include "platform/os/files.h"
#include "tests/support/ui/ui.h"

namespace korvo::mv3d {

using namespace std::chrono_literals;
using namespace std::string_literals;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

inline const std::string kHeader = "#VRML V2.0 utf8\n";
inline const std::string kWorldUrl = "http://town.invalid/worlds/world.wrl";

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define KORVO_MEMORY_SANITIZED
#endif
#endif

/** A sanitizer keeps freed memory aside, and more around each block, so what the program holds says little.
 */
#if defined(KORVO_MEMORY_SANITIZED) || defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr bool kMemorySanitized = true;
#else
inline constexpr bool kMemorySanitized = false;
#endif

/** The most memory that the program has held so far. */
inline std::size_t PeakMemory() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  // Linux counts ru_maxrss in kilobytes. The value is a peak and never falls, so a test can only
  // look at how much it has grown.
  return static_cast<std::size_t>(usage.ru_maxrss) * 1024;
}

// Googletest finds this by argument-dependent lookup and uses it to print vectors in failure
// messages.
inline void PrintTo(const Vec3& v, std::ostream* out) { *out << v.x << ' ' << v.y << ' ' << v.z; }

MATCHER_P3(IsNear, x, y, z, "") {
  // The three differences are added up: 0.03, 0.02 and 0 pass with 0.05, while 0.03 on every axis
  // makes 0.09 and fails.
  return std::abs(arg.x - x) + std::abs(arg.y - y) + std::abs(arg.z - z) < 0.06;
}

/** Keeps the events of the eventOuts that it is advised of. */
class Recorder final : public EventOutObserver {
 public:
  void OnEventOut(const EventOut& source, double, UserData*) override {
    values.push_back(source.value());
    // The value is stored before the callback runs, so the callback already finds it in values.
    if (then) then(source);
  }

  std::vector<Value> values;
  std::function<void(const EventOut&)> then;
};

/** A browser in a window, and a client that serves it the files of `web`. */
class BrowserTest : public ::testing::Test, public BrowserObserver {
 protected:
  static constexpr int kWidth = 640, kHeight = 480;
  static constexpr CPoint kMiddle{kWidth / 2, kHeight / 2};

  BrowserTest() {
    window.Create(WS_POPUP | WS_VISIBLE, CRect(0, 0, kWidth, kHeight), nullptr);
    // The pointer starts in the top left corner, away from kMiddle, where the tests are free to
    // move it later.
    test::MouseMove(window, {0, 0});
    browser.SetLocalDirectory(folder.path());
    browser.SetObserver(this, kEverything);
  }
  // The observer is this object, so it is taken off before the members go and the window closes.
  ~BrowserTest() override { browser.SetObserver(nullptr, 0); }

  void OnStatusText(const std::string& text) override { heard.push_back("status " + text); }
  void OnUrlError(const std::string& url, const std::string& why) override {
    heard.push_back("error " + url);
    reasons.push_back(why);
  }
  void OnLoadUrl(const std::string& url, const std::string& target) override {
    heard.push_back("open " + url + " " + target);
  }
  void OnAnchor(const std::string& description, const MFString& urls, const MFString& parameters) override {
    // Only the first url and the first parameter are noted, and nothing is added when there are no
    // parameters.
    heard.push_back("anchor " + description + " " + urls.front() +
                    (parameters.empty() ? "" : " " + parameters.front()));
  }
  void OnViewpointChanged(const Vec3& position, const Rotation&) override { eyes.push_back(position); }
  void OnSceneChanged(const std::string&) override {}
  void OnUrlRequest(const std::string& url) override {
    requests.push_back(url);
    // An url that web does not know is entered there with an empty text, and an empty text is
    // answered with status 1, a failure. Each answer is written to the same file and replaces the
    // one before.
    browser.AnswerUrlRequest(url, "", Save("download", web[url]), web[url].empty() ? 1 : 0);
  }

  std::string Save(const std::string& name, std::string_view bytes) {
    os::WriteFile(folder.path() + name, bytes);
    return folder.path() + name;
  }

  static void Settle() { test::RunFor(400ms); }

  void Load(const std::string& text, std::chrono::milliseconds time = 400ms) {
    // The text comes without the VRML header, which is added here.
    web[kWorldUrl] = kHeader + text;
    browser.SetUrl(kWorldUrl);
    test::RunFor(time);
  }

  /** Loads a member's file as the client loads an avatar, and returns its Inline. */
  NodePtr AddGuest(const std::string& text) {
    // The size of web makes the name: with only the world loaded it is 1.wrl. The map never
    // shrinks here, so a later guest gets a new name.
    const std::string url = "http://home.invalid/" + std::to_string(web.size()) + ".wrl";
    web[url] = kHeader + text;
    const NodePtr root = browser.CreateVrmlFromString("Inline { url \"" + url + "\" }");
    browser.AddNode(root);
    // The Inline fetches its file only while time runs, so it is given some before the node is
    // returned.
    Settle();
    return Child(root);
  }

  static NodePtr Child(const NodePtr& node, std::size_t index = 0,
                       std::string_view field = "children_changed") {
    // A null node gives a null child, so calls can be nested without a check in between.
    return node ? node->getEventOut(field).get1Value<NodePtr>(index) : nullptr;
  }

  EventOut Out(std::string_view node, std::string_view field) {
    const NodePtr found = browser.GetNode(node);
    // An unknown node gives an empty EventOut instead of a crash.
    return found ? found->getEventOut(field) : EventOut();
  }

  bool Set(std::string_view node, std::string_view field, Value value) {
    const NodePtr found = browser.GetNode(node);
    // False means that the node is unknown or that the field refused the value.
    return found && found->getEventIn(field).setValue(std::move(value));
  }

  template <class T>
  T Get(std::string_view node, std::string_view field) {
    const EventOut out = Out(node, field);
    // A value of the wrong type is reported with the names of node and field, and the test goes
    // on.
    EXPECT_TRUE(std::holds_alternative<T>(out.value())) << node << '.' << field;
    return out.getValue<T>();
  }

  os::TemporaryDirectory folder;
  std::map<std::string, std::string> web;
  std::vector<std::string> requests, heard, reasons;
  std::vector<Vec3> eyes;
  Recorder recorder;
  BrowserWindow window;
  // Refers into window, so it has to stay declared after it.
  Browser& browser = window.browser();
};

}  // namespace korvo::mv3d
