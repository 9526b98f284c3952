/*
 * Shows a `CMenu` as a Qt popup and waits for the user's choice. `TrackPopupMenu` builds a tree of
 * widgets from the menu's items, runs messages until the popup is gone, and returns the chosen id.
 * Handles lead to menus through one map, which is also how submenus are found, while `g_trackings`
 * holds the popups being tracked, the newest last. For an owner-drawn item the widget first notes
 * its position, then the style asks for that item and has the `CMenu` measure or draw it.
 */
#include "platform/win/menu.h"

#include <QApplication>
#include <QMenu>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>
#include <map>

#include "platform/win/application.h"
#include "platform/win/qt/convert.h"
#include "platform/win/qt/peer.h"
#include "platform/win/scoped_push.h"

namespace korvo {
namespace {

constexpr QMargins kMenuMargins{3, 3, 3, 3};
constexpr int kRowPadding = 8;
constexpr int kIconColumn = 32;
constexpr int kArrowSize = 12;
// Owners draw in a font of their own choice, and in bold under the pointer.
constexpr double kOwnerFontAllowance = 1.1;
// Also ends a menu that is its own submenu.
constexpr int kDeepestSubmenu = 8;

// The map is never destroyed, so a `CMenu` with static lifetime can still remove itself while the
// program exits.
std::map<HMENU, CMenu*>& Menus() {
  static auto* menus = new std::map<HMENU, CMenu*>;
  return *menus;
}

struct Tracking {
  HMENU menu;
  // Becomes null by itself when the widget is deleted, for instance along with its parent.
  QPointer<QMenu> widget;
};
std::vector<Tracking> g_trackings;

HMENU NewHandle() {
  // Handles start at 1, which leaves 0 to name no menu.
  static HMENU last = 0;
  return ++last;
}

/** Shows one CMenu, and has it measure and draw its owner-drawn items. */
class MenuWidget : public QMenu {
 public:
  MenuWidget(const CMenu& menu, QWidget* parent, int depth);

  /** The owner-drawn item that the style is being asked about, or null. */
  const MenuItem* OwnerDrawnItem() const {
    // Looked up by handle each time, because the `CMenu` may be gone before its widget. The item
    // is then left to the base style.
    const CMenu* menu = CMenu::FromHandle(menu_);
    if (menu == nullptr || position_ < 0) return nullptr;
    const MenuItem& item = menu->GetMenuItem(position_);
    // A separator stays with the base style even if it is flagged as owner-drawn.
    return (item.flags & (MF_OWNERDRAW | MF_SEPARATOR)) == MF_OWNERDRAW ? &item : nullptr;
  }

  // The owner's size can only enlarge the one worked out from the text. A bold text 100 wide gives
  // 110, plus 32 for the icon makes 142, and a submenu's arrow makes 154.
  QSize Measure(const MenuItem& item) const {
    MEASUREITEMSTRUCT measured{item.id, item.data};
    CMenu::FromHandle(menu_)->MeasureItem(measured);
    QFont bold = font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    const int textWidth = qRound(metrics.horizontalAdvance(win::ToQString(item.text)) * kOwnerFontAllowance);
    const int arrow = (item.flags & MF_POPUP) != 0 ? kArrowSize : 0;
    return {std::max(measured.itemWidth, kIconColumn + textWidth) + arrow,
            std::max(measured.itemHeight, metrics.height() + kRowPadding)};
  }

  void Draw(const MenuItem& item, const QStyleOption& option, QPainter& painter) const {
    const CRect rect = win::FromQt(option.rect);
    const UINT state = (option.state.testFlag(QStyle::State_Selected) ? ODS_SELECTED : 0) |
                       ((item.flags & MF_GRAYED) != 0 ? ODS_GRAYED : 0);
    win::PainterDC dc(painter, rect);
    CMenu::FromHandle(menu_)->DrawItem({.itemID = static_cast<int>(item.id),
                                        .itemState = state,
                                        .dc = &dc,
                                        .rcItem = rect,
                                        .itemData = item.data});
  }

