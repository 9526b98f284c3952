/*
 * Implements the tab control with a QTabBar that measures and paints its own tabs. The items are
 * kept beside Qt's tabs under the same indexes, and Refit turns them into widths that Qt reads
 * back through tabSizeHint. Changes that affect the selection or the number of tabs go through
 * TabPeer::Change, which records the current tab and keeps Qt's signal from being taken for a
 * click. A real click asks the window for permission first and is undone if refused.
 */
#include "platform/win/tab_ctrl.h"

#include <QEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QTabBar>
#include <algorithm>
#include <functional>
#include <vector>

#include "platform/win/qt/convert.h"
#include "platform/win/qt/peer.h"

namespace korvo {
namespace {

constexpr int kSidePadding = 6;
constexpr int kNarrowPadding = 3;
constexpr int kLeastPadding = 1;
constexpr int kTopPadding = 4;
constexpr int kImageGap = 4;
constexpr int kWidestText = 180;
constexpr int kMarkerHeight = 2;
constexpr qreal kButtonRadius = 3;
constexpr qreal kButtonInset = 1.5;  // keeps the whole of the antialiased outline inside the tab

/** The toolkit's bar scrolls and follows mouse and keys. It is drawn here, because its own tabs are too wide
 * for nine of them to share a pane. */
class TabBar : public QTabBar {
 public:
  struct Item {
    std::string text;
    int image = -1;
  };

  explicit TabBar(QWidget* parent) : QTabBar(parent) {
    // Qt would otherwise stretch the tabs to fill the bar and override the computed widths.
    setExpanding(false);
    setUsesScrollButtons(true);
    setFocusPolicy(Qt::TabFocus);
  }

  bool Has(int index) const { return index >= 0 && index < static_cast<int>(items.size()); }

  int RowHeight() const {
    const int imageHeight = images != nullptr ? images->GetImageSize().cy : 0;
    // With a font height of 14 and pictures of 16 this gives 16 + 8 + 2 = 26.
    return std::max(fontMetrics().height(), imageHeight) + 2 * kTopPadding + kMarkerHeight;
  }

  /** Takes note of a change to an item. Setting the text, which screen readers go by, has the tabs laid out.
   */
  void Refresh(int index) {
    // Must come before setTabText, whose layout asks tabSizeHint for the new widths.
    Refit();
    setTabText(index, win::EscapeMnemonics(win::ToQString(items[index].text)));
    update();
  }

  /** Shares the bar among the tabs anew: after a change to the items, the pictures, the font or the width. */
  void Refit() {
    const std::vector<Measure> measures = Measures();
    const Fit fit = FitInBar(measures);
    widths_.clear();
    for (const Measure& tab : measures) widths_.push_back(WidthOf(tab, fit));
    // DrawContent must use the same padding as the widths, or the labels would get less room than
    // was measured for them.
    padding_ = fit.padding;
  }

  std::vector<Item> items;
  const CImageList* images = nullptr;
  bool looksLikeButtons = false;
  std::function<void(QPainter&, int)> drawByOwner;

 protected:
  QSize tabSizeHint(int index) const override {
    // Qt may ask about a tab before it has been measured; it then gets a width of margins alone.
    const bool measured = index >= 0 && index < static_cast<int>(widths_.size());
    return {measured ? widths_[index] : 2 * kSidePadding, RowHeight()};
  }

  // Equal to the normal size, so that Qt does not squeeze the tabs further but brings up its
  // scroll arrows.
  QSize minimumTabSizeHint(int index) const override { return tabSizeHint(index); }

  void resizeEvent(QResizeEvent* event) override {
    // The base class lays out the tabs, so the widths for the new size must be ready.
    Refit();
    QTabBar::resizeEvent(event);
    update();
  }

  void changeEvent(QEvent* event) override {
    if (event->type() == QEvent::FontChange) Refit();
    QTabBar::changeEvent(event);
  }

  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    if (!looksLikeButtons) painter.fillRect(0, height() - 1, width(), 1, Color(COLOR_BTNSHADOW));
    for (int index = 0; Has(index); ++index) {
      // An owner paints first and gets the selection outline on top. Otherwise the selection comes
      // first, as its filled background would cover the picture and label.
      if (drawByOwner) drawByOwner(painter, index);
      if (index == currentIndex()) DrawSelection(painter, tabRect(index));
      if (!drawByOwner) DrawContent(painter, index);
    }
  }

