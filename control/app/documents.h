#pragma once

#include <string>

namespace korvo {

/** Shows a document in the user's web browser. When no browser takes it, now or once the browser program has
 *  ended, the error box says why; while a message box is open, failures only reach the status bar, as a
 *  refused address does. False when the document was refused or no browser could be started.
 *  User-interface thread only. */
bool OpenInBrowser(const std::string& url);

}  // namespace korvo
