/*
 * Drives the control the way a hosting page does: by method id, through status texts and events,
 * with mouse and keyboard, and through its registry entries. The plain Container tests need no
 * server. ContainerEvents loads a world that points at a test network, activates the control and
 * waits for events while network steps also pump the window messages. Events carry a key that the
 * page hands back to methods such as SceneGetName to learn the name behind it.
 */
#include "control/about_dialog.h"
#include "control/class_factory.h"
#include "platform/os/registry.h"
#include "platform/os/strings.h"
#include "platform/win/controls.h"
#include "session/object_list.h"
#include "tests/control/control_fixture.h"
#include "tests/support/net/test_member.h"

namespace korvo::test {
namespace {

using namespace testing;
using Container = ControlTest;

TEST_F(Container, EveryMethodHasTheIdAndNameThatPagesUse) {
  // Callers may bind to a method by number, so an id has to stay with its name. -552 is the
  // standard id of an about box.
  const std::pair<DISPID, const char*> methods[] = {{1, "SetNetscapeNotifyUrl"},
                                                    {2, "SetNetscapeWindowHandle"},
                                                    {3, "SetConfigFile"},
                                                    {4, "GetVersion"},
                                                    {5, "AvatarGetNickname"},
                                                    {6, "SceneGetName"},
                                                    {7, "Register"},
                                                    {-552, "AboutBox"}};
  for (const auto& [id, name] : methods) EXPECT_EQ(control->GetIDsOfNames(name), id);

  EXPECT_EQ(Call(typelib::kGetVersion), Variant("4.400 Dec  5 2000"));
  EXPECT_EQ(Call(typelib::kAvatarGetNickname, 1), Variant(""));
  EXPECT_EQ(Call(typelib::kRegister, 0x7f), Variant(true));
  // Before activation the call is accepted without effect, so the address stays empty.
  Call(typelib::kSetConfigFile, "before-the-start.vtx");
  EXPECT_EQ(control->GetConfigUrl(), "");

  // The handler has to be in place before the call that opens the dialog, because it is what
  // closes it.
  OnNextDialog([](CDialog& about) {
    EXPECT_EQ(about.GetDlgItemText(CKorvoAboutDlg::kVersion), "4.400 Dec  5 2000");
    Click(about.Item(IDOK));
  });
  Call(typelib::kAboutBox);
  OnNextDialog([](CDialog& properties) {
    EXPECT_EQ(properties.GetWindowText(), "General");
    CloseWindow(properties);
  });
  EXPECT_TRUE(control->OnDoVerb(OLEIVERB_PROPERTIES));
}

TEST_F(Container, SetConfigFileTakesOnlyWorldFiles) {
  Activate();
  // The file exists, so it is the capital extension alone that gets it refused.
  Call(typelib::kSetConfigFile, home.Write("worlds/b.VTX", "sname B"));
  EXPECT_EQ(control->GetConfigUrl(), "");
  const std::string world = home.Write("worlds/c.vtx", "sname C");
  Call(typelib::kSetConfigFile, world);
  EXPECT_EQ(control->GetConfigUrl(), world);
}

TEST_F(Container, AStatusTextIsAnEventOnlyWhenSubscribedAndInAFrame) {
  Call(typelib::kRegister, typelib::kSubscribeStatus);
  control->ShowStatus("no frame");
  Activate();
  control->ShowStatus("both");
  Call(typelib::kRegister, 0);
  control->ShowStatus("bar only");
  Call(typelib::kRegister, typelib::kSubscribeStatus);
  // In plug-in mode the text still reaches the host, but no event follows despite the
  // subscription. "no frame" is lost altogether, since the control was not yet active.
  EnterPlugInMode();
  control->ShowStatus("host only");

  EXPECT_THAT(page.statusTexts, ElementsAre("both", "bar only", "host only"));
  EXPECT_THAT(page.events, ElementsAre(FieldsAre("OnStatusMessage", Variant("both"))));
}

TEST_F(Container, ClicksAndArrowKeysStayWithTheControlsOwnWindows) {
  Activate();
  CEdit field;
  field.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(10, 10, 200, 40), control.get());
  // Puts the focus elsewhere first, so that the click has to move it.
  Focus(page);
  Click(field);
  EXPECT_EQ(CWnd::GetFocus(), &field);
  Type("ac");
  // Moves the caret between "a" and "c". If the container took the key, the text would end as
  // "acb".
  PressKey(VK_LEFT);
  Type("b");
  EXPECT_EQ(field.GetWindowText(), "abc");
}

TEST_F(Container, UnregisteringLeavesTheClaimOnWorldFiles) {
  const std::string classKey = R"(HKEY_CLASSES_ROOT\CLSID\)" + std::string(typelib::kControlClassId);
  const std::string mimeKey = R"(HKEY_CLASSES_ROOT\MIME\Database\Content Type\application/x-mvpro)";
  const os::Registry registry;
  ASSERT_EQ(DllRegisterServer(DescribeModule()), S_OK);
  EXPECT_TRUE(CKorvoCtrlFactory::IsRegistered());
  EXPECT_EQ(registry.GetValue(classKey, ""), "veltrex Mirovan Control");
  EXPECT_EQ(registry.GetValue(R"(HKEY_CLASSES_ROOT\KORVO.KorvoCtrl.1\CLSID)", ""), typelib::kControlClassId);
  // The registry holds the flags as decimal text: 0x20191 is written as 131473.
  EXPECT_EQ(registry.GetValue(classKey + R"(\MiscStatus\1)", ""), std::to_string(0x20191));
  EXPECT_TRUE(registry.HasKey(classKey + R"(\EnableFullPage\.vtx)"));
  EXPECT_TRUE(registry.HasKey(classKey + R"(\Implemented Categories)"));
  EXPECT_TRUE(registry.HasKey(R"(HKEY_CLASSES_ROOT\KORVO.KorvoPropPage.1)"));

  ASSERT_EQ(DllUnregisterServer(DescribeModule()), S_OK);
  EXPECT_EQ(typelib::LoadRegTypeLib(), nullptr) << "a container still finds the type library";
  EXPECT_FALSE(registry.HasKey(classKey));
  EXPECT_FALSE(registry.HasKey(R"(HKEY_CLASSES_ROOT\KORVO.KorvoCtrl.1)"));
  // These two entries outlive unregistering, so .vtx files keep their content type after the class
  // and its type library are gone.
  EXPECT_EQ(registry.GetValue(mimeKey, "Extension"), ".vtx");
  EXPECT_EQ(registry.GetValue(R"(HKEY_CLASSES_ROOT\.vtx)", "Content Type"), "application/x-mvpro");
}

/** The control, on its way into a place of a real server. */
class ContainerEvents : public ControlTest {
 protected:
  ContainerEvents() {
    // The world names the port of this test's own network, and it must be loaded before the
    // control is activated.
    LoadWorld(Format(
        "server 127.0.0.1\nport %d\nscene http://worlds.invalid/plaza.vtx\nsname Plaza\nnickname Ada\n",
        network.port()));
    Activate();
  }
  // Releases the control while the network still exists. Left to the base class, it would be
  // destroyed after the members below.
  ~ContainerEvents() override { control = nullptr; }