 private:
  static QColor Color(SysColor color) { return win::ToQColor(GetSysColor(color)); }

  /** What a tab needs, in pixels, besides its margins. */
  struct Measure {
    int image = 0;
    int text = 0;
  };

  /** How the tabs share the bar. When it is too narrow for their whole labels the margins narrow, then the
   *  longest labels give way, then the margins narrow further. Only where not even the pictures fit do the
   *  arrows appear. */
  struct Fit {
    int padding = kSidePadding;
    int textRoom = kWidestText;  // what the widest label may take
  };

  static int WidthOf(const Measure& tab, const Fit& fit) {
    const int text = std::min(tab.text, fit.textRoom);
    const int gap = text > 0 && tab.image > 0 ? kImageGap : 0;
    // A picture of 16 and a label of 50 with a padding of 6 need 16 + 4 + 50 + 12 = 82 pixels. The
    // gap drops out when either part is missing.
    return tab.image + gap + text + 2 * fit.padding;
  }

  static int WidthOf(const std::vector<Measure>& tabs, const Fit& fit) {
    int width = 0;
    for (const Measure& tab : tabs) width += WidthOf(tab, fit);
    return width;
  }

  std::vector<Measure> Measures() const {
    std::vector<Measure> measures;
    for (int index = 0; Has(index); ++index) {
      measures.push_back({ImageOf(index).GetSize().cx, fontMetrics().horizontalAdvance(LabelOf(index))});
    }
    return measures;
  }

  // Three labels of 100, 40 and 20 without pictures, in a bar of 150, need 196 at full padding and
  // 178 at a padding of 3. The search then settles on a text room of 72, since 72 + 40 + 20 + 18 =
  // 150, and so shortens the longest label alone.
  Fit FitInBar(const std::vector<Measure>& tabs) const {
    Fit fit;
    // Holds fit by reference, so each call tests the values being tried at that moment.
    const auto fits = [&] { return WidthOf(tabs, fit) <= width(); };
    while (fit.padding > kNarrowPadding && !fits()) --fit.padding;
    if (fits()) return fit;
    int roomThatFits = 0;
    // Halves the interval between a room that fits and one known to be too wide. The 0 at the
    // lower end is an assumption that the last loop checks.
    for (int roomTooWide = kWidestText; roomTooWide - roomThatFits > 1;) {
      fit.textRoom = (roomThatFits + roomTooWide) / 2;
      (fits() ? roomThatFits : roomTooWide) = fit.textRoom;
    }
    // The last room tried may have been too wide. A room of 0 leaves the pictures without labels.
    fit.textRoom = roomThatFits;
    while (fit.padding > kLeastPadding && !fits()) --fit.padding;
    return fit;
  }

  CBitmap ImageOf(int index) const {
    return images != nullptr ? images->GetImage(items[index].image) : CBitmap();
  }

  /** The label, shortened to `room` pixels as the tabs are measured. */
  QString LabelOf(int index, int room = kWidestText) const {
    // Line breaks and repeated spaces become single spaces, as a tab has one line.
    QString whole = win::ToQString(items[index].text).simplified();
    const QFontMetrics metrics = fontMetrics();
    if (metrics.horizontalAdvance(whole) <= std::min(room, kWidestText)) return whole;
    return metrics.elidedText(whole, Qt::ElideRight, std::min(room, kWidestText));
  }

  std::vector<int> widths_;  // of each tab
  int padding_ = kSidePadding;

  void DrawSelection(QPainter& painter, const QRect& tab) const {
    painter.save();
    painter.setPen(Color(hasFocus() ? COLOR_HIGHLIGHT : COLOR_BTNSHADOW));
    // An owner's drawing is already there, so it gets an outline without a fill.
    painter.setBrush(drawByOwner ? QBrush() : QBrush(Color(COLOR_WINDOW)));
    if (looksLikeButtons) {
      painter.setRenderHint(QPainter::Antialiasing);
      painter.drawRoundedRect(QRectF(tab).adjusted(kButtonInset, kButtonInset, -kButtonInset, -kButtonInset),
                              kButtonRadius, kButtonRadius);
    } else {
      // drawRect paints its outline one pixel beyond the given width and height. The right edge is
      // pulled in for that; the bottom edge is left to fall below the tab, so a filled tab covers
      // the shadow line at the foot of the bar and looks open.
      painter.drawRect(tab.adjusted(0, 0, -1, 0));
      painter.fillRect(tab.left(), tab.top(), tab.width(), kMarkerHeight, Color(COLOR_HIGHLIGHT));
    }
    painter.restore();
  }

