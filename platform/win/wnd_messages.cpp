// How messages reach their handlers, and what happens to those without one.

#include <algorithm>

#include "platform/win/menu.h"
#include "platform/win/message_queue.h"
#include "platform/win/qt/event_translator.h"
#include "platform/win/qt/peer.h"
#include "platform/win/scoped_push.h"
#include "platform/win/window_state.h"

namespace korvo {
namespace {

using win::MessageQueue;
using win::WindowState;

// Registered messages are numbered upward from the start of the range that Win32 reserves for
// them, which keeps them clear of the WM_USER and WM_APP numbers.
constexpr UINT kFirstRegisteredMessage = 0xc000;

// A stack of the messages being handled, innermost last: Dispatch and Reflect push, Default reads
// the top. It is allocated once and not freed, so it can still be used while other static objects
// are destroyed.
std::vector<MSG>& MessagesInHand() {
  static auto* messages = new std::vector<MSG>;
  return *messages;
}

// The parent gets the message under its own handle, so the child's is lost unless a parameter
// carries it, as wParam does for WM_CONTEXTMENU. A parent without a handler passes it on in turn,
// until a top-level window ends the climb with 0.
LRESULT PassToParent(const WindowState& window, const MSG& msg) {
  return window.IsTopLevel() ? 0 : SendMessage(window.parent, msg.message, msg.wParam, msg.lParam);
}

// A handler for the exact control wins over one for any control. The first one found decides the
// result, even if it returns 0.
LRESULT RouteNotification(WindowState& window, const MSG& msg, UINT anyControl) {
  const NMHDR& header = ParamAs<const NMHDR&>(msg.lParam);
  for (const UINT id : {header.idFrom, anyControl}) {
    if (const auto handler = window.FindHandler({WindowState::Route::kNotify, header.code, id})) {
      // Handlers find the address of the header in wParam, not in lParam; Reflect builds its
      // message the same way.
      return (*handler)(window.self, {msg.hwnd, msg.message, static_cast<WPARAM>(msg.lParam)});
    }
  }
  return 0;
}

void ReflectDrawItem(const DRAWITEMSTRUCT& item) {
  if (CWnd* control = CWnd::FromHandle(item.hwndItem)) control->DrawItem(item);
}

}  // namespace

// A text parameter points into the caller's memory, which may be gone when a posted message is
// handled. The returned pointer leads to the characters but shares ownership of the whole copied
// string.
MessageParam MessageParam::Kept() const {
  if (!isText_) return *this;
  auto copy = std::make_shared<const std::string>(ParamAs<const char*>(value_));
  return std::shared_ptr<const char>(copy, copy->c_str());
}

UINT RegisterWindowMessage(std::string_view name) {
  static std::mutex mutex;
  static std::map<std::string, UINT> numbers;
  const std::lock_guard lock(mutex);
  // The size is taken before the insertion, so the first name gets 0xc000 and the second 0xc001. A
  // known name inserts nothing and gets its old number back.
  return numbers.try_emplace(std::string(name), kFirstRegisteredMessage + numbers.size()).first->second;
}

// Windows are looked up on the UI thread only; a call from another thread goes through the queue
// instead. A handle without a window gives 0.
LRESULT SendMessage(HWND window, UINT message, const MessageParam& wParam, const MessageParam& lParam) {
  const MSG msg{window, message, wParam.value(), static_cast<LPARAM>(lParam.value())};
  if (!MessageQueue::Get().IsUiThread()) return MessageQueue::Get().SendAndWait(msg);
  WindowState* state = WindowState::Of(window);
  return state != nullptr ? state->Dispatch(msg) : 0;
}

// The handle is captured rather than the window, because the window may be destroyed before the
// message runs; SendMessage then finds no state and does nothing.
bool PostMessage(HWND window, UINT message, const MessageParam& wParam, const MessageParam& lParam) {
  if (!IsWindow(window)) return false;
  MessageQueue::Get().Post([window, message, first = wParam.Kept(), second = lParam.Kept()] {
    SendMessage(window, message, first, second);
  });
  return true;
}

void BroadcastMessage(UINT message) {
  for (CWnd* window : CWnd::GetTopLevelWindows()) window->PostMessage(message);
}

WindowState::Handler WindowState::FindHandler(const Route& route) const {
  const auto found =
      std::find_if(handlers.begin(), handlers.end(), [&](const auto& entry) { return entry.first == route; });
  // The result shares ownership of the handler, so a handler can replace its own entry through
  // AddHandler while it runs.
  return found != handlers.end() ? found->second : nullptr;
}

LRESULT WindowState::Dispatch(const MSG& msg) {
  const ScopedPush inHand(MessagesInHand(), msg);
  const Handler handler = FindHandler({Route::kMessage, msg.message, 0});
  return handler != nullptr ? (*handler)(self, msg) : self.DefWindowProc(msg);
}

// An empty result means that there is no handler, which the caller can tell from a handler that
// returned 0.
std::optional<LRESULT> WindowState::Reflect(NMHDR& notification) {
  const Handler handler = FindHandler({Route::kReflected, notification.code, 0});
  if (handler == nullptr) return std::nullopt;
  // The blank message hides the outer one: without it, Default called from a reflected handler
  // could run the default action of an unrelated message that is still in hand.
  const ScopedPush inHand(MessagesInHand(), MSG{});
  return (*handler)(self, {handle, WM_NOTIFY, MessageParam(&notification).value()});
}

bool WindowState::IsDispatching() { return !MessagesInHand().empty(); }

LRESULT CWnd::SendMessage(UINT message, const MessageParam& wParam, const MessageParam& lParam) {
  return korvo::SendMessage(GetSafeHwnd(), message, wParam, lParam);
}

bool CWnd::PostMessage(UINT message, const MessageParam& wParam, const MessageParam& lParam) {
  return korvo::PostMessage(GetSafeHwnd(), message, wParam, lParam);
}

void CWnd::AddHandler(Route route, Handler handler) {
  // FindHandler takes the first match, so an older entry left in place would win over the new one.
  std::erase_if(state_->handlers, [&](const auto& entry) { return entry.first == route; });
  state_->handlers.emplace_back(route, std::make_shared<const Handler>(std::move(handler)));
}

LRESULT CWnd::Default() {
  // A handler that another window calls directly has no message of its own to pass on.
  if (MessagesInHand().empty() || GetSafeHwnd() == kNoWindow) return 0;
  // A copy is needed, because default handling can dispatch further messages, and pushing those
  // may move the vector's storage.
  const MSG msg = MessagesInHand().back();
  return msg.hwnd == GetSafeHwnd() ? DefWindowProc(msg) : 0;
}

// The peer is asked first, and an empty result from it leads on to the defaults below.
LRESULT CWnd::DefWindowProc(const MSG& msg) {
  if (state_->peer != nullptr) {
    if (const auto result = state_->peer->HandleMessage(msg)) return *result;
  }
  switch (msg.message) {
    case WM_COMMAND: return OnCommand(msg.wParam, msg.lParam) ? 1 : 0;
    case WM_NOTIFY: return RouteNotification(*state_, msg, kAnyControl);
    case WM_DRAWITEM: ReflectDrawItem(ParamAs<const DRAWITEMSTRUCT&>(msg.lParam)); return 0;
    case WM_CLOSE: DestroyWindow(); return 0;
    case WM_CANCELMODE:
      if (GetCapture() == this) ReleaseCapture();
      EndMenu();
      return 0;
    case WM_MOUSEACTIVATE:
    case WM_CONTEXTMENU: return PassToParent(*state_, msg);
    // A window that does not handle double clicks sees the second click as another plain press, so
    // fast clicking loses none.
    case WM_LBUTTONDBLCLK: return SendMessage(WM_LBUTTONDOWN, msg.wParam, msg.lParam);
    case WM_RBUTTONUP: {
      // The point is converted before the widget sees the release. What follows uses only the
      // handle and the point, so it still works if the window is destroyed in between.
      const CPoint point = ClientToScreen(ParamAs<CPoint>(msg.lParam));
      win::DeliverToWidget(msg);
      return korvo::SendMessage(msg.hwnd, WM_CONTEXTMENU, msg.hwnd, point);
    }
    default: win::DeliverToWidget(msg); return 0;
  }
}

// The low word is the control's or command's ID and the high word the notification code:
// 0x00010064 means ID 100 with code 1.
bool CWnd::OnCommand(WPARAM wParam, LPARAM) { return OnCmdMsg(LOWORD(wParam), HIWORD(wParam)); }

// The result tells whether a handler was found, not what it returned.
bool CWnd::OnCmdMsg(UINT id, UINT code) {
  const WindowState::Handler handler = state_->FindHandler({Route::kCommand, code, id});
  if (handler != nullptr) (*handler)(*this, {GetSafeHwnd(), WM_COMMAND, id});
  return handler != nullptr;
}

bool CWnd::PreTranslateMessage(const MSG&) { return false; }

void CWnd::DrawItem(const DRAWITEMSTRUCT&) {}

}  // namespace korvo
