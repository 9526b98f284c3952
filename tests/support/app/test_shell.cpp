/*
 * Stands in for the real shell: it registers its own window as the current shell, runs dialogs and
 * menus for real, and records the other requests for tests to inspect.
 */
#include "tests/support/app/test_shell.h"

#include "control/app/message_dialogs.h"
#include "control/app/settings.h"
#include "control/app/url_resolver.h"
#include "platform/win/menu.h"

namespace korvo::test {

TestShell::TestShell(CSize size) {
  Create(WS_POPUP | WS_CAPTION | WS_VISIBLE, CRect(CPoint(), size), nullptr);
  // Comes after Create, so that whoever asks for the current shell finds one with a window.
  SetCurrent(this);
}

TestShell::~TestShell() { SetCurrent(nullptr); }

int TestShell::RunModal(CDialog& dialog, unsigned /*timeoutMs*/, bool /*broadcastCancel*/) {
  // Recorded before the dialog runs, so the text is there while the box is still open.
  if (const auto* box = dynamic_cast<const MessageDialog*>(&dialog)) boxTexts.push_back(box->GetText());
  // Read again for each dialog, so a test may change the setting between two.
  SetRightToLeftDialogs(Settings().GetInt("[World Params]rightaligned") != 0);
  return dialog.DoModal();
}

void TestShell::TrackPopup(CMenu& menu, CPoint point, CWnd& owner) { menu.TrackPopupMenu(0, point, &owner); }

void TestShell::ShowDocument(const std::string& url, const std::string& target) {
  documents.push_back({url, target});
}

void TestShell::Set3dMode(const PlaceView& view) {
  modes.push_back(view.mode);
  if (onSet3dMode) onSet3dMode(view.mode);
}

bool TestShell::ReadParams(const std::string& file, bool newServer) {
  if (onReadParams) onReadParams(file, newServer);
  return true;
}

void TestShell::MakeAbsolute(const std::string& base, std::string& url) const {
  url = MakeAbsoluteUrl(base, url, configUrl);
}

bool TestShell::SetAvatarVrmlDefinition(const std::string& url) {
  pickedAvatars.push_back(url);
  // An empty URL is recorded too, but reported as not accepted.
  return !url.empty();
}

}  // namespace korvo::test