  void DrawContent(QPainter& painter, int index) const {
    const int padding = padding_;
    QRect place = tabRect(index).adjusted(padding, looksLikeButtons ? 0 : kMarkerHeight, -padding, 0);
    if (const CBitmap image = ImageOf(index); !image.IsEmpty()) {
      const CPoint corner(place.left(), place.top() + (place.height() - image.GetSize().cy) / 2);
      win::PainterDC(painter, win::FromQt(place)).DrawBitmap(image, {corner, image.GetSize()});
      // In the tab of 82 pixels above, 70 remain inside the margins and 50 after the picture and
      // gap, just what the label was measured at.
      place.setLeft(place.left() + image.GetSize().cx + kImageGap);
    }
    // When the text room is 0 the tab is as wide as its picture and margins, and the gap makes
    // this negative.
    if (place.width() <= 0) return;
    painter.setPen(Color(COLOR_WINDOWTEXT));
    painter.drawText(place, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     LabelOf(index, place.width()));
  }
};

class TabWidget : public QWidget {
 public:
  void PlaceBar() { bar->setGeometry(0, 0, width(), bar->RowHeight()); }

  // The parent widget owns the bar and deletes it.
  TabBar* const bar = new TabBar(this);

 protected:
  void resizeEvent(QResizeEvent*) override { PlaceBar(); }
};

class TabPeer : public win::Peer {
 public:
  TabPeer() : Peer(new TabWidget) {
    Watch(&bar());
    QObject::connect(&bar(), &QTabBar::currentChanged, widget(), [this](int index) {
      // Qt emits currentChanged for program changes too; changing_ tells the two apart.
      if (!changing_) OnUserChose(index);
    });
  }

  TabBar& bar() const { return *widgetAs<TabWidget>().bar; }
  int current() const { return current_; }

  /** Runs a change that the program makes, of which the window is not told. */
  void Change(const std::function<void(TabBar&)>& change) {
    // Restores the earlier value rather than false, so a change within a change keeps the outer
    // one marked.
    const QScopedValueRollback changing(changing_, true);
    change(bar());
    // Qt may pick another tab by itself, as when the first is added or the current one removed, so
    // the index is read back.
    current_ = bar().currentIndex();
    // Pictures of another height change the height of the row.
    widgetAs<TabWidget>().PlaceBar();
  }

  void ApplyStyle(UINT style, UINT exStyle) override {
    Peer::ApplyStyle(style, exStyle);
    bar().looksLikeButtons = (style & TCS_BUTTONS) != 0;
    // Cleared first, so that a window which gives up TCS_OWNERDRAWFIXED returns to the built-in
    // drawing.
    bar().drawByOwner = nullptr;
    if ((style & TCS_OWNERDRAWFIXED) == 0) return;
    bar().drawByOwner = [this](QPainter& painter, int index) {
      SendDrawItem(painter, {.itemID = index,
                             .itemState = index == current_ ? ODS_SELECTED : 0,
                             .rcItem = win::FromQt(bar().tabRect(index))});
    };
  }

  // The image list is borrowed: it must outlive its use here, and the pointer is dropped once the
  // window lets go.
  void OnDetach() override { bar().images = nullptr; }

 private:
  void OnUserChose(int index) {
    NMHDR notification;
    // The bar has already switched, but current_ has not. After a click on tab 2 while 0 is
    // current, the window still reads 0 during this call.
    const bool refused = SendNotify(TCN_SELCHANGING, notification) != 0;
    // Puts the bar back on the old tab if refused, or confirms the new one. Going through Change
    // updates current_ before TCN_SELCHANGE and raises no second round of notifications.
    Change([&](TabBar& tabs) { tabs.setCurrentIndex(refused ? current_ : index); });
    if (!refused) SendNotify(TCN_SELCHANGE, notification);
  }

