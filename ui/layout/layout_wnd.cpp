/*
 * Lays out the chat and the lists on either side of a movable bar, and shows a loading strip until
 * the session is far enough. `loadingPicture_` is the switch between the two states: while it
 * exists, the panes are not placed. `ApplyFrameSizes` starts the timer, whose ticks advance the
 * strip and at last remove it and lay out the panes. After that the bar's place comes from the
 * configured percentage, or from the share left by the user's last drag.
 */
#include "ui/layout/layout_wnd.h"

#include <algorithm>
#include <cmath>

#include "control/app/settings.h"
#include "platform/os/strings.h"
#include "session/object_list.h"
#include "ui/panel_look.h"

namespace korvo {
namespace {

constexpr int kBarWidth = 8;
constexpr int kPlainBarWidth = 2;
constexpr COLORREF kLoadingColour = RGB(255, 254, 238);
constexpr COLORREF kBackdropColour = RGB(192, 192, 192);

constexpr UINT kLoadingTimer = 0;
constexpr UINT kLoadingStepMs = 1500;
constexpr int kLastLoadingPicture = 10;
constexpr CSize kLoadingPictureSize{125, 15};
constexpr int kProblemMargin = 16;

/** Any world can give a percentage; this keeps the arithmetic in range. */
constexpr int kLargestPercent = 10000;

/** How far the session has got; 0 before it is asked for. Offline there is nothing to wait for. */
int LoadingProgress() {
  if (Settings().GetInt("[MultiUser]offline") > 0) return kLoadGroupData;
  return Settings().GetInt("[User]loadState");
}

}  // namespace

CKorvoLayoutWnd::CKorvoLayoutWnd(CWnd* parent) : barWidth_(IsPlainLook() ? kPlainBarWidth : kBarWidth) {
  if (!Create(WS_CHILD | WS_VISIBLE, parent->GetClientRect(), parent)) AfxThrowResourceException();
  loadingPicture_ = std::make_unique<CStatic>();
  loadingPicture_->Create(WS_CHILD | WS_VISIBLE | SS_BITMAP | SS_CENTERIMAGE | SS_SUNKEN, CRect(), this);
  ShowLoadingStage(0);
  listPane_ = std::make_unique<CKorvoListPane>(this);
  chatPane_ = std::make_unique<CKorvoChatPane>(this);
  viewPane_ = std::make_unique<CKorvo3dViewPane>(this);
  splitter_ = std::make_unique<CKorvoSplitterBar>(this, CKorvoSplitterBar::kVertical);

  // Not before the panes exist, which all of these use.
  On(WM_SIZE, &CKorvoLayoutWnd::OnSize);
  On(WM_PAINT, &CKorvoLayoutWnd::OnPaint);
  On(WM_TIMER, &CKorvoLayoutWnd::OnTimer);
  On(WM_LBUTTONDOWN, &CKorvoLayoutWnd::OnLButtonDown);
  On(WM_MOUSEMOVE, &CKorvoLayoutWnd::OnMouseMove);
  On(WM_LBUTTONUP, &CKorvoLayoutWnd::OnLButtonUp);
  On(WM_CANCELMODE, &CKorvoLayoutWnd::OnCancelMode);
  // The window got its size before the handlers were set, so the first layout is done by hand.
  OnSize(0, parent->GetClientRect().Width(), parent->GetClientRect().Height());
}

CKorvoLayoutWnd::~CKorvoLayoutWnd() {
  // Left to themselves, the members would go in reverse order: view, chat, lists. Here the lists
  // go first and the view last, while the bar and the settings dialogs still exist.
  listPane_.reset();
  chatPane_.reset();
  viewPane_.reset();
}

void CKorvoLayoutWnd::ApplyFrameSizes() {
  const std::string sizes = Settings().GetString("[World Params]framesizes");
  // An empty or negative setting leaves the split as it was.
  if (!Trim(sizes).empty() && LeadingInt(sizes) >= 0)
    splitPercent_ = std::min(LeadingInt(sizes), kLargestPercent);
  listPane_->RequestTabSetup();
  draggedShare_.reset();
  if (IsLoading()) SetTimer(kLoadingTimer, kLoadingStepMs);
  RecalcLayout();
}

void CKorvoLayoutWnd::OnSize(UINT, int cx, int cy) {
  // Stored first, because the layout below works from `size_`.
  size_ = {cx, cy};
  MoveWindow(0, 0, cx, cy);
  if (IsLoading()) {
    const CPoint corner((cx / 2) - (kLoadingPictureSize.cx / 2), (cy / 2) - (kLoadingPictureSize.cy / 2));
    loadingPicture_->MoveWindow(CRect(corner, kLoadingPictureSize));
  }
  if (loadProblem_)
    loadProblem_->MoveWindow(CRect(kProblemMargin, cy / 3, cx - kProblemMargin, cy - kProblemMargin));
  RecalcLayout();
}

void CKorvoLayoutWnd::RecalcLayout() {
  if (IsLoading()) return;
  const int split = GetSplit();
  chatPane_->MoveWindow(0, 0, split, size_.cy);
  listPane_->MoveWindow(split + barWidth_, 0, size_.cx - split - barWidth_, size_.cy);
  MoveBar(split);
}

// A share, not a place: a window that is made narrower must not push the lists and the bar out of reach.
int CKorvoLayoutWnd::GetSplit() const {
  // With a width of 850 and a bar of 8, the last split is 842, and a share of 0.25 puts the bar at
  // 211.
  if (draggedShare_) return static_cast<int>(std::lround(*draggedShare_ * GetLastSplit()));
  // Dividing first keeps the product in range but drops the remainder: 850 at 50 percent gives 8 *
  // 50 = 400. 100 percent is a case of its own, so that the bar stays just inside the right edge.
  return splitPercent_ == 100 ? GetLastSplit() : size_.cx / 100 * splitPercent_;
}

void CKorvoLayoutWnd::OnPaint() {
  CPaintDC(this).FillSolidRect(GetClientRect(), IsLoading() ? kLoadingColour : kBackdropColour);
}

// ---- The loading strip

void CKorvoLayoutWnd::OnTimer() {
  const int progress = LoadingProgress();
  if (!IsLoading() || progress == 0) return;
  // Each tick moves on by one picture even without new progress, and skips ahead when the session
  // is further: at stage 3 with progress 6, picture 6 is shown and 7 is next. Past picture 10 the
  // strip is done.
  loadingStage_ = std::max(loadingStage_, progress);
  if (loadingStage_ <= kLastLoadingPicture) return ShowLoadingStage(loadingStage_++);
  KillTimer(kLoadingTimer);
  // Ends the loading state, so it must come before `RecalcLayout`, which does nothing until then.
  loadingPicture_.reset();
  RecalcLayout();
  Invalidate();
}

void CKorvoLayoutWnd::ShowLoadProblem(const std::string& text) {
  if (!IsLoading()) return;
  KillTimer(kLoadingTimer);
  // Hidden, not destroyed: the window still counts as loading, so the panes stay out of the way of
  // the text.
  loadingPicture_->ShowWindow(SW_HIDE);
  if (!loadProblem_) {
    loadProblem_ = std::make_unique<CStatic>();
    loadProblem_->Create(WS_CHILD | WS_VISIBLE | SS_CENTER | SS_WRAP, CRect(), this);
  }
  loadProblem_->SetWindowText(text);
  OnSize(0, size_.cx, size_.cy);
}

void CKorvoLayoutWnd::ShowLoadingStage(int stage) {
  loadingPicture_->SetBitmap(CBitmap(Format("loading_%02d", stage)));
}

// ---- Dragging the bar. The panes follow only when it is let go.

void CKorvoLayoutWnd::OnLButtonDown(UINT, CPoint point) {
  // The bar passes its presses on in this window's coordinates. The capture keeps the moves coming
  // when the mouse leaves the bar, and is also the only sign that a drag is going on.
  if (ChildWindowFromPoint(point) == splitter_.get()) SetCapture();
}

void CKorvoLayoutWnd::OnMouseMove(UINT, CPoint point) {
  if (GetCapture() == this) MoveBar(ClampSplit(point.x));
}

void CKorvoLayoutWnd::OnLButtonUp(UINT, CPoint point) {
  if (GetCapture() != this) return;
  ReleaseCapture();
  // A window no wider than the bar has a last split of 0, which cannot be divided by.
  if (GetLastSplit() > 0) draggedShare_ = static_cast<double>(ClampSplit(point.x)) / GetLastSplit();
  RecalcLayout();
}

void CKorvoLayoutWnd::OnCancelMode() {
  Default();
  // `draggedShare_` changes only on release, so this puts the bar back where it was before the
  // drag.
  RecalcLayout();
}

// Never negative, which also keeps the bounds in `ClampSplit` in order.
int CKorvoLayoutWnd::GetLastSplit() const { return std::max(size_.cx - barWidth_, 0); }

int CKorvoLayoutWnd::ClampSplit(int x) const { return std::clamp(x, 0, GetLastSplit()); }

void CKorvoLayoutWnd::MoveBar(int x) { splitter_->MoveWindow(x, 0, barWidth_, size_.cy); }

}  // namespace korvo
