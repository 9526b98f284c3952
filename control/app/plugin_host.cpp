/*
 * Keeps the plug-in host's window in one process-wide handle, which doubles as the mode flag, and
 * posts download requests to it.
 */
#include "control/app/plugin_host.h"

#include "platform/win/wnd.h"

namespace korvo {
namespace {

HWND g_hNetscapeWnd = kNoWindow;

}  // namespace

bool IsNetscapeMode() { return g_hNetscapeWnd != kNoWindow; }

HWND GetHostWindow() { return g_hNetscapeWnd; }

void SetHostWindow(HWND window) { g_hNetscapeWnd = window; }

bool PostHostDownload(const std::string& url) {
  return PostMessage(g_hNetscapeWnd, WM_KORVO_HOST_GETURL, url, nullptr);
}

}  // namespace korvo
