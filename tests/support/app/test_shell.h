#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "control/app/shell.h"
#include "platform/win/wnd.h"

namespace korvo::test {

struct ShownDocument {
  std::string url;
  std::string target;

  bool operator==(const ShownDocument&) const = default;
  friend std::ostream& operator<<(std::ostream& out, const ShownDocument& document) {
    return out << '<' << document.url << "> in <" << document.target << '>';
  }
};

/** Takes the control's place for the floors below it: a real, visible window that is `Shell::Current()` for
 *  as long as it lives. Dialogs and menus really run (answer them with `OnNextDialog` and `OnNextMenu`); what
 *  would go to the page is recorded. Make it after `CKorvoApp::InitApp`, as a member of an `AppTest`. */
class TestShell : public CWnd, public Shell {
 public:
  explicit TestShell(CSize size = {800, 320});
  ~TestShell() override;

  CWnd& GetWindow() override { return *this; }
  int RunModal(CDialog& dialog, unsigned timeoutMs = kModalTimeoutMs, bool broadcastCancel = false) override;
  bool IsModalThreadRunning() const override { return false; }
  void TrackPopup(CMenu& menu, CPoint point, CWnd& owner) override;
  void AboutBox() override { ++aboutBoxes; }
  void ShowDocument(const std::string& url, const std::string& target) override;
  void ShowStatus(const std::string& text) override { statusTexts.push_back(text); }
  void Set3dMode(const PlaceView& view) override;
  bool ReadParams(const std::string& file, bool newServer) override;
  bool AreParamsRead() const override { return paramsRead; }
  std::string GetConfigUrl() const override { return configUrl; }
  void MakeAbsolute(const std::string& base, std::string& url) const override;
  void ResetColors(bool toDefaults) override { colorResets.push_back(toDefaults); }
  bool SetAvatarVrmlDefinition(const std::string& url) override;
  bool SetAvatarViscapeDefinition(const std::string& url) override { return SetAvatarVrmlDefinition(url); }

  // For the test to set.
  std::string configUrl;
  bool paramsRead = true;
  /** World files are the control's business: a test that follows a link sets the "...NEW" keys here. */
  std::function<void(const std::string& file, bool newServer)> onReadParams;
  std::function<void(Mode3d)> onSet3dMode;

  // What was asked for, in order.
  std::vector<ShownDocument> documents;
  std::vector<std::string> statusTexts;
  /** The text of each information, error and confirmation box. */
  std::vector<std::string> boxTexts;
  std::vector<Mode3d> modes;
  std::vector<bool> colorResets;
  std::vector<std::string> pickedAvatars;
  int aboutBoxes = 0;
};

}  // namespace korvo::test