  size_t Count(std::string_view event) const {
    return std::count_if(page.events.begin(), page.events.end(),
                         [&](const auto& e) { return e.name == event; });
  }

  /** The argument of the last such event, once there has been one. */
  Variant Await(std::string_view event) {
    // Runs the network until the event has arrived. A timeout is recorded as a failure but does
    // not stop the test, and an empty Variant is returned.
    EXPECT_TRUE(network.RunUntil([&] { return Count(event) > 0; })) << event;
    Variant argument;
    for (const auto& e : page.events) argument = e.name == event ? e.argument : argument;
    return argument;
  }

  TestNetwork network;
  // Pumps window messages at each network step, so that both sides advance together. It is
  // declared after the network and therefore destroyed before it.
  TestNetwork::Pump windows = network.OnStep(Pump);
};

TEST_F(ContainerEvents, ThePageFollowsMembersAndPlaces) {
  Call(typelib::kRegister, typelib::kSubscribeListAvatars | typelib::kSubscribeScenes);
  EXPECT_THAT(Call(typelib::kSceneGetName, Await("OnSceneChange")).As<std::string>(), EndsWith(" Plaza"));
  // Lets the events of the control's own arrival pass and discards them, so that the next
  // OnAvatarNew is Bo's.
  network.RunFor(2000);
  page.events.clear();

  TestMember bo(network, "Bo", {.publicInfo = {{"interests", "chess"}}});
  ASSERT_TRUE(bo.Enter());
  const Variant key = Await("OnAvatarNew");
  EXPECT_EQ(Call(typelib::kAvatarGetNickname, key), Variant("Bo"));
  // Update and delete must carry the key that OnAvatarNew introduced, since the page has nothing
  // else to match them by.
  EXPECT_EQ(Await("OnAvatarUpdate"), key);
  bo.LeaveScene();
  EXPECT_EQ(Await("OnAvatarDelete"), key);

  ASSERT_EQ(bo.OpenScene("http://worlds.invalid/beach.vtx Beach"), 0);
  CKorvoObjectList& model = *CKorvoObjectList::GetObjectList();
  // Bo opened the place elsewhere, so the list is requested to make the model learn of it.
  model.RequestSceneList();
  const Variant beach = Await("OnSceneNew");
  EXPECT_THAT(Call(typelib::kSceneGetName, beach).As<std::string>(), EndsWith(" Beach"));
  model.NotifyListeners(kListenScenes, WM_KORVO_OBJ_CHANGED, beach.As<ModelKey>(), true);
  EXPECT_EQ(Await("OnSceneUpdate"), beach);
  model.OnObjectPreDelete(true);
  EXPECT_GT(Count("OnSceneDelete"), 0U);
}

TEST_F(ContainerEvents, EachRegistrationBringsItsOwnEventAndAStaleKeyNone) {
  Call(typelib::kRegister, typelib::kSubscribeScenes);
  const auto scene = Await("OnSceneChange").As<ModelKey>();
  // A second registration adds to the first and does not replace it, so one change below reaches
  // the page twice.
  Call(typelib::kRegister, typelib::kSubscribeScenes);
  page.events.clear();
  CKorvoObjectList::GetObjectList()->NotifyListeners(kListenScenes, WM_KORVO_OBJ_CHANGED, scene, true);
  // Key 40000 belongs to no object and must add no event, which leaves the count at 2. SendMessage
  // returns after the message is handled, so no waiting is needed.
  control->SendMessage(WM_KORVO_OBJ_NEW, ModelKey{40000});
  EXPECT_EQ(page.events.size(), 2U);
}

}  // namespace
}  // namespace korvo::test
