/*
 * Decides in which frame a document opens when the caller names none. With an HTML frame set, it
 * writes a small temporary page whose script opens the real address in a new window and then steps
 * back in the frame's history. AddressInOpenerPage goes the other way and recovers the address
 * from such a page, so the page's layout and the escaping must match in both directions.
 */
#include "control/document_request.h"

#include "control/app/plugin_host.h"
#include "control/app/settings.h"
#include "control/app/url_resolver.h"
#include "control/temp_files.h"
#include "platform/os/files.h"
#include "platform/os/strings.h"
#include "platform/web/url.h"

namespace korvo {
namespace {

constexpr const char* kNewWindow = "_blank";

// The opener page, before and after the address.
constexpr std::string_view kOpenerHead =
    "<HTML>\n"
    "<BODY>\n"
    "<SCRIPT LANGUAGE=JAVASCRIPT>\n"
    "MAINWIN=open('";
// The address lies directly between head and tail. Reading it back cuts by their lengths and does
// not compare the text.
constexpr std::string_view kOpenerTail =
    "','_blank','toolbar=no,location=no,directories=no,status=yes,menubar=no,"
    "scrollbars=yes,resizable=yes,copyhistory=no,width=550,height=450');\n"
    "history.back();\n"
    "</SCRIPT>\n"
    "</BODY></HTML>";

constexpr std::string_view kEscapedLessThan = "\\x3c";

bool IsScriptOrMail(std::string_view url) {
  // Browsers drop tabs and line breaks from a URL, so these must not disguise its scheme.
  std::string plain = ToLower(url);
  std::erase_if(plain, [](char c) { return c == '\t' || c == '\r' || c == '\n'; });
  return Contains(plain, "javascript:") || Contains(plain, "mailto:");
}

bool IsDriveOrSharePath(std::string_view url) {
  return url.starts_with("\\\\") || url.starts_with("//") || url.substr(1).starts_with(":/");
}

std::string AddressOf(const std::string& url, const std::string& configUrl) {
  if (IsDriveOrSharePath(url)) {
    if (!IsNetscapeMode()) return "file:///" + Replaced(url, "/", "\\");
    return "file:///" + Replaced(url, "\\", "/").replace(1, 1, "|");
  }
  const std::string address = url.starts_with("http") ? url : MakeAbsoluteUrl(configUrl, url, configUrl);
  return address.starts_with('/') ? web::FileUrlOf(address) : address;
}

// Makes the text fit between single quotes in the script: "it's" becomes "it\'s". Line ends are
// dropped, since they would break off the string literal.
std::string AsScriptString(std::string_view text) {
  std::string body;
  for (const char c : text) {
    switch (c) {
      case '\\': body += "\\\\"; break;
      case '\'': body += "\\'"; break;
      case '<': body += kEscapedLessThan; break;  // or "</SCRIPT>" in a URL would end the script
      case '\r':
      case '\n': break;
      default: body += c;
    }
  }
  return body;
}

std::string FromScriptString(std::string_view body) {
  std::string text;
  while (!body.empty()) {
    // The "<" spelling has to be tested before the general backslash pair, which would turn "\x3c"
    // into "x3c". A "\x3c" in the original address is no problem: its backslash was doubled, so it
    // is read as a pair here.
    const bool lessThan = body.starts_with(kEscapedLessThan);
    const std::string_view spelling = lessThan ? kEscapedLessThan : body.substr(0, body[0] == '\\' ? 2 : 1);
    text += lessThan ? '<' : spelling.back();
    body.remove_prefix(spelling.size());
  }
  return text;
}

}  // namespace

DocumentRequest WithDefaultTarget(std::string url, const std::string& configUrl) {
  const std::string frame = Settings().GetString("[World Params]htmlframe");
  const bool opensNoPage = IsScriptOrMail(url);
  if (opensNoPage && IsNetscapeMode()) return {std::move(url), ""};
  if (frame.empty()) return {std::move(url), kNewWindow};
  if (opensNoPage) return {std::move(url), frame};

  const std::string address = AsScriptString(AddressOf(url, configUrl));
  const std::optional<std::string> page =
      WriteTempFile(std::string(kOpenerHead).append(address).append(kOpenerTail), ".htm");
  // This entry is also how AddressInOpenerPage recognises the page later.
  if (page) RemoveAtShutDown(*page);
  // If the page could not be written, the document itself goes into the frame.
  return {page.value_or(url), frame};
}

std::optional<std::string> AddressInOpenerPage(const std::string& url) {
  if (!IsRemovedAtShutDown(url)) return std::nullopt;
  const std::string page = os::ReadFile(url).value_or("");
  const std::size_t frameSize = kOpenerHead.size() + kOpenerTail.size();
  // Also catches a page that could not be read, which counts as empty; the subtraction below would
  // wrap round.
  if (page.size() < frameSize) return std::nullopt;
  return FromScriptString(std::string_view(page).substr(kOpenerHead.size(), page.size() - frameSize));
}

}  // namespace korvo
