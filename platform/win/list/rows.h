#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace korvo::win {

struct ListRow {
  std::vector<std::string> texts;
  int image = -1;
  /** Grows along the list, so that a row's index is found by bisection and no insertion renumbers the rest.
   */
  std::uint64_t rank = 0;

  std::string_view Text(int column) const;
};

/** The rows of a list view in their order, with their selection, and found by index or by data. */
class ListRows {
 public:
  using Data = std::uintptr_t;
  using TextOrder = std::function<bool(std::string_view, std::string_view)>;

  int count() const { return static_cast<int>(order_.size()); }
  bool Has(int index) const { return index >= 0 && index < count(); }
  /** Null outside the list. */
  ListRow* At(int index) { return Has(index) ? &slots_[order_[index]].row : nullptr; }
  const ListRow* At(int index) const { return Has(index) ? &slots_[order_[index]].row : nullptr; }
  Data DataAt(int index) const { return Has(index) ? slots_[order_[index]].data : 0; }
  /** -1 when no row has it. */
  int Find(Data data) const;

  /** Names a row for as long as it is in the list, wherever it moves. A row that comes later may be given the
   * key of one that has gone. */
  using Key = std::uint32_t;
  /** The key of no row. */
  static constexpr Key kNoKey = ~Key{0};
  Key KeyAt(int index) const { return SlotAt(index); }
  /** -1 for a key that names no row. */
  int IndexOfKey(Key key) const;
  /** In the order of their keys. */
  std::vector<Key> SelectedKeys() const { return {selected_.begin(), selected_.end()}; }

  /** Where a row with this label belongs among rows in that order: after its equals. */
  int PlaceOf(std::string_view label, const TextOrder& before) const;
  void Insert(int index, Data data, ListRow row);
  void Erase(int index);
  void Clear();
  void Sort(int column, const TextOrder& before);

  bool IsSelected(int index) const { return Has(index) && selected_.contains(order_[index]); }
  int SelectedCount() const { return static_cast<int>(selected_.size()); }
  /** -1 when there is none. */
  int NextSelected(int after) const;
  void Select(int index, bool selected);
  void ClearSelection() { selected_.clear(); }

  /** The row that the keys move from, and the one that a range starts at. Each may be -1. */
  int focus() const { return IndexOf(focus_); }
  int anchor() const { return IndexOf(anchor_); }
  void SetFocus(int index) { focus_ = SlotAt(index); }
  void SetAnchor(int index) { anchor_ = SlotAt(index); }

 private:
  using Slot = std::uint32_t;
  static constexpr Slot kNone = kNoKey;

  /** A row where it is kept. Rows with the same data are chained from the newest to the oldest. */
  struct Kept {
    Data data = 0;
    ListRow row;
    Slot older = kNone;
    /** Where the row was when last looked for: still right until rows before it come or go, or a sort. */
    mutable int index = -1;
  };
  /** Where the newest row with this data is kept; kNone when the entry is free. */
  struct Entry {
    Data data = 0;
    Slot slot = kNone;
  };

  Slot SlotAt(int index) const { return Has(index) ? order_[index] : kNone; }
  int IndexOf(Slot slot) const;
  /** The entry of this data, or the free one where it would go. */
  std::size_t EntryOf(Data data) const;
  void Index(Slot slot);
  void Unindex(Slot slot);
  void Regrow();
  void Rank(int index);
  void Spread(int first, int end, std::uint64_t low, std::uint64_t step);

  std::vector<Kept> slots_;
  std::vector<Slot> free_;
  // An open-addressed table, a power of two long and at most half full, so that a find reads one or two cache
  // lines where a node-based map reads several.
  std::vector<Entry> entries_;
  std::vector<Slot> order_;
  std::vector<std::uint64_t> ranks_;  // order_'s, side by side, so that a bisection stays in few cache lines
  std::set<Slot> selected_;
  Slot focus_ = kNone;
  Slot anchor_ = kNone;
};

}  // namespace korvo::win
