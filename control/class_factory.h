#pragma once

#include "control/app/self_registration.h"
#include "control/ole_control.h"

namespace korvo {

/** Makes controls, and keeps the class's entries in the registry. */
class CKorvoCtrlFactory {
 public:
  static ComPtr<COleControl> CreateInstance();

  /** Registering also claims world files for the control. Unregistering leaves that claim in place. */
  static bool UpdateRegistry(bool registered);

  /** Whether the type library and the control's class are both in the registry. */
  static bool IsRegistered();
};

/** The type library and the two classes, for `DllRegisterServer` and `DllUnregisterServer`. */
ServerModule DescribeModule();

}  // namespace korvo
