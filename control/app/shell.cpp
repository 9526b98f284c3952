/*
 * Holds the pointer to the current Shell, without owning it.
 */
#include "control/app/shell.h"

namespace korvo {
namespace {

Shell* g_currentShell = nullptr;

}  // namespace

Shell* Shell::Current() { return g_currentShell; }

void Shell::SetCurrent(Shell* shell) { g_currentShell = shell; }

}  // namespace korvo
