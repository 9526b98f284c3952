#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

/// An object's type (bits 31-24), its slot's generation (23-16, never 0) and its slot (15-0).
using CSHandle = int32_t;

namespace korvo {

enum class CSHandleType : uint8_t {
  kSession = 1,
  kAvatar = 2,
  kGroup = 3,
  kPeer = 4,
  kScene = 5,
  kTagObj = 6,
  kShObject = 7,
  kShField = 8,
  kNetSession = 10,
};

struct chHandleParts {
  CSHandleType type;
  uint8_t generation;
  uint16_t slot;
};

inline constexpr int kHandleTypeShift = 24;
inline constexpr int kHandleGenerationShift = 16;

constexpr CSHandle chHandleMake(CSHandleType type, uint8_t generation, uint16_t slot) {
  return static_cast<CSHandle>(uint32_t{static_cast<uint8_t>(type)} << kHandleTypeShift |
                               uint32_t{generation} << kHandleGenerationShift | slot);
}

constexpr chHandleParts chHandleSplit(CSHandle handle) {
  const auto bits = static_cast<uint32_t>(handle);
  return {static_cast<CSHandleType>(bits >> kHandleTypeShift),
          static_cast<uint8_t>(bits >> kHandleGenerationShift), static_cast<uint16_t>(bits)};
}

constexpr CSHandleType chHandleType(CSHandle handle) { return chHandleSplit(handle).type; }

/// Owns the objects of one kind and names them by handles. A slot that is used again gets a new
/// generation, so a stale handle finds nothing.
template <class T>
class chHandleTable {
 public:
  constexpr explicit chHandleTable(CSHandleType type) : type_(type) {}

  /// Reserves a handle, to be given its object with Bind. Returns 0 when the table is full.
  CSHandle Alloc() {
    if (!MoveHintToFreeSlot()) return 0;
    Slot& slot = slots_[hint_];
    slot.inUse = true;
    slot.generation = static_cast<uint8_t>(slot.generation % kLastGeneration + 1);
    ++count_;
    end_ = std::max(end_, hint_ + 1);
    return HandleAt(hint_);
  }

  /// Returns the object now stored under the handle; null for a bad handle.
  T* Bind(CSHandle handle, std::unique_ptr<T> object) {
    if (!Check(handle)) return nullptr;
    return (SlotOf(handle).object = std::move(object)).get();
  }

  T* Lookup(CSHandle handle) const {
    return Check(handle) ? slots_[chHandleSplit(handle).slot].object.get() : nullptr;
  }

  /// Ends the handle and gives the object back, so that a caller that is still using it decides
  /// when it dies. Null for a bad handle.
  std::unique_ptr<T> Free(CSHandle handle) {
    if (!Check(handle)) return nullptr;
    Slot& slot = SlotOf(handle);
    slot.inUse = false;
    --count_;
    ++frees_;
    while (end_ > 0 && !slots_[end_ - 1].inUse) --end_;
    return std::move(slot.object);
  }

  /// How many handles have been freed: while it stays the same, every object that was there still is.
  uint64_t FreeCount() const { return frees_; }

  /// The next handle in slot order, or 0 at the end. A walk starts with cursor 0 and survives any
  /// change to the table.
  CSHandle Next(int32_t& cursor) const {
    if (cursor < 0) return 0;
    while (static_cast<size_t>(cursor) < end_) {
      const auto index = static_cast<size_t>(cursor++);
      if (slots_[index].inUse) return HandleAt(index);
    }
    return 0;
  }

  T* NextObject(int32_t& cursor) const {
    const CSHandle handle = Next(cursor);
    return handle != 0 ? Lookup(handle) : nullptr;
  }

  int32_t Count() const { return static_cast<int32_t>(count_); }

 private:
  static constexpr size_t kFirstCapacity = 100;
  static constexpr size_t kGrowth = 200;
  static constexpr size_t kMaxCapacity = 65535;
  static constexpr int kLastGeneration = 255;

  struct Slot {
    std::unique_ptr<T> object;
    uint8_t generation = 0;
    bool inUse = false;
  };

  // Next-fit, so that a released slot rests for as long as possible before it is used again.
  bool MoveHintToFreeSlot() {
    if (count_ < slots_.size()) {
      while (slots_[hint_].inUse) hint_ = (hint_ + 1) % slots_.size();
      return true;
    }
    const size_t capacity = slots_.empty() ? kFirstCapacity : slots_.size() + kGrowth;
    if (capacity > kMaxCapacity) return false;
    hint_ = slots_.size();
    slots_.resize(capacity);
    return true;
  }

  bool Check(CSHandle handle) const {
    const chHandleParts parts = chHandleSplit(handle);
    return parts.type == type_ && parts.slot < slots_.size() && slots_[parts.slot].inUse &&
           slots_[parts.slot].generation == parts.generation;
  }

  Slot& SlotOf(CSHandle handle) { return slots_[chHandleSplit(handle).slot]; }

  CSHandle HandleAt(size_t index) const {
    return chHandleMake(type_, slots_[index].generation, static_cast<uint16_t>(index));
  }

  CSHandleType type_;
  std::vector<Slot> slots_;
  size_t count_ = 0;
  size_t hint_ = 0;
  size_t end_ = 0;  // past the last slot in use, where a walk can stop
  uint64_t frees_ = 0;
};

/// A handle table for the whole process. It is never destroyed, so that a host may still call from a static
/// destructor, and it is made before any code runs, so that reaching it costs no check.
template <class T>
union chLastingTable {
  constexpr explicit chLastingTable(CSHandleType type) : table(type) {}
  ~chLastingTable() {}

  chHandleTable<T> table;
};

}  // namespace korvo