  int current_ = -1;
  bool changing_ = false;
};

TabBar* BarOf(const CWnd& window) {
  const auto* peer = win::PeerOf<TabPeer>(window);
  return peer != nullptr ? &peer->bar() : nullptr;
}

/** Null unless the window has a tab with this index. */
TabBar* BarWith(const CWnd& window, int index) {
  TabBar* bar = BarOf(window);
  return bar != nullptr && bar->Has(index) ? bar : nullptr;
}

void Change(const CWnd& window, const std::function<void(TabBar&)>& change) {
  if (auto* peer = win::PeerOf<TabPeer>(window)) peer->Change(change);
}

}  // namespace

void CTabCtrl::SetImageList(const CImageList* images) {
  Change(*this, [&](TabBar& bar) {
    bar.images = images;
    bar.Refit();
  });
}

int CTabCtrl::InsertItem(int index, std::string_view text, int image) {
  if (BarOf(*this) == nullptr) return -1;
  // An index beyond the end appends: 5 in a control with three tabs becomes 3.
  index = std::clamp(index, 0, GetItemCount());
  Change(*this, [&](TabBar& bar) {
    bar.items.insert(bar.items.begin() + index, {std::string(text), image});
    // insertTab lays out the bar at once, so the item and its width must be in place. Refresh then
    // sets the label on the tab that now exists.
    bar.Refit();
    bar.insertTab(index, QString());
    bar.Refresh(index);
  });
  return index;
}

bool CTabCtrl::DeleteItem(int index) {
  if (BarWith(*this, index) == nullptr) return false;
  Change(*this, [&](TabBar& bar) {
    bar.items.erase(bar.items.begin() + index);
    // The widths must match the remaining tabs by index before removeTab lays them out.
    bar.Refit();
    bar.removeTab(index);
  });
  return true;
}

int CTabCtrl::GetItemCount() const {
  const TabBar* bar = BarOf(*this);
  return bar != nullptr ? bar->count() : 0;
}

void CTabCtrl::SetItemText(int index, std::string_view text) {
  TabBar* bar = BarWith(*this, index);
  // exchange stores the new text and returns the old one, so an unchanged text causes no new
  // layout.
  if (bar != nullptr && std::exchange(bar->items[index].text, text) != text) bar->Refresh(index);
}

std::string CTabCtrl::GetItemText(int index) const {
  const TabBar* bar = BarWith(*this, index);
  return bar != nullptr ? bar->items[index].text : std::string();
}

void CTabCtrl::SetItemAccessibleName(int index, std::string_view name) {
  TabBar* bar = BarWith(*this, index);
  const QString text = win::ToQString(name);
  // Each change is told to assistive technology, so an unchanged name is left alone.
  if (bar != nullptr && bar->accessibleTabName(index) != text) bar->setAccessibleTabName(index, text);
}

void CTabCtrl::SetItemImage(int index, int image) {
  TabBar* bar = BarWith(*this, index);
  if (bar != nullptr && std::exchange(bar->items[index].image, image) != image) bar->Refresh(index);
}

int CTabCtrl::GetItemImage(int index) const {
  const TabBar* bar = BarWith(*this, index);
  return bar != nullptr ? bar->items[index].image : -1;
}

int CTabCtrl::GetCurSel() const {
  const auto* peer = win::PeerOf<TabPeer>(*this);
  // Taken from the peer, not the bar, which runs ahead while the window is being asked about a
  // click.
  return peer != nullptr ? peer->current() : -1;
}

int CTabCtrl::SetCurSel(int index) {
  const int previous = GetCurSel();
  // Sends no notification. Qt ignores an index that has no tab, and the selection stays.
  Change(*this, [&](TabBar& bar) { bar.setCurrentIndex(index); });
  return previous;
}

CRect CTabCtrl::GetItemRect(int index) const {
  const TabBar* bar = BarWith(*this, index);
  return bar != nullptr ? win::FromQt(bar->tabRect(index)) : CRect();
}

int CTabCtrl::HitTest(CPoint point) const {
  const TabBar* bar = BarOf(*this);
  return bar != nullptr ? bar->tabAt(win::ToQt(point)) : -1;
}

CRect CTabCtrl::GetDisplayRect() const {
  CRect area = GetClientRect();
  // In a window shorter than the row the area becomes empty instead of ending above its top.
  if (const TabBar* bar = BarOf(*this)) area.top = std::min(bar->RowHeight(), area.bottom);
  return area;
}

std::unique_ptr<win::Peer> CTabCtrl::CreatePeer(UINT) { return std::make_unique<TabPeer>(); }

}  // namespace korvo
