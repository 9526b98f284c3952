#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <limits>

#include "platform/win/controls.h"
#include "platform/win/qt/alignment.h"
#include "platform/win/qt/convert.h"
#include "platform/win/qt/peer.h"

namespace korvo {
namespace {

constexpr int kFramePadding = 6;

std::size_t BytesOf(const QString& text) { return static_cast<std::size_t>(text.toUtf8().size()); }

/** What the one-line and the multi-line edit have in common. */
class EditPeer : public win::Peer {
 public:
  using Peer::Peer;

  void SetText(const QString& text) override { Replace(text, 0); }

  void ApplyStyle(UINT style, UINT exStyle) override {
    Peer::ApplyStyle(style, exStyle);
    QPalette palette = widget()->palette();
    const QColor ground =
        win::ToQColor(GetSysColor((style & ES_READONLY) != 0 ? COLOR_BTNFACE : COLOR_WINDOW));
    for (const auto group : {QPalette::Active, QPalette::Inactive})
      palette.setColor(group, QPalette::Base, ground);
    widget()->setPalette(palette);
  }

  QSize NeededSize(int) const override { return {0, widget()->fontMetrics().height() + kFramePadding}; }

  virtual void SelectAll() = 0;

  std::size_t limit = std::numeric_limits<std::size_t>::max();

 protected:
  virtual void Show(const QString& text, int caret) = 0;

  static Qt::Alignment AlignmentOf(UINT style, UINT exStyle) {
    return win::TextAlignment((style & ES_CENTER) != 0,
                              (style & ES_RIGHT) != 0 || (exStyle & WS_EX_RIGHT) != 0);
  }

  template <class Edit>
  static std::optional<LRESULT> UseClipboard(Edit& edit, UINT message) {
    if (message == WM_CUT) edit.cut();
    if (message == WM_COPY) edit.copy();
    if (message == WM_PASTE) edit.paste();
    return std::nullopt;
  }

  /** Takes back as much of what was just entered, which ends at the caret, as exceeds the limit. */
  void OnEdited(QString text, int caret) {
    if (replacing_) return;
    const std::size_t allowed = std::max(limit, bytes_);
    bytes_ = BytesOf(text);
    int kept = caret;
    for (std::size_t bytes = bytes_; bytes > allowed && kept > 0;) {
      const int units = kept > 1 && text[kept - 1].isLowSurrogate() ? 2 : 1;
      kept -= units;
      bytes -= BytesOf(text.mid(kept, units));
    }
    if (kept != caret) Replace(text.remove(kept, caret - kept), kept);
    SendCommand(EN_CHANGE);
  }

 private:
  void Replace(const QString& text, int caret) {
    const QScopedValueRollback replacing(replacing_, true);
    bytes_ = BytesOf(text);
    Show(text, caret);
  }

  std::size_t bytes_ = 0;
  bool replacing_ = false;
};

class LineEditPeer : public EditPeer {
 public:
  LineEditPeer() : EditPeer(new QLineEdit) {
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
    QObject::connect(&edit(), &QPlainTextEdit::textChanged, widget(),
                     [this] { OnEdited(edit().toPlainText(), edit().textCursor().position()); });
  }

  std::optional<QString> EditedText() const override { return edit().toPlainText(); }
  std::optional<LRESULT> HandleMessage(const MSG& msg) override { return UseClipboard(edit(), msg.message); }
  void SelectAll() override { edit().selectAll(); }

  void ApplyStyle(UINT style, UINT exStyle) override {
    EditPeer::ApplyStyle(style, exStyle);
    edit().setReadOnly((style & ES_READONLY) != 0);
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

void CEdit::LimitText(std::size_t bytes) {
  if (auto* peer = win::PeerOf<EditPeer>(*this)) peer->limit = bytes;
}

void CEdit::SetReadOnly(bool readOnly) { ModifyStyle(ES_READONLY, readOnly ? ES_READONLY : 0); }

void CEdit::SelectAll() {
  if (auto* peer = win::PeerOf<EditPeer>(*this)) peer->SelectAll();
}

std::unique_ptr<win::Peer> CEdit::CreatePeer(UINT style) {
  if ((style & ES_MULTILINE) != 0) return std::make_unique<MultilineEditPeer>();
  return std::make_unique<LineEditPeer>();
}

}  // namespace korvo
