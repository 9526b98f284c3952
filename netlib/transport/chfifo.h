#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace korvo {

/** A queue whose slots are used again with all that they own, so that steady traffic allocates nothing. */
template <class T>
class chFifo {
 public:
  bool empty() const { return count_ == 0; }
  size_t size() const { return count_; }

  /** The slot at the new end of the queue. It still holds what it held last; the caller overwrites that. */
  T& Push() {
    if (count_ == slots_.size()) Grow();
    return At(count_++);
  }

  /** Takes the oldest slot out. The reference is good until the next Push. */
  T& Pop() {
    T& slot = At(0);
    --count_;
    first_ = empty() ? 0 : first_ + 1;
    return slot;
  }

 private:
  static constexpr size_t kFirstCapacity = 16;  // stays a power of two

  T& At(size_t index) { return slots_[(first_ + index) & (slots_.size() - 1)]; }

  void Grow() {
    std::vector<T> larger(slots_.empty() ? kFirstCapacity : slots_.size() * 2);
    for (size_t i = 0; i < count_; ++i) larger[i] = std::move(At(i));
    slots_ = std::move(larger);
    first_ = 0;
  }

  std::vector<T> slots_;
  size_t first_ = 0;
  size_t count_ = 0;
};

}  // namespace korvo
