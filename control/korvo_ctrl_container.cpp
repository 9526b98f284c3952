/*
 * Connects the control to its page, in both directions. The page's calls and the window's messages
 * reach the methods that `ConnectToContainer` binds to them. A script subscribes with `Register`,
 * which makes this window a listener of the object list. Notifications then arrive as messages
 * that carry a handle, `SubjectOf` sorts them by what the list says of that handle now, and the
 * matching event is fired with the same handle. Size and mouse messages are passed on to the
 * layout window.
 */
#include "control/app/app.h"
#include "control/korvo_ctrl.h"
#include "control/version.h"
#include "session/messages.h"
#include "session/object_list.h"
#include "ui/layout/layout_wnd.h"

namespace korvo {
namespace {

struct Subscription {
  short bit;
  CKorvoListenerKind kind;
};

// The status bit has no row, since it needs no listener: `ShowStatus` tests it in `subscription_`
// itself.
constexpr Subscription kSubscriptions[] = {
    {typelib::kSubscribeViewAvatars, kListenAvatars3d}, {typelib::kSubscribeListAvatars, kListenAvatars},
    {typelib::kSubscribeScenes, kListenScenes},         {typelib::kSubscribeGroups, kListenGroups},
    {typelib::kSubscribePeers, kListenPeers},
};

// A page's scripts know only signed shorts, so the upper half of the keys is negative there.
ModelKey KeyOf(short handle) { return static_cast<ModelKey>(handle); }

enum class Subject { kOther, kAvatar, kCurrentScene, kOtherScene };

// A posted notification can outlive its object, and the model too.
Subject SubjectOf(CKorvoObjectList* model, short handle) {
  const ModelKey key = KeyOf(handle);
  // The key is looked up before its type is asked for, as the object may be gone by now. `kOther`
  // makes the handlers drop the message.
  if (model == nullptr || !model->HasHandle(key)) return Subject::kOther;
  switch (model->GetHandleType(key)) {
    case kHandleAvatar: return Subject::kAvatar;
    case kHandleScene:
      // Compared when the message is handled, not when it was sent, so a scene entered in between
      // counts as the current one.
      return key == model->GetCurrentSceneKey() ? Subject::kCurrentScene : Subject::kOtherScene;
    default: return Subject::kOther;
  }
}

}  // namespace

template <const typelib::Member& kMember, class Result, class... Params>
void CKorvoCtrl::Expose(Result (CKorvoCtrl::*method)(Params...)) {
  // A method whose result or parameters differ from its type library entry fails to compile here,
  // not when a script calls it.
  static_assert(typelib::Matches<Result, Params...>(kMember));
  Method(kMember.id, kMember.name, method);
}

template <const typelib::Member& kEvent, class Argument>
void CKorvoCtrl::Fire(const Argument& argument) {
  static_assert(typelib::Matches<void, Argument>(kEvent));
  GetEvents().FireEvent(kEvent.id, argument);
}

void CKorvoCtrl::ConnectToContainer() {
  Expose<typelib::kSetNetscapeNotifyUrl>(&CKorvoCtrl::SetNetscapeNotifyUrl);
  Expose<typelib::kSetNetscapeWindowHandle>(&CKorvoCtrl::SetNetscapeWindowHandle);
  Expose<typelib::kSetConfigFile>(&CKorvoCtrl::SetConfigFile);
  Expose<typelib::kGetVersion>(&CKorvoCtrl::GetVersion);
  Expose<typelib::kAvatarGetNickname>(&CKorvoCtrl::AvatarGetNickname);
  Expose<typelib::kSceneGetName>(&CKorvoCtrl::SceneGetName);
  Expose<typelib::kRegister>(&CKorvoCtrl::Register);
  Expose<typelib::kAboutBox>(&CKorvoCtrl::AboutBox);

  On(WM_KORVO_OBJ_NEW, &CKorvoCtrl::OnObjectNew);
  On(WM_KORVO_OBJ_PREDELETE, &CKorvoCtrl::OnObjectDelete);
  On(WM_KORVO_OBJ_CHANGED, &CKorvoCtrl::OnObjectUpdate);
  On(WM_MOUSEACTIVATE, &CKorvoCtrl::OnMouseActivate);
  On(WM_PARENTNOTIFY, &CKorvoCtrl::OnParentNotify);
  On(WM_CONTEXTMENU, &CKorvoCtrl::OnContextMenu);
  On(WM_SIZE, &CKorvoCtrl::OnSize);
  On(WM_MOUSEMOVE, &CKorvoCtrl::OnMouseMove);
}

std::string CKorvoCtrl::GetVersionString() { return std::string(kVersionText); }

std::string CKorvoCtrl::GetVersion() { return GetVersionString(); }

std::string CKorvoCtrl::AvatarGetNickname(short handle) {
  return objectList_ ? objectList_->GetHandleName(KeyOf(handle), false) : std::string();
}

// The lookup goes by the handle alone and does not check its kind, so one method serves both.
std::string CKorvoCtrl::SceneGetName(short handle) { return AvatarGetNickname(handle); }

// Earlier registrations stay, so a page that asks twice gets each event twice.
bool CKorvoCtrl::Register(short subscribe) {
  subscription_ = subscribe;
  for (const Subscription& subscription : kSubscriptions) {
    if (objectList_ && (subscription_ & subscription.bit) != 0)
      objectList_->AddListener(this, subscription.kind);
  }
  return true;
}

// Does nothing once `objectList_` is gone, so it has to run before the list is deleted.
void CKorvoCtrl::RemoveListeners() {
  for (const Subscription& subscription : kSubscriptions) {
    if (objectList_ && (subscription_ & subscription.bit) != 0)
      objectList_->RemoveListener(this, subscription.kind);
  }
}

void CKorvoCtrl::FireOnStatusMessage(const std::string& text) { Fire<typelib::kOnStatusMessage>(text); }
void CKorvoCtrl::FireOnAvatarNew(short handle) { Fire<typelib::kOnAvatarNew>(handle); }
void CKorvoCtrl::FireOnAvatarDelete(short handle) { Fire<typelib::kOnAvatarDelete>(handle); }
void CKorvoCtrl::FireOnSceneNew(short handle) { Fire<typelib::kOnSceneNew>(handle); }
void CKorvoCtrl::FireOnSceneChange(short handle) { Fire<typelib::kOnSceneChange>(handle); }
void CKorvoCtrl::FireOnSceneDelete(short handle) { Fire<typelib::kOnSceneDelete>(handle); }
void CKorvoCtrl::FireOnSceneUpdate(short handle) { Fire<typelib::kOnSceneUpdate>(handle); }
void CKorvoCtrl::FireOnAvatarUpdate(short handle) { Fire<typelib::kOnAvatarUpdate>(handle); }

// A new scene that is already the current one is reported as a change of scene, not as a new
// scene.
void CKorvoCtrl::OnObjectNew(short handle) {
  switch (SubjectOf(objectList_.get(), handle)) {
    case Subject::kAvatar: return FireOnAvatarNew(handle);
    case Subject::kCurrentScene: return FireOnSceneChange(handle);
    case Subject::kOtherScene: return FireOnSceneNew(handle);
    case Subject::kOther: return;
  }
}

// The list must still know the handle when this runs. Otherwise it counts as `kOther` and the page
// gets no event.
void CKorvoCtrl::OnObjectDelete(short handle) {
  switch (SubjectOf(objectList_.get(), handle)) {
    case Subject::kAvatar: return FireOnAvatarDelete(handle);
    case Subject::kCurrentScene:
    case Subject::kOtherScene: return FireOnSceneDelete(handle);
    case Subject::kOther: return;
  }
}

// An update of the current scene fires the same event as `OnObjectNew` does, so a script can get
// it repeatedly for one scene.
void CKorvoCtrl::OnObjectUpdate(short handle) {
  switch (SubjectOf(objectList_.get(), handle)) {
    case Subject::kAvatar: return FireOnAvatarUpdate(handle);
    case Subject::kCurrentScene: return FireOnSceneChange(handle);
    case Subject::kOtherScene: return FireOnSceneUpdate(handle);
    case Subject::kOther: return;
  }
}

HRESULT CKorvoCtrl::QueryStatus(std::span<OLECMD> /*commands*/) { return S_OK; }

// Other commands, such as refresh or stop, are answered with success and have no effect.
HRESULT CKorvoCtrl::Exec(UINT command) {
  if (command == OLECMDID_ONUNLOAD) ShutDown();
  return S_OK;
}

UINT CKorvoCtrl::GetControlFlags() const { return COleControl::GetControlFlags() | kPointerInactive; }

void CKorvoCtrl::OnSize(UINT type, int cx, int cy) {
  Default();
  if (layoutWnd_ != nullptr) layoutWnd_->SendMessage(WM_SIZE, type, CSize(cx, cy));
}

// The splitter bar follows the mouse even where it leaves the layout window.
void CKorvoCtrl::OnMouseMove(UINT flags, CPoint point) {
  if (layoutWnd_ != nullptr) layoutWnd_->SendMessage(WM_MOUSEMOVE, flags, point);
  Default();
}

LRESULT CKorvoCtrl::OnMouseActivate() {
  OnActivateInPlace(true);
  return Default();
}

// A click in a child window goes to that child, and the control learns of it through this message.
// If the focus is already inside, `OnActivateInPlace` leaves it there.
void CKorvoCtrl::OnParentNotify(UINT buttonMessage) {
  Default();
  if (buttonMessage == WM_LBUTTONDOWN) OnActivateInPlace(true);
}

// The page would take these keys to scroll itself.
bool CKorvoCtrl::PreTranslateMessage(const MSG& msg) {
  const bool isKey = msg.message == WM_KEYDOWN || msg.message == WM_KEYUP;
  CWnd* focus = GetFocus();
  // `VK_PRIOR` to `VK_DOWN` is 33 to 40: Page Up, Page Down, End, Home and the four arrows. Tab,
  // which is 9, goes to the base class.
  if (!isKey || msg.wParam < VK_PRIOR || msg.wParam > VK_DOWN || focus == nullptr) {
    return COleControl::PreTranslateMessage(msg);
  }
  focus->SendMessage(msg.message, msg.wParam, msg.lParam);
  return true;
}

}  // namespace korvo
