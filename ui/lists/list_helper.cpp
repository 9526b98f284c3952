/*
 * Stands between the model and a list: notifications reach this hidden window as messages, and it
 * finds the key's row and tells the list to set, delete or redraw it. The list fills in the row
 * itself. The rest is behaviour that lists share, such as sorting, selection, tooltips and the
 * click that opens a menu. `kind_` decides whether the model is listened to, whether its data is
 * polled and how the count column sorts.
 */
#include "ui/lists/list_helper.h"

#include "control/app/app.h"
#include "control/app/settings.h"
#include "platform/os/strings.h"
#include "platform/win/dialog.h"
#include "session/object_list.h"
#include "ui/lists/popup_menus.h"
#include "ui/panel_look.h"

namespace korvo {
namespace {

constexpr int kNewRow = -1;
/** What the list keeps free on the two sides of a text. */
constexpr int kTextMargins = 6;

// The negative kinds have no listener kind in the model, so they must not reach AddListener or
// RemoveListener.
bool FollowsModel(ListKind kind) { return kind >= 0; }
bool IsPolled(ListKind kind) { return kind == kListPlaces || kind == kListGroups; }

bool HasOwnMenu(ListKind kind) {
  return kind == kListMembers || IsPolled(kind) || kind == kListPublicObjects || kind == kListOwnObjects;
}

int CompareText(std::string_view a, std::string_view b) { return CompareNoCase(a, b); }

// As text "10" would come before "9". Comparing instead of subtracting also avoids overflow.
int CompareNumber(std::string_view a, std::string_view b) {
  const int first = LeadingInt(a);
  const int second = LeadingInt(b);
  return first < second ? -1 : first > second ? 1 : 0;
}

}  // namespace

CKorvoUIListHelper::CKorvoUIListHelper(CListCtrl& list, ListKind kind, bool changed)
    : model_(RequireModel()),
      list_(list),
      kind_(kind),
      changed_(changed),
      refreshCountdown_(GetRefreshPeriod()) {
  On(WM_KORVO_OBJ_CLEAR, &CKorvoUIListHelper::OnListDelete);
  On(WM_KORVO_OBJ_NEW, &CKorvoUIListHelper::OnListNew);
  On(WM_KORVO_OBJ_PREDELETE, &CKorvoUIListHelper::OnListPreDelete);
  On(WM_KORVO_OBJ_CHANGED, &CKorvoUIListHelper::OnListUpdate);
  On(WM_KORVO_OBJ_LISTDONE, &CKorvoUIListHelper::OnListComplete);
  if (!CreateMessageWindow(&list) || !tooltip_.Create(&list)) AfxThrowResourceException();
  if (!CKorvoApp::IsDBCSEnabled()) list.SetFont(*TheApp().GetAppFont(kListFont));
  list.SetImageList(&images_);
  // Comes last: the handlers are in place for the first notification, and an exception thrown
  // above leaves no listener behind, as the destructor would not run to remove it.
  if (FollowsModel(kind)) model_.AddListener(this, static_cast<CKorvoListenerKind>(kind));
}

CKorvoUIListHelper::~CKorvoUIListHelper() {
  // The images are destroyed with the helper, so the list must let go of them first. The list
  // itself must still exist here.
  list_.SetImageList(nullptr);
  if (FollowsModel(kind_)) model_.RemoveListener(this, static_cast<CKorvoListenerKind>(kind_));
}

int CKorvoUIListHelper::AddBitmap(std::string_view name) {
  const int index = images_.Add(CBitmap(name));
  if (index < 0) AfxThrowResourceException("a list's picture is missing");
  return index;
}

// ---- The model's notifications

void CKorvoUIListHelper::PostRow(ModelKey key, int row) {
  if (model_.GetHandleType(key) == kHandleTagObject) {
    // A deleted object stays in the model, so a posted message could not tell that it came too late.
    list_.SendMessage(WM_KORVO_LISTITEM_SET, key, row);
  } else {
    list_.PostMessage(WM_KORVO_LISTITEM_SET, key, row);
  }
  // Queued behind the row's own message, so the redraw finds the row already set.
  list_.PostMessage(WM_KORVO_LISTITEM_REDRAW);
  changed_ = true;
}

void CKorvoUIListHelper::OnListDelete() {
  if (!list_.DeleteAllItems()) AfxMessageBox("CKorvoUIListHelper::OnListDelete() failed.");
  list_.PostMessage(WM_KORVO_LISTITEM_REDRAW);
}

void CKorvoUIListHelper::OnListNew(ModelKey key) { PostRow(key, kNewRow); }

void CKorvoUIListHelper::OnListUpdate(ModelKey key) {
  const int row = FindItem(key);
  // A change to a key without a row is dropped; it does not add one.
  if (row >= 0) PostRow(key, row);
}

// Sent, not posted: the model forgets the key as soon as its listeners return.
void CKorvoUIListHelper::OnListPreDelete(ModelKey key) {
  const int row = FindItem(key);
  if (row < 0) return;
  if (row == GetSelected(false)) {
    // A menu of this row may be open.
    CWnd* focus = GetFocus();
    (focus != nullptr ? focus : &list_)->SendMessage(WM_CANCELMODE);
  }
  changed_ = true;
  // The row travels in the second parameter and the first is 0, whereas WM_KORVO_LISTITEM_SET
  // carries the key in the first.
  list_.SendMessage(WM_KORVO_LISTITEM_DELETE, 0, row);
  list_.SendMessage(WM_KORVO_LISTITEM_REDRAW);
}

void CKorvoUIListHelper::OnListComplete() {
  RefreshAll();
  list_.PostMessage(WM_KORVO_LISTITEM_REDRAW);
}

void CKorvoUIListHelper::RefreshAll() {
  // The row advances only when it is kept. If row 1 of 3 is deleted, the old row 2 becomes row 1
  // and is looked at next.
  for (int row = 0; row < list_.GetItemCount();) {
    const auto key = static_cast<ModelKey>(list_.GetItemData(row));
    if (model_.HasHandle(key)) {
      list_.PostMessage(WM_KORVO_LISTITEM_SET, key, row++);
    } else {
      list_.DeleteItem(row);
    }
  }
}

int CKorvoUIListHelper::GetRefreshPeriod() { return Settings().GetInt("[MultiUser]requestFrequence"); }

void CKorvoUIListHelper::PeriodicRefresh(bool force) {
  const bool visible = list_.IsWindowVisible();
  // With a period of 3, three ticks count down to 0 and the fourth sends the request and starts
  // again. A hidden list restarts the count without a request unless forced.
  if (!force && refreshCountdown_ != 0) {
    --refreshCountdown_;
  } else {
    refreshCountdown_ = GetRefreshPeriod();
    if (force || visible) {
      if (kind_ == kListPlaces) model_.RequestSceneList();
      if (kind_ == kListGroups) model_.RequestGroupList();
      list_.PostMessage(WM_KORVO_LISTITEM_REDRAW);
    }
  }
  // Runs on each tick of a visible list, not just after a request, so that answers which reached
  // the model in between show up.
  if (visible && IsPolled(kind_)) RefreshAll();
}

bool CKorvoUIListHelper::ChangedFlag(int value) {
  // -1 only reads the flag. Otherwise the result is the new value, not the one it replaces.
  if (value != -1) changed_ = value != 0;
  return changed_;
}

// ---- Order, selection and look

void CKorvoUIListHelper::Sort(int column) {
  // In other lists column 1 is not a number: for members it holds the interests, so it sorts as
  // text.
  const bool numeric = column == kCountColumn && (IsPolled(kind_) || kind_ == kListChatLogs);
  const auto compare = numeric ? CompareNumber : CompareText;
  const bool greatestFirst = (list_.GetStyle() & LVS_SORTASCENDING) != 0;
  list_.SortItems(column, [=](std::string_view a, std::string_view b) {
    // Swapping the operands reverses the order, so counts 3, 12 and 7 come out as 12, 7, 3. Equal
    // texts give false both ways, as a sort predicate must.
    return (greatestFirst ? compare(b, a) : compare(a, b)) < 0;
  });
}

void CKorvoUIListHelper::OnColumnClick(int column) {
  const bool ascending = (list_.GetStyle() & LVS_SORTASCENDING) != 0;
  // The style is changed first, because Sort reads the direction from it. A list with neither bit
  // becomes ascending.
  list_.ModifyStyle(LVS_SORTASCENDING | LVS_SORTDESCENDING,
                    ascending ? LVS_SORTDESCENDING : LVS_SORTASCENDING);
  Sort(column);
}

std::intptr_t CKorvoUIListHelper::GetSelected(bool asData) const {
  const int row = list_.GetNextSelected();
  // Without a selection both forms return -1, as the item data is not read then.
  return asData && row >= 0 ? static_cast<std::intptr_t>(list_.GetItemData(row)) : row;
}

ModelKey CKorvoUIListHelper::GetSelectedKey() const {
  return static_cast<ModelKey>(list_.GetItemData(list_.GetNextSelected()));
}

int CKorvoUIListHelper::SelectHandle(ModelKey key) {
  const int row = FindItem(key);
  if (row < 0) return row;
  list_.SetItemState(list_.GetNextSelected(), 0, kCurrentRowState);
  list_.SetItemState(row, kCurrentRowState, kCurrentRowState);
  list_.EnsureVisible(row);
  return row;
}

// LVS_REPORT is removed in any case, and added back only if the style lacked it.
void CKorvoUIListHelper::ToggleView() { list_.ModifyStyle(LVS_REPORT, ~list_.GetStyle() & LVS_REPORT); }

void CKorvoUIListHelper::EraseBackground(CDC* dc) {
  const COLORREF background = PanelBackColour();
  list_.SetBkColor(background);
  dc->FillSolidRect(list_.GetClientRect(), background);
  list_.SetTextColor(PanelTextColour());
}

// ---- The mouse

void CKorvoUIListHelper::OnLButtonDown(UINT flags, CPoint point) {
  // Both buttons come through here, so the flag tells them apart later: a right press alone leaves
  // it false.
  leftButtonDown_ = (flags & MK_LBUTTON) != 0;
  tooltip_.RelayEvent(WM_LBUTTONDOWN, point);
  clickPoint_ = point;
}

void CKorvoUIListHelper::OnLButtonUp(UINT flags, CPoint point) {
  leftButtonDown_ = (flags & MK_LBUTTON) != 0;
  tooltip_.RelayEvent(WM_LBUTTONUP, point);
}

void CKorvoUIListHelper::OnMouseMove(UINT /*flags*/, CPoint point) {
  const int row = list_.HitTest(point);
  const std::string text = list_.GetItemText(row, 0);
  if (text != tooltip_.GetText()) tooltip_.UpdateTipText(text);
  // In a column 100 pixels wide a text of more than 94 counts as cut. Off the rows there is no
  // tooltip.
  const bool cut =
      row >= 0 && list_.GetSubItemRect(row, 0).Width() - kTextMargins < list_.GetStringWidth(text);
  tooltip_.Activate(cut);
  if (cut) tooltip_.RelayEvent(WM_MOUSEMOVE, point);
}

int CKorvoUIListHelper::GetClickedLabel() const {
  UINT part = 0;
  const int row = list_.HitTest(clickPoint_, &part);
  return part == LVHT_ONITEMLABEL ? row : -1;
}

void CKorvoUIListHelper::OnClickItem() {
  if (list_.HitTest(clickPoint_) >= 0) {
    const int selected = list_.GetNextSelected();
    // A right click opens the menu at once and leaves `lastClickedRow_` alone. A left click needs
    // the row to have been clicked before: from -1, the first click on row 4 stores 4, and the
    // second finds 4 and opens the menu.
    if (!leftButtonDown_ || std::exchange(lastClickedRow_, selected) == selected) RunPopupMenu(kind_);
  } else if (!leftButtonDown_) {
    lastClickedRow_ = 0;
    if (HasOwnMenu(kind_)) RunPopupMenu(kListOwnMenu);
  }
}

void CKorvoUIListHelper::RunPopupMenu(ListKind menuKind) {
  // `kind_` names the list and `menuKind` the menu, and they differ for a click on empty space.
  if (!GetAsyncKeyState(VK_LBUTTON)) ListMenu(list_, kind_, menuKind, GetSelectedKey()).Track();
}

}  // namespace korvo
