/*
 * Runs a Stage in a window on timers that fire once, each killed as it arrives. A frame advances
 * the world and shows it. While a drawing is going on, the draw timer polls it and frames are put
 * off until it ends. When the stage has no work, no frame timer is set, and its wake handler
 * starts the cycle again.
 */
#include "platform/mv3d/browser_window.h"

#include "platform/mv3d/view/view_widget.h"
#include "platform/win/qt/peer.h"

namespace korvo::mv3d {
namespace {

constexpr UINT kFrameTimer = 1, kRestTimer = 2, kDrawTimer = 3;
constexpr UINT kRestMilliseconds = 300;

}  // namespace

BrowserWindow::BrowserWindow() : stage_(MakeObject<Stage>()) {
  On(WM_CREATE, &BrowserWindow::OnCreate);
  On(WM_DESTROY, &BrowserWindow::OnDestroy);
  On(WM_TIMER, &BrowserWindow::OnTimer);
}

// Destroyed here, while stage_ and the handlers of this class still exist.
BrowserWindow::~BrowserWindow() { DestroyWindow(); }

Browser& BrowserWindow::browser() { return *stage_; }

std::unique_ptr<win::Peer> BrowserWindow::CreatePeer(UINT) {
  return std::make_unique<win::Peer>(new ViewWidget(stage_));
}

void BrowserWindow::OnCreate() {
  SetProp(kBrowserProperty, static_cast<IUnknown*>(stage_.get()));
  stage_->SetWakeHandler([this] { ScheduleFrame(); });
  win::WidgetOf<ViewWidget>(*this)->SetDrawingHandler([this] { SetTimer(kDrawTimer, 1); });
  ScheduleFrame();
}

void BrowserWindow::OnDestroy() {
  RemoveProp(kBrowserProperty);
  // Removed before Close, so that closing cannot schedule another frame.
  stage_->SetWakeHandler(nullptr);
  stage_->Close();
}

void BrowserWindow::OnTimer(UINT id) {
  KillTimer(id);
  ViewWidget& view = *win::WidgetOf<ViewWidget>(*this);
  if (id == kRestTimer) return view.Polish();
  if (id == kDrawTimer) return view.DrawOn() ? ScheduleFrame() : static_cast<void>(SetTimer(kDrawTimer, 1));
  // The world waits for its last picture, or it would spend the thread on frames that nobody sees.
  if (view.drawing()) return;

  const HWND window = GetSafeHwnd();
  stage_->Advance();
  // Advance calls observers, which may destroy the window, so no member is touched before this
  // check.
  if (!IsWindow(window)) return;
  if (view.ShowNewFrame()) SetTimer(kRestTimer, kRestMilliseconds);
  ScheduleFrame();
}

void BrowserWindow::ScheduleFrame() {
  if (const std::optional<int> delay = stage_->TimeToNextFrame()) SetTimer(kFrameTimer, std::max(*delay, 1));
}

}  // namespace korvo::mv3d
