/*
 * Lists shared objects and runs the actions that they offer. The scope key decides the kind of
 * list, and the kind decides the columns, the request and whether a dialog is to be closed
 * afterwards. `RequestObjects` asks once, guarded by `requested_`; the answers come in through the
 * model as calls of `UpdateItem`, which adds or rewrites rows. A chosen action passes through
 * `RunCommand` and `RunAction`, and then goes either to the 3D listeners or to the object service.
 */
#include "ui/lists/shared_object_list.h"

#include "control/app/message_dialogs.h"
#include "control/app/settings.h"
#include "control/app/text.h"
#include "session/object_list.h"
#include "session/require_model.h"
#include "ui/lists/popup_menus.h"

namespace korvo {
namespace {

constexpr std::string_view kDrop = "aDRO";
// Actions whose code starts like this are handed to the 3D listeners and not sent to the service.
constexpr std::string_view kLocalActionPrefix = "a3D";

bool NeedsConfirmation(std::string_view code) { return code == kDrop || code == "aDEL" || code == "aTAK"; }

// A scene gives the public list; an avatar gives the user's own list or, with any other key, that
// of another member.
ListKind KindOf(ModelKey scope) {
  const CKorvoObjectList& model = RequireModel();
  if (model.GetHandleType(scope) == kHandleScene) return kListPublicObjects;
  return scope == model.GetOwnAvatarKey() ? kListOwnObjects : kListMemberObjects;
}

// Puts the key together from the kind and the part: the titles of the public list are under
// "[World Params]objectpucolumntitle".
ObjectColumns ColumnsOf(ListKind kind) {
  const char* whose = kind == kListPublicObjects ? "pu" : kind == kListOwnObjects ? "my" : "ot";
  const auto setting = [whose](const char* what) {
    return Settings().GetString(Format("[World Params]object%scolumn%s", whose, what));
  };
  return ObjectColumns::Parse(setting("title"), setting("value"), setting("width"));
}

}  // namespace

// The base class is built first, so `helper_` already knows the kind when `ownerId_` and
// `columns_` ask for it.
CKorvoUISharedObjectList::CKorvoUISharedObjectList(CWnd* parent, ModelKey scope)
    : CKorvoUIList(parent, KindOf(scope), kModelListStyle, true),
      scope_(scope),
      ownerId_(IsAnotherMembers() ? CKorvoObjectMessage::FormatId(model_.GetAvatarId(scope)) : ""),
      columns_(ColumnsOf(helper_.GetKind())),
      image_(helper_.AddBitmap("row_object")) {
  InsertColumn(Settings().GetString("[CommonString]headerName"));
  for (const ObjectColumns::Column& column : columns_.columns) InsertColumn(column.title);
}

// The next list of that member must hear of these objects as new ones.
CKorvoUISharedObjectList::~CKorvoUISharedObjectList() {
  if (!IsAnotherMembers()) return;
  for (int row = 0; row < GetItemCount(); ++row)
    model_.SetHandleFlag(KeyAt(row), kHandleObjectNotListed, true);
}

void CKorvoUISharedObjectList::LayoutColumns(int /*width*/) {
  const int width = GetClientRect().Width();
  int index = 0;
  // Column 0 is the name. With 400 pixels and two columns of 25 percent, it gets 200 and each of
  // the others 100.
  OfferColumnWidth(index, width * columns_.GetNamePercent() / 100);
  for (const ObjectColumns::Column& column : columns_.columns)
    OfferColumnWidth(++index, width * column.percent / 100);
}

// ---- The rows

void CKorvoUISharedObjectList::RequestObjects() {
  // Marks the list as having asked before anything is sent, so a second call returns here until
  // `Refresh` or `OnOutdated` resets the mark.
  if (std::exchange(requested_, true)) return;
  // The member has gone, and there is nobody left to ask about.
  if (IsAnotherMembers() && !model_.HasHandle(scope_)) return CloseDialog();
  using Scope = CKorvoObjectMessage::Scope;
  const Scope scope = helper_.GetKind() == kListPublicObjects ? Scope::kPublic : Scope::kMember;
  if (const auto request = CKorvoObjectMessage::ListRequest(scope, ownerId_, columns_.requestedTags)) {
    model_.SendObjectRequest(*request);
  }
}

void CKorvoUISharedObjectList::Refresh() {
  for (int row = 0; row < GetItemCount(); ++row) {
    // The listeners are told while the model still has the object. The rows go last, because
    // `KeyAt` reads the keys from them.
    model_.NotifyListeners(kListenObjects3d, WM_KORVO_OBJ_PREDELETE, KeyAt(row), kSent);
    model_.RemoveHandle(KeyAt(row));
  }
  DeleteAllItems();
  // Without this, `RequestObjects` would return at once and the list would stay empty.
  requested_ = false;
  RequestObjects();
}

void CKorvoUISharedObjectList::UpdateItem(ModelKey key, int row) {
  if (!model_.HasHandle(key)) return;
  if (model_.GetHandleType(key) != kHandleTagObject) {
    // This is how the model announces a new place.
    if (IsAnotherMembers()) CloseDialog();
    return Refresh();
  }
  const CKorvoObjectRecord* record = model_.GetHandleInfo(key);
  // Another member's list takes only records of that owner; in the other lists `ownerId_` is empty
  // and is not compared.
  if (record != nullptr && (!IsAnotherMembers() || record->ownerId == ownerId_))
    ShowObject(key, row, *record);
}

void CKorvoUISharedObjectList::ShowObject(ModelKey key, int row, const CKorvoObjectRecord& record) {
  // The object is listed from here on; the destructor of another member's list sets the flag
  // again.
  model_.ClearHandleFlag(key, kHandleObjectNotListed);
  if (row < 0) row = InsertItem(0, record.name, image_, key);
  int index = 0;
  // Also written for a row that exists already, whose object may have a new name.
  SetItemText(row, index, record.name);
  for (const ObjectColumns::Column& column : columns_.columns) {
    const std::string_view value = record.GetAttribute(column.tag);
    SetItemText(row, ++index, value.empty() ? "-" : value);
  }
}

// ---- What the user does with an object

void CKorvoUISharedObjectList::OnOpenItem() {
  // In the other two kinds of list, opening a row does nothing.
  if (helper_.GetKind() == kListPublicObjects) RunCommand(kCmdBeamTo);
}

void CKorvoUISharedObjectList::RunCommand(UINT command) {
  // Comes before the look at the selection, as a refresh needs none.
  if (command == kCmdRefreshObjects) return Refresh();
  const ModelKey key = helper_.GetSelectedKey();
  const CKorvoObjectRecord* record = model_.GetHandleInfo(key);
  if (record == nullptr) return;
  if (command == kCmdBeamTo) {
    model_.PostMessage(WM_KORVO_UI_LOCATE, key);
  } else if (command >= kCmdFirstObjectAction && ObjectActionIndex(command) < record->actions.size()) {
    RunAction(key, record->actions[ObjectActionIndex(command)]);
  }
}

// Takes the action by value, because the record that it came from may change or vanish while the
// question is open.
void CKorvoUISharedObjectList::RunAction(ModelKey key, CKorvoObjectRecord::Action action) {
  if (NeedsConfirmation(action.code)) {
    action.label = ToLower(action.label);
    if (!Confirm(key, action.label)) return;
  }
  if (action.code.starts_with(kLocalActionPrefix)) {
    // Stored before the listeners are told, so that they find it in the record.
    model_.GetHandleInfo(key)->action3d = action.code;
    model_.NotifyListeners(kListenObjects3d, WM_KORVO_OBJ_CHANGED, key, kSent);
  } else {
    SendAction(key, action);
  }
  if (IsAnotherMembers()) CloseDialog();
}

/** The world goes on behind the question: the object, or this list, may be gone when it is answered. */
bool CKorvoUISharedObjectList::Confirm(ModelKey key, const std::string& label) {
  // Copied beforehand, since the list itself may be destroyed during the question. `IsWindow` has
  // to be tested before any member is touched, and the order of the `&&` terms sees to that.
  const HWND window = GetSafeHwnd();
  return AskToConfirm(FormatSetting("[DialogString]objectConfirm", label)) && IsWindow(window) &&
         helper_.FindItem(key) >= 0 && model_.HasHandle(key);
}

void CKorvoUISharedObjectList::SendAction(ModelKey key, const CKorvoObjectRecord::Action& action) {
  // A dropped object is moved to where the user stands before the request goes out. If the
  // position cannot be had, which a result other than 0 tells, the request is sent without the
  // move.
  if (WorldPose here; action.code == kDrop && model_.GetMyPosition(here) == 0)
    model_.OnObjectMoved(key, here);
  if (const auto request =
          CKorvoObjectMessage::ActionRequest(model_.GetObjectId(key), action.code, action.label)) {
    model_.SendObjectRequest(*request);
  }
}

void CKorvoUISharedObjectList::CloseDialog() {
  // A parent that is no dialog is left alone.
  if (auto* dialog = dynamic_cast<CDialog*>(GetParent())) dialog->EndDialog(0);
}

}  // namespace korvo
