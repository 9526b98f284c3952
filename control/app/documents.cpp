#include "control/app/documents.h"

#include "control/app/box_cascade.h"
#include "control/app/message_dialogs.h"
#include "control/app/shell.h"
#include "control/app/text.h"
#include "control/app/trace.h"
#include "platform/web/document.h"
#include "platform/win/application.h"

namespace korvo {
namespace {

using web::DocumentOutcome;

std::string ReasonFor(const std::string& url, DocumentOutcome outcome, int status) {
  switch (outcome) {
    case DocumentOutcome::kNoBrowser: return FormatSetting("[DialogString]noBrowser", url);
    case DocumentOutcome::kBrowserFailed:
      return FormatSetting("[DialogString]browserFailed", url, std::to_string(status));
    default: return FormatSetting("[DialogString]cannotOpen", url);
  }
}

void SayWhy(const std::string& url, DocumentOutcome outcome, int status) {
  if (outcome == DocumentOutcome::kShown) return;
  const std::string reason = ReasonFor(url, outcome, status);
  TraceMessage("OpenInBrowser(%s): %s\n", url.c_str(), reason.c_str());
  // The outcome comes when it comes, and the user answers one box at a time.
  if (outcome == DocumentOutcome::kRefused || BoxCascade::AnyOpen()) {
    if (Shell* shell = Shell::Current()) shell->ShowStatus(reason);
    return;
  }
  ShowErrorBox(reason);
}

}  // namespace

bool OpenInBrowser(const std::string& url) {
  // The outcome may come on another thread; the box belongs to this one.
  return web::OpenDocument(url, [url](DocumentOutcome outcome, int status) {
    PostTask([url, outcome, status] { SayWhy(url, outcome, status); });
  });
}

}  // namespace korvo
