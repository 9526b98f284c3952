#pragma once

#include <algorithm>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace korvo {

/// What chList and chSortedList share: items by value, and one cursor that stays meaningful while
/// items are removed. Pointers to items are valid until the list changes.
template <class T>
class chListBase {
 public:
  int Count() const { return static_cast<int>(items_.size()); }
  bool Empty() const { return items_.empty(); }

  /// These leave the cursor alone, and give null where there is no item.
  T* At(int index) { return Holds(index) ? &items_[static_cast<size_t>(index)] : nullptr; }
  T* Current() { return At(cursor_); }

  /// Moves the cursor on. Gives null once at the end, and then starts over.
  T* Next() {
    if (!SetCursor(cursor_ + 1)) cursor_ = kNoItem;
    return Current();
  }

  /// Makes Next give the first item.
  void Rewind() { cursor_ = kNoItem; }

  bool SetCursor(int index) {
    if (!Holds(index)) return false;
    cursor_ = index;
    return true;
  }

  /// Takes an item out. A walk goes on with the item that followed the current one.
  std::optional<T> RemoveAt(int index) {
    if (!Holds(index)) return std::nullopt;
    std::optional<T> item = std::move(*At(index));
    items_.erase(items_.begin() + index);
    NoteRemovalAt(index);
    return item;
  }

  void Clear() {
    items_.clear();
    cursor_ = kNoItem;
  }

  auto begin() { return items_.begin(); }
  auto end() { return items_.end(); }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

  static constexpr int kNoItem = -1;

 protected:
  T& InsertAt(int index, T item) { return *items_.insert(items_.begin() + index, std::move(item)); }

  void NoteRemovalAt(int index) {
    if (index <= cursor_) --cursor_;
  }

  int IndexAt(typename std::vector<T>::const_iterator place) const {
    return place == end() ? kNoItem : static_cast<int>(place - begin());
  }

 private:
  bool Holds(int index) const { return index >= 0 && index < Count(); }

  std::vector<T> items_;
  int cursor_ = kNoItem;
};

/// A list that keeps its items where they were put.
template <class T>
class chList : public chListBase<T> {
 public:
  T& Append(T item) { return this->InsertAt(this->Count(), std::move(item)); }

  /// Puts the item at the front.
  T& Insert(T item) { return this->InsertAt(0, std::move(item)); }

  int IndexOf(const T& item) const { return this->IndexAt(std::find(this->begin(), this->end(), item)); }

  bool Remove(const T& item) { return this->RemoveAt(IndexOf(item)).has_value(); }
};

/// A list in ascending order; items that compare equal stay in the order of their insertion.
template <class T, class Less = std::less<>>
class chSortedList : public chListBase<T> {
 public:
  /// Returns the item's index.
  int Insert(T item) {
    const auto place = std::upper_bound(this->begin(), this->end(), item, Less{});
    const auto index = static_cast<int>(place - this->begin());
    this->InsertAt(index, std::move(item));
    return index;
  }

  int IndexOf(const T& item) const {
    auto place = std::lower_bound(this->begin(), this->end(), item, Less{});
    for (; place != this->end() && !Less{}(item, *place); ++place) {
      if (*place == item) return this->IndexAt(place);
    }
    return this->kNoItem;
  }

  /// The same, looking first at the index where the item was last seen.
  int IndexOf(const T& item, int hint) const {
    if (hint >= 0 && hint < this->Count() && *(this->begin() + hint) == item) return hint;
    return IndexOf(item);
  }

  bool Remove(const T& item) { return this->RemoveAt(IndexOf(item)).has_value(); }

  /// Moves the item at the index, whose key has changed, to where Remove and Insert would put it, and the
  /// cursor as they would. Returns its new index.
  int Reposition(int index) {
    const auto from = this->begin() + index;
    T item = std::move(*from);
    this->NoteRemovalAt(index);
    if (from != this->begin() && Less{}(item, *(from - 1))) {
      const auto to = std::upper_bound(this->begin(), from, item, Less{});
      std::move_backward(to, from, from + 1);
      *to = std::move(item);
      return static_cast<int>(to - this->begin());
    }
    // Most moves leave an item where it was, which its successor tells without a search.
    if (from + 1 == this->end() || Less{}(item, *(from + 1))) {
      *from = std::move(item);
      return index;
    }
    const auto to = std::upper_bound(from + 1, this->end(), item, Less{}) - 1;
    std::move(from + 1, to + 1, from);
    *to = std::move(item);
    return static_cast<int>(to - this->begin());
  }
};

}  // namespace korvo
