#pragma once

#include "platform/mv3d/browser.h"
#include "platform/win/wnd.h"

namespace korvo::mv3d {

class Stage;

/** The window that shows a browser, runs its frames on the program's timers and feeds it keys and mouse. From
 * Create until it is destroyed, its property kBrowserProperty holds the browser's `IUnknown*`.
 *
 *  GL is first touched when there is a world to paint. Without GL the world still runs, and the window says
 * why it is empty.
 *
 *    Up, Down, W, S       walk             Shift                run
 *    Left, Right          turn             Page Up, Page Down   look up and down
 *    A, D, Alt + arrows   step aside       Home                 back to the viewpoint
 *    drag                 walk and turn    wheel                step
 */
class BrowserWindow : public CWnd {
 public:
  BrowserWindow();
  ~BrowserWindow() override;

  Browser& browser();

 protected:
  std::unique_ptr<win::Peer> CreatePeer(UINT style) override;

 private:
  void OnCreate();
  void OnDestroy();
  void OnTimer(UINT id);
  void ScheduleFrame();

  ComPtr<Stage> stage_;
};

}  // namespace korvo::mv3d
