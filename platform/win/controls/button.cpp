/*
 * Implements the push, check, radio, group box and picture buttons on top of Qt widgets.
 * CreatePeer picks a peer by the style's type bits, and the peer turns styles, texts and sizes
 * into calls on its widget and the widget's clicks into BN_CLICKED. The CButton and CBitmapButton
 * methods reach the widget through the window and do nothing when it is of another kind. Radio
 * buttons share state through a QButtonGroup, which they join when their style is applied.
 */
#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <algorithm>

#include "platform/win/controls.h"
#include "platform/win/qt/convert.h"
#include "platform/win/qt/peer.h"

namespace korvo {
namespace {

// The style leaves a push button's text almost no room to its sides.
constexpr int kPushButtonPadding = 20;

// Null for a group box too, as QGroupBox is no QAbstractButton.
QAbstractButton* ButtonOf(const CWnd& window) {
  return qobject_cast<QAbstractButton*>(win::WidgetOf(window));
}

class ButtonPeer : public win::Peer {
 public:
  explicit ButtonPeer(QAbstractButton* button) : Peer(button) {
    // Qt emits clicked for the user's clicks but not for setChecked, so SetCheck sends no command
    // to the parent.
    QObject::connect(button, &QAbstractButton::clicked, button, [this] { SendCommand(BN_CLICKED); });
  }

  void SetText(const QString& text) override {
    widgetAs<QAbstractButton>().setText(win::EscapeMnemonics(text));
  }

  QSize NeededSize(int) const override { return widget()->sizeHint(); }
};

/** Enter presses the push button that has the focus rather than the default one, and the outline says so. */
class PushButton : public QPushButton {
 protected:
  void initStyleOption(QStyleOptionButton* option) const override {
    QPushButton::initStyleOption(option);
    // While the focus is elsewhere, say in a text field, the outline stays with the button that
    // setDefault chose.
    if (qobject_cast<QPushButton*>(window()->focusWidget()) == nullptr) return;
    option->features.setFlag(QStyleOptionButton::DefaultButton, window()->focusWidget() == this);
  }

  bool event(QEvent* event) override {
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
      // A change of focus can move the outline between two other buttons, so all of the window's
      // push buttons are repainted, not just this one.
      for (QPushButton* button : window()->findChildren<QPushButton*>()) button->update();
    }
    return QPushButton::event(event);
  }
};

class PushButtonPeer : public ButtonPeer {
 public:
  PushButtonPeer() : ButtonPeer(new PushButton) {}

  void ApplyStyle(UINT style, UINT exStyle) override {
    Peer::ApplyStyle(style, exStyle);
    widgetAs<QPushButton>().setDefault((style & BS_TYPEMASK) == BS_DEFPUSHBUTTON);
  }

  QSize NeededSize(int) const override {
    // Only the height comes from the style; a text 50 pixels wide gives a width of 70.
    const QSize text = widget()->fontMetrics().size(Qt::TextShowMnemonic, widgetAs<QPushButton>().text());
    return {text.width() + kPushButtonPadding, widget()->sizeHint().height()};
  }
};

class RadioButtonPeer : public ButtonPeer {
 public:
  RadioButtonPeer() : ButtonPeer(new QRadioButton) {}

  void ApplyStyle(UINT style, UINT exStyle) override {
    Peer::ApplyStyle(style, exStyle);
    auto& button = widgetAs<QRadioButton>();
    // A style applied again must not move the button to another group.
    if (button.group() != nullptr) return;
    // WS_GROUP starts a new group, and a button without it joins the one before it. After two
    // radio buttons and a push button, a further radio button starts its own group even without
    // WS_GROUP, because the push button has none to share.
    QButtonGroup* group = (style & WS_GROUP) == 0 ? GroupOfPreviousSibling() : nullptr;
    if (group == nullptr)
      group = new QButtonGroup(button.parentWidget() != nullptr ? button.parentWidget() : &button);
    // The group belongs to the parent widget where there is one, so it outlives the button that
    // happened to create it.
    group->addButton(&button);
  }

