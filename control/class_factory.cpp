/*
 * Creates the control and writes or deletes the registry entries through which COM and browsers
 * find it. The control and its property page share the helpers for the class and ProgID keys; the
 * control then adds its own subkeys, the claim on world files and a component category.
 * DescribeModule only hands out the two update functions and writes nothing itself.
 */
#include "control/class_factory.h"

#include "control/app/string_table.h"
#include "control/korvo_ctrl.h"
#include "control/type_library.h"
#include "platform/os/registry.h"

namespace korvo {
namespace {

constexpr std::string_view kProgId = "KORVO.KorvoCtrl.1";
constexpr std::string_view kPropPageProgId = "KORVO.KorvoPropPage.1";
constexpr std::string_view kToolboxBitmap = "korvo";
constexpr std::string_view kContentType = "application/x-mvpro";
constexpr std::string_view kExtension = ".vtx";
constexpr std::string_view CATID_SafeForInitializing = "{7DD95802-9882-11CF-9FA9-00AA006C42C4}";

constexpr UINT OLEMISC_RECOMPOSEONRESIZE = 0x1;
constexpr UINT OLEMISC_CANTLINKINSIDE = 0x10;
constexpr UINT OLEMISC_INSIDEOUT = 0x80;
constexpr UINT OLEMISC_ACTIVATEWHENVISIBLE = 0x100;
constexpr UINT OLEMISC_SETCLIENTSITEFIRST = 0x20000;
// The flags add up to 0x20191. RegisterControlClass stores them as decimal text, "131473".
constexpr UINT kMiscStatus = OLEMISC_SETCLIENTSITEFIRST | OLEMISC_ACTIVATEWHENVISIBLE | OLEMISC_INSIDEOUT |
                             OLEMISC_CANTLINKINSIDE | OLEMISC_RECOMPOSEONRESIZE;

std::string RootKey(std::string_view name) { return std::string(R"(HKEY_CLASSES_ROOT\)").append(name); }

std::string ClassKey(std::string_view classId) { return RootKey(R"(CLSID\)").append(classId); }

// Links both ways: the class key names the ProgID, and the ProgID key leads back to the class. The
// chain stops at the first failed write and leaves the earlier entries in place.
bool RegisterClass(std::string_view classId, std::string_view progId, unsigned typeNameId) {
  const std::string_view typeName = LoadResourceString(typeNameId).value_or("");
  os::Registry registry;
  return registry.SetValue(ClassKey(classId), "", typeName) &&
         registry.SetValue(ClassKey(classId) + R"(\ProgID)", "", progId) &&
         registry.SetValue(RootKey(progId), "", typeName) &&
         registry.SetValue(RootKey(progId) + R"(\CLSID)", "", classId);
}

// The ProgID key is deleted only once the class key is gone, so after a failure the ProgID can
// remain.
bool UnregisterClass(std::string_view classId, std::string_view progId) {
  os::Registry registry;
  return registry.DeleteKey(ClassKey(classId)) && registry.DeleteKey(RootKey(progId));
}

bool RegisterControlClass() {
  const typelib::Library& library = typelib::Describe();
  const std::string key = ClassKey(library.control.id);
  os::Registry registry;
  // RegisterClass goes first, as the entries after it are details below the class key. "Apartment"
  // makes COM run each control on the single-threaded apartment that owns it, which a control with
  // a window needs.
  return RegisterClass(library.control.id, kProgId, kStringControlTypeName) &&
         registry.CreateKey(key + R"(\Control)") && registry.CreateKey(key + R"(\Insertable)") &&
         registry.SetValue(key + R"(\InprocServer32)", "ThreadingModel", "Apartment") &&
         registry.SetValue(key + R"(\ToolboxBitmap32)", "", kToolboxBitmap) &&
         registry.SetValue(key + R"(\MiscStatus\1)", "", std::to_string(kMiscStatus)) &&
         registry.SetValue(key + R"(\TypeLib)", "", library.id) &&
         registry.SetValue(key + R"(\Version)", "", library.version);
}

// Ties the MIME type to the class and the extension, and the extension back to the MIME type. The
// results are dropped, so a failed claim does not fail the registration.
void ClaimWorldFiles() {
  os::Registry registry;
  const std::string mimeKey = RootKey(R"(MIME\Database\Content Type\)").append(kContentType);
  registry.SetValue(mimeKey, "CLSID", typelib::kControlClassId);
  registry.SetValue(mimeKey, "Extension", kExtension);
  registry.SetValue(RootKey(kExtension), "Content Type", kContentType);
  const std::string classKey = ClassKey(typelib::kControlClassId);
  // Adds to a class key that is already there, and does not start one for a class whose
  // registration failed.
  if (registry.HasKey(classKey)) registry.CreateKey((classKey + R"(\EnableFullPage\)").append(kExtension));
}

bool UpdatePropPageRegistry(bool registered) {
  return registered ? RegisterClass(typelib::kPropPageClassId, kPropPageProgId, kStringPropPageTypeName)
                    : UnregisterClass(typelib::kPropPageClassId, kPropPageProgId);
}

}  // namespace

ComPtr<COleControl> CKorvoCtrlFactory::CreateInstance() { return MakeObject<CKorvoCtrl>(); }

bool CKorvoCtrlFactory::UpdateRegistry(bool registered) {
  if (!registered) return UnregisterClass(typelib::kControlClassId, kProgId);
  // The class has to be registered before ClaimWorldFiles, which looks for its key. The result
  // speaks for the class entries alone; the claim and the category may fail without changing it.
  const bool succeeded = RegisterControlClass();
  ClaimWorldFiles();
  if (SUCCEEDED(CreateComponentCategory(CATID_SafeForInitializing,
                                        "Controls safely initializable from persistent data"))) {
    RegisterCLSIDInCategory(typelib::kControlClassId, CATID_SafeForInitializing);
  }
  return succeeded;
}

bool CKorvoCtrlFactory::IsRegistered() {
  // Either half can be missing on its own, for instance after a registration that stopped midway,
  // so both are checked.
  return typelib::LoadRegTypeLib() != nullptr && os::Registry().HasKey(ClassKey(typelib::kControlClassId));
}

ServerModule DescribeModule() {
  const typelib::Library& library = typelib::Describe();
  return {std::string(library.id),
          std::string(library.name),
          {&CKorvoCtrlFactory::UpdateRegistry, &UpdatePropPageRegistry}};
}

}  // namespace korvo
