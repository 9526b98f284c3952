/*
 * Provides the rich edit control in two forms: a read-only view of formatted runs when
 * ES_MULTILINE is set, and otherwise the plain single-line field of CEdit. The methods find out
 * which widget they have through ViewOf and FieldOf, and those that do not apply to it do nothing
 * or return an empty result. Text enters the view through AppendText, is converted to Qt formats
 * and is added at the end, where the paragraph format set beforehand decides on direction and run
 * order. Scrolling and the user's selection are preserved around each append.
 */
#include "platform/win/rich_edit.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMimeData>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextEdit>
#include <utility>

#include "platform/win/controls/edit_peer.h"
#include "platform/win/qt/convert.h"

namespace korvo {
namespace {

// Invisible. Between two runs, it keeps them from being read as one right-to-left phrase and swapped.
constexpr QChar kLeftToRightMark(0x200e);
// These properties travel inside Qt's formats: the first on a paragraph, read by Append, the
// second on a run, read by FromQt.
constexpr int kKeepsRunOrder = QTextFormat::UserProperty;
constexpr int kOffsetTwips = QTextFormat::UserProperty + 1;
constexpr double kPercent = 100;
// Points per inch times twips per point, divided by pixels per inch. At 96 pixels per inch, a
// pixel is 15 twips.
constexpr double kTwipsPerPixel = 72.0 * kTwipsPerPoint / kPixelsPerInch;

QString PlainText(QString text) {
  // Qt's selectedText separates paragraphs with U+2029 instead of a newline. Left-to-right marks
  // go whether Append added them or they came with the text.
  return text.remove(kLeftToRightMark).replace(QChar::ParagraphSeparator, '\n');
}

/** The toolkit falls back only to faces of the same slant, and an italic face may lack a script that the
 *  upright ones have, as no italic face here has Arabic. Such letters stand upright rather than as boxes. */
void InsertText(QTextCursor& cursor, const QString& text, const QTextCharFormat& format) {
  // Upright text needs no check and goes in as one piece.
  if (!format.fontItalic()) return cursor.insertText(text, format);
  QTextCharFormat upright = format;
  upright.setFontItalic(false);
  const QFontMetrics slanted(format.font());
  const QFontMetrics straight(upright.font());
  qsizetype start = 0;
  bool standing = false;
  for (qsizetype at = 0; at < text.size();) {
    // Fonts are asked about whole code points, so the halves of a surrogate pair are joined first
    // and later skipped together.
    const bool pair = text[at].isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate();
    const char32_t letter = pair ? QChar::surrogateToUcs4(text[at], text[at + 1]) : text[at].unicode();
    // A letter that neither face has stays italic, since standing upright would gain nothing.
    const bool stands = !slanted.inFontUcs4(letter) && straight.inFontUcs4(letter);
    if (stands != standing) {
      // Writes out the run that ends before this letter. For "ab", two Arabic letters and "c",
      // with an italic face that lacks Arabic, "ab" is written at index 2, the two letters upright
      // at index 4, and "c" after the loop.
      cursor.insertText(text.mid(start, at - start), standing ? upright : format);
      start = at;
      standing = stands;
    }
    at += pair ? 2 : 1;
  }
  cursor.insertText(text.mid(start), standing ? upright : format);
}

QFont FontOf(const CHARFORMAT& format, QFont font) {
  if (!format.szFaceName.empty()) font.setFamilies({win::ToQString(format.szFaceName)});
  // A height of zero or less keeps the size of the given font. Very small heights round to 0,
  // which Qt does not accept as a pixel size, hence the minimum of 1.
  if (format.yHeight > 0) font.setPixelSize(std::max(1, qRound(format.yHeight / kTwipsPerPixel)));
  font.setBold((format.dwEffects & CFE_BOLD) != 0);
  font.setItalic((format.dwEffects & CFE_ITALIC) != 0);
  return font;
}

QTextCharFormat ToQt(const CHARFORMAT& format, const QFont& windowFont) {
  const QFont font = FontOf(format, windowFont);
  QTextCharFormat converted;
  converted.setFont(font);
  converted.setForeground(win::ToQColor(format.crTextColor));
  if (format.yOffset == 0) return converted;
  // The percentage below depends on the font, so the twips are stored as well and FromQt can
  // return them without rounding.
  converted.setProperty(kOffsetTwips, format.yOffset);
  // Qt wants the offset as a percentage of the font height. If 45 twips make 3 pixels and the font
  // is 15 pixels high, that is 20.
  converted.setBaselineOffset(format.yOffset / kTwipsPerPixel / QFontMetricsF(font).height() * kPercent);
  return converted;
}

CHARFORMAT FromQt(const QTextCharFormat& format) {
  const QFont font = format.font();
  return {.dwEffects = (font.bold() ? CFE_BOLD : 0) | (font.italic() ? CFE_ITALIC : 0),
          .yHeight = qRound(font.pixelSize() * kTwipsPerPixel),
          .yOffset = format.intProperty(kOffsetTwips),
          .crTextColor = win::FromQt(format.foreground().color()),
          .szFaceName = win::FromQString(font.family())};
}

class TextView : public QTextEdit {
 public:
  TextView() {
    setReadOnly(true);
    // Otherwise the document would record each append for undoing, which a read-only view has no
    // use for.
    setUndoRedoEnabled(false);
    setFrameShape(QFrame::NoFrame);
    setTabChangesFocus(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTextInteractionFlags(Qt::TextSelectableByMouse);
    connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, [this](int, int limit) { Follow(limit); });
  }

