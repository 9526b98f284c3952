#pragma once

#include <functional>
#include <string>

namespace korvo::web {

/** How an attempt to show a document ended. */
enum class DocumentOutcome {
  kShown,          // the browser program took it and ended well
  kRefused,        // not an address that may be opened
  kNoBrowser,      // no browser program could be started, or it found nothing to show the document with
  kBrowserFailed,  // the browser program ended with another failing status
};

/** Hears the outcome, with the browser program's exit status (0 when none ran). A refusal, and a browser that
 *  cannot be started, are heard at once, inside the call; the rest later, on another thread, once the browser
 *  program has ended. */
using DocumentDone = std::function<void(DocumentOutcome outcome, int status)>;

/** Shows a document in the user's web browser, without waiting for it. The program is the one that BROWSER
 *  names, else xdg-open; it gets the address as its one argument, and no shell is involved.
 *
 *  Takes http, https, ftp and mailto URLs, and local pages, texts and pictures by path or "file:" URL.
 *  False for anything else, scripts and programs above all, and when no browser can be started. */
bool OpenDocument(const std::string& url, DocumentDone done = nullptr);

}  // namespace korvo::web
