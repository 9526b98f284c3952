#include "ui/lists/list_tab_ctrl.h"

#include "control/app/app.h"
#include "control/app/settings.h"
#include "platform/os/strings.h"
#include "session/object_list.h"
#include "ui/lists/place_list.h"
#include "ui/lists/tab_table.h"
#include "ui/panel_look.h"

namespace korvo {
namespace {

constexpr int kCyclesPerTick = 5;
constexpr int kTicksPerRepaint = 10;

constexpr ListTabKind kKinds[] = {kTabAvatars, kTabPlaces,   kTabPublicObjects, kTabOwnObjects, kTabGroups,
                                  kTabCards,   kTabChatLogs, kTabSettings,      kTabHelp};

CKorvoListTabCtrl* g_instance = nullptr;

bool IsObjectTab(ListTabKind kind) { return kind == kTabPublicObjects || kind == kTabOwnObjects; }
/** Whether the tab's list follows the model. */
bool IsCounted(ListTabKind kind) { return kind <= kTabGroups; }

std::string SettingOf(ListTabKind kind, std::string_view suffix) {
  return std::string(DescribeTab(kind).setting).append(suffix);
}

}  // namespace

CKorvoListTabCtrl::CKorvoListTabCtrl(CWnd* parent) : model_(RequireModel()) {
  On(WM_KORVO_TICK, &CKorvoListTabCtrl::OnTick);
  On(WM_SIZE, &CKorvoListTabCtrl::OnSize);
  On(WM_ERASEBKGND, &CKorvoListTabCtrl::OnEraseBkgnd);
  On(WM_MOUSEMOVE, &CKorvoListTabCtrl::OnMouseMove);
  OnReflected(TCN_SELCHANGE, &CKorvoListTabCtrl::OnSelChange);
  const UINT look = IsPlainLook() ? TCS_OWNERDRAWFIXED | TCS_BUTTONS : 0;
  const UINT direction = Settings().GetInt("[World Params]rightaligned") != 0 ? kRightToLeftStyles : 0;
  if (!Create(WS_CHILD | WS_VISIBLE | look, CRect(), parent, 0, direction) || !tooltip_.Create(this)) {
    AfxThrowResourceException();
  }
  if (look == 0) SetImageList(&images_);
  if (!CKorvoApp::IsDBCSEnabled()) SetFont(*TheApp().GetAppFont(kTabsFont));
  g_instance = this;
  timerClient_ = model_.AddTimerClient(this, kCyclesPerTick);
}

CKorvoListTabCtrl::~CKorvoListTabCtrl() {
  model_.RemoveTimerClient(timerClient_);
  if (g_instance == this) g_instance = nullptr;
  DestroyWindow();
}

CKorvoListTabCtrl* CKorvoListTabCtrl::GetInstance() { return g_instance; }

// ---- Which tabs there are

void CKorvoListTabCtrl::OnTick() {
  if (std::exchange(setupRequested_, false) && !setupDone_) SetUpTabs();
  if (!setupDone_) return;
  for (const ListTabKind kind : kKinds) {
    if (GetList(kind) != nullptr) UpdateList(kind);
  }
  MarkChangedTabs();
  CountDownToRepaint();
}

// Now and then every tab is drawn afresh, whatever has changed.
void CKorvoListTabCtrl::CountDownToRepaint() {
  repaintCountdown_ = repaintCountdown_ == 0 ? CKorvoUIListHelper::GetRefreshPeriod() : repaintCountdown_ - 1;
  if (repaintCountdown_ % kTicksPerRepaint == 0) Invalidate();
}

void CKorvoListTabCtrl::SetUpTabs() {
  setupDone_ = true;
  repaintCountdown_ = CKorvoUIListHelper::GetRefreshPeriod();
  tabDigits_ = Trim(Settings().GetString("[World Params]listtabflag"));
  tabDigits_.resize(tabs_.size(), '0');
  ownCountOnly_ = Settings().GetInt("[World Params]noextlistcount") != 0;
  for (const ListTabKind kind : kKinds) CreateTab(kind, false);
  // A quick login has announced its place before the list was there, and the world waits for its objects.
  if (CKorvoUIList* objects = GetList(kTabPublicObjects)) objects->OnTabChosen();
  OnSize();
}

void CKorvoListTabCtrl::CreateTab(ListTabKind kind, bool relayout) {
  // The user's objects come along to a new place, and a tab that is open already will not be chosen again.
  if (kind == kTabOwnObjects && kind == current_) GetList(kind)->OnTabChosen();
  if (!setupDone_ || GetList(kind) != nullptr) return;
  if (IsObjectTab(kind) && !model_.HasHandle(model_.GetPublicGroupKey())) return;
  if (IsWanted(kind)) {
    AddTab(kind);
    if (relayout) OnSize();
    return;
  }
  // Without their tab, the public objects may still be wanted for the 3D view.
  if (kind == kTabPublicObjects && Settings().GetInt("[World Params]showObjects") > 0) {
    model_.RequestSceneObjectList();
  }
}

// The digit is left in the settings, where the members' menu looks for it.
bool CKorvoListTabCtrl::IsWanted(ListTabKind kind) const {
  const std::string key = SettingOf(kind, "View");
  Settings().SetString(key, tabDigits_.substr(DescribeTab(kind).digit, 1));
  return Settings().GetInt(key) > 0;
}

void CKorvoListTabCtrl::AddTab(ListTabKind kind) {
  const TabDescription& description = DescribeTab(kind);
  Tab& tab = tabs_[kind];
  tab.page = std::make_unique<CKorvoBitmapPane>(this);
  tab.list = description.makeList(tab.page.get());
  tab.name = Settings().GetString(SettingOf(kind, "Name"));
  // Assistive technology names the list as its tab is titled.
  tab.list->SetWindowText(tab.name);
  tab.firstImage = images_.GetImageCount();
  for (const char* look : {"_selected", "", "_changed"})
    images_.Add(CBitmap(std::string(description.picture) + look));
  InsertItem(GetTabIndex(kind), " ", tab.firstImage + kNormal);
  if (current_) return SetTabItem(kind, kNormal);
  current_ = kind;
  tab.page->ShowWindow(SW_SHOW);
  SetTabItem(kind, kSelected);
}

int CKorvoListTabCtrl::GetTabIndex(ListTabKind kind) const {
  if (GetList(kind) == nullptr) return -1;
  const auto exists = [](const Tab& tab) { return tab.list != nullptr; };
  return static_cast<int>(std::count_if(tabs_.begin(), tabs_.begin() + kind, exists));
}

std::optional<ListTabKind> CKorvoListTabCtrl::KindAt(int index) const {
  for (const ListTabKind kind : kKinds) {
    if (index >= 0 && GetTabIndex(kind) == index) return kind;
  }
  return std::nullopt;
}

// ---- Labels and pictures

void CKorvoListTabCtrl::UpdateList(ListTabKind kind) {
  if (IsCounted(kind)) BuildTabLabel(kind);
  GetList(kind)->GetHelper().PeriodicRefresh(false);
}

void CKorvoListTabCtrl::MarkChangedTabs() {
  for (const ListTabKind kind : kKinds) {
    CKorvoUIList* list = GetList(kind);
    if (list != nullptr && kind != current_ && list->GetHelper().ChangedFlag()) SetTabItem(kind, kChanged);
  }
}

/** The user has seen the list as it is. */
void CKorvoListTabCtrl::SyncChanged(ListTabKind kind, bool refresh) {
  CKorvoUIListHelper& helper = GetList(kind)->GetHelper();
  helper.ChangedFlag(0);
  if (refresh && IsCounted(kind)) helper.PeriodicRefresh(true);
}

void CKorvoListTabCtrl::SetTabItem(ListTabKind kind, Look look) {
  SetItemImage(GetTabIndex(kind), tabs_[kind].firstImage + look);
  BuildTabLabel(kind);
}

void CKorvoListTabCtrl::BuildTabLabel(ListTabKind kind) {
  const std::string& name = tabs_[kind].name;
  const std::string count = CountText(kind);
  std::string label = count == "0" ? " " : count;
  if (kind == current_) label += " " + name;
  // A plain tab shows its name alone, and is as wide as its label.
  if ((GetStyle() & TCS_OWNERDRAWFIXED) != 0) label = name;
  SetItemText(GetTabIndex(kind), label);
  // A screen reader hears the whole title, also of a tab that shows only its picture or its count.
  SetItemAccessibleName(GetTabIndex(kind), count.empty() ? name : count + " " + name);
}

std::string CKorvoListTabCtrl::CountText(ListTabKind kind) {
  if (kind == kTabAvatars) return MemberCountText();
  if (kind == kTabPlaces && model_.HasSceneListInfo())
    return std::to_string(model_.GetSceneListInfo().sceneCount);
  return IsCounted(kind) ? GetList(kind)->GetHelper().GetCountText() : "";
}

/** "5 / 20": the members of this place, and those of all places if there are more. */
std::string CKorvoListTabCtrl::MemberCountText() {
  const SceneListInfo* info = model_.HasSceneListInfo() ? &model_.GetSceneListInfo() : nullptr;
  const int here = info != nullptr ? info->sceneUsers : GetList(kTabAvatars)->GetItemCount();
  auto* places = static_cast<CKorvoUIPlaceList*>(GetList(kTabPlaces));
  if (places == nullptr || ownCountOnly_) return std::to_string(here);
  places->SetCurrentSceneCount(here);
  const int total = info != nullptr ? info->totalUsers : places->GetTotalUserCount();
  return total > here ? Format("%d / %d", here, total) : std::to_string(here);
}

// ---- Choosing a tab

void CKorvoListTabCtrl::OnSelChange() {
  const std::optional<ListTabKind> kind = KindAt(GetCurSel());
  if (!kind) return;
  SwitchTo(*kind);
  GetList(*kind)->OnTabChosen();
}

bool CKorvoListTabCtrl::ShowTab(ListTabKind kind) {
  if (GetList(kind) == nullptr) return false;
  if (kind == current_) return true;
  SetCurSel(GetTabIndex(kind));
  SwitchTo(kind);
  return true;
}

void CKorvoListTabCtrl::SwitchTo(ListTabKind kind) {
  const ListTabKind previous = *std::exchange(current_, kind);
  SyncChanged(previous, /*refresh=*/false);
  tabs_[previous].page->ShowWindow(SW_HIDE);
  SetTabItem(previous, kNormal);

  tabs_[kind].page->ShowWindow(SW_SHOW);
  SetTabItem(kind, kSelected);
  SyncChanged(kind, /*refresh=*/true);
}

// ---- What the model and the chat ask of the lists

void CKorvoListTabCtrl::ResetObjectRequest(ListTabKind kind) {
  if (IsObjectTab(kind) && GetList(kind) != nullptr) GetList(kind)->OnOutdated();
}

void CKorvoListTabCtrl::RefreshLogAndAvatarLists() {
  if (CKorvoUIList* logs = GetList(kTabChatLogs)) logs->OnOutdated();
  if (CKorvoUIList* members = GetList(kTabAvatars)) members->GetHelper().PeriodicRefresh(true);
}

/** The list of a kind that can also be picked in the 3D view, or null. */
CKorvoUIList* CKorvoListTabCtrl::GetPickableList(ListTabKind kind) const {
  return kind == kTabAvatars || kind == kTabPublicObjects ? GetList(kind) : nullptr;
}

int CKorvoListTabCtrl::GetSelectedHandle(ListTabKind kind) const {
  CKorvoUIList* list = GetPickableList(kind);
  return list != nullptr ? static_cast<int>(list->GetHelper().GetSelected(true)) : -1;
}

int CKorvoListTabCtrl::SelectHandle(ListTabKind kind, ModelKey key) {
  CKorvoUIList* list = GetPickableList(kind);
  return list != nullptr ? list->SelectHandle(key) : -1;
}

void CKorvoListTabCtrl::ShowItemMenu(ListTabKind kind) {
  if (GetSelectedHandle(kind) < 0) return;
  CKorvoUIListHelper& helper = GetList(kind)->GetHelper();
  helper.RunPopupMenu(helper.GetKind());
}

// ---- The window

void CKorvoListTabCtrl::OnSize() {
  for (Tab& tab : tabs_) {
    if (tab.list == nullptr) continue;
    tab.page->MoveWindow(GetDisplayRect());
    tab.list->MoveWindow(tab.page->GetClientRect());
  }
}

void CKorvoListTabCtrl::OnEraseBkgnd(CDC* dc) {
  if (IsPlainLook()) dc->FillSolidRect(dc->GetClipBox(), PanelBackColour());
}

void CKorvoListTabCtrl::DrawItem(const DRAWITEMSTRUCT& item) {
  const std::optional<ListTabKind> kind = KindAt(item.itemID);
  if (!kind) return;
  item.dc->FillSolidRect(item.rcItem, PanelBackColour());
  item.dc->SetTextColor(PanelTextColour());
  item.dc->SelectObject(*TheApp().GetAppFont(kTabsFont));
  item.dc->DrawText(tabs_[*kind].name, item.rcItem, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

void CKorvoListTabCtrl::OnMouseMove(UINT, CPoint point) {
  const std::optional<ListTabKind> kind = KindAt(HitTest(point));
  tooltip_.Activate(kind.has_value());
  if (kind) {
    tooltip_.UpdateTipText(tabs_[*kind].name);
    tooltip_.RelayEvent(WM_MOUSEMOVE, point);
  }
  Default();
}

}  // namespace korvo
