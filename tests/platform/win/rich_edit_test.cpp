#include <gtest/gtest.h>

#include <QGlyphRun>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>

#include "platform/win/frame_wnd.h"
#include "platform/win/qt/peer.h"
#include "platform/win/rich_edit.h"
#include "tests/support/ui/ui.h"

namespace korvo {
namespace {

using namespace test;

/** The characters that the view would draw as boxes, the fonts of their runs having no glyph for them. */
int BoxesIn(const CRichEditCtrl& view) {
  const QTextDocument& document = *qobject_cast<QTextEdit*>(win::WidgetOf(view))->document();
  int boxes = 0;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    for (auto run = block.begin(); !run.atEnd(); ++run) {
      QTextLayout layout(run.fragment().text(), run.fragment().charFormat().font());
      layout.beginLayout();
      layout.createLine();
      layout.endLayout();
      for (const QGlyphRun& glyphs : layout.glyphRuns()) boxes += glyphs.glyphIndexes().count(0);
    }
  }
  return boxes;
}

TEST(RichEdit, DrawsEveryScriptInEveryStyleOfTheFace) {
  CFrameWnd frame;
  frame.Create("", {600, 300}, "");
  // Not every italic face has every script of its upright one.
  for (const UINT style : {0U, CFE_BOLD, CFE_ITALIC, CFE_BOLD | CFE_ITALIC}) {
    CRichEditCtrl view;
    view.Create(WS_VISIBLE | ES_MULTILINE | ES_READONLY, {0, 0, 600, 300}, &frame);
    view.AppendText(
        "Grüße, \u0633\u0644\u0627\u0645 \u0639\u0644\u064a\u0643\u0645, \u4f60\u597d, "
        "\u05e9\u05dc\u05d5\u05dd\r\n",
        {.dwEffects = style, .yHeight = 12 * kTwipsPerPoint, .szFaceName = "Arial"});
    Pump();
    EXPECT_EQ(BoxesIn(view), 0) << "style " << style;
    EXPECT_EQ(view.FindRun("Grüße")->format.dwEffects, style) << "what the face has keeps its style";
  }
}

}  // namespace
}  // namespace korvo
