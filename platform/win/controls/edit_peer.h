/*
 * Holds the text rules that the edit peers share: a limit counted in UTF-8 bytes, and a way to
 * replace text without it passing for user input. Derived peers pass edits to OnEdited and put
 * text on screen in Show. Replace connects the two, keeping the byte count current and silencing
 * the signals that Show sets off.
 */
#pragma once

#include <QScopedValueRollback>
#include <limits>

#include "platform/win/qt/alignment.h"
#include "platform/win/qt/convert.h"
#include "platform/win/qt/peer.h"

namespace korvo::win {

/** What all kinds of edit have in common. */
class EditPeer : public Peer {
 public:
  using Peer::Peer;

  void SetText(const QString& text) override { Replace(text, 0); }

  void ApplyStyle(UINT style, UINT exStyle) override {
    Peer::ApplyStyle(style, exStyle);
    QPalette palette = widget()->palette();
    const QColor ground = ToQColor(GetSysColor((style & ES_READONLY) != 0 ? COLOR_BTNFACE : COLOR_WINDOW));
    for (const auto group : {QPalette::Active, QPalette::Inactive})
      palette.setColor(group, QPalette::Base, ground);
    widget()->setPalette(palette);
  }

  QSize NeededSize(int) const override { return {0, widget()->fontMetrics().height() + kFramePadding}; }

  virtual void SelectAll() = 0;
  void MoveCaretToEnd() {
    const QString text = EditedText().value_or(QString());
    Replace(text, static_cast<int>(text.size()));
  }

  std::size_t limit = std::numeric_limits<std::size_t>::max();

 protected:
  virtual void Show(const QString& text, int caret) = 0;

  static Qt::Alignment AlignmentOf(UINT style, UINT exStyle) {
    return TextAlignment((style & ES_CENTER) != 0, (style & ES_RIGHT) != 0 || (exStyle & WS_EX_RIGHT) != 0);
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
    // bytes_ still holds the size before this edit, so it must be read before the next line. Text
    // that was already over the limit may stay but not grow. With a limit of 10 and 8 bytes
    // present, typing "abcd" at the end gives 12, and the loop takes back "d" and "c".
    const std::size_t allowed = std::max(limit, bytes_);
    bytes_ = BytesOf(text);
    int kept = caret;
    for (std::size_t bytes = bytes_; bytes > allowed && kept > 0;) {
      // A surrogate pair is one character of four UTF-8 bytes. Taking its halves singly could
      // leave half a character behind and would miscount the bytes.
      const int units = kept > 1 && text[kept - 1].isLowSurrogate() ? 2 : 1;
      kept -= units;
      bytes -= BytesOf(text.mid(kept, units));
    }
    if (kept != caret) {
      Replace(text.remove(kept, caret - kept), kept);
      TellCut();
    }
    // Sent once per edit, after any shortening, so the receiver finds the final text.
    SendCommand(EN_CHANGE);
  }

  /** A paste that the limit cuts short would otherwise lose its end without a word. */
  void TellCut() const;

 private:
  static constexpr int kFramePadding = 6;

  static std::size_t BytesOf(const QString& text) { return static_cast<std::size_t>(text.toUtf8().size()); }

  void Replace(const QString& text, int caret) {
    // Show can make the widget signal a change at once. The flag has OnEdited return early, so no
    // EN_CHANGE goes out for text set by the program.
    const QScopedValueRollback replacing(replacing_, true);
    bytes_ = BytesOf(text);
    Show(text, caret);
  }

  std::size_t bytes_ = 0;
  bool replacing_ = false;
};

}  // namespace korvo::win
