#pragma once

#include <string>

namespace korvo::web {

/** Shows a document in the user's web browser, without waiting for it. The program is the one that BROWSER
 *  names, else xdg-open; it gets the address as its one argument, and no shell is involved.
 *
 *  Takes http, https, ftp and mailto URLs, and local pages, texts and pictures by path or "file:" URL.
 *  False for anything else, scripts and programs above all, and when no browser can be started. */
bool OpenDocument(const std::string& url);

}  // namespace korvo::web
