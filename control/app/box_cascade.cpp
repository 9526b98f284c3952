/*
 * Staggers boxes that are open together. Constructor and destructor keep a shared count, and Place
 * moves each later box 10 right and 10 down from the shared last place: 100,100 is followed by
 * 110,110. When the count returns to 0 that place is emptied, so the next box keeps its own.
 */
#include "control/app/box_cascade.h"

#include "platform/win/wnd.h"

namespace korvo {
namespace {

constexpr int kStep = 10;

CRect g_lastPlace;
int g_openBoxes = 0;

}  // namespace

BoxCascade::BoxCascade() { ++g_openBoxes; }

BoxCascade::~BoxCascade() {
  if (--g_openBoxes == 0) g_lastPlace.SetRectEmpty();
}

bool BoxCascade::AnyOpen() { return g_openBoxes > 0; }

void BoxCascade::Place(CWnd& box) {
  if (g_lastPlace.IsRectEmpty()) {
    g_lastPlace = box.GetWindowRect();
    return;
  }
  g_lastPlace.OffsetRect(kStep, kStep);
  box.SetWindowPos(g_lastPlace.left, g_lastPlace.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

}  // namespace korvo
