#pragma once

#include <string>

#include "platform/win/messages.h"

// Plug-in mode: the control runs inside a plug-in host, which opens documents, downloads URLs and shows
// status texts on its behalf. The mode belongs to the whole process. User-interface thread only.

namespace korvo {

/** Posted (std::string url, const char* target): open the URL in that frame. With a null target, download it
 *  and report the outcome through `SetNetscapeNotifyUrl`. The message owns both texts. */
inline constexpr UINT WM_KORVO_HOST_GETURL = WM_USER + 0x1389;
/** Sent (const char* text): show the text in the status bar. */
inline constexpr UINT WM_KORVO_HOST_STATUS = WM_USER + 0x138a;
/** Sent (): the control has ticked. */
inline constexpr UINT WM_KORVO_HOST_STARTUP = WM_USER + 0x138b;

bool IsNetscapeMode();

/** The plug-in host's window; kNoWindow outside plug-in mode. */
HWND GetHostWindow();

/** Begins plug-in mode, or ends it with kNoWindow. */
void SetHostWindow(HWND window);

/** Asks the plug-in host for a download. False when its window is gone, so that no answer will come. */
bool PostHostDownload(const std::string& url);

}  // namespace korvo
