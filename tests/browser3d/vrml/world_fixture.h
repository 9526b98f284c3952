#pragma once

#include <gmock/gmock.h>

#include "browser3d/vrml/korvo_3d_ctrl.h"
#include "platform/mv3d/browser_window.h"
#include "platform/os/strings.h"
#include "tests/support/http_server.h"
#include "tests/support/session/client_fixture.h"
#include "tests/support/session/recording_views.h"

namespace korvo::mv3d {

inline void PrintTo(const Vec3& v, std::ostream* out) { *out << v.x << ' ' << v.y << ' ' << v.z; }

}  // namespace korvo::mv3d

namespace korvo::test {

using namespace std::chrono_literals;
using namespace std::string_literals;
using mv3d::MFNode;
using mv3d::MFString;
using mv3d::NodePtr;
using mv3d::Vec3;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::SizeIs;

MATCHER_P3(IsAt, x, y, z, "") {
  return std::abs(arg.x - x) + std::abs(arg.y - y) + std::abs(arg.z - z) < 0.05;
}

/** Keeps every event of one field. */
class FieldLog final : public mv3d::EventOutObserver {
 public:
  FieldLog(const NodePtr& node, std::string_view field) {
    EXPECT_TRUE(subscription_.Advise(EventOutOf(node, field), *this, EVC_TOUCH)) << field;
  }
  void OnEventOut(const mv3d::EventOut& source, double, mv3d::UserData*) override {
    values.push_back(source.value());
  }

  std::vector<mv3d::Value> values;

 private:
  Subscription subscription_;
};

/** The client with its bridge, a real browser, and a web server for the worlds and models. The world's zone
 *  keeps the avatars and objects that it is told of, and the viewer stands at (0, 1.75, 10), looking along
 * -z. */
class WorldTest : public ClientTest {
 protected:
  static constexpr int kWidth = 400, kHeight = 300;

  explicit WorldTest(server::Options options = {});

  std::string Serve(const std::string& path, const std::string& vrml) {
    return web.Serve(path, "#VRML V2.0 utf8\n" + vrml);
  }
  /** Serves the standard world, with more nodes and more fields of its zone. */
  std::string ServeWorld(const std::string& path, const std::string& nodes = "",
                         const std::string& zone = "");
  void OpenBrowser();
  void StartBridge();
  /** Everything up to standing in the standard world. */
  void Enter(const std::string& nodes = "", const std::string& zone = "");
  /** Runs the clock, and the downloads, until `done` holds. */
  [[nodiscard]] static bool Await(const std::function<bool()>& done);

  /** Another member, once their avatar is in the scene. */
  std::unique_ptr<TestMember> Meet(const std::string& name, const std::string& modelUrl,
                                   Vec3 at = {0, 1.75, 5});

  mv3d::Browser& browser() { return view.browser(); }
  NodePtr Node(std::string_view name) { return browser().GetNode(name); }
  NodePtr Zone() { return Node("SharedZone"); }
  MFNode Avatars() { return Get<MFNode>(Zone(), "avatars"); }
  MFNode Objects() { return Get<MFNode>(Zone(), "objects"); }
  /** The first node of this type in the tree, along its children, choices and levels; or null. */
  static NodePtr Find(const MFNode& nodes, std::string_view type);

  template <class T>
  static T Get(const NodePtr& node, std::string_view field) {
    return EventOutOf(node, field).getValue<T>();
  }
  static void Set(const NodePtr& node, std::string_view field, mv3d::Value value) {
    EXPECT_TRUE(EventInOf(node, field).setValue(std::move(value))) << field;
  }

  void PointAtMiddle();
  void PointAtNothing();
  /** True when the browser would open its own menu. */
  bool ClickButton(mv3d::Button button = mv3d::Button::kLeft);

  HttpServer web;
  RecordingChatTabs tabs;
  RecordingListTabs lists;
  RecordingSounds sounds;
  CWnd frame;
  mv3d::BrowserWindow view;
  std::unique_ptr<CKorvo3dCtrl> bridge;
};

}  // namespace korvo::test
