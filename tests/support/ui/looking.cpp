// Finding out what the user would see.

#include <gtest/gtest.h>

#include <algorithm>

#include <QApplication>
#include <QClipboard>
#include <QGroupBox>
#include <QHelpEvent>
#include <QTextDocumentFragment>
#include <QToolTip>

#include "platform/win/qt/convert.h"
#include "platform/win/qt/peer.h"
#include "tests/support/ui/ui.h"

namespace korvo::test {
namespace {

std::string NameOf(const CWnd& control) {
  return std::to_string(control.GetDlgCtrlID()) + " \"" + control.GetWindowText() + "\"";
}

/** A group box may enclose a control, but its frame must not run through one. */
bool Collide(const QWidget& a, const QWidget& b) {
  // Geometries are relative to the parent, so the answer holds for two widgets that share one.
  const auto encloses = [](const QWidget& outer, const QWidget& inner) {
    return qobject_cast<const QGroupBox*>(&outer) != nullptr && outer.geometry().contains(inner.geometry());
  };
  return a.geometry().intersects(b.geometry()) && !encloses(a, b) && !encloses(b, a);
}

void Save(QWidget* widget, std::string_view name) {
  // ASSERT_NE leaves this function on null, so grab() is not reached. The caller simply carries
  // on, with the test marked as failed.
  ASSERT_NE(widget, nullptr) << "There is nothing to take a picture of";
  const QPixmap picture = widget->grab();
  const QString folder = qEnvironmentVariable("KORVO_SCREENSHOTS");
  if (folder.isEmpty()) return;
  EXPECT_TRUE(picture.save(folder + "/" + win::ToQString(name) + ".png"));
}

}  // namespace

std::vector<std::string> MenuTexts(const CMenu& menu) {
  std::vector<std::string> texts;
  for (int position = 0; position < menu.GetMenuItemCount(); ++position) {
    const MenuItem& item = menu.GetMenuItem(position);
    texts.push_back((item.flags & MF_SEPARATOR) != 0 ? "-" : item.text);
  }
  return texts;
}

CWnd* FindWindow(const std::function<bool(CWnd&)>& matches) {
  for (CWnd* frame : CWnd::GetTopLevelWindows()) {
    if (CWnd* found = frame->FindInTree(matches)) return found;
  }
  return nullptr;
}

CWnd* FindWindowWithText(std::string_view text) {
  return FindWindow([&](CWnd& window) { return window.GetWindowText() == text; });
}

std::string ShownToolTip() {
  // The tooltip's text comes back as it was set, markup included: "<b>Send</b>" is returned as
  // "Send", while "a < b" does not look like markup and stays as it is.
  if (!QToolTip::isVisible()) return {};
  const QString text = QToolTip::text();
  return win::FromQString(Qt::mightBeRichText(text) ? QTextDocumentFragment::fromHtml(text).toPlainText()
                                                    : text);
}

std::string ToolTipOf(CWnd& window) {
  // The toolkit lets a tooltip linger in real time.
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    // A tooltip left over from an earlier window would otherwise be returned for a window that has
    // none.
    if (widget->windowType() == Qt::ToolTip) widget->close();
  }
  const CPoint point = window.GetClientRect().CenterPoint();
  MouseMove(window, point);
  // Sending the help event by hand skips the toolkit's hover delay, which runs in real time. It
  // carries the point twice, in client and in screen coordinates. sendEvent() returns after the
  // event is handled, so the result can be read at once.
  QHelpEvent rest(QEvent::ToolTip, win::ToQt(point), win::ToQt(window.ClientToScreen(point)));
  QApplication::sendEvent(win::FindPeer(window)->ClientWidget(), &rest);
  return ShownToolTip();
}

std::string ClipboardText() { return win::FromQString(QApplication::clipboard()->text()); }

void SetClipboardText(std::string_view text) { QApplication::clipboard()->setText(win::ToQString(text)); }

COLORREF PixelAt(CWnd& window, CPoint point) {
  // The one-pixel picture is taken of the whole frame, so whatever parents and siblings paint at
  // that spot counts too. The point therefore has to be mapped into the frame first.
  QWidget* frame = win::WidgetOf(window)->window();
  const QPoint inFrame = win::FindPeer(window)->ClientWidget()->mapTo(frame, win::ToQt(point));
  return win::FromQt(frame->grab({inFrame, QSize(1, 1)}).toImage().pixelColor(0, 0));
}

// Each visible control is checked against the size it needs, against its parent, and against the
// visible controls before it. That way a colliding pair is reported once, with the later control
// named first.
std::vector<std::string> LayoutFaults(CWnd& dialog) {
  std::vector<std::string> faults;
  std::vector<const CWnd*> seen;
  for (const CWnd* control : dialog.GetChildren()) {
    // The style is asked because a widget's isVisible() is also false for the children of a hidden
    // dialog.
    if ((control->GetStyle() & WS_VISIBLE) == 0) continue;
    const QWidget& widget = *win::WidgetOf(*control);
    const QSize needed = win::FindPeer(*control)->NeededSize(widget.width());
    // expandedTo() takes the larger value in each dimension, so the result differs from the
    // present size as soon as one dimension is too small. At 80x20, a need of 95x14 gives 95x20
    // and is a fault; a need of 60x14 gives 80x20 and fits.
    if (needed.expandedTo(widget.size()) != widget.size()) faults.push_back(NameOf(*control) + " is cut off");
    if (!widget.parentWidget()->rect().contains(widget.geometry()))
      faults.push_back(NameOf(*control) + " sticks out");
    for (const CWnd* other : seen) {
      if (Collide(widget, *win::WidgetOf(*other)))
        faults.push_back(NameOf(*control) + " overlaps " + NameOf(*other));
    }
    seen.push_back(control);
  }
  return faults;
}

// Sweeps down the controls sorted by their top edge, remembering how far the dialog is filled, and
// reports a gap when the next top lies too far below that mark.
std::vector<std::string> EmptyBands(CWnd& dialog) {
  std::vector<std::pair<int, int>> spans;
  for (const CWnd* control : dialog.GetChildren()) {
    if ((control->GetStyle() & WS_VISIBLE) == 0) continue;
    const QRect place = win::WidgetOf(*control)->geometry();
    // QRect::bottom() is the last row inside, so one is added to get the row after it: a top of 10
    // and a height of 20 give 10 to 30.
    spans.emplace_back(place.top(), place.bottom() + 1);
  }
  const QWidget& client = *win::FindPeer(dialog)->ClientWidget();
  if (spans.empty()) return {};
  std::sort(spans.begin(), spans.end());
  // An empty span at the lower edge makes the loop measure the room below the last control as
  // well. It is added after sorting so that it comes last.
  spans.emplace_back(client.height(), client.height());
  // With a font height of 14 the limit is 32: a gap of 32 rows passes, one of 33 is reported.
  const int tallest = 2 * (client.fontMetrics().height() + 2);
  std::vector<std::string> faults;
  int filledTo = 0;
  for (const auto& [top, bottom] : spans) {
    if (top - filledTo > tallest)
      faults.push_back("nothing lies between " + std::to_string(filledTo) + " and " + std::to_string(top));
    // Sorting by top says nothing about the bottoms. After a group box from 10 to 200, a button
    // inside it from 20 to 40 must not pull the mark back to 40.
    filledTo = std::max(filledTo, bottom);
  }
  return faults;
}

void SaveScreenshot(CWnd& window, std::string_view name) { Save(win::WidgetOf(window), name); }

void SaveMenuScreenshot(std::string_view name) { Save(QApplication::activePopupWidget(), name); }

}  // namespace korvo::test