 private:
  QButtonGroup* GroupOfPreviousSibling() const {
    const CWnd* parent = window()->GetParent();
    const std::vector<CWnd*> siblings = parent != nullptr ? parent->GetChildren() : std::vector<CWnd*>();
    const auto self = std::find(siblings.begin(), siblings.end(), window());
    // If this window is not in the list, self is the end and the last child counts as the previous
    // one; an empty list gives null.
    const QAbstractButton* previous = self != siblings.begin() ? ButtonOf(**std::prev(self)) : nullptr;
    return previous != nullptr ? previous->group() : nullptr;
  }
};

class GroupBoxPeer : public win::Peer {
 public:
  GroupBoxPeer() : Peer(new QGroupBox) { widget()->setAttribute(Qt::WA_TransparentForMouseEvents); }

  void SetText(const QString& text) override { widgetAs<QGroupBox>().setTitle(win::EscapeMnemonics(text)); }

  void ApplyStyle(UINT style, UINT exStyle) override {
    Peer::ApplyStyle(style, exStyle);
    // Puts the frame beneath its sibling widgets, so that it does not cover the controls it
    // surrounds.
    widget()->lower();
  }

  QSize NeededSize(int) const override { return {widget()->minimumSizeHint().width(), 0}; }
};

class PictureButton : public QAbstractButton {
 public:
  PictureButton() {
    // Makes Qt repaint when the pointer enters or leaves, which the glow in paintEvent depends on.
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::StrongFocus);
  }

  QSize sizeHint() const override { return win::ToQt(normal.GetSize()); }

  CBitmap normal;
  CBitmap selected;
  CBitmap disabled;

 protected:
  void paintEvent(QPaintEvent*) override {
    constexpr int kGlowAlpha = 40;
    constexpr qreal kGlowRadius = 3;
    QPainter painter(this);
    const CBitmap& picture = !isEnabled() ? disabled : isDown() ? selected : normal;
    // Each side is limited on its own: a picture of 100 by 20 in a button of 60 by 40 gets a place
    // of 60 by 20, centred.
    QRect place(QPoint(), win::ToQt(picture.GetSize()).boundedTo(size()));
    place.moveCenter(rect().center());
    win::PainterDC(painter, win::FromQt(rect())).DrawBitmap(picture, win::FromQt(place));

    // The attribute tells that the keyboard last moved the focus, so a mouse click leaves no glow
    // behind once the pointer has gone.
    const bool keyboardFocus = hasFocus() && window()->testAttribute(Qt::WA_KeyboardFocusChange);
    if (!isEnabled() || !(underMouse() || keyboardFocus)) return;
    QColor glow = palette().color(QPalette::Highlight);
    glow.setAlpha(kGlowAlpha);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(glow);
    painter.drawRoundedRect(rect(), kGlowRadius, kGlowRadius);
  }
};

}  // namespace

void CButton::SetCheck(bool checked) {
  QAbstractButton* button = ButtonOf(*this);
  if (button == nullptr) return;
  // An exclusive group would refuse to be left without a choice.
  QButtonGroup* group = button->group();
  if (group != nullptr) group->setExclusive(checked);
  button->setChecked(checked);
  if (group != nullptr) group->setExclusive(true);
}

bool CButton::GetCheck() const {
  const QAbstractButton* button = ButtonOf(*this);
  return button != nullptr && button->isChecked();
}

std::unique_ptr<win::Peer> CButton::CreatePeer(UINT style) {
  switch (style & BS_TYPEMASK) {
    case BS_AUTOCHECKBOX: return std::make_unique<ButtonPeer>(new QCheckBox);
    case BS_AUTORADIOBUTTON: return std::make_unique<RadioButtonPeer>();
    case BS_GROUPBOX: return std::make_unique<GroupBoxPeer>();
    // Also takes BS_DEFPUSHBUTTON, which PushButtonPeer::ApplyStyle tells apart.
    default: return std::make_unique<PushButtonPeer>();
  }
}

bool CBitmapButton::LoadBitmaps(std::string_view normal, std::string_view selected,
                                std::string_view disabled) {
  auto* button = win::WidgetOf<PictureButton>(*this);
  if (button == nullptr) return false;
  button->normal.LoadBitmap(normal);
  button->selected.LoadBitmap(selected.empty() ? normal : selected);
  button->disabled.LoadBitmap(disabled.empty() ? normal : disabled);
  button->update();
  return !button->normal.IsEmpty() && !button->selected.IsEmpty() && !button->disabled.IsEmpty();
}

std::unique_ptr<win::Peer> CBitmapButton::CreatePeer(UINT) {
  // Not a PushButtonPeer, whose methods need a QPushButton; NeededSize thus follows the size of
  // the normal picture.
  return std::make_unique<ButtonPeer>(new PictureButton);
}

}  // namespace korvo
