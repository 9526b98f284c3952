// What every object of the library has in common: its header, its handle and its end.
//
// Any event handler may delete any object. So that the code which raised the event can go on safely, a
// deleted object only loses its handle and its `alive` mark; its memory lasts until the outermost library
// call returns.
#pragma once

#include <algorithm>
#include <map>
#include <memory>

#include "korvo/csapi.h"
#include "netlib/transport/chhandle.h"

namespace korvo {

struct CSSession;

struct CSObjectHeader {
  CSObjectHeader() = default;
  CSObjectHeader(const CSObjectHeader&) = delete;
  CSObjectHeader& operator=(const CSObjectHeader&) = delete;
  virtual ~CSObjectHeader() = default;

  CSHandle handle = 0;
  CSSession* session = nullptr;
  void* userData = nullptr;
  int32_t lastError = CSErrNone;
  bool alive = true;
  bool deleteAnnounced = false;
};

/** Only the library's deletions raise a pre-delete event. */
enum class chiDeleter { kUser, kLibrary };

/** Keeps a deleted object's memory until the library lock is released for good. */
void chiBury(std::unique_ptr<CSObjectHeader> object);

template <class T>
constinit inline chLastingTable<T> chiTables{T::kType};

/** The handle table of one kind. */
template <class T>
chHandleTable<T>& chiTable() {
  return chiTables<T>.table;
}

template <class T>
T* chiLookup(CSHandle handle) {
  return chiTable<T>().Lookup(handle);
}

/** Finds an object of any kind. */
template <>
CSObjectHeader* chiLookup<CSObjectHeader>(CSHandle handle);

inline CSHandle chiHandleOf(const CSObjectHeader* object, CSHandle none = CSNoHandle) {
  return object != nullptr ? object->handle : none;
}

/** The objects of one kind that share an owner, in the order of their handle table. */
template <class T>
class chiObjectSet {
 public:
  /** A walk with a position of its own: objects may come and go while it runs. */
  class Walk {
   public:
    explicit Walk(const chiObjectSet& set) : set_(set) { ++*this; }
    T& operator*() const { return *current_; }
    void operator++() { current_ = set_.Next(cursor_); }
    bool operator!=(std::nullptr_t) const { return current_ != nullptr; }

   private:
    const chiObjectSet& set_;
    int32_t cursor_ = 0;
    T* current_ = nullptr;
  };

  Walk begin() const { return Walk(*this); }
  std::nullptr_t end() const { return nullptr; }

  /** Null when the handle table is full. */
  T* Create(CSSession* session) {
    const CSHandle handle = chiTable<T>().Alloc();
    if (handle == 0) return nullptr;
    T* object = chiTable<T>().Bind(handle, std::make_unique<T>());
    object->handle = handle;
    object->session = session;
    const uint16_t slot = chHandleSplit(handle).slot;
    bySlot_.emplace(slot, object);
    endSlot_ = std::max(endSlot_, slot + 1);
    return object;
  }

  /** Does nothing if a handler has got there first. */
  void Destroy(T& object) {
    if (!object.alive) return;
    object.alive = false;
    bySlot_.erase(chHandleSplit(object.handle).slot);
    endSlot_ = bySlot_.empty() ? 0 : bySlot_.rbegin()->first + 1;
    chiBury(chiTable<T>().Free(object.handle));
  }

  uint16_t Count() const { return static_cast<uint16_t>(bySlot_.size()); }

  /** `matches` must not raise events. */
  template <class Predicate>
  T* Find(Predicate matches) const {
    for (const auto& [slot, object] : bySlot_) {
      if (matches(*object)) return object;
    }
    return nullptr;
  }

  /** The host's own iteration, which gives the objects that match and then 0. */
  void ResetIter() { hostCursor_ = 0; }
  template <class Predicate>
  CSHandle GetNext(Predicate matches) {
    T* object = Next(hostCursor_);
    while (object != nullptr && !matches(*object)) object = Next(hostCursor_);
    return chiHandleOf(object, 0);
  }
  CSHandle GetNext() { return chiHandleOf(Next(hostCursor_), 0); }

 private:
  T* Next(int32_t& cursor) const {
    // The first object, and the end, are known without a search.
    if (cursor >= endSlot_) return nullptr;
    const auto next = cursor == 0 ? bySlot_.begin() : bySlot_.lower_bound(cursor);
    cursor = next->first + 1;
    return next->second;
  }

  std::map<int32_t, T*> bySlot_;
  int32_t endSlot_ = 0;  // past the last object's slot
  int32_t hostCursor_ = 0;
};

}  // namespace korvo
