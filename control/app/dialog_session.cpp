/*
 * Keeps one pointer to the session constructed last, which registers and unregisters itself
 * through the base class constructor and destructor.
 */
#include "control/app/dialog_session.h"

namespace korvo {
namespace {

DialogSession* g_currentSession = nullptr;

}  // namespace

DialogSession* DialogSession::Current() { return g_currentSession; }

DialogSession::DialogSession() { g_currentSession = this; }

DialogSession::~DialogSession() {
  // If a newer session has taken the pointer over, the end of the older one must leave it in
  // place.
  if (g_currentSession == this) g_currentSession = nullptr;
}

}  // namespace korvo
