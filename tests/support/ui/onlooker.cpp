/*
 * Takes over the idle handler for as long as an Onlooker lives, so that Act runs where a message
 * loop would sleep. Act deals with an open menu first, then with a modal dialog that has a title
 * bar, and otherwise leaves the turn to ActWhileIdle. What it meets on the way collects in the
 * members until the test reads it.
 */
#include "tests/support/ui/onlooker.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <utility>

#include "platform/win/application.h"
#include "platform/win/qt/convert.h"
#include "tests/support/ui/ui.h"
#include "tests/support/ui/user.h"

namespace korvo::test {
namespace {

// Long enough for a dialog to fill itself from the network.
constexpr std::chrono::milliseconds kReadingTime{600};

QString AsShown(const QString& text, Qt::TextFormat format) {
  // AutoText is the one format that needs a guess from the text itself.
  const bool markup = format == Qt::AutoText ? Qt::mightBeRichText(text) : format != Qt::PlainText;
  return markup ? QTextDocumentFragment::fromHtml(text).toPlainText() : text;
}

/** Only these widgets can interpret markup. A tooltip is a label. */
QString TextOf(const QWidget* widget) {
  if (const auto* label = qobject_cast<const QLabel*>(widget))
    return AsShown(label->text(), label->textFormat());
  if (const auto* edit = qobject_cast<const QTextEdit*>(widget)) return edit->toPlainText();
  if (const auto* edit = qobject_cast<const QPlainTextEdit*>(widget)) return edit->toPlainText();
  return {};
}

}  // namespace

Onlooker::Onlooker() {
  // The handler holds this object's address, so the destructor has to replace it.
  SetIdleHandler([this] { Act(); });
}

Onlooker::~Onlooker() { SetIdleHandler(ActWhileIdle); }

void Onlooker::Look() {
  // Hidden widgets are read too, and one without text adds an empty string to the set. The
  // repainting below is limited to visible windows.
  for (QWidget* widget : QApplication::allWidgets()) {
    texts_.insert(win::FromQString(TextOf(widget)));
    texts_.insert(win::FromQString(AsShown(widget->toolTip(), Qt::AutoText)));
  }
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (window->isVisible()) window->repaint();
  }
}

std::vector<UINT> Onlooker::TakeCommands() { return std::exchange(commands_, {}); }

void Onlooker::Act() {
  CDialog* dialog = TopModalDialog();
  if (const CMenu* menu = GetTrackedMenu()) {
    NoteCommands(*menu);
    // The menu has to be painted and read before EndMenu() takes it away.
    Look();
    EndMenu();
  } else if (dialog != nullptr && (dialog->GetStyle() & WS_CAPTION) != 0) {
    Answer(*dialog);
  } else {
    ActWhileIdle();
  }
}

void Onlooker::Answer(CDialog& dialog) {
  const HWND handle = dialog.GetSafeHwnd();
  // Meeting the same handle again means that the dialog stayed open after its answer, as one does
  // that rejects its input. Cancelling it keeps the test from going round forever.
  if (!answered_.insert(handle).second) return dialog.EndDialog(IDCANCEL);
  dialogs_.insert(dialog.GetTemplateName());
  RunFor(kReadingTime);
  Look();
  // The dialog may have closed itself during the reading time. Its handle was taken beforehand
  // because the reference may no longer be usable.
  if (IsWindow(handle)) dialog.SendMessage(WM_COMMAND, answer);
}

void Onlooker::NoteCommands(const CMenu& menu) {
  for (int position = 0; position < menu.GetMenuItemCount(); ++position) {
    const MenuItem& item = menu.GetMenuItem(position);
    if (const CMenu* submenu = menu.GetSubMenu(position)) {
      NoteCommands(*submenu);
    } else if (item.id != 0 && (item.flags & (MF_GRAYED | MF_DISABLED)) == 0) {
      commands_.push_back(item.id);
    }
  }
}

}  // namespace korvo::test
