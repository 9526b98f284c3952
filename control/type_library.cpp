/*
 * Assembles the method and event descriptors into one constant library description, which Describe
 * returns unconditionally and LoadRegTypeLib only when the registry knows the library.
 */
#include "control/type_library.h"

#include "platform/os/registry.h"

namespace korvo::typelib {
namespace {

// Only members listed here or in kEvents are part of the description; a descriptor that is merely
// declared in the header does not show up in it.
constexpr Member kMethods[] = {kSetNetscapeNotifyUrl,
                               kSetNetscapeWindowHandle,
                               kSetConfigFile,
                               kGetVersion,
                               kAvatarGetNickname,
                               kSceneGetName,
                               kRegister,
                               kAboutBox};

constexpr Member kEvents[] = {kOnStatusMessage, kOnAvatarNew,   kOnAvatarDelete, kOnSceneNew,
                              kOnSceneChange,   kOnSceneDelete, kOnSceneUpdate,  kOnAvatarUpdate};

constexpr Library kLibrary = {
    .id = kLibraryId,
    .name = "KORVOLib",
    .version = "1.0",
    .help = "Korvo ActiveX Control module",
    .helpFile = "Korvo.hlp",
    .control =
        {
            .id = kControlClassId,
            .name = "Korvo",
            .help = "Korvo Control",
            .methods = {"{7B1E52C1-4D0A-4F63-9C58-3A6E0D91B4A0}", "_DKorvo",
                        "Dispatch interface for Korvo Control", kMethods},
            .events = {"{7B1E52C2-4D0A-4F63-9C58-3A6E0D91B4A0}", "_DKorvoEvents",
                       "Event interface for Korvo Control", kEvents},
        },
};

}  // namespace

const Library& Describe() { return kLibrary; }

const Library* LoadRegTypeLib() {
  // The key ends in the library's id and version, as in TypeLib\{id}\1.0, so another registered
  // version does not count.
  const std::string key =
      std::string(R"(HKEY_CLASSES_ROOT\TypeLib\)").append(kLibrary.id).append("\\").append(kLibrary.version);
  // Only the key's presence matters; the description itself comes from kLibrary.
  return os::Registry().HasKey(key) ? &kLibrary : nullptr;
}

}  // namespace korvo::typelib
