#pragma once

#include <QAbstractScrollArea>
#include <QHeaderView>
#include <QStandardItemModel>

#include "platform/win/list/accessible_table.h"
#include "platform/win/list/rows.h"
#include "platform/win/list_ctrl.h"
#include "platform/win/qt/peer.h"

namespace korvo::win {

/** The widget of a `CListCtrl`. It draws its rows itself: the toolkit's item views lay out all their rows
 * again after each insertion. */
class ListWidget : public QAbstractScrollArea {
 public:
  ListWidget();

  void SetPeer(const Peer* peer) { peer_ = peer; }
  void SetStyle(UINT style);
  bool HasStyle(UINT style) const { return (style_ & style) != 0; }
  void SetImages(const CImageList* images);
  const CImageList* images() const { return images_; }
  void SetColor(QPalette::ColorRole role, const QColor& color);

  ListRows& rows() { return rows_; }
  /** To be called after rows came or went. */
  void Arrange();

  // list_changes.cpp: changes of the rows that are also told to assistive technology.
  void InsertRow(int row, ListRows::Data data, ListRow content);
  void EraseRow(int row);
  void ClearRows();
  void SortRows(int column, const ListRows::TextOrder& before);
  /** To be called after a text has changed. */
  void ChangedText(int row, int column);
  void InsertColumn(int column, const QString& title);
  ListCells& cells() { return cells_; }

  QHeaderView& header() { return header_; }
  const QHeaderView& header() const { return header_; }
  QStandardItemModel& columns() { return columns_; }

  // In viewport coordinates.
  QRect ItemRect(int row) const { return Mirrored(CellOf(row)); }
  QRect IconRect(int row) const;
  QRect TextRect(int row, int column) const;
  int RowAt(QPoint point) const;
  void Reveal(int row);

  UINT StateOf(int row) const;
  void SetState(int row, UINT state, UINT mask);

 private:
  // list_widget.cpp
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void paintEvent(QPaintEvent* event) override;
  void PlaceHeader();
  QSize ImageSize() const;
  QSize CellSize() const;
  int CellsPerLine() const;
  QRect CellOf(int row) const;
  QRect Mirrored(const QRect& rect) const;
  void PaintRow(QPainter& painter, int row) const;
  void PaintText(QPainter& painter, int row, int column) const;

  // list_changes.cpp
  void focusInEvent(QFocusEvent* event) override;
  void TellTable(QAccessibleTableModelChangeEvent::ModelChangeType change, int row = -1, int column = -1);
  /** Tells of the rows that were selected or unselected, or given the focus, since it last told. */
  void TellState();
  void TellFocus();

  // list_input.cpp
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  LRESULT Notify(UINT code, NMLISTVIEW record) const;
  void AnnounceChange(int row, UINT from, UINT to) const;
  void SelectByPress(int row);
  void ConfirmSelection();
  void SelectOnly(int row);
  void ExtendSelection(int row, Qt::KeyboardModifiers keys);
  int TargetOfKey(const QKeyEvent& event) const;
  int NextRowStartingWith(const QString& letter) const;
  void EditLabel();

  /** The press whose release is still to come. */
  struct Press {
    Qt::MouseButton button = Qt::NoButton;
    bool plain = false;  // on a row, without Shift or Control
    bool wasSelected = false;
    bool doubled = false;
  };

  const Peer* peer_ = nullptr;
  UINT style_ = 0;
  const CImageList* images_ = nullptr;
  ListRows rows_;
  QStandardItemModel columns_;
  QHeaderView header_{Qt::Horizontal, this};
  Press press_;
  ListCells cells_;
  std::vector<ListRows::Key> toldSelection_;  // in the order of keys
  ListRows::Key toldFocus_ = ListRows::kNoKey;
};

}  // namespace korvo::win
