#include "platform/os/library.h"

#include <dlfcn.h>
#include <sys/mman.h>
#include <unistd.h>

#include <string>

namespace korvo::os {

std::unique_ptr<Library> Library::Load(std::string_view image) {
  Descriptor file(memfd_create("korvo-library", MFD_CLOEXEC));
  if (!file || write(file.get(), image.data(), image.size()) != static_cast<ssize_t>(image.size()))
    return nullptr;
  void* handle = dlopen(("/proc/self/fd/" + std::to_string(file.get())).c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) return nullptr;
  return std::unique_ptr<Library>(new Library(std::move(file), handle));
}

Library::~Library() { dlclose(handle_); }

void* Library::Symbol(const char* name) const { return dlsym(handle_, name); }

}  // namespace korvo::os
