#include "platform/web/document.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <thread>

#include "platform/os/files.h"
#include "platform/os/process.h"
#include "platform/os/strings.h"
#include "platform/web/url.h"

namespace korvo::web {
namespace {

constexpr std::string_view kRemoteSchemes[] = {"http", "https", "ftp", "mailto"};

// What xdg-open says when the desktop has no program for the address, as where no browser is installed.
constexpr int kNothingToOpenWith = 3;

// The desktop picks a program by a local file's type, and for some types that means running the file.
constexpr std::string_view kDocumentExtensions[] = {".htm", ".html", ".txt",  ".pdf",
                                                    ".gif", ".jpg",  ".jpeg", ".png"};

/** What to hand to the browser. It always begins with a scheme, so it cannot be taken for an option. */
std::optional<std::string> SafeAddress(const std::string& url) {
  if (std::count(std::begin(kRemoteSchemes), std::end(kRemoteSchemes), SchemeOf(url)) > 0) return url;

  const std::optional<std::string> path = LocalPathOf(url);
  const auto isOfType = [&](std::string_view extension) { return EndsWithNoCase(*path, extension); };
  if (!path || path->find('\0') != std::string::npos || !os::FileExists(*path) ||
      std::none_of(std::begin(kDocumentExtensions), std::end(kDocumentExtensions), isOfType)) {
    return std::nullopt;
  }
  return FileUrlOf(os::AbsolutePath(*path));
}

std::vector<std::string> BrowserPrograms() {
  std::vector<std::string> programs;
  if (const char* chosen = std::getenv("BROWSER")) {
    for (const std::string_view program : Split(chosen, ':')) programs.emplace_back(program);
  }
  programs.emplace_back("xdg-open");
  return programs;
}

DocumentOutcome OutcomeOf(int status) {
  switch (status) {
    case 0: return DocumentOutcome::kShown;
    case kNothingToOpenWith: return DocumentOutcome::kNoBrowser;
    default: return DocumentOutcome::kBrowserFailed;
  }
}

}  // namespace

bool OpenDocument(const std::string& url, DocumentDone done) {
  if (!done) done = [](DocumentOutcome, int) {};
  const std::optional<std::string> address = SafeAddress(url);
  if (!address) {
    done(DocumentOutcome::kRefused, 0);
    return false;
  }
  for (const std::string& program : BrowserPrograms()) {
    auto browser = std::make_unique<os::Process>(std::vector{program, *address});
    if (!browser->started()) continue;
    // The browser may well outlive us; until then somebody has to collect it when it ends.
    std::thread([running = std::move(browser), done = std::move(done)] {
      const int status = running->Wait();
      done(OutcomeOf(status), status);
    }).detach();
    return true;
  }
  done(DocumentOutcome::kNoBrowser, 0);
  return false;
}

}  // namespace korvo::web
