#include "host/navigation.h"

#include "control/app/url_resolver.h"
#include "platform/os/strings.h"
#include "platform/web/url.h"
#include "session/names.h"

namespace korvo::host {
namespace {

bool IsWorldFile(std::string_view url) {
  return EndsWithNoCase(url.substr(0, url.find_first_of("?#")), ".vtx");
}

bool IsWholePage(std::string_view target) {
  return EqualsNoCase(target, "_top") || EqualsNoCase(target, "_self");
}

bool MayOpen(const std::string& pageUrl, const std::string& url) {
  const std::optional<std::string> path = web::LocalPathOf(url);
  return !path || IsOwnPath(*path) || web::LocalPathOf(pageUrl).has_value();
}

}  // namespace

bool IsViscapeWorld(const std::string& url) { return HasExtension(url, ".svr") && !HasExtension(url, ".wr"); }

Navigation PlanNavigation(const std::string& pageUrl, const std::string& url, const std::string& target) {
  using Kind = Navigation::Kind;
  const std::string absolute = MakeAbsoluteUrl(pageUrl, url, pageUrl);
  if (web::SchemeOf(absolute) == "javascript") return {Kind::kNothing, absolute};
  if (EqualsNoCase(target, "World") && IsViscapeWorld(url)) return {Kind::kViscape, absolute};
  if (!MayOpen(pageUrl, absolute)) return {Kind::kRefused, absolute};
  return {IsWholePage(target) && IsWorldFile(absolute) ? Kind::kWorld : Kind::kDocument, absolute};
}

}  // namespace korvo::host
