/*
 * Shows strings that look like markup or are full of ampersands in controls, list rows, column
 * titles and the status bar, and compares their drawn width with the measured width of their
 * characters. The drawn width comes from two grabbed pictures, one with a blank and one with the
 * text. Two further checks compare a window title and an edit's text directly.
 */
#include <gtest/gtest.h>

#include <QWindow>

#include "platform/win/frame_wnd.h"
#include "platform/win/list_ctrl.h"
#include "platform/win/qt/peer.h"
#include "platform/win/rich_edit.h"
#include "tests/support/ui/ui.h"

// Texts from other members reach every kind of control, and must never be taken for markup.

namespace korvo {
namespace {

using namespace test;

constexpr char kMarkup[] = "<img src=\"file:///dev/zero\">";
// Read as mnemonic marks, the ampersands would vanish and leave ten of the twenty characters.
constexpr char kAmpersands[] = "&a&b&c&d&e&f&g&h&i&j";
constexpr CRect kPlace(0, 0, 400, 40);

QImage PictureOf(const CWnd& window) {
  Pump();
  return win::WidgetOf(window)->grab().toImage();
}

/** How far to the right two pictures differ from where they begin to. */
int WidthOfDifference(const QImage& a, const QImage& b) {
  // Collects the bounding rectangle of the differing pixels. Both pictures must have the same
  // size, as only the bounds of a are walked. The result is in logical pixels: 200 at a device
  // ratio of 2 give 100.
  QRect differing;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      if (a.pixel(x, y) != b.pixel(x, y)) differing |= QRect(x, y, 1, 1);
    }
  }
  return qRound(differing.width() / a.devicePixelRatio());
}

/** Had anything been interpreted, the text would not be drawn as wide as its characters are. */
void ExpectDrawnLiterally(CWnd& window, const std::function<void(const char*)>& show) {
  for (const char* text : {kMarkup, kAmpersands}) {
    // Each text gets a fresh blank picture, so show must replace whatever it showed before.
    show(" ");
    const QImage blank = PictureOf(window);
    show(text);
    EXPECT_NEAR(WidthOfDifference(blank, PictureOf(window)), CClientDC(&window).GetTextExtent(text).cx, 6)
        << text;
  }
}

class PlainText : public testing::Test {
 protected:
  PlainText() { frame.Create("", {500, 100}, ""); }

  template <class Control>
  void CheckControl(const char* name, UINT style) {
    SCOPED_TRACE(name);
    Control control;
    control.Create(WS_VISIBLE | style, kPlace, &frame);
    ExpectDrawnLiterally(control, [&](const char* text) { control.SetWindowText(text); });
  }

  CFrameWnd frame;
};

TEST_F(PlainText, InEveryControl) {
  CheckControl<CStatic>("label", 0);
  CheckControl<CStatic>("wrapping label", SS_WRAP);
  CheckControl<CButton>("button", BS_PUSHBUTTON);
  CheckControl<CButton>("check box", BS_AUTOCHECKBOX);
  CheckControl<CButton>("radio button", BS_AUTORADIOBUTTON);
  CheckControl<CButton>("group box", BS_GROUPBOX);
  CheckControl<CEdit>("edit", 0);
  CheckControl<CEdit>("multi-line edit", ES_MULTILINE);
  CheckControl<CRichEditCtrl>("rich edit", ES_MULTILINE);
  CheckControl<CComboBox>("editable combo box", CBS_DROPDOWN);

  CComboBox list;
  list.Create(WS_VISIBLE, kPlace, &frame);
  ExpectDrawnLiterally(list, [&](const char* text) { list.SetCurSel(list.AddString(text)); });
}

TEST_F(PlainText, InAListViewsRowsAndTitles) {
  CListCtrl list;
  list.Create(WS_VISIBLE | LVS_REPORT, {0, 0, 400, 60}, &frame);
  list.InsertColumn("", 390);
  list.InsertItem(0, "");
  ExpectDrawnLiterally(list, [&](const char* text) { list.SetItemText(0, 0, text); });
  list.DeleteAllItems();
  ExpectDrawnLiterally(list, [&](const char* text) {
    // Folds away the previous column, so that the new title starts at the same place as the blank
    // one it is compared with.
    list.SetColumnWidth(list.GetColumnCount() - 1, 0);
    list.InsertColumn(text, 390);
  });
}

TEST_F(PlainText, InTheStatusBarAndTheTitle) {
  frame.ShowWindow(SW_SHOW);
  ExpectDrawnLiterally(frame, [&](const char* text) { frame.SetStatusText(text); });
  // Qt takes [*] in a widget's title as the place for its modified mark and removes it while the
  // window is unmodified. So the native window's title is read, which needs the frame to be shown
  // first.
  frame.SetWindowText(std::string(kMarkup) + " [*]");
  EXPECT_EQ(win::WidgetOf(frame)->windowHandle()->title().toStdString(), std::string(kMarkup) + " [*]");
}

TEST_F(PlainText, AnEditKeepsLegacyBytesUntilTheUserChangesThem) {
  CEdit field;
  field.Create(WS_VISIBLE, kPlace, &frame);
  frame.ShowWindow(SW_SHOW);
  // A lone E9 byte is not valid UTF-8. It comes back as it was set, but once the user types, the
  // whole text becomes UTF-8.
  field.SetWindowText("caf\xe9");
  EXPECT_EQ(field.GetWindowText(), "caf\xe9");
  Focus(field);
  PressKey(VK_END);
  Type("s");
  EXPECT_EQ(field.GetWindowText(), "cafés");
}

}  // namespace
}  // namespace korvo
