#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

namespace korvo {

/** The status of a call on an object: negative for a failure. */
using HRESULT = std::int32_t;

inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT E_POINTER = -1;
inline constexpr HRESULT DISP_E_MEMBERNOTFOUND = -2;
inline constexpr HRESULT DISP_E_BADPARAMCOUNT = -3;
inline constexpr HRESULT DISP_E_TYPEMISMATCH = -4;

constexpr bool SUCCEEDED(HRESULT status) { return status >= 0; }

/** A reference-counted object; interfaces derive from it virtually. It starts with one reference,
 *  its maker's: MakeObject hands that to a ComPtr, while an object that is a member or a local keeps
 *  it, and must outlive all the others. The count may change on any thread. */
class IUnknown {
 public:
  IUnknown(const IUnknown&) = delete;
  IUnknown& operator=(const IUnknown&) = delete;

  /** Each returns the new count. */
  int AddRef() { return ++references_; }
  int Release();

 protected:
  IUnknown() = default;
  virtual ~IUnknown() = default;

 private:
  std::atomic<int> references_ = 1;
};

/** Holds one reference to an object, or nothing. */
template <class T>
class ComPtr {
 public:
  ComPtr() = default;
  ComPtr(std::nullptr_t) {}
  /** Adds a reference. */
  ComPtr(T* object) : object_(object) {
    if (object_ != nullptr) object_->AddRef();
  }
  ComPtr(const ComPtr& other) : ComPtr(other.object_) {}
  ComPtr(ComPtr&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
  template <class Derived>
  requires std::is_convertible_v<Derived*, T*> ComPtr(const ComPtr<Derived>& other) : ComPtr(other.get()) {}
  ~ComPtr() {
    if (object_ != nullptr) object_->Release();
  }
  ComPtr& operator=(ComPtr other) noexcept {
    std::swap(object_, other.object_);
    return *this;
  }

  /** Takes over a reference that the caller holds. */
  static ComPtr Adopt(T* object) {
    ComPtr pointer;
    pointer.object_ = object;
    return pointer;
  }

  T* get() const { return object_; }
  T* operator->() const { return object_; }
  T& operator*() const { return *object_; }
  explicit operator bool() const { return object_ != nullptr; }
  bool operator==(const ComPtr&) const = default;

 private:
  T* object_ = nullptr;
};

template <class T, class... Args>
ComPtr<T> MakeObject(Args&&... args) {
  return ComPtr<T>::Adopt(new T(std::forward<Args>(args)...));
}

/** The object's interface T; empty when it has none, or is null. */
template <class T>
ComPtr<T> QueryInterface(IUnknown* object) {
  return dynamic_cast<T*>(object);
}

template <class T, class From>
ComPtr<T> QueryInterface(const ComPtr<From>& object) {
  return QueryInterface<T>(object.get());
}

}  // namespace korvo
