// The life of a window, and the tree of windows.

#include <QApplication>

#include "platform/win/message_queue.h"
#include "platform/win/qt/event_loop.h"
#include "platform/win/qt/peer.h"
#include "platform/win/window_state.h"

namespace korvo {
namespace win {
namespace {

// Without WS_POPUP the other styles do not count. A popup with WS_CAPTION but no WS_SYSMENU gets a
// title and no close button, as CustomizeWindowHint switches the toolkit's default decorations
// off.
Qt::WindowFlags TopLevelFlags(UINT style, UINT exStyle) {
  if ((style & WS_POPUP) == 0) return Qt::Window;
  const Qt::WindowFlags kind = (exStyle & WS_EX_TOOLWINDOW) != 0 ? Qt::Tool : Qt::Dialog;
  if ((style & WS_CAPTION) == 0) return kind | Qt::FramelessWindowHint;
  const Qt::WindowFlags titled = kind | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
  return (style & WS_SYSMENU) != 0 ? titled | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint : titled;
}

QWidget* WidgetForChildren(const Peer& peer) {
  // A viewport would carry the children along as it scrolls.
  return peer.widget()->inherits("QAbstractScrollArea") ? peer.widget() : peer.ClientWidget();
}

}  // namespace

WindowState::WindowState(CWnd& window) : self(window) {}
WindowState::~WindowState() = default;

WindowState* WindowState::Of(HWND window) {
  const CWnd* found = CWnd::FromHandle(window);
  return found != nullptr ? &Of(*found) : nullptr;
}

// Needs `style` to be set already, because JoinParent reads it to choose the owner. Registering
// comes first, as JoinParent enters the new handle in the owner's list.
void WindowState::Open(CWnd* parentWindow) {
  handle = MessageQueue::Get().Register(self);
  closing = false;
  reportedSize = {};
  JoinParent(parentWindow);
}

void WindowState::AttachPeer(std::unique_ptr<Peer> newPeer) {
  peer = std::move(newPeer);
  PlaceWidgetInParent();
  // An explicit hide keeps the toolkit from showing the widget along with its parent; it then
  // appears only when it is shown itself.
  peer->widget()->hide();
  peer->widget()->setEnabled((style & WS_DISABLED) == 0);
  peer->Attach(handle);
  peer->ApplyStyle(style, exStyle);
}

void WindowState::Close() {
  const HWND closed = handle;
  closing = true;
  // Walks a copy, since a child that ends erases itself from `children`. Its WM_DESTROY handler
  // may also end this window or delete the object, so the local `closed` is tested before any
  // member is touched again.
  for (const HWND child : std::vector(children)) {
    if (CWnd* window = CWnd::FromHandle(child)) window->DestroyWindow();
    if (!IsWindow(closed)) return;
  }
  // Must precede the reset of `handle`, which is the value that LeaveParent erases from the
  // owner's list.
  LeaveParent();
  MessageQueue::Get().Unregister(std::exchange(handle, kNoWindow));
  children.clear();
  properties.clear();
  text.clear();
  paintedArea.reset();
  // A message window has no peer, so it is finished here.
  if (peer == nullptr) return;
  peer->OnDetach();
  DropFocus();
  HideWidget();
  // The peer is handed over instead of being deleted on the spot, because a window may be closed
  // from inside a handler that its own widget's event has started.
  DeleteWhenIdle(std::move(peer));
}

void WindowState::JoinParent(CWnd* parentWindow) {
  if (parentWindow == nullptr) return;
  // A popup belongs to the top-level window above the given parent: one opened with a dialog's
  // button as parent is listed under the dialog, and does not end with the button.
  WindowState& owner = Of((style & WS_POPUP) != 0 ? *parentWindow->GetTopLevelParent() : *parentWindow);
  parent = owner.handle;
  owner.children.push_back(handle);
}

void WindowState::LeaveParent() {
  // `parent` is cleared in the same step, so a second call finds no owner and does nothing.
  if (WindowState* owner = Of(std::exchange(parent, kNoWindow))) std::erase(owner->children, handle);
}

void WindowState::PlaceWidgetInParent() {
  const WindowState* owner = Of(parent);
  const Peer* host = owner != nullptr ? owner->peer.get() : nullptr;
  if (IsTopLevel()) {
    peer->widget()->setParent(host != nullptr ? host->widget() : nullptr, TopLevelFlags(style, exStyle));
  } else {
    peer->widget()->setParent(host != nullptr ? WidgetForChildren(*host) : nullptr);
  }
  // A child of a message window has no widget to sit in, and the toolkit would show it as a
  // separate window on the desktop. This attribute keeps it off the screen.
  peer->widget()->setAttribute(Qt::WA_DontShowOnScreen, !IsTopLevel() && host == nullptr);
}

void WindowState::DropFocus() const {
  QWidget* focus = peer->widget()->window()->focusWidget();
  if (focus != nullptr && (focus == peer->widget() || peer->widget()->isAncestorOf(focus)))
    focus->clearFocus();
}

}  // namespace win

using win::WindowState;

bool IsWindow(HWND window) { return CWnd::FromHandle(window) != nullptr; }

CWnd::CWnd() : state_(std::make_unique<WindowState>(*this)) {}

CWnd::~CWnd() {
  // The derived part of the object is already destroyed here, so none of its member functions may
  // run while the window closes.
  state_->handlers.clear();
  if (state_->handle != kNoWindow) state_->Close();
}

bool CWnd::Create(UINT style, const CRect& rect, CWnd* parent, UINT id, UINT exStyle) {
  if (GetSafeHwnd() != kNoWindow || (parent != nullptr && parent->GetSafeHwnd() == kNoWindow)) return false;
  if (qApp == nullptr) return false;
  CREATESTRUCT create{style, exStyle};
  PreCreateWindow(create);
  state_->id = id;
  // WS_VISIBLE is held back so that the ShowWindow call at the end sees a change and sends
  // WM_SHOWWINDOW.
  state_->style = create.style & ~WS_VISIBLE;
  state_->exStyle = create.dwExStyle;
  // Made before Open, so an exception from CreatePeer leaves no registered handle behind.
  std::unique_ptr<win::Peer> peer = CreatePeer(create.style);
  state_->Open(parent);
  state_->AttachPeer(std::move(peer));

  // The handlers run by the calls below may destroy the window or delete this object. The local
  // handle stays valid to test, and each step checks it before using a member.
  const HWND handle = GetSafeHwnd();
  if (SendMessage(WM_CREATE) == -1 && IsWindow(handle)) DestroyWindow();
  if (IsWindow(handle)) MoveWindow(rect);
  if (IsWindow(handle) && (create.style & WS_VISIBLE) != 0) ShowWindow(SW_SHOW);
  return IsWindow(handle);
}

bool CWnd::CreateMessageWindow(CWnd* parent) {
  if (GetSafeHwnd() != kNoWindow || (parent != nullptr && parent->GetSafeHwnd() == kNoWindow)) return false;
  state_->id = state_->style = state_->exStyle = 0;
  state_->Open(parent);
  return true;
}

void CWnd::DestroyWindow() {
  const HWND handle = GetSafeHwnd();
  // Setting `closing` here makes a nested call from the WM_DESTROY handler return at once. Open
  // clears it when the object gets a new window.
  if (handle == kNoWindow || std::exchange(state_->closing, true)) return;
  SendMessage(WM_DESTROY);
  if (IsWindow(handle)) state_->Close();
}

void CWnd::PreCreateWindow(CREATESTRUCT&) {}

std::unique_ptr<win::Peer> CWnd::CreatePeer(UINT style) {
  auto peer = std::make_unique<win::Peer>(new QWidget);
  if ((style & WS_TABSTOP) != 0) peer->widget()->setFocusPolicy(Qt::StrongFocus);
  return peer;
}

HWND CWnd::GetSafeHwnd() const { return state_->handle; }

CWnd* CWnd::FromHandle(HWND window) { return win::MessageQueue::Get().Find(window); }

CWnd* CWnd::GetParent() const { return FromHandle(state_->parent); }

CWnd* CWnd::GetTopLevelParent() {
  CWnd* window = this;
  while (!window->state_->IsTopLevel() && window->GetParent() != nullptr) window = window->GetParent();
  return window;
}

void CWnd::SetParent(CWnd* parent) {
  if (GetSafeHwnd() == kNoWindow || parent == GetParent()) return;
  // Climbs from the new parent to the root. Meeting this window on the way would make a cycle in
  // the tree, so the call is then ignored.
  for (const CWnd* ancestor = parent; ancestor != nullptr; ancestor = ancestor->GetParent()) {
    if (ancestor == this || ancestor->GetSafeHwnd() == kNoWindow) return;
  }
  state_->LeaveParent();
  state_->JoinParent(parent);
  if (state_->peer == nullptr) return;
  QWidget& widget = *state_->peer->widget();
  // Changing a widget's parent hides it and moves it, so its place is saved here and restored
  // afterwards, and its visibility is set again from WS_VISIBLE.
  const QRect place = widget.geometry();
  state_->DropFocus();
  state_->PlaceWidgetInParent();
  widget.setGeometry(place);
  widget.setVisible((GetStyle() & WS_VISIBLE) != 0);
}

std::vector<CWnd*> CWnd::GetChildren() const {
  std::vector<CWnd*> windows;
  for (const HWND handle : state_->children) {
    CWnd* child = FromHandle(handle);
    // `children` also holds the owned popups, which are top-level and are left out here.
    if (child != nullptr && !child->state_->IsTopLevel()) windows.push_back(child);
  }
  return windows;
}

std::vector<CWnd*> CWnd::GetTopLevelWindows() {
  std::vector<CWnd*> windows;
  for (const HWND handle : win::MessageQueue::Get().AllWindows()) {
    CWnd* window = FromHandle(handle);
    if (window->state_->IsTopLevel() && window->state_->peer != nullptr) windows.push_back(window);
  }
  return windows;
}

CWnd* CWnd::FindInTree(const std::function<bool(CWnd&)>& matches) {
  if (matches(*this)) return this;
  for (CWnd* child : GetChildren()) {
    if (CWnd* found = child->FindInTree(matches)) return found;
  }
  return nullptr;
}

CWnd* CWnd::GetDlgItem(UINT id) const {
  for (CWnd* child : GetChildren()) {
    if (child->GetDlgCtrlID() == id) return child;
  }
  return nullptr;
}

UINT CWnd::GetDlgCtrlID() const { return state_->id; }

void CWnd::SetProp(std::string_view name, const MessageParam& value) {
  if (GetSafeHwnd() != kNoWindow) state_->properties.insert_or_assign(std::string(name), value.Kept());
}

std::uintptr_t CWnd::GetProp(std::string_view name) const {
  const auto found = state_->properties.find(name);
  return found != state_->properties.end() ? found->second.value() : 0;
}

// The map can look up a string_view directly, as GetProp does, but erasing by key needs a real
// string before C++23.
void CWnd::RemoveProp(std::string_view name) { state_->properties.erase(std::string(name)); }

}  // namespace korvo
