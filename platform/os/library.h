#pragma once

#include <memory>
#include <string_view>

#include "platform/os/descriptor.h"

namespace korvo::os {

/** A shared library, loaded for as long as this object lives. */
class Library {
 public:
  /** Loads it from the bytes of its file, so that what was verified is what runs. Null when it cannot. */
  static std::unique_ptr<Library> Load(std::string_view image);
  ~Library();

  /** An exported function, or null. */
  template <typename Function>
  Function* Find(const char* name) const {
    return reinterpret_cast<Function*>(Symbol(name));
  }

 private:
  Library(Descriptor file, void* handle) : file_(std::move(file)), handle_(handle) {}
  void* Symbol(const char* name) const;

  Descriptor file_;  // The loader tells libraries apart by path, so the number must stay ours.
  void* handle_;
};

}  // namespace korvo::os
