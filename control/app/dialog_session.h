#pragma once

#include <string>

#include "platform/win/messages.h"

namespace korvo {

class CWnd;
struct CKorvoTimerClient;

/** Posted, without parameters, to a timer client whose period of main-loop cycles has passed. */
inline constexpr UINT WM_KORVO_TICK = WM_USER + 0x04;

/** How many main-loop cycles make a second at the default main timer. */
inline constexpr int kCyclesPerSecond = 5;

/** What the information box and the registration dialog ask of the session. The model implements it, and
 *  is the current one for as long as it lives. */
class DialogSession {
 public:
  /** Null while there is no model. */
  static DialogSession* Current();

  /** Has WM_KORVO_TICK posted to the window every `period` main-loop cycles, until it is removed. */
  virtual CKorvoTimerClient* AddTimerClient(CWnd* window, int period) = 0;
  /** Leaves alone a client that is no longer registered. */
  virtual void RemoveTimerClient(CKorvoTimerClient* client) = 0;

  /** The credentials that go with the next log-in. */
  virtual std::string GetAuthenticationPassword() const = 0;
  virtual void SetAuthentication(const std::string& id, const std::string& password) = 0;

 protected:
  DialogSession();
  ~DialogSession();
};

}  // namespace korvo
