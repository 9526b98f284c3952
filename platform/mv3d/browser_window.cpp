#include "platform/mv3d/browser_window.h"

#include "platform/mv3d/view/view_widget.h"
#include "platform/win/qt/peer.h"

namespace korvo::mv3d {
namespace {

constexpr UINT kFrameTimer = 1, kRestTimer = 2;
constexpr UINT kRestMilliseconds = 300;

}  // namespace

BrowserWindow::BrowserWindow() : stage_(MakeObject<Stage>()) {
  On(WM_CREATE, &BrowserWindow::OnCreate);
  On(WM_DESTROY, &BrowserWindow::OnDestroy);
  On(WM_TIMER, &BrowserWindow::OnTimer);
}

BrowserWindow::~BrowserWindow() { DestroyWindow(); }

Browser& BrowserWindow::browser() { return *stage_; }

std::unique_ptr<win::Peer> BrowserWindow::CreatePeer(UINT) {
  return std::make_unique<win::Peer>(new ViewWidget(stage_));
}

void BrowserWindow::OnCreate() {
  SetProp(kBrowserProperty, static_cast<IUnknown*>(stage_.get()));
  stage_->SetWakeHandler([this] { ScheduleFrame(); });
  ScheduleFrame();
}

void BrowserWindow::OnDestroy() {
  RemoveProp(kBrowserProperty);
  stage_->SetWakeHandler(nullptr);
  stage_->Close();
}

void BrowserWindow::OnTimer(UINT id) {
  KillTimer(id);
  if (id == kRestTimer) return win::WidgetOf<ViewWidget>(*this)->Polish();

  const HWND window = GetSafeHwnd();
  stage_->Advance();
  if (!IsWindow(window)) return;
  if (win::WidgetOf<ViewWidget>(*this)->ShowNewFrame()) SetTimer(kRestTimer, kRestMilliseconds);
  ScheduleFrame();
}

void BrowserWindow::ScheduleFrame() {
  if (const std::optional<int> delay = stage_->TimeToNextFrame()) SetTimer(kFrameTimer, std::max(*delay, 1));
}

}  // namespace korvo::mv3d
