/*
 * Pastes text that is too long into an edit control, once with a left-to-right note and once with
 * a right-to-left one, and checks the note's direction and that its tooltip hangs below the field,
 * flush with the side where reading begins.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QTextBlock>
#include <QTextDocument>
#include <QToolTip>

#include "platform/win/controls.h"
#include "platform/win/dialog.h"
#include "platform/win/frame_wnd.h"
#include "platform/win/qt/peer.h"
#include "tests/support/ui/ui.h"

namespace korvo {
namespace {

using namespace test;

const QWidget* ShownToolTipWindow() {
  for (const QWidget* window : QApplication::topLevelWidgets()) {
    // Hidden tooltip windows can still be among the top-level widgets, so visibility is tested
    // too.
    if (window->windowType() == Qt::ToolTip && window->isVisible()) return window;
  }
  return nullptr;
}

TEST(Edit, TellsOfACutPasteFromTheSideWhereItsNoteBegins) {
  CFrameWnd frame;
  frame.Create("", {600, 200}, "");
  CEdit field;
  field.Create(WS_VISIBLE, {60, 20, 560, 44}, &frame);
  field.LimitText(10);
  const QWidget& widget = *win::WidgetOf(field);

  // A copy, because the loop overwrites the shared text and the last line of the test puts it
  // back.
  const std::string english = GetStockTexts().textCut;
  for (const auto& [note, fromRight] :
       {std::pair{english, false}, {"הטקסט היה ארוך מדי עבור שדה זה.", true}}) {
    SCOPED_TRACE(note);
    GetStockTexts().textCut = note;
    // The field starts empty each time, so 40 characters meet the limit of 10 and the paste is
    // cut.
    field.SetWindowText("");
    SetClipboardText(std::string(40, 'x'));
    field.SendMessage(WM_PASTE);
    Pump();
    ASSERT_EQ(ShownToolTip(), note);

    QTextDocument shown;
    shown.setHtml(QToolTip::text());
    EXPECT_EQ(shown.begin().blockFormat().layoutDirection() == Qt::RightToLeft, fromRight);
    const QRect tip = ShownToolTipWindow()->geometry();
    const QRect place(widget.mapToGlobal(QPoint(0, 0)), widget.size());
    EXPECT_GE(tip.top(), place.bottom());
    EXPECT_NEAR(fromRight ? tip.right() : tip.left(), fromRight ? place.right() : place.left(), 4);
    QToolTip::hideText();
  }
  GetStockTexts().textCut = english;
}

}  // namespace
}  // namespace korvo
