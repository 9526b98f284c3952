#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The module's entries in the registry. Identities are GUIDs in their braced text form, and results are
// HRESULT values: 0 for success, negative for a failure.

namespace korvo {

inline constexpr auto SELFREG_E_TYPELIB = static_cast<std::int32_t>(0x80040200);
inline constexpr auto SELFREG_E_CLASS = static_cast<std::int32_t>(0x80040201);

/** What the module offers to containers. The control's folder, which knows the classes, describes it. */
struct ServerModule {
  std::string typeLibraryId;
  std::string typeLibraryName;
  /** Each class factory's `UpdateRegistry`: true registers, false unregisters. */
  std::vector<std::function<bool(bool)>> factories;
};

/** Register, or remove, version 1.0 of the type library and then every class. */
std::int32_t DllRegisterServer(const ServerModule& module);
std::int32_t DllUnregisterServer(const ServerModule& module);

/** Registers a component category with its English description, cut to 127 characters. */
std::int32_t CreateComponentCategory(std::string_view categoryId, std::string_view description);
/** Marks a class as implementing a category. */
std::int32_t RegisterCLSIDInCategory(std::string_view classId, std::string_view categoryId);

}  // namespace korvo