 protected:
  // The style is told nothing of the item but its text, so note which one it is about to be given.
  void initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const override {
    QMenu::initStyleOption(option, action);
    // This index is also the item's position in the `CMenu`, because the constructor adds one
    // action per item, in order. It is -1 for an action that is not in this menu.
    position_ = static_cast<int>(actions().indexOf(action));
  }

 private:
  void AddItem(const CMenu& menu, int position, int depth);

  HMENU menu_;
  mutable int position_ = -1;
};

class MenuStyle : public QProxyStyle {
 public:
  // A widget does not take ownership of the style it is given; as a child of the menu, the style
  // is deleted with it.
  explicit MenuStyle(MenuWidget& menu) : QProxyStyle("Fusion"), menu_(menu) { setParent(&menu); }

  QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                         const QWidget* widget) const override {
    const MenuItem* item = type == CT_MenuItem ? menu_.OwnerDrawnItem() : nullptr;
    return item != nullptr ? menu_.Measure(*item) : QProxyStyle::sizeFromContents(type, option, size, widget);
  }

  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override {
    const MenuItem* item = element == CE_MenuItem ? menu_.OwnerDrawnItem() : nullptr;
    if (item == nullptr) return QProxyStyle::drawControl(element, option, painter, widget);
    menu_.Draw(*item, *option, *painter);
    // Drawn after the owner's part, which could otherwise paint over the arrow.
    if ((item->flags & MF_POPUP) != 0) DrawArrow(*option, *painter);
  }

  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
    if (element != PE_PanelMenu) return QProxyStyle::drawPrimitive(element, option, painter, widget);
    const CRect rect = win::FromQt(option->rect);
    win::PainterDC dc(*painter, rect);
    dc.FillSolidRect(rect, GetSysColor(COLOR_MENU));
    dc.Draw3dRect(rect, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNSHADOW));
  }

  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* data) const override {
    // A greyed item has a look of its own under the pointer.
    return hint == SH_Menu_AllowActiveAndDisabled ? 1 : QProxyStyle::styleHint(hint, option, widget, data);
  }

 private:
  // The option is a copy, so the new rectangle and colour do not reach the caller.
  void DrawArrow(QStyleOption option, QPainter& painter) const {
    const QRect row = option.rect;
    // In a row from 0 to 99 the arrow takes 87 to 98, or 1 to 12 when mirrored.
    option.rect =
        visualRect(option.direction, row, {row.right() - kArrowSize, row.top(), kArrowSize, row.height()});
    if (option.state.testFlag(State_Selected)) {
      option.palette.setColor(QPalette::WindowText, option.palette.color(QPalette::HighlightedText));
    }
    drawPrimitive(option.direction == Qt::RightToLeft ? PE_IndicatorArrowLeft : PE_IndicatorArrowRight,
                  &option, &painter, &menu_);
  }

  MenuWidget& menu_;
};

MenuWidget::MenuWidget(const CMenu& menu, QWidget* parent, int depth)
    : QMenu(parent), menu_(menu.GetSafeHmenu()) {
  setStyle(new MenuStyle(*this));
  setContentsMargins(kMenuMargins);
  // The first item's flag decides for the whole menu. Submenus also follow their parent menu, but
  // a top menu does not take over its owner window's direction.
  const bool flagged = menu.GetMenuItemCount() > 0 && (menu.GetMenuItem(0).flags & MFT_RIGHTORDER) != 0;
  setLayoutDirection(flagged || (depth > 0 && parent->isRightToLeft()) ? Qt::RightToLeft : Qt::LeftToRight);
  for (int position = 0; position < menu.GetMenuItemCount(); ++position) AddItem(menu, position, depth);
}

