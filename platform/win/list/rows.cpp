/*
 * Rows stay in numbered slots while `order_` holds the slot numbers in list order, so moving a row
 * never moves its texts. Insertion takes a slot, chains it in the hash table under its data, then
 * gives it a rank between its neighbours' ranks. A search by data goes the other way, from table
 * entry to slot to index, by bisecting `ranks_`. `order_` and `ranks_` must therefore change
 * together.
 */
#include "platform/win/list/rows.h"

#include <algorithm>
#include <limits>

namespace korvo::win {
namespace {

constexpr std::uint64_t kRankLimit = std::numeric_limits<std::uint64_t>::max();
constexpr std::size_t kFewestEntries = 16;

// Data are often pointers or counts, whose low bits say little: multiplying spreads them over the table.
std::size_t HomeOf(std::uintptr_t data, std::size_t entries) {
  return static_cast<std::size_t>((static_cast<std::uint64_t>(data) * 0x9E3779B97F4A7C15U) >> 32U) &
         (entries - 1);
}

}  // namespace

std::string_view ListRow::Text(int column) const {
  return column >= 0 && column < static_cast<int>(texts.size()) ? std::string_view(texts[column]) : "";
}

int ListRows::IndexOf(Slot slot) const {
  if (slot == kNone) return -1;
  const Kept& kept = slots_[slot];
  // The remembered index counts only if this slot still stands there. After an insertion at 2, a
  // row remembered at 5 finds another slot there, and the bisection returns 6.
  if (Has(kept.index) && order_[kept.index] == slot) return kept.index;
  const std::uint64_t wanted = kept.row.rank;
  const auto found = std::partition_point(ranks_.begin(), ranks_.end(),
                                          [wanted](std::uint64_t rank) { return rank < wanted; });
  return kept.index = static_cast<int>(found - ranks_.begin());
}

// Every row in the list has a rank above 0.
int ListRows::IndexOfKey(Key key) const {
  return key < slots_.size() && slots_[key].row.rank != 0 ? IndexOf(key) : -1;
}

std::size_t ListRows::EntryOf(Data data) const {
  std::size_t entry = HomeOf(data, entries_.size());
  // This ends because the table is at most half full, so a free entry always turns up. The table
  // must not be empty.
  while (entries_[entry].slot != kNone && entries_[entry].data != data)
    entry = (entry + 1) & (entries_.size() - 1);
  return entry;
}

int ListRows::Find(Data data) const { return entries_.empty() ? -1 : IndexOf(entries_[EntryOf(data)].slot); }

// The new row comes first among those with its data.
void ListRows::Index(Slot slot) {
  // `Insert` calls this before the row is in `order_`, hence the 1 added. Sixteen entries take
  // eight rows; the ninth gives 18 > 16 and doubles the table.
  if (2 * (count() + 1) > static_cast<int>(entries_.size())) Regrow();
  Entry& entry = entries_[EntryOf(slots_[slot].data)];
  slots_[slot].older = entry.slot;
  entry = {slots_[slot].data, slot};
}

void ListRows::Unindex(Slot slot) {
  std::size_t entry = EntryOf(slots_[slot].data);
  if (entries_[entry].slot != slot) {
    Slot newer = entries_[entry].slot;
    while (slots_[newer].older != slot) newer = slots_[newer].older;
    slots_[newer].older = slots_[slot].older;
    return;
  }
  if (slots_[slot].older != kNone) {
    entries_[entry].slot = slots_[slot].older;
    return;
  }
  // Entries after the freed one that could not have their own place move back, so that no search stops short.
  const std::size_t mask = entries_.size() - 1;
  for (std::size_t next = (entry + 1) & mask; entries_[next].slot != kNone; next = (next + 1) & mask) {
    const std::size_t home = HomeOf(entries_[next].data, entries_.size());
    // Both distances wrap round the table. With 5 freed, data at 7 whose home is 5 moves back (2
    // >= 2), but data whose home is 6 stays (1 < 2).
    if (((next - home) & mask) >= ((next - entry) & mask)) {
      entries_[entry] = entries_[next];
      entry = next;
    }
  }
  entries_[entry] = {};
}

void ListRows::Regrow() {
  std::vector<Entry> entries(std::max(2 * entries_.size(), kFewestEntries));
  entries_.swap(entries);
  for (const Entry& entry : entries) {
    // Older rows hang on the chains in `slots_`, so moving the newest of each is enough.
    if (entry.slot != kNone) entries_[EntryOf(entry.data)] = entry;
  }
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
  Slot slot = static_cast<Slot>(slots_.size());
  if (free_.empty()) {
    slots_.emplace_back();
  } else {
    slot = free_.back();
    free_.pop_back();
  }
  slots_[slot].data = data;
  slots_[slot].row = std::move(row);
  slots_[slot].index = index;
  Index(slot);
  order_.insert(order_.begin() + index, slot);
  // The 0 only holds the place: `Rank` reads ranks outside its window, which always contains the
  // new row.
  ranks_.insert(ranks_.begin() + index, 0);
  Rank(index);
}

// Where the neighbours' ranks leave no room, ever more rows around the new one are spread out.
void ListRows::Rank(int index) {
  // The reach goes 0, 1, 3, 7. Between ranks 10 and 12 the step is 1 and the row gets 11; between
  // 10 and 11 it is 0, so the neighbours are ranked again too.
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
  const Slot slot = order_[index];
  // A later row may get this slot, and would inherit any selection, focus or anchor left behind.
  selected_.erase(slot);
  if (focus_ == slot) focus_ = kNone;
  if (anchor_ == slot) anchor_ = kNone;
  Unindex(slot);
  // This also resets the rank to 0, by which `IndexOfKey` knows that the key names no row.
  slots_[slot].row = {};
  free_.push_back(slot);
  order_.erase(order_.begin() + index);
  ranks_.erase(ranks_.begin() + index);
}

void ListRows::Clear() { *this = {}; }

void ListRows::Sort(int column, const TextOrder& before) {
  std::stable_sort(order_.begin(), order_.end(), [&](Slot a, Slot b) {
    return before(slots_[a].row.Text(column), slots_[b].row.Text(column));
  });
  // Bisection relies on ascending ranks, so all are dealt out again in the new order.
  Spread(0, count(), 0, kRankLimit / (order_.size() + 1));
}

int ListRows::NextSelected(int after) const {
  int next = -1;
  // The set is ordered by slot, not by index, so the whole selection has to be looked through.
  for (const Slot slot : selected_) {
    const int index = IndexOf(slot);
    if (index > after && (next < 0 || index < next)) next = index;
  }
  return next;
}

void ListRows::Select(int index, bool selected) {
  if (!Has(index)) return;
  if (selected) {
    selected_.insert(order_[index]);
  } else {
    selected_.erase(order_[index]);
  }
}

}  // namespace korvo::win
