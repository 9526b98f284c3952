/*
 * Follows a control from its first tick to its end. Once a world is read, the first tick opens it
 * and the second asks for the session, unless a redirect takes the place of opening it. Shutting
 * down removes the model, the current shell and the temporary page, which frees the place for
 * another control. While one control holds that place, a second is refused without touching what
 * the first one uses.
 */
#include "control/app/entry_dialog.h"
#include "control/app/plugin_host.h"
#include "platform/os/files.h"
#include "platform/os/strings.h"
#include "server/wire/protocol.h"
#include "session/object_list.h"
#include "session/url_loader.h"
#include "tests/control/control_fixture.h"
#include "tests/support/net/logins.h"
#include "tests/support/wire/wire.h"

namespace korvo::test {
namespace {

using namespace testing;
using namespace std::chrono_literals;
using Lifetime = ControlTest;

CKorvoObjectList* Model() { return CKorvoObjectList::GetObjectList(); }

TEST_F(Lifetime, TheFirstTickOpensTheWorldAndTheSecondTheSession) {
  UdpHost server;  // hears the login, and never answers
  Activate();
  // Ticks that pass without a world don't count: the password is still empty after three seconds
  // plus the load, and arrives one second later.
  RunFor(3s);
  LoadWorld(Format("server 127.0.0.1\nport %d\nauthenticationid ada\nauthenticationpw engine\n",
                   server.address().port));
  EXPECT_EQ(Model()->GetAuthenticationPassword(), "");
  RunFor(1s);
  EXPECT_EQ(Model()->GetAuthenticationPassword(), "engine");
  EXPECT_EQ(Settings().GetInt("[User]loadState"), 0);

  AnswerNextDialog(CKorvoEntryDlg::kGo);
  RunFor(1s);
  EXPECT_EQ(Settings().GetInt("[User]loadState"), kLoadSessionRequested);
  const std::vector<std::string> logins = server.Take(server::kOpenSession);
  ASSERT_FALSE(logins.empty());
  EXPECT_EQ(LoginIn(logins.front()), (Login{"ada", "engine"}));
}

TEST_F(Lifetime, ARedirectIsShownOnceInPlaceOfTheWorld) {
  const struct {
    const char* line;
    // An address without a target goes to _self, and a relative one is handed over as written.
    ShownDocument shown;
  } cases[] = {
      {"loadworld http://host/b.vtx _top", {"http://host/b.vtx", "_top"}},
      {"loadworld b.vtx", {"b.vtx", "_self"}},
  };
  for (const auto& c : cases) {
    NewControl();
    page.documents.clear();
    LoadWorld(std::string(c.line) + "\nauthenticationpw engine\n");
    Activate();
    RunFor(1s);
    EXPECT_THAT(page.documents, ElementsAre(c.shown));
    // The key is emptied so that the redirect isn't repeated, and the empty password shows that
    // the world itself wasn't opened.
    EXPECT_EQ(Setting("[Temp]loadworld"), "");
    EXPECT_EQ(Model()->GetAuthenticationPassword(), "");
  }
}

TEST_F(Lifetime, EveryRoadShutsDownAndLetsTheNextControlStart) {
  const std::function<void()> roads[] = {
      [&] { control->Exec(OLECMDID_ONUNLOAD); },
      [&] { control->OnDoVerb(OLEIVERB_HIDE); },
      [&] { Call(typelib::kSetNetscapeWindowHandle, kNoWindow); },
      [&] { control = nullptr; },
  };
  for (const auto& shutDown : roads) {
    NewControl();
    Activate();
    // The frame makes ShowDocument write a temporary page, whose removal is checked after the
    // shutdown.
    Settings().SetString("[World Params]htmlframe", "side");
    control->ShowDocument("http://host/", "");
    control->Exec(OLECMDID_REFRESH);
    control->Exec(OLECMDID_STOP);
    ASSERT_NE(Model(), nullptr);
    ASSERT_TRUE(os::FileExists(page.documents.back().url));

    shutDown();
    EXPECT_EQ(Model(), nullptr);
    EXPECT_EQ(Shell::Current(), nullptr);
    EXPECT_FALSE(os::FileExists(page.documents.back().url));

    const auto next = MakeObject<CKorvoCtrl>();
    next->SetClientSite(&page);
    EXPECT_TRUE(next->OnActivateInPlace(false));
    // The road that releases the control leaves none here; for the others, a late unload from the
    // old control mustn't clear the new one's place.
    if (control) control->Exec(OLECMDID_ONUNLOAD);
    EXPECT_EQ(Shell::Current(), next.get());
  }
}

TEST_F(Lifetime, AHiddenControlStartsItsPartsAgainWhenShown) {
  Activate();
  control->OnDoVerb(OLEIVERB_HIDE);
  EXPECT_FALSE(control->IsWindowVisible());
  EXPECT_TRUE(control->OnDoVerb(OLEIVERB_SHOW));
  EXPECT_TRUE(control->IsWindowVisible());
  EXPECT_NE(Model(), nullptr);
}

TEST_F(Lifetime, ASecondControlIsRefusedAndLeavesTheFirstAlone) {
  EnterPlugInMode();
  LoadWorld("sname Plaza\nhtmlframe side\n");
  Activate();
  control->ShowDocument("http://host/", "");
  const auto loader = MakeObject<CKorvoUrlLoader>("http://host/help.txt", page.GetSafeHwnd());
  loader->Go();
  Pump();
  const CKorvoObjectList* model = Model();
  const LayoutWindow* layout = TheApp().GetLayoutWnd();

  // The refused control is destroyed at the end of each pass, so the second pass also shows that
  // its destruction leaves the first control in place.
  for (int attempt = 0; attempt < 2; ++attempt) {
    const auto second = MakeObject<CKorvoCtrl>();
    second->SetClientSite(&page);
    CPropExchange exchange = {.properties = {{"SRC", home.Write("other.vtx", "sname Other")}}};
    second->DoPropExchange(exchange);
    COleDispatchDriver driver(second.get());
    driver.InvokeHelper(typelib::kSetNetscapeNotifyUrl.id, "other.vtx", "sname Other", typelib::kReasonData);
    ExpectBox("veltrex Mirovan is already active in another window.");
    EXPECT_FALSE(second->OnActivateInPlace(false));
    EXPECT_FALSE(second->OnDoVerb(OLEIVERB_SHOW));
    // These two calls shut down an active control, but from a refused one they must leave the
    // model, the layout and plug-in mode as they are.
    second->Exec(OLECMDID_ONUNLOAD);
    driver.InvokeHelper(typelib::kSetNetscapeWindowHandle.id, kNoWindow);
  }

  EXPECT_EQ(Setting("[Server]sname"), "Plaza");
  EXPECT_EQ(Model(), model);
  EXPECT_EQ(TheApp().GetLayoutWnd(), layout);
  EXPECT_EQ(Shell::Current(), control.get());
  EXPECT_TRUE(IsNetscapeMode());
  EXPECT_TRUE(os::FileExists(page.documents.back().url));
  // The loader was waiting since before the attempts, so its answer shows that deliveries still
  // reach it through the first control.
  Call(typelib::kSetNetscapeNotifyUrl, "http://host/help.txt", "text", typelib::kReasonData);
  EXPECT_EQ(loader->GetStatus(), CKorvoUrlLoader::kLoaded);
}

}  // namespace
}  // namespace korvo::test