  QTextCursor End() const {
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    return cursor;
  }

  void Append(QString text, const QTextCharFormat& format) {
    const QScopedValueRollback appending(appending_, true);
    QTextCursor end = End();
    // The first run of a paragraph has no neighbour to be kept apart from, so it gets no mark.
    if (end.blockFormat().boolProperty(kKeepsRunOrder) && !end.atBlockStart()) text.prepend(kLeftToRightMark);
    // A selection that reaches the end would grow with the text.
    QTextCursor selection = textCursor();
    // Kept as numbers because Qt moves the cursors themselves on insertion. With 5 to 10 selected
    // and the text ending at 10, adding three characters would stretch the selection to 13; it is
    // set back to 5 to 10.
    const int anchor = selection.anchor();
    const int position = selection.position();
    InsertText(end, text, format);
    if (anchor != position && textCursor().selectionEnd() != std::max(anchor, position)) {
      selection.setPosition(anchor);
      selection.setPosition(position, QTextCursor::KeepAnchor);
      // setTextCursor scrolls the cursor into view, which would pull the reader away from the
      // current place.
      const int scrolled = verticalScrollBar()->value();
      setTextCursor(selection);
      verticalScrollBar()->setValue(scrolled);
    }
  }

  bool autoScroll = false;

 protected:
  QMimeData* createMimeDataFromSelection() const override {
    auto* data = new QMimeData;
    // Offers plain text alone, so that neither formats nor the added marks reach the clipboard.
    data->setText(PlainText(textCursor().selectedText()));
    return data;
  }

 private:
  // The limit also moves when the view is resized, and a view that showed the end goes on showing it.
  void Follow(int limit) {
    // Stored before the test, so the next change is measured from this limit even when the view
    // stays put.
    const int oldLimit = std::exchange(limit_, limit);
    QScrollBar& bar = *verticalScrollBar();
    if (autoScroll && limit > oldLimit && (appending_ || bar.value() >= oldLimit)) {
      // Moves by the growth rather than to the end. When the limit goes from 100 to 140, a view at
      // 100 moves to 140. A view at 60 moves to 100 during an append but stays at 60 on a resize.
      bar.setValue(bar.value() + limit - oldLimit);
    }
  }

  int limit_ = 0;
  bool appending_ = false;
};

// Does not connect the view to OnEdited, so the byte limit and EN_CHANGE play no part here.
class TextViewPeer : public win::EditPeer {
 public:
  TextViewPeer() : EditPeer(new TextView) {}

  std::optional<QString> EditedText() const override { return PlainText(view().toPlainText()); }
  std::optional<LRESULT> HandleMessage(const MSG& msg) override { return UseClipboard(view(), msg.message); }
  void SelectAll() override { view().selectAll(); }

  void ApplyStyle(UINT style, UINT exStyle) override {
    // Not as other edits do, which would grey a read-only view.
    Peer::ApplyStyle(style, exStyle);  // NOLINT(bugprone-parent-virtual-call)
    view().setVerticalScrollBarPolicy((style & WS_VSCROLL) != 0 ? Qt::ScrollBarAlwaysOn
                                                                : Qt::ScrollBarAsNeeded);
  }

 private:
  TextView& view() const { return widgetAs<TextView>(); }

