#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win/input.h"
#include "platform/win/message_param.h"
#include "platform/win/styles.h"

namespace korvo {

class CFont;

namespace win {
class Peer;
struct WindowState;
}  // namespace win

/** Runs the window's handler and returns its result, or 0 when the window is gone. From another
 *  thread the call waits until the user-interface thread has run the handler. */
LRESULT SendMessage(HWND window, UINT message, const MessageParam& wParam = {},
                    const MessageParam& lParam = {});

/** Queues a message behind all those posted before. False when the window is gone; a message whose
 *  window goes before its turn is dropped. Any thread. */
bool PostMessage(HWND window, UINT message, const MessageParam& wParam = {}, const MessageParam& lParam = {});

/** Posts a message without parameters to every top-level window. */
void BroadcastMessage(UINT message);

/** Any thread. */
bool IsWindow(HWND window);

/** A window. The object and the window have separate lives: Create makes the window, and
 *  DestroyWindow, the end of its parent or the destructor ends it. Without a window every operation
 *  does nothing. Either may be ended from inside one of the window's own handlers.
 *
 *  Everything here belongs to the user-interface thread; other threads hold an HWND.
 *
 *    Pane::Pane(CWnd* parent) {
 *      On(WM_SIZE, &Pane::OnSize);  // void OnSize(UINT type, int cx, int cy)
 *      Create(WS_CHILD | WS_VISIBLE, CRect(), parent);
 *    }
 */
class CWnd {
 public:
  CWnd();
  /** Destroys the window, without WM_DESTROY to this object, whose handlers are gone by then. */
  virtual ~CWnd();
  CWnd(const CWnd&) = delete;
  CWnd& operator=(const CWnd&) = delete;

  /** Makes the window: a child of `parent`, or a top-level one with WS_POPUP or without a parent.
   *  False when there is one already, the parent has no window, or WM_CREATE refuses. */
  bool Create(UINT style, const CRect& rect, CWnd* parent, UINT id = 0, UINT exStyle = 0);
  /** Makes a window that is never seen, and only has messages, timers, a text and properties. */
  bool CreateMessageWindow(CWnd* parent = nullptr);
  /** Sends WM_DESTROY, destroys the children, and drops the window's timers and posted messages. */
  void DestroyWindow();

  /** kNoWindow while there is no window. */
  HWND GetSafeHwnd() const;
  /** Null when the window is gone. */
  static CWnd* FromHandle(HWND window);

  LRESULT SendMessage(UINT message, const MessageParam& wParam = {}, const MessageParam& lParam = {});
  bool PostMessage(UINT message, const MessageParam& wParam = {}, const MessageParam& lParam = {});

  /** Starts or restarts WM_TIMER(id) every `milliseconds` of the program's clock. Periods that were
   *  missed are not made up for. Returns the id. */
  UINT SetTimer(UINT id, UINT milliseconds);
  void KillTimer(UINT id);

  /** For a popup window, the top-level window that owns it. */
  CWnd* GetParent() const;
  CWnd* GetTopLevelParent();
  void SetParent(CWnd* parent);
  /** In the order of their creation, without popup windows. */
  std::vector<CWnd*> GetChildren() const;
  /** Every window that is not a child, oldest first, without message windows. */
  static std::vector<CWnd*> GetTopLevelWindows();
  /** The first of this window and its descendants, depth first, that `matches`; or null. */
  CWnd* FindInTree(const std::function<bool(CWnd&)>& matches);
  CWnd* GetDlgItem(UINT id) const;
  UINT GetDlgCtrlID() const;
  /** The topmost visible child at a point of the client area, or null. */
  CWnd* ChildWindowFromPoint(CPoint point) const;

  /** Named values that others can look for; read them with ParamAs. An absent one is 0. */
  void SetProp(std::string_view name, const MessageParam& value);
  std::uintptr_t GetProp(std::string_view name) const;
  void RemoveProp(std::string_view name);

  /** The title, label or content. It is always shown as plain characters; see text.h for encodings. */
  void SetWindowText(std::string_view text);
  std::string GetWindowText() const;
  void SetFont(const CFont& font);

  UINT GetStyle() const;
  UINT GetExStyle() const;
  void ModifyStyle(UINT remove, UINT add);

  /** SW_SHOW or SW_HIDE. Showing a top-level window also brings it to the front. */
  void ShowWindow(int command);
  /** Whether the window and all its ancestors are shown. */
  bool IsWindowVisible() const;
  void EnableWindow(bool enable = true);
  bool IsWindowEnabled() const;

