/*
 * Implements the page and the control that the tests share. The page routes three host messages to
 * handlers that append to lists or count, and it serves the control both as client site and as
 * event sink, so one object holds what a test checks.
 */
#include "tests/control/control_fixture.h"

#include "control/app/message_dialogs.h"
#include "control/app/plugin_host.h"
#include "platform/os/ini_file.h"

namespace korvo::test {

RecordingPage::RecordingPage() {
  On(WM_KORVO_HOST_GETURL, &RecordingPage::OnGetUrl);
  On(WM_KORVO_HOST_STATUS, &RecordingPage::SetStatusText);
  On(WM_KORVO_HOST_STARTUP, &RecordingPage::OnStartUp);
  Create(WS_POPUP | WS_CAPTION | WS_VISIBLE, CRect(0, 0, 800, 320), nullptr);
}

void RecordingPage::HlinkSimpleNavigateToString(const std::string& url, const std::string& target) {
  documents.push_back({url, target});
}

HRESULT RecordingPage::Invoke(DISPID id, std::span<const Variant> arguments, Variant&) {
  for (const typelib::Member& event : typelib::Describe().control.events.members) {
    // An id that matches no described event leaves no record; a matching event must carry at least
    // one argument, since the first is read.
    if (event.id == id) events.push_back({std::string(event.name), arguments[0]});
  }
  return S_OK;
}

void RecordingPage::OnGetUrl(const std::string& url, const char* target) {
  if (target == nullptr) {
    downloads.push_back(url);
  } else {
    HlinkSimpleNavigateToString(url, target);
  }
}

ControlTest::~ControlTest() {
  // Released before the resets, so that the control still shuts down in the mode the test chose.
  control = nullptr;
  SetHostWindow(kNoWindow);
  SetRightToLeftDialogs(false);
}

void ControlTest::NewControl() {
  // Without this the new control would be constructed while the fixture still holds the old one.
  control = nullptr;
  control = MakeObject<CKorvoCtrl>();
  control->SetClientSite(&page);
  control->GetEvents().Advise(&page);
}

void ControlTest::LoadFrom(const std::string& url) {
  CPropExchange exchange = {.properties = {{"SRC", url}}};
  control->DoPropExchange(exchange);
}

void ControlTest::ExpectBox(const testing::Matcher<std::string>& text) {
  OnNextDialog([text](CDialog& box) {
    EXPECT_THAT(dynamic_cast<MessageDialog&>(box).GetText(), text);
    Click(box.Item(IDOK));
  });
}

std::string ControlTest::Stored(const std::string& section, const std::string& name) const {
  return os::IniFile::Load(home.path() + "mvpro.ini").Get(section, name).value_or("");
}

}  // namespace korvo::test