  // SetText and MoveCaretToEnd both end up here. setPlainText builds the document anew, so the
  // formats of the separate runs are gone afterwards.
  void Show(const QString& text, int) override { view().setPlainText(text); }
};

// TextView does not declare Q_OBJECT, so qobject_cast cannot be used for it.
TextView* ViewOf(const CWnd& window) { return dynamic_cast<TextView*>(win::WidgetOf(window)); }
QLineEdit* FieldOf(const CWnd& window) { return qobject_cast<QLineEdit*>(win::WidgetOf(window)); }

void SetPaletteColor(QWidget& widget, QPalette::ColorRole role, COLORREF color) {
  QPalette palette = widget.palette();
  for (const auto group : {QPalette::Active, QPalette::Inactive})
    palette.setColor(group, role, win::ToQColor(color));
  widget.setPalette(palette);
}

}  // namespace

void CRichEditCtrl::SetBackgroundColor(COLORREF color) {
  if (QWidget* widget = win::WidgetOf(*this)) SetPaletteColor(*widget, QPalette::Base, color);
}

void CRichEditCtrl::SetDefaultCharFormat(const CHARFORMAT& format) {
  QWidget* widget = win::WidgetOf(*this);
  if (widget == nullptr) return;
  // AppendText starts from this font, so what a later format leaves open, such as an empty face
  // name, is taken from here.
  widget->setFont(FontOf(format, widget->font()));
  SetPaletteColor(*widget, QPalette::Text, format.crTextColor);
}

std::string CRichEditCtrl::GetSelText() const {
  if (const TextView* view = ViewOf(*this))
    return win::FromQString(PlainText(view->textCursor().selectedText()));
  const QLineEdit* field = FieldOf(*this);
  return field != nullptr ? win::FromQString(field->selectedText()) : std::string();
}

void CRichEditCtrl::SelectEnd() {
  if (TextView* view = ViewOf(*this)) view->setTextCursor(view->End());
  if (QLineEdit* field = FieldOf(*this)) field->end(false);
}

void CRichEditCtrl::ReplaceSel(std::string_view text) {
  // insert replaces the selection. A field of one line cannot show line breaks, so they become
  // spaces.
  if (QLineEdit* field = FieldOf(*this)) field->insert(win::ToQString(text).replace('\n', ' '));
}

bool CRichEditCtrl::CanPaste() const {
  return FieldOf(*this) != nullptr && !QApplication::clipboard()->text().isEmpty();
}

void CRichEditCtrl::AppendText(std::string_view text, const CHARFORMAT& format) {
  if (TextView* view = ViewOf(*this)) view->Append(win::ToQString(text), ToQt(format, view->font()));
}

void CRichEditCtrl::SetParaFormat(const PARAFORMAT& format) {
  const TextView* view = ViewOf(*this);
  if (view == nullptr) return;
  const bool atRight = format.wAlignment == PFA_RIGHT;
  QTextBlockFormat block;
  // Without AlignAbsolute, Qt swaps left and right in a right-to-left paragraph.
  block.setAlignment(Qt::AlignAbsolute | (atRight ? Qt::AlignRight : Qt::AlignLeft));
  // A right-aligned paragraph reads from right to left unless its runs must keep their order; then
  // it stays left to right and Append separates the runs with marks.
  block.setLayoutDirection(atRight && !format.keepsRunOrder ? Qt::RightToLeft : Qt::LeftToRight);
  block.setProperty(kKeepsRunOrder, format.keepsRunOrder);
  // Applies to the paragraph that is last at the time of the call, so call this before appending
  // the text it is meant for.
  view->End().setBlockFormat(block);
}

void CRichEditCtrl::SetAutoScroll(bool enable) {
  if (TextView* view = ViewOf(*this)) view->autoScroll = enable;
}

int CRichEditCtrl::GetScrollPos() const {
  const TextView* view = ViewOf(*this);
  return view != nullptr ? view->verticalScrollBar()->value() : 0;
}

int CRichEditCtrl::GetScrollLimit() const {
  const TextView* view = ViewOf(*this);
  return view != nullptr ? view->verticalScrollBar()->maximum() : 0;
}

std::optional<CRichEditCtrl::Run> CRichEditCtrl::FindRun(std::string_view text) const {
  const TextView* view = ViewOf(*this);
  if (view == nullptr) return std::nullopt;
  // Searches backwards, so the latest match wins. A fragment has one format throughout, so text
  // that spans two formats is not found.
  for (QTextBlock block = view->document()->lastBlock(); block.isValid(); block = block.previous()) {
    // end() lies past the last fragment, so the iterator steps back before it is read.
    for (auto at = block.end(); at != block.begin();) {
      const QTextFragment run = (--at).fragment();
      if (!run.text().contains(win::ToQString(text))) continue;
      QTextCursor middle(block);
      // A run of 8 characters at position 20 gives 24, so the returned point lies within the run
      // and not on its edge. It is relative to the visible part of the view.
      middle.setPosition(run.position() + run.length() / 2);
      return Run{win::FromQString(PlainText(run.text())), FromQt(run.charFormat()),
                 block.blockFormat().alignment().testFlag(Qt::AlignRight) ? PFA_RIGHT : PFA_LEFT,
                 win::FromQt(view->cursorRect(middle).center())};
    }
  }
  return std::nullopt;
}

std::unique_ptr<win::Peer> CRichEditCtrl::CreatePeer(UINT style) {
  std::unique_ptr<win::Peer> peer =
      (style & ES_MULTILINE) != 0 ? std::make_unique<TextViewPeer>() : CEdit::CreatePeer(style);
  // With this policy right clicks arrive as ordinary mouse events and Qt opens no menu of its own.
  // A scrolling view receives them on an inner widget, so both are set.
  peer->widget()->setContextMenuPolicy(Qt::PreventContextMenu);
  peer->ClientWidget()->setContextMenuPolicy(Qt::PreventContextMenu);
  return peer;
}

}  // namespace korvo
