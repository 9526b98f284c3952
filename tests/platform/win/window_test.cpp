/*
 * Drives the window classes through creation, input, focus, painting and destruction, and checks
 * which messages arrive, in what order and with what parameters. A test plugs lambdas into a
 * Probe, which looks the reaction up by message and runs it. The fixture supplies a visible frame,
 * a pane that each test creates in its own way, and a log to which reactions append. Reactions are
 * often set before Create or before the input, so that nothing sent early is missed.
 */
#include <gmock/gmock.h>

#include <map>

#include "platform/win/frame_wnd.h"
#include "platform/win/tooltip.h"
#include "tests/support/ui/ui.h"

namespace korvo {
namespace {

using namespace test;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr COLORREF kCream = RGB(255, 254, 238);
constexpr COLORREF kRed = RGB(200, 0, 0);

/** A window of any class whose handlers a test sets as it goes. */
template <class Base = CWnd>
class Probe : public Base {
 public:
  using Base::Default;
  using Reaction = std::function<void(WPARAM, LPARAM)>;

  template <UINT message>
  void When(Reaction reaction) {
    // Stored before the handler is registered, so that React finds an entry from the first message
    // on. A second call for the same message replaces the reaction.
    reactions_[message] = std::move(reaction);
    this->On(message, &Probe::React<message>);
  }

 private:
  template <UINT message>
  void React(WPARAM wParam, LPARAM lParam) {
    // Runs a copy, because a reaction may call When for its own message or delete its window, and
    // either would destroy the function object while it runs.
    Reaction(reactions_.at(message))(wParam, lParam);
  }

  std::map<UINT, Reaction> reactions_;
};

class Windows : public testing::Test {
 protected:
  Windows() {
    frame.Create("Frame", {400, 300}, "korvo");
    frame.ShowWindow(SW_SHOW);
  }

  auto Note(const std::string& text) {
    return [this, text](WPARAM, LPARAM) { log.push_back(text); };
  }

