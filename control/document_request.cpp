#include "control/document_request.h"

#include "control/app/plugin_host.h"
#include "control/app/settings.h"
#include "control/app/url_resolver.h"
#include "control/temp_files.h"
#include "platform/os/strings.h"
#include "platform/web/url.h"

namespace korvo {
namespace {

constexpr const char* kNewWindow = "_blank";

constexpr const char* kOpenerPage =
    "<HTML>\n"
    "<BODY>\n"
    "<SCRIPT LANGUAGE=JAVASCRIPT>\n"
    "MAINWIN=open('%s','_blank','toolbar=no,location=no,directories=no,status=yes,menubar=no,"
    "scrollbars=yes,resizable=yes,copyhistory=no,width=550,height=450');\n"
    "history.back();\n"
    "</SCRIPT>\n"
    "</BODY></HTML>";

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

std::string AsScriptString(std::string_view text) {
  std::string body;
  for (const char c : text) {
    switch (c) {
      case '\\': body += "\\\\"; break;
      case '\'': body += "\\'"; break;
      case '<': body += "\\x3c"; break;  // or "</SCRIPT>" in a URL would end the script
      case '\r':
      case '\n': break;
      default: body += c;
    }
  }
  return body;
}

}  // namespace

DocumentRequest WithDefaultTarget(std::string url, const std::string& configUrl) {
  const std::string frame = Settings().GetString("[World Params]htmlframe");
  const bool opensNoPage = IsScriptOrMail(url);
  if (opensNoPage && IsNetscapeMode()) return {std::move(url), ""};
  if (frame.empty()) return {std::move(url), kNewWindow};
  if (opensNoPage) return {std::move(url), frame};

  const std::optional<std::string> page =
      WriteTempFile(Format(kOpenerPage, AsScriptString(AddressOf(url, configUrl)).c_str()), ".htm");
  if (page) RemoveAtShutDown(*page);
  return {page.value_or(url), frame};
}

}  // namespace korvo
