#pragma once

#include "platform/win/dialog.h"

namespace korvo::test {

/** The dialog that the user has to answer first, or null. */
CDialog* TopModalDialog();

/** Runs wherever a message loop would sleep: gives the next answer, or lets time pass. */
void ActWhileIdle();

/** Fails the test for every answer that nobody asked for, and forgets them. */
void ForgetAnswers();

/** Lets go of any mouse button that a test left pressed. */
void ReleaseMouse();

}  // namespace korvo::test
