/*
 * Gives edit controls their Qt widgets, a QLineEdit or a QPlainTextEdit, chosen by style when the
 * peer is made. What the user enters arrives through a Qt signal and goes to OnEdited, which
 * applies the byte limit and may come back through Show with shortened text and a new caret. The
 * CEdit methods that look up the peer do nothing when there is none. The note about text that was
 * cut short appears as a tool tip under the field.
 */
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QToolTip>

#include "platform/win/controls.h"
#include "platform/win/controls/edit_peer.h"
#include "platform/win/dialog.h"
#include "platform/win/qt/convert.h"

namespace korvo {
using win::EditPeer;

namespace {

class LineEditPeer : public EditPeer {
 public:
  LineEditPeer() : EditPeer(new QLineEdit) {
    // textEdited stays silent for setText, so text that the program sets does not come back as an
    // edit.
    QObject::connect(&edit(), &QLineEdit::textEdited, widget(),
                     [this](const QString& text) { OnEdited(text, edit().cursorPosition()); });
  }

  std::optional<QString> EditedText() const override { return edit().text(); }
  std::optional<LRESULT> HandleMessage(const MSG& msg) override { return UseClipboard(edit(), msg.message); }
  void SelectAll() override { edit().selectAll(); }

  void ApplyStyle(UINT style, UINT exStyle) override {
    EditPeer::ApplyStyle(style, exStyle);
    edit().setReadOnly((style & ES_READONLY) != 0);
    edit().setEchoMode((style & ES_PASSWORD) != 0 ? QLineEdit::Password : QLineEdit::Normal);
    edit().setAlignment(AlignmentOf(style, exStyle) | Qt::AlignVCenter);
  }

 private:
  QLineEdit& edit() const { return widgetAs<QLineEdit>(); }

  void Show(const QString& text, int caret) override {
    edit().setText(text);
    edit().setCursorPosition(caret);
  }
};

class MultilineEditPeer : public EditPeer {
 public:
  MultilineEditPeer() : EditPeer(new QPlainTextEdit) {
    edit().setTabChangesFocus(true);
    // QPlainTextEdit has no signal for user edits alone: textChanged also fires for the
    // setPlainText in Show, and replacing_ in EditPeer keeps that from being handled as an edit.
    QObject::connect(&edit(), &QPlainTextEdit::textChanged, widget(),
                     [this] { OnEdited(edit().toPlainText(), edit().textCursor().position()); });
  }

  std::optional<QString> EditedText() const override { return edit().toPlainText(); }
  std::optional<LRESULT> HandleMessage(const MSG& msg) override { return UseClipboard(edit(), msg.message); }
  void SelectAll() override { edit().selectAll(); }

  void ApplyStyle(UINT style, UINT exStyle) override {
    EditPeer::ApplyStyle(style, exStyle);
    edit().setReadOnly((style & ES_READONLY) != 0);
    // defaultTextOption returns a copy, so the changed option must be handed back to the document.
    QTextOption layout = edit().document()->defaultTextOption();
    layout.setAlignment(AlignmentOf(style, exStyle));
    edit().document()->setDefaultTextOption(layout);
  }

 private:
  QPlainTextEdit& edit() const { return widgetAs<QPlainTextEdit>(); }

  void Show(const QString& text, int caret) override {
    edit().setPlainText(text);
    QTextCursor cursor = edit().textCursor();
    cursor.setPosition(caret);
    edit().setTextCursor(cursor);
  }
};

}  // namespace

void EditPeer::TellCut() const {
  const QWidget& field = *widget();
  const QString note = win::ToQString(GetStockTexts().textCut);
  QToolTip::showText(field.mapToGlobal(QPoint(0, field.height())), win::EscapeToolTip(note), widget());
  if (!note.isRightToLeft()) return;
  // The toolkit puts a tip to the right of its point; a note that reads from the right hangs from the right.
  const QPoint corner = field.mapToGlobal(QPoint(field.width(), 0));
  for (QWidget* tip : QApplication::topLevelWidgets()) {
    if (tip->windowType() == Qt::ToolTip && tip->isVisible()) {
      const QRect screen = tip->screen()->availableGeometry();
      // With the field's right edge at 500 and a tip 120 wide, the tip moves to 380. The max keeps
      // the start of a wide tip from leaving the screen on the left.
      tip->move(std::max(screen.left(), corner.x() - tip->width()), tip->y());
    }
  }
}

void CEdit::LimitText(std::size_t bytes) {
  // Text that is already longer stays as it is; the limit comes into play at the user's next edit.
  if (auto* peer = win::PeerOf<EditPeer>(*this)) peer->limit = bytes;
}

void CEdit::SetReadOnly(bool readOnly) { ModifyStyle(ES_READONLY, readOnly ? ES_READONLY : 0); }

void CEdit::SelectAll() {
  if (auto* peer = win::PeerOf<EditPeer>(*this)) peer->SelectAll();
}

void CEdit::MoveCaretToEnd() {
  if (auto* peer = win::PeerOf<EditPeer>(*this)) peer->MoveCaretToEnd();
}

std::unique_ptr<win::Peer> CEdit::CreatePeer(UINT style) {
  // The two kinds wrap different widgets, so this bit counts at creation; ApplyStyle does not look
  // at it.
  if ((style & ES_MULTILINE) != 0) return std::make_unique<MultilineEditPeer>();
  return std::make_unique<LineEditPeer>();
}

}  // namespace korvo
