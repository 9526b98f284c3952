#pragma once

#include <memory>
#include <optional>

#include "control/app/app.h"
#include "platform/win/controls.h"
#include "ui/layout/panes.h"
#include "ui/layout/splitter_bar.h"
#include "ui/layout/view_pane.h"
#include "ui/settings/settings_dialogs.h"

namespace korvo {

/** Covers the control: the chat on the left, the lists on the right, and a bar between them that the user
 * drags. Until the session is set up it shows a loading strip in their place. */
class CKorvoLayoutWnd : public CWnd, public LayoutWindow {
 public:
  /** Throws `CResourceException` without a model, which must outlive it, or when `parent` has no window. */
  explicit CKorvoLayoutWnd(CWnd* parent);
  ~CKorvoLayoutWnd() override;

  /** Also has the list tabs set up, and starts the loading strip. */
  void ApplyFrameSizes() override;
  bool PlayBrowserSound(const std::string& path) override { return viewPane_->PlayBrowserSound(path); }
  void Set3dMode(Mode3d mode) { viewPane_->Set3dMode(mode); }

  bool IsLoading() const { return loadingPicture_ != nullptr; }
  /** Says, in place of the loading strip, why nothing is coming. */
  void ShowLoadProblem(const std::string& text);

 private:
  void OnSize(UINT type, int cx, int cy);
  void OnPaint();
  void RecalcLayout();
  /** The bar's left edge, and the furthest right that it can be dragged. */
  int GetSplit() const;
  int GetLastSplit() const;

  void OnTimer();
  void ShowLoadingStage(int stage);

  void OnLButtonDown(UINT flags, CPoint point);
  void OnMouseMove(UINT flags, CPoint point);
  void OnLButtonUp(UINT flags, CPoint point);
  void OnCancelMode();
  int ClampSplit(int x) const;
  void MoveBar(int x);

  SettingsDialogs settingsDialogs_;
  std::unique_ptr<CStatic> loadingPicture_;
  std::unique_ptr<CStatic> loadProblem_;
  std::unique_ptr<CKorvoListPane> listPane_;
  std::unique_ptr<CKorvoChatPane> chatPane_;
  std::unique_ptr<CKorvo3dViewPane> viewPane_;
  std::unique_ptr<CKorvoSplitterBar> splitter_;

  const int barWidth_;
  int loadingStage_ = 0;
  int splitPercent_ = 50;
  /** Where the user left the bar, from 0 to 1. It holds until the frame sizes are applied again. */
  std::optional<double> draggedShare_;
  CSize size_;
};

}  // namespace korvo
