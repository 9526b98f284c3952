#include "platform/win/list/rows.h"

#include <algorithm>
#include <limits>

namespace korvo::win {
namespace {

constexpr std::uint64_t kRankLimit = std::numeric_limits<std::uint64_t>::max();

}  // namespace

std::string_view ListRow::Text(int column) const {
  return column >= 0 && column < static_cast<int>(texts.size()) ? std::string_view(texts[column]) : "";
}

int ListRows::IndexOf(const ListRow* row) const {
  if (row == nullptr) return -1;
  const auto found = std::partition_point(ranks_.begin(), ranks_.end(),
                                          [row](std::uint64_t rank) { return rank < row->rank; });
  return static_cast<int>(found - ranks_.begin());
}

int ListRows::Find(Data data) const {
  const auto found = rows_.find(data);
  return found != rows_.end() ? IndexOf(&found->second) : -1;
}

int ListRows::PlaceOf(std::string_view label, const TextOrder& before) const {
  int low = 0;
  for (int high = count(); low < high;) {
    const int middle = low + (high - low) / 2;
    if (before(label, At(middle)->Text(0))) {
      high = middle;
    } else {
      low = middle + 1;
    }
  }
  return low;
}

void ListRows::Insert(int index, Data data, ListRow row) {
  order_.insert(order_.begin() + index, &*rows_.emplace(data, std::move(row)));
  ranks_.insert(ranks_.begin() + index, 0);
  Rank(index);
}

// Where the neighbours' ranks leave no room, ever more rows around the new one are spread out.
void ListRows::Rank(int index) {
  for (int reach = 0;; reach = 2 * reach + 1) {
    const int first = std::max(index - reach, 0);
    const int end = std::min(index + reach + 1, count());
    const std::uint64_t low = first > 0 ? ranks_[first - 1] : 0;
    const std::uint64_t high = end < count() ? ranks_[end] : kRankLimit;
    const auto rows = static_cast<std::uint64_t>(end - first);
    const std::uint64_t step = (high - low) / (rows + 1);
    if (step >= rows) return Spread(first, end, low, step);
  }
}

void ListRows::Spread(int first, int end, std::uint64_t low, std::uint64_t step) {
  for (int index = first; index < end; ++index) At(index)->rank = ranks_[index] = low += step;
}

void ListRows::Erase(int index) {
  const ListRow* row = At(index);
  selected_.erase(row);
  if (focus_ == row) focus_ = nullptr;
  if (anchor_ == row) anchor_ = nullptr;
  const auto [first, end] = rows_.equal_range(DataAt(index));
  rows_.erase(std::find_if(first, end, [row](const Entry& entry) { return &entry.second == row; }));
  order_.erase(order_.begin() + index);
  ranks_.erase(ranks_.begin() + index);
}

void ListRows::Clear() { *this = {}; }

void ListRows::Sort(int column, const TextOrder& before) {
  std::stable_sort(order_.begin(), order_.end(), [&](const Entry* a, const Entry* b) {
    return before(a->second.Text(column), b->second.Text(column));
  });
  Spread(0, count(), 0, kRankLimit / (order_.size() + 1));
}

int ListRows::NextSelected(int after) const {
  int next = -1;
  for (const ListRow* row : selected_) {
    const int index = IndexOf(row);
    if (index > after && (next < 0 || index < next)) next = index;
  }
  return next;
}

void ListRows::Select(int index, bool selected) {
  if (!Has(index)) return;
  if (selected) {
    selected_.insert(At(index));
  } else {
    selected_.erase(At(index));
  }
}

}  // namespace korvo::win
