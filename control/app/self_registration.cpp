/*
 * Writes and removes the module's registry entries. Registering and unregistering both treat the
 * type library's key first and then run the factories' callbacks; the first failure ends the run
 * with its error code, and steps already done are not rolled back. The two category functions work
 * independently of that.
 */
#include "control/app/self_registration.h"

#include "platform/os/registry.h"
#include "platform/win/text.h"

namespace korvo {
namespace {

constexpr std::int32_t kSuccess = 0;
constexpr auto kRegistryWriteFailed = static_cast<std::int32_t>(0x80040151);
constexpr size_t kLongestDescription = 127;
// Hexadecimal: 4 * 256 + 9 = 1033.
constexpr std::string_view kEnglishLocale = "409";  // 1033, as the registry writes it

std::string TypeLibraryKey(const ServerModule& module) {
  return R"(HKEY_CLASSES_ROOT\TypeLib\)" + module.typeLibraryId + R"(\1.0)";
}

// Stops at the first factory that fails; those after it in the list are not called.
std::int32_t UpdateFactories(const ServerModule& module, bool registered) {
  for (const auto& updateRegistry : module.factories) {
    if (!updateRegistry(registered)) return SELFREG_E_CLASS;
  }
  return kSuccess;
}

}  // namespace

std::int32_t DllRegisterServer(const ServerModule& module) {
  if (!os::Registry().SetValue(TypeLibraryKey(module), "", module.typeLibraryName)) return SELFREG_E_TYPELIB;
  return UpdateFactories(module, /*registered=*/true);
}

std::int32_t DllUnregisterServer(const ServerModule& module) {
  // When this fails, the classes keep their entries, because no factory has been called yet.
  if (!os::Registry().DeleteKey(TypeLibraryKey(module))) return SELFREG_E_TYPELIB;
  return UpdateFactories(module, /*registered=*/false);
}

std::int32_t CreateComponentCategory(std::string_view categoryId, std::string_view description) {
  const std::string key = std::string(R"(HKEY_CLASSES_ROOT\Component Categories\)").append(categoryId);
  const bool written =
      os::Registry().SetValue(key, kEnglishLocale, CutToBytes(description, kLongestDescription));
  return written ? kSuccess : kRegistryWriteFailed;
}

std::int32_t RegisterCLSIDInCategory(std::string_view classId, std::string_view categoryId) {
  const std::string key = std::string(R"(HKEY_CLASSES_ROOT\CLSID\)")
                              .append(classId)
                              .append(R"(\Implemented Categories\)")
                              .append(categoryId);
  // The key's existence is the mark, so no value is written under it.
  return os::Registry().CreateKey(key) ? kSuccess : kRegistryWriteFailed;
}

}  // namespace korvo
