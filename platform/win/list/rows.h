#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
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
  ListRow* At(int index) const { return Has(index) ? &order_[index]->second : nullptr; }
  Data DataAt(int index) const { return Has(index) ? order_[index]->first : 0; }
  /** -1 when no row has it. */
  int Find(Data data) const;

  /** Where a row with this label belongs among rows in that order: after its equals. */
  int PlaceOf(std::string_view label, const TextOrder& before) const;
  void Insert(int index, Data data, ListRow row);
  void Erase(int index);
  void Clear();
  void Sort(int column, const TextOrder& before);

  bool IsSelected(int index) const { return selected_.contains(At(index)); }
  int SelectedCount() const { return static_cast<int>(selected_.size()); }
  /** -1 when there is none. */
  int NextSelected(int after) const;
  void Select(int index, bool selected);
  void ClearSelection() { selected_.clear(); }

  /** The row that the keys move from, and the one that a range starts at. Each may be -1. */
  int focus() const { return IndexOf(focus_); }
  int anchor() const { return IndexOf(anchor_); }
  void SetFocus(int index) { focus_ = At(index); }
  void SetAnchor(int index) { anchor_ = At(index); }

 private:
  using Storage = std::unordered_multimap<Data, ListRow>;
  using Entry = Storage::value_type;

  int IndexOf(const ListRow* row) const;
  void Rank(int index);
  void Spread(int first, int end, std::uint64_t low, std::uint64_t step);

  Storage rows_;
  std::vector<Entry*> order_;
  std::vector<std::uint64_t> ranks_;  // order_'s, side by side, so that a bisection stays in few cache lines
  std::set<const ListRow*> selected_;
  const ListRow* focus_ = nullptr;
  const ListRow* anchor_ = nullptr;
};

}  // namespace korvo::win