void MenuWidget::AddItem(const CMenu& menu, int position, int depth) {
  const MenuItem& item = menu.GetMenuItem(position);
  // A tab would start the column of shortcuts.
  QAction* action = addAction(win::EscapeMnemonics(win::ToQString(item.text).replace('\t', ' ')));
  action->setSeparator((item.flags & MF_SEPARATOR) != 0);
  action->setEnabled((item.flags & (MF_GRAYED | MF_DISABLED)) == 0);
  // For a submenu the id is a menu handle, which must not be reported as a command. Without data
  // the action reads as 0, meaning nothing chosen.
  if ((item.flags & (MF_POPUP | MF_SEPARATOR)) == 0) action->setData(item.id);
  const CMenu* submenu = menu.GetSubMenu(position);
  // The top menu has depth 0, so items at depth 8 open nothing further.
  if (submenu != nullptr && depth < kDeepestSubmenu)
    action->setMenu(new MenuWidget(*submenu, this, depth + 1));
}

}  // namespace

CMenu::CMenu() : handle_(NewHandle()) { Menus().emplace(handle_, this); }

CMenu::~CMenu() {
  // The popup must close before the handle leaves the map, since `GetTrackedMenu` finds this menu
  // through that handle.
  if (GetTrackedMenu() == this) EndMenu();
  Menus().erase(handle_);
}

CMenu* CMenu::FromHandle(HMENU menu) {
  const auto found = Menus().find(menu);
  return found != Menus().end() ? found->second : nullptr;
}

void CMenu::AppendMenu(UINT flags, UINT id, std::string_view text, std::uintptr_t data) {
  items_.push_back({flags, id, std::string(text), data});
}

CMenu* CMenu::GetSubMenu(int position) const {
  const MenuItem& item = GetMenuItem(position);
  // Null as well when the submenu has already been destroyed.
  return (item.flags & MF_POPUP) != 0 ? FromHandle(item.id) : nullptr;
}

UINT CMenu::TrackPopupMenu(UINT flags, CPoint point, CWnd* owner) {
  if (items_.empty() || owner == nullptr || owner->GetSafeHwnd() == kNoWindow) return 0;
  EndMenu();
  // Kept apart from `owner`, which may be destroyed while messages run below.
  const HWND ownerHandle = owner->GetSafeHwnd();
  const QPointer<QMenu> widget = new MenuWidget(*this, win::WidgetOf(*owner->GetTopLevelParent()), 0);
  UINT chosen = 0;
  // The top menu also signals choices made in its submenus, so one connection is enough. It writes
  // to a local variable, which outlives the widget deleted below.
  QObject::connect(widget, &QMenu::triggered, widget,
                   [&](const QAction* action) { chosen = action->data().toUInt(); });

  const win::ScopedPush tracking(g_trackings, {handle_, widget});
  // With the right edge wanted at 500 and a width of 180, the popup starts at 320.
  if ((flags & TPM_RIGHTALIGN) != 0) point.x -= widget->sizeHint().width();
  widget->popup(win::ToQt(point));
  // Messages handled here may destroy the owner, the widget or this `CMenu`. The code after the
  // loop therefore uses local variables and parameters, and no members.
  RunMessageLoopUntil([&] { return widget.isNull() || !widget->isVisible() || !IsWindow(ownerHandle); });
  delete widget.data();
  // Either flag leaves the choice to the return value alone; otherwise it is both posted and
  // returned.
  if (chosen != 0 && (flags & (TPM_RETURNCMD | TPM_NONOTIFY)) == 0)
    PostMessage(ownerHandle, WM_COMMAND, chosen);
  return chosen;
}

// Leaves the size as it came, so the item's text decides it.
void CMenu::MeasureItem(MEASUREITEMSTRUCT&) {}

void CMenu::DrawItem(const DRAWITEMSTRUCT&) {}

CMenu* GetTrackedMenu() {
  if (g_trackings.empty()) return nullptr;
  const Tracking& tracking = g_trackings.back();
  return !tracking.widget.isNull() && tracking.widget->isVisible() ? CMenu::FromHandle(tracking.menu)
                                                                   : nullptr;
}

void EndMenu() {
  // Closing hides the widget, which ends the loop in `TrackPopupMenu`; that function then deletes
  // it.
  if (GetTrackedMenu() != nullptr) g_trackings.back().widget->close();
}

}  // namespace korvo