  /** Places the window in its parent's client area, or on the screen when it is top-level. A change
   *  of size sends WM_SIZE before the call returns. */
  void MoveWindow(const CRect& rect);
  void MoveWindow(int x, int y, int width, int height);
  /** MoveWindow with SWP_ flags. Raises the window above its siblings unless SWP_NOZORDER is set. */
  void SetWindowPos(int x, int y, int width, int height, UINT flags);
  CRect GetClientRect() const;
  /** In screen coordinates, without the window manager's decoration. */
  CRect GetWindowRect() const;
  CPoint ClientToScreen(CPoint point) const;
  CPoint ScreenToClient(CPoint point) const;
  CRect ScreenToClient(const CRect& rect) const;

  /** Has the window painted again soon. Does nothing while it is being painted. */
  void Invalidate();

  void SetFocus();
  static CWnd* GetFocus();
  /** Makes all mouse messages come to this window until ReleaseCapture or WM_CANCELMODE. */
  void SetCapture();
  static void ReleaseCapture();
  static CWnd* GetCapture();
  /** The pointer's shape over this window. */
  void SetCursor(Cursor cursor);
  /** Whether an input method has composed text in this window since it got the focus. */
  bool ImmGetOpenStatus() const;
  /** Makes the window receive TTN_NEEDTEXT when the pointer rests on one of its children. */
  void EnableToolTips(bool enable = true);

  /** Sees a key message before it is sent, first in its own window and then in each ancestor. True
   *  swallows it. */
  virtual bool PreTranslateMessage(const MSG& msg);
  /** Draws an owner-drawn item of this control, unless the parent handles WM_DRAWITEM itself. */
  virtual void DrawItem(const DRAWITEMSTRUCT& item);

 protected:
  /** Makes a member function the handler of a message, in place of any earlier one. It takes nothing,
   *  wParam, or wParam and lParam, each as the type that was sent (see MessageParam), and returns
   *  void or the result. It replaces the default handling, which it can run with Default(). */
  template <class Member>
  void On(UINT message, Member handler) {
    AddHandler({Route::kMessage, message, 0}, MakeHandler(handler));
  }

  /** Handles a click on the button, or the choice of the menu item, with this id. */
  template <class Member>
  void OnClicked(UINT id, Member handler) {
    OnControl(BN_CLICKED, id, handler);
  }

  /** Handles a WM_COMMAND code of the child with this id. The handler takes nothing, or the id. */
  template <class Member>
  void OnControl(UINT code, UINT id, Member handler) {
    AddHandler({Route::kCommand, code, id}, MakeHandler(handler));
  }

  /** Handles a notification of the child with this id, or of any child with kAnyControl. The handler
   *  takes nothing, or a reference to the notification's record, and returns void or the result. */
  template <class Member>
  void OnNotify(UINT code, UINT id, Member handler) {
    AddHandler({Route::kNotify, code, id}, MakeHandler(handler));
  }

  /** Lets a control handle one of its own notifications, which then does not reach its parent. */
  template <class Member>
  void OnReflected(UINT code, Member handler) {
    AddHandler({Route::kReflected, code, 0}, MakeHandler(handler));
  }

  static constexpr UINT kAnyControl = ~0U;

  /** Runs the default handling of the message that this window is handling: in a control, that is
   *  what makes the key or click take effect. */
  LRESULT Default();

  /** Receives WM_COMMAND, with the id and code as the low and high word of wParam, and passes it to
   *  OnCmdMsg. True when handled. */
  virtual bool OnCommand(WPARAM wParam, LPARAM lParam);
  /** Runs the handler given to OnClicked or OnControl. True when there is one. */
  virtual bool OnCmdMsg(UINT id, UINT code);

  struct CREATESTRUCT {
    UINT style = 0;
    UINT dwExStyle = 0;
  };
  /** May change the styles just before the window is made. */
  virtual void PreCreateWindow(CREATESTRUCT& create);

  /** Handles every message that has no handler, and those handed on by Default(). */
  virtual LRESULT DefWindowProc(const MSG& msg);

  /** For the platform layer's own controls: makes the widget behind the window. See qt/peer.h. */
  virtual std::unique_ptr<win::Peer> CreatePeer(UINT style);

 private:
  friend struct win::WindowState;

  struct Route {
    enum Kind { kMessage, kCommand, kNotify, kReflected } kind;
    UINT code;
    UINT id;
    bool operator==(const Route&) const = default;
  };
  using Handler = std::function<LRESULT(CWnd&, const MSG&)>;

  template <class Member>
  static Handler MakeHandler(Member member) {
    return [member](CWnd& window, const MSG& msg) {
      using Traits = win::HandlerTraits<Member>;
      auto& self = static_cast<typename Traits::Class&>(window);
      return Traits::Call(
          [&](auto&&... args) { return (self.*member)(std::forward<decltype(args)>(args)...); }, msg);
    };
  }
  void AddHandler(Route route, Handler handler);

  std::unique_ptr<win::WindowState> state_;
};

}  // namespace korvo