  // Declared before the windows and so destroyed after them, since the reactions from Note keep a
  // pointer to the fixture and append here.
  std::vector<std::string> log;
  Probe<CFrameWnd> frame;
  Probe<> pane;
};

TEST_F(Windows, AParentTakesItsChildrenAndPopupsWithIt) {
  Probe<> child;
  Probe<> popup;
  pane.Create(WS_VISIBLE, {}, &frame);
  child.Create(WS_VISIBLE, {}, &pane);
  popup.Create(WS_POPUP | WS_VISIBLE, {0, 0, 50, 50}, &child);
  frame.When<WM_DESTROY>(Note("frame"));
  child.When<WM_DESTROY>(Note("child"));
  popup.When<WM_DESTROY>(Note("popup"));
  // The pane lies between frame and child but has no reaction, so it leaves no entry. A parent
  // hears of its end before its children do, and the child before the popup it owns.
  CloseWindow(frame);
  EXPECT_THAT(log, ElementsAre("frame", "child", "popup"));
  EXPECT_THAT(CWnd::GetTopLevelWindows(), IsEmpty());
  // The pane went down with the frame, so it can no longer serve as a parent.
  EXPECT_FALSE(child.Create(WS_VISIBLE, {}, &pane));
}

TEST_F(Windows, OneCanMoveIntoAPopupThatItOpenedAndBack) {
  CEdit field;
  pane.Create(WS_VISIBLE, {10, 20, 210, 120}, &frame);
  field.Create(WS_VISIBLE, {0, 0, 100, 24}, &pane);
  {
    CWnd floating;
    floating.Create(WS_POPUP | WS_CAPTION | WS_VISIBLE, {300, 300, 600, 500}, &pane);
    pane.SetParent(&floating);
    EXPECT_EQ(field.GetTopLevelParent(), &floating);
    // The pane keeps its offset within the new parent: 300 + 10 and 300 + 20. The caption adds
    // nothing to it.
    EXPECT_EQ(field.GetWindowRect().TopLeft(), CPoint(310, 320));
    TypeInto(field, "afloat");
    // The pane must leave before the scope ends, or it would be destroyed along with the floating
    // window, and the field with it.
    pane.SetParent(&frame);
  }
  // The click at x = 95 lands to the right of the short text, which puts the caret at its end.
  Click(field, {95, 10});
  Type("!");
  EXPECT_EQ(field.GetWindowText(), "afloat!");
}

TEST_F(Windows, AreFoundByTheirProperties) {
  CWnd hidden;
  pane.Create(0, {}, &frame);
  hidden.CreateMessageWindow(&pane);
  hidden.SetProp("owner", &log);
  const auto hasOwner = [](CWnd& window) { return window.GetProp("owner") != 0; };
  // The search descends from the frame through the pane, so it reaches a window two levels down
  // that is never shown.
  ASSERT_EQ(frame.FindInTree(hasOwner), &hidden);
  EXPECT_EQ(ParamAs<void*>(hidden.GetProp("owner")), &log);
  hidden.RemoveProp("owner");
  EXPECT_EQ(frame.FindInTree(hasOwner), nullptr);
}

TEST_F(Windows, EachChangeOfSizeIsReportedOnceAndAtOnce) {
  std::vector<CSize> sizes;
  // Set before Create, so a size report during creation would also be counted. The empty rectangle
  // causes none.
  pane.When<WM_SIZE>([&](WPARAM, LPARAM size) { sizes.push_back(ParamAs<CSize>(size)); });
  pane.Create(0, {}, &frame);
  pane.MoveWindow(0, 0, 30, 40);
  EXPECT_THAT(sizes, ElementsAre(CSize(30, 40)));
  // A move without a change of size and a first showing must add nothing to the list.
  pane.MoveWindow(5, 5, 30, 40);
  pane.ShowWindow(SW_SHOW);
  frame.When<WM_SIZE>([&](WPARAM, LPARAM) { pane.MoveWindow(frame.GetClientRect()); });
  frame.MoveWindow(0, 0, 500, 400);
  // Gives a late or repeated report the chance to arrive, so that the count of two is final.
  Pump();
  ASSERT_EQ(sizes.size(), 2U);
  EXPECT_EQ(sizes[1].cx, 500);
  EXPECT_THAT(sizes[1].cy, testing::AllOf(testing::Gt(350), testing::Lt(400)))
      << "the status bar takes the rest";
}

TEST_F(Windows, TheCaptureTakesADragUntilItIsCancelled) {
  Probe<> bar;
  std::vector<CPoint> moves;
  pane.Create(WS_VISIBLE, {10, 10, 310, 210}, &frame);
  bar.Create(WS_VISIBLE, {100, 0, 108, 200}, &pane);
  // The press happens in the bar, two levels below, and the frame still has to be told of it.
  frame.When<WM_PARENTNOTIFY>(Note("press seen by frame"));
  bar.When<WM_LBUTTONDOWN>([&](WPARAM, LPARAM) { pane.SetCapture(); });
  bar.When<WM_LBUTTONUP>(Note("release in bar"));
  pane.When<WM_MOUSEMOVE>([&](WPARAM flags, LPARAM point) {
    if (flags == MK_LBUTTON) moves.push_back(ParamAs<CPoint>(point));
  });
  EXPECT_EQ(pane.ChildWindowFromPoint({104, 50}), &bar);

  MouseDown(pane, {104, 50});
  EXPECT_TRUE(GetAsyncKeyState(VK_LBUTTON));
  // x = -5 lies outside the pane, which gets the move only because it holds the capture.
  MouseMove(pane, {-5, 60});
  EXPECT_EQ(GetCursorPos(), pane.ClientToScreen({-5, 60}));
  CWnd::GetCapture()->SendMessage(WM_CANCELMODE);
  // Once the capture is cancelled, the rest of the drag belongs to the bar, where the press began,
  // although (20, 60) lies outside its span of 100 to 108. So the pane notes no second move and
  // the bar gets the release.
  MouseMove(pane, {20, 60});
  MouseUp(pane, {20, 60});
  EXPECT_THAT(moves, ElementsAre(CPoint(-5, 60)));
  EXPECT_THAT(log, ElementsAre("press seen by frame", "release in bar"));
}

TEST_F(Windows, AKeyTakesEffectOnlyThroughTheDefaultHandling) {
  Probe<CEdit> field;
  field.Create(WS_VISIBLE, {0, 0, 100, 24}, &frame);
  field.When<WM_KEYDOWN>([&](WPARAM key, LPARAM) {
    // Without Default the key types nothing, which is why the second entry is still "a". After
    // Default returns the text has already changed, so the log sees each letter at once.
    if (key != 'X') field.Default();
    log.push_back(field.GetWindowText());
  });
  Focus(field);
  Type("axb");
  EXPECT_THAT(log, ElementsAre("a", "a", "ab"));
}

TEST_F(Windows, AKeyThatAnAncestorForwardsTakesEffectOnce) {
  struct Forwarder : CWnd {
    bool PreTranslateMessage(const MSG& msg) override {
      if (msg.wParam != VK_LEFT) return false;
      GetFocus()->SendMessage(msg.message, msg.wParam, msg.lParam);
      return true;
    }
  } forwarder;
  CEdit field;
  forwarder.Create(WS_VISIBLE, {0, 0, 100, 24}, &frame);
  field.Create(WS_VISIBLE, {0, 0, 100, 24}, &forwarder);
  TypeInto(field, "ac");
  // One step left puts the caret between "a" and "c". If the key worked both when forwarded and
  // when dispatched, the result would be "bac".
  PressKey(VK_LEFT);
  Type("b");
  EXPECT_EQ(field.GetWindowText(), "abc");
}

TEST_F(Windows, FocusMessagesNameTheOtherWindowAndSpareBystanders) {
  Probe<CEdit> first;
  auto second = std::make_unique<CEdit>();
  first.Create(WS_VISIBLE, {0, 0, 100, 24}, &frame);
  second->Create(WS_VISIBLE, {0, 30, 100, 54}, &frame);
  Focus(first);
  // Leaves a composition under way in the first field, so that the focus change has to cope with
  // it.
  Compose("日本");
  EXPECT_TRUE(first.ImmGetOpenStatus());
  CWnd* heir = nullptr;
  first.When<WM_KILLFOCUS>([&](WPARAM next, LPARAM) { heir = ParamAs<CWnd*>(next); });
  // Set only after the first field has had its focus, so that it notes nothing but a return.
  first.When<WM_SETFOCUS>(Note("focus came back"));
  Click(*second);
  EXPECT_EQ(heir, second.get());
  // Destroys the window that has the focus; the focus must not fall back to its sibling.
  second.reset();
  Pump();
  EXPECT_THAT(log, IsEmpty());
}

TEST_F(Windows, AButtonMayBeDeletedByItsOwnClickAcrossAModalDialog) {
  auto button = std::make_unique<CBitmapButton>();
  button->Create(WS_VISIBLE, {0, 0, 32, 32}, &frame, 7);
  ASSERT_TRUE(button->LoadBitmaps("korvo"));
  frame.When<WM_COMMAND>([&](WPARAM command, LPARAM) {
    EXPECT_EQ(command, MAKEWPARAM(7, BN_CLICKED));
    // The button is gone while its own click is still being handled, and the message box then runs
    // a nested message loop. Code that resumes after the reaction must not touch the button.
    button.reset();
    AfxMessageBox("Gone");
  });
  // Has to come before the click, which does not return until the box is answered.
  AnswerNextDialog(IDOK);
  Click(*button);
  EXPECT_THAT(frame.GetChildren(), IsEmpty());
}

TEST_F(Windows, PaintingGoesOverTheErasedBackgroundAndComesToRest) {
  int paints = 0;
  pane.When<WM_ERASEBKGND>([&](WPARAM dc, LPARAM) {
    ParamAs<CDC&>(dc).FillSolidRect(pane.GetClientRect(), kCream);
    // Asks for a repaint in the middle of painting. If that counted as new damage, the pane would
    // paint forever.
    pane.Invalidate();
  });
  pane.When<WM_PAINT>([&](WPARAM, LPARAM) {
    ++paints;
    CPaintDC(&pane).FillSolidRect({10, 10, 20, 20}, kRed);
  });
  pane.Create(WS_VISIBLE, {0, 0, 50, 50}, &frame);
  Pump();
  // The paints of the first showing are allowed; from here on the pane has to be at rest.
  paints = 0;
  Pump();
  EXPECT_EQ(paints, 0);
  EXPECT_EQ(PixelAt(pane, {19, 19}), kRed);
  // The right and bottom edges of a rectangle are exclusive: 19 is the last red pixel and 20 shows
  // the background again.
  EXPECT_EQ(PixelAt(pane, {20, 20}), kCream);
}

TEST_F(Windows, AToolTipShowsOnlyWhileItIsActive) {
  CToolTipCtrl tip;
  tip.Create(&frame);
  tip.UpdateTipText("<img src=\"file:///dev/zero\">");
  tip.Activate(false);
  // An inactive tip ignores the mouse; the same event after Activate(true) brings up its text,
  // markup and all.
  tip.RelayEvent(WM_MOUSEMOVE, {5, 5});
  EXPECT_NE(ShownToolTip(), tip.GetText());
  tip.Activate(true);
  tip.RelayEvent(WM_MOUSEMOVE, {5, 5});
  EXPECT_EQ(ShownToolTip(), tip.GetText());
}

TEST(Drawing, APositiveFontHeightIsThatOfALine) {
  CClientDC dc(nullptr);
  dc.SelectObject(CFont({.lfHeight = 30, .lfFaceName = "Arial"}));
  EXPECT_NEAR(dc.GetTextMetrics().tmHeight, 30, 1);
  // A negative height measures the characters without the internal leading, so the whole line
  // comes out taller than 30.
  dc.SelectObject(CFont({.lfHeight = -30, .lfFaceName = "Arial"}));
  EXPECT_GT(dc.GetTextMetrics().tmHeight, 32);
}

TEST(Drawing, PicturesComeFromTheImageFolderOnly) {
  CImageList images({16, 16});
  EXPECT_EQ(images.Add(CBitmap("no_such_picture")), -1);
  EXPECT_EQ(images.Add(CBitmap("../images/korvo")), -1);
  // Index 0 shows that the two failed additions took no place in the list. The same picture was
  // refused above when reached by a path.
  EXPECT_EQ(images.Add(CBitmap("korvo")), 0);
}

}  // namespace
}  // namespace korvo
