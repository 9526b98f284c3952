#pragma once

#include <gmock/gmock.h>

#include <set>
#include <string>
#include <vector>

#include "control/korvo_ctrl.h"
#include "tests/support/app/app_fixture.h"
#include "tests/support/app/test_shell.h"
#include "tests/support/ui/ui.h"

namespace korvo::test {

/** A page, and the window of a plug-in host, that only note what the control asks of them. */
class RecordingPage : public CWnd, public ControlSite, public IDispatch {
 public:
  RecordingPage();

  CWnd& GetContainerWindow() override { return *this; }
  CRect GetControlRect() const override { return GetClientRect(); }
  void SetStatusText(const std::string& text) override { statusTexts.push_back(text); }
  void HlinkSimpleNavigateToString(const std::string& url, const std::string& target) override;
  bool RememberRefusedScene(const std::string& scene) override { return refusedScenes.insert(scene).second; }
  HRESULT Invoke(DISPID id, std::span<const Variant> arguments, Variant& result) override;

  struct Event {
    std::string name;
    Variant argument;
  };

  std::vector<ShownDocument> documents;
  std::vector<std::string> statusTexts;
  std::vector<std::string> downloads;
  std::set<std::string> refusedScenes;
  std::vector<Event> events;
  int startUpNotices = 0;

 private:
  void OnGetUrl(const std::string& url, const char* target);
  void OnStartUp() { ++startUpNotices; }
};

/** A real control on a recording page, with a fresh home. It has no window until `Activate`. */
class ControlTest : public testing::Test {
 protected:
  ControlTest() { NewControl(); }
  ~ControlTest() override;

  /** Unloads the page and loads it again. */
  void NewControl();
  void Activate() { ASSERT_TRUE(control->OnActivateInPlace(false)); }
  void EnterPlugInMode() { Call(typelib::kSetNetscapeWindowHandle, page.GetSafeHwnd()); }

  /** Calls the control as the page's script does. */
  template <class... Args>
  Variant Call(const typelib::Member& method, const Args&... args) {
    const Variant arguments[] = {Variant(args)..., Variant()};
    Variant result;
    EXPECT_EQ(control->Invoke(method.id, std::span(arguments, sizeof...(Args)), result), S_OK) << method.name;
    return result;
  }

  void LoadFrom(const std::string& url);
  /** Loads this text as the page's world, from "worlds/a.vtx" in the home. */
  void LoadWorld(const std::string& text) { LoadFrom(home.Write("worlds/a.vtx", text)); }
  /** Reads this text as a world to switch to. */
  void SwitchWorld(const std::string& text) { control->ReadParams(home.Write("worlds/b.vtx", text), true); }

  /** Closes the next message box, after checking its text. */
  static void ExpectBox(const testing::Matcher<std::string>& text);

  static std::string Setting(std::string_view key) { return Settings().GetString(key); }
  /** The profile file's own entry. */
  std::string Stored(const std::string& section, const std::string& name) const;

  FreshHome home;
  RecordingPage page;
  ComPtr<CKorvoCtrl> control;
};

}  // namespace korvo::test
