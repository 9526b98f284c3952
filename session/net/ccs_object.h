#pragma once

#include <cstdint>
#include <memory>

#include "korvo/csapi.h"

namespace korvo {

/** What the wrappers of network objects share.
 *
 *  A network object has one wrapper, attached to it as user data. When the library deletes the object, or
 *  its session ends, the wrapper is detached: whoever still holds it may go on calling it, and every call
 *  fails as the library's does for a bad handle. User-interface thread only. */
class CcsObject : public std::enable_shared_from_this<CcsObject> {
 public:
  /** Names a wrapper in a window message. Unlike an address or a handle it is never used twice; 0 is none. */
  using Ticket = std::intptr_t;

  CcsObject(const CcsObject&) = delete;
  CcsObject& operator=(const CcsObject&) = delete;
  virtual ~CcsObject() = default;

  /** CSNoHandle once detached. */
  CSHandle GetHandle() const { return handle_; }
  Ticket GetTicket() const { return ticket_; }
  bool IsAttached() const { return handle_ != CSNoHandle; }
  int GetLastError() const { return csGetLastError(handle_); }

  /** Parts the wrapper from its network object. The wrapper is freed unless somebody holds it. */
  void Detach();
  static void DetachAllOf(CSHandle session);

  /** The wrapper that a handle has already; null when it has none. */
  static CcsObject* AttachedTo(CSHandle handle);

 protected:
  CcsObject() = default;

  /** Null, with nothing attached, when the library does not know the handle. */
  static CcsObject* Attach(std::shared_ptr<CcsObject> wrapper, CSHandle handle);
  static std::shared_ptr<CcsObject> Find(Ticket ticket);

 private:
  CSHandle handle_ = CSNoHandle;
  CSHandle session_ = CSNoHandle;
  Ticket ticket_ = 0;
};

/** Gives each wrapper class the ways to its instances. */
template <class Wrapper>
class CcsWrapper : public CcsObject {
 public:
  /** The handle's one wrapper, made at the first call. Null for a handle below 1. The pointer is good until
   *  the object is deleted; `Share` it to keep it longer. */
  static Wrapper* FromHandle(CSHandle handle) {
    if (handle < 1) return nullptr;
    CcsObject* wrapper = AttachedTo(handle);
    return static_cast<Wrapper*>(wrapper ? wrapper : Attach(std::make_shared<Wrapper>(), handle));
  }

  /** The wrapper that a message names; null when its object has been deleted meanwhile. */
  static std::shared_ptr<Wrapper> FromTicket(Ticket ticket) {
    return std::dynamic_pointer_cast<Wrapper>(Find(ticket));
  }

  std::shared_ptr<Wrapper> Share() { return std::static_pointer_cast<Wrapper>(shared_from_this()); }
};

}  // namespace korvo
