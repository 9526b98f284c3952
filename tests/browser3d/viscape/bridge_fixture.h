/*
 * Puts the real bridge between a scripted browser and members on a test network. The bridge looks
 * for the browser and sends it StartConnection with its own window, which the browser keeps as
 * `client` and answers through Tell and Report. What the bridge asks for is written into `calls`,
 * `models` and `records`, and the tests compare these. Connect brings all this to the point where
 * members can arrive.
 */
#pragma once

#include <gmock/gmock.h>

#include "browser3d/viscape/vis_ctrl.h"
#include "platform/os/strings.h"
#include "tests/browser3d/viscape/run_until.h"
#include "tests/support/session/client_fixture.h"
#include "tests/support/session/recording_views.h"

namespace korvo::test {

/** A browser that writes down what it is told. It knows the messages by their names, and the records as
 * bytes. */
class ScriptedViscape : public CWnd {
 public:
  explicit ScriptedViscape(CWnd* parent) {
    Create(WS_CHILD, CRect(), parent);
    // The bridge finds the browser by this title; a test that empties it hides the browser.
    SetWindowText("The Viscape view");
  }

  // Sent, not posted, so the bridge has handled the message on return and its answer can be
  // checked. It needs a `client`, and so a StartConnection before it.
  LRESULT Tell(const std::string& operation, int first = 0, int second = 0) const {
    return korvo::SendMessage(client, Named(operation), first, second);
  }

  LRESULT Report(std::uintptr_t kind, const std::string& bytes) const {
    // A buffer of just this size, so that reading past it is caught.
    const std::vector<char> exact(bytes.begin(), bytes.end());
    const COPYDATASTRUCT data{kind, exact.size(), exact.data()};
    return korvo::SendMessage(client, WM_COPYDATA, GetSafeHwnd(), &data);
  }

  std::ptrdiff_t Count(const std::string& call) const { return std::count(calls.begin(), calls.end(), call); }

  // The answer to StartConnection.
  bool accepts = true;
  // When false, CreateEntity is answered with 0 and uses up no id.
  bool creates = true;
  /** Runs inside "CreateEntity", with the id that it is about to return. */
  std::function<void(int)> onCreate = [this](int id) { Tell("OnCreateEntityComplete", 0, id); };

  HWND client = kNoWindow;
  std::vector<std::string> calls;
  std::vector<std::string> models;  // the URL of entity 1, 2, ...
  // The WM_COPYDATA records from the bridge, by their kind. Tests find the placements of members
  // under 2 and those of the user under 4.
  std::map<std::uintptr_t, std::vector<std::string>> records;

 private:
  // Windows gives the same number for the same string, so this meets the bridge's own registration
  // by name alone.
  static UINT Named(const std::string& operation) { return RegisterWindowMessage("Viscape " + operation); }
  static std::string NameOf(std::uintptr_t atom) {
    return GlobalGetAtomName(ParamAs<ATOM>(atom)).value_or("?");
  }

  LRESULT DefWindowProc(const MSG& msg) override {
    const int first = ParamAs<int>(msg.wParam);
    if (msg.message == Named("StartConnection")) {
      client = ParamAs<HWND>(msg.wParam);
      calls.emplace_back("StartConnection");
      return accepts;
    }
    if (msg.message == Named("CreateEntity")) return OnCreateEntity(NameOf(msg.wParam));
    if (msg.message == Named("EndConnection")) calls.emplace_back("EndConnection");
    if (msg.message == Named("SetTrigger"))
      calls.push_back(Format("%s=%d", NameOf(msg.lParam).c_str(), first));
    // Written as the name, wParam and lParam: "SetEntityShowState 1 2" shows entity 2, and
    // "SetEntityShowState 0 2" hides it.
    for (const char* operation : {"SetEntityShowState", "DoEntityGesture", "EnableOnViewpointMove",
                                  "EnableOnActivateEntity", "GetWorld"}) {
      if (msg.message == Named(operation))
        calls.push_back(Format("%s %d %d", operation, first, ParamAs<int>(msg.lParam)));
    }
    if (msg.message != WM_COPYDATA) return CWnd::DefWindowProc(msg);
    const auto& data = ParamAs<const COPYDATASTRUCT&>(msg.lParam);
    // Copied, as the data is valid only during the message, and by its length, as it may contain
    // zeros.
    records[data.dwData].emplace_back(static_cast<const char*>(data.lpData), data.cbData);
    return true;
  }

  int OnCreateEntity(const std::string& url) {
    calls.emplace_back("CreateEntity");
    if (!creates) return 0;
    models.push_back(url);
    // Ids count from 1, so entity n is `models[n - 1]`. `onCreate` runs before the bridge has
    // learned the id, and may even destroy the bridge.
    const int id = static_cast<int>(models.size());
    onCreate(id);
    return id;
  }
};

/** The fields one after the other, as they lie in memory. */
template <class... Fields>
std::string Bytes(const Fields&... fields) {
  // No padding comes between the fields, so their types decide the size: Bytes(0, 17500, 10000, 0,
  // 0.F) has 20 bytes, and an int with an ATOM has 6.
  return (std::string(reinterpret_cast<const char*>(&fields), sizeof fields) + ...);
}

class BridgeTest : public ClientTest {
 protected:
  static constexpr char kWorld[] = "http://worlds.invalid/worlds/town.svr";
  static constexpr char kModel[] = "http://models.invalid/ada.svc";

  void StartBridge() {
    StartTracing();
    Settings().SetString("[Server]3dscene", kWorld);
    bridge = std::make_unique<CKorvoVisCtrl>(&shell);
    ASSERT_TRUE(bridge->Init());
  }

  void Connect() {
    StartBridge();
    ASSERT_TRUE(LogIn());
    // Time for the bridge to find the browser, which it doesn't try at once.
    RunFor(std::chrono::seconds(5));
    ASSERT_EQ(browser.client, bridge->GetSafeHwnd());
    ASSERT_EQ(browser.Tell("OnBeforeFirstFrame"), 1);
    // The user stands at (0, 1.75, 1), since the browser counts 10000 to a world unit.
    browser.Report(1, Bytes(0, 17500, 10000, 0, 0.F));
  }

  std::unique_ptr<TestMember> Arrive(const std::string& name, const std::string& modelUrl = kModel) {
    auto member = AddMember(name, {.definition = modelUrl});
    member->MoveTo(1.5F, 0, -2.25F);
    return member;
  }

  // Counts since `calls` was last cleared, so a repeated call needs a higher `times` to be waited
  // for.
  bool IsTold(const std::string& call, int times = 1) {
    return Happens([&] { return browser.Count(call) >= times; });
  }

  bool IsTraced(const std::string& text) {
    return Happens([&] { return Contains(Trace(), text); });
  }

  RecordingChatTabs chat;
  RecordingListTabs lists;
  ScriptedViscape browser{&shell};
  // Declared last and so destroyed first, while the browser can still take its EndConnection.
  std::unique_ptr<CKorvoVisCtrl> bridge;
};

}  // namespace korvo::test
