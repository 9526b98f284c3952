#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "chat/bitmap_pane.h"
#include "platform/win/tab_ctrl.h"
#include "session/list_views.h"
#include "ui/lists/list_view.h"

namespace korvo {

struct CKorvoTimerClient;

/** The tabs of the list pane, each with one list view on a page. "[World Params]listtabflag" decides once
 * which there are; the two object tabs wait for the public chat. A tab's label counts its rows, and its
 * picture shows that the list changed while another was in front. */
class CKorvoListTabCtrl : public CTabCtrl, public ListTabs {
 public:
  /** A visible child without a size or a tab. Throws `CResourceException` without a model, which must outlive
   * it. */
  explicit CKorvoListTabCtrl(CWnd* parent);
  ~CKorvoListTabCtrl() override;

  /** Null while there is none. */
  static CKorvoListTabCtrl* GetInstance();

  void SetReloadTabs() override { setupRequested_ = true; }
  void CreateTab(ListTabKind kind, bool relayout) override;
  void ResetObjectRequest(ListTabKind kind) override;
  void RefreshLogAndAvatarLists() override;
  bool ShowTab(ListTabKind kind) override;
  int SelectHandle(ListTabKind kind, ModelKey key) override;
  void ShowItemMenu(ListTabKind kind) override;
  /** The key of the selected member or public object; -1 without one, and for the other kinds. */
  int GetSelectedHandle(ListTabKind kind) const override;

  /** Null when the kind has no tab. */
  CKorvoUIList* GetList(ListTabKind kind) const { return tabs_[kind].list.get(); }
  /** -1 when the kind has no tab. */
  int GetTabIndex(ListTabKind kind) const;

  void DrawItem(const DRAWITEMSTRUCT& item) override;

 private:
  /** In the order in which a tab's pictures are added to the image list. */
  enum Look { kSelected, kNormal, kChanged };

  struct Tab {
    std::unique_ptr<CKorvoBitmapPane> page;
    std::unique_ptr<CKorvoUIList> list;
    std::string name;
    int firstImage = 0;
  };

  void OnTick();
  void SetUpTabs();
  bool IsWanted(ListTabKind kind) const;
  void AddTab(ListTabKind kind);
  void UpdateList(ListTabKind kind);
  void MarkChangedTabs();
  void CountDownToRepaint();
  void SyncChanged(ListTabKind kind, bool refresh);

  std::optional<ListTabKind> KindAt(int index) const;
  CKorvoUIList* GetPickableList(ListTabKind kind) const;
  void OnSelChange();
  void SwitchTo(ListTabKind kind);
  void SetTabItem(ListTabKind kind, Look look);
  void BuildTabLabel(ListTabKind kind);
  std::string CountText(ListTabKind kind);
  std::string MemberCountText();

  void OnSize();
  void OnEraseBkgnd(CDC* dc);
  void OnMouseMove(UINT flags, CPoint point);

  CKorvoObjectList& model_;
  CImageList images_{kListImageSize};
  CToolTipCtrl tooltip_;
  std::array<Tab, kTabHelp + 1> tabs_;
  /** A kind, not an index, so that a tab inserted before it changes nothing. */
  std::optional<ListTabKind> current_;
  std::string tabDigits_;
  bool ownCountOnly_ = false;
  bool setupRequested_ = false;
  bool setupDone_ = false;
  /** Ticks until the next full repaint. */
  int repaintCountdown_ = 0;
  CKorvoTimerClient* timerClient_ = nullptr;
  Registration registration_{*this};
};

}  // namespace korvo
