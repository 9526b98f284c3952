#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>

#include "control/ole_control.h"
#include "host/navigation.h"
#include "platform/win/frame_wnd.h"

namespace korvo::mv3d {
class BrowserWindow;
}

namespace korvo::viscape {
class BrowserWindow;
}

namespace korvo::host {

class PlugInHost;

/** The main window, which plays the web page: the 3D view above the control, and a status bar.
 *
 *  The control is unloaded only between messages, never from inside one of its own handlers or dialogs. So a
 *  link to another world is only noted, and followed by whoever runs the outermost message loop. */
class Page : public CFrameWnd, public ControlSite {
 public:
  enum class Kind { kDirect, kPlugIn };

  /** Opens the window, with nothing in it yet, where the last one was closed if that is on a screen. */
  explicit Page(Kind kind);
  /** Remembers the window's place for the next run. */
  ~Page() override;

  /** Shows a world, and those that it leads to, until the window is closed or a signal comes. */
  void Run(const std::string& worldUrl);

  /** Replaces what the page shows by a new 3D view and a new control for this world file. */
  void Load(const std::string& worldUrl);
  /** Loads the world that a link or the user has asked for. False when there is none. */
  bool LoadNextWorld();

  // ControlSite
  CWnd& GetContainerWindow() override { return *this; }
  CRect GetControlRect() const override;
  void SetStatusText(const std::string& text) override { CFrameWnd::SetStatusText(text); }
  void HlinkSimpleNavigateToString(const std::string& url, const std::string& target) override;
  bool RememberRefusedScene(const std::string& scene) override { return refusedScenes_.insert(scene).second; }

  bool PreTranslateMessage(const MSG& msg) override;

 private:
  class Events;

  void EmbedControl();
  void ActivateControl();
  void Unload();
  CRect GetViewRect() const;
  void ShowViscapeWorld(const std::string& url);
  void OnSize();
  void OnClose();
  void OnReload();
  void OnSceneChange(short scene);

  const Kind kind_;
  std::string worldUrl_;
  std::optional<std::string> nextWorld_;
  std::unique_ptr<mv3d::BrowserWindow> browser_;
  std::unique_ptr<viscape::BrowserWindow> viscape_;  // takes the other's place while it has a world
  std::string placeWorld_;
  DocumentGate documents_;
  ComPtr<COleControl> control_;
  std::unique_ptr<PlugInHost> plugInHost_;
  std::set<std::string> refusedScenes_;  // a world loaded again makes a new control, and the user knows
};

}  // namespace korvo::host
