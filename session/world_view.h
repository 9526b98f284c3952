#pragma once

#include <string>

#include "platform/win/object.h"
#include "session/model_keys.h"
#include "session/provided.h"

namespace korvo {

/** The 3D world, as received chat reaches it. `CKorvo3dCtrl` implements it. All else reaches the 3D
 *  bridges as notifications. */
class WorldView : public Provided<WorldView> {
 public:
  /** A plain line that was just shown. `groupName` is empty for a private chat. */
  virtual void PassChatText(ModelKey sender, const std::string& groupName, const std::string& text) = 0;
  /** An object that the 3D browser shares, by its number; null when there is none. */
  virtual ComPtr<IUnknown> GetBrowserObject(int number) = 0;

 protected:
  ~WorldView() = default;
};

/** The world that is shown when a place's own cannot be loaded. */
std::string DefaultWorldUrl();

}  // namespace korvo
