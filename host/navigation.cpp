#include "host/navigation.h"

#include <algorithm>

#include "control/app/url_resolver.h"
#include "control/document_request.h"
#include "platform/os/files.h"
#include "platform/os/strings.h"
#include "platform/web/url.h"
#include "session/names.h"

namespace korvo::host {
namespace {

constexpr std::string_view kWorldExtension = ".vtx";

bool IsWorldFile(std::string_view url) {
  return EndsWithNoCase(url.substr(0, url.find_first_of("?#")), kWorldExtension);
}

bool IsWholePage(std::string_view target) {
  return EqualsNoCase(target, "_top") || EqualsNoCase(target, "_self");
}

// Even a world on the disk may have come from the web, and its members name documents too.
bool MayOpen(const std::string& pageUrl, const std::string& url) {
  const std::optional<std::string> path = web::LocalPathOf(url);
  if (!path || IsOwnPath(*path)) return true;
  const std::optional<std::string> page = web::LocalPathOf(pageUrl);
  if (!page) return false;
  return EndsWithNoCase(*path, kWorldExtension) ||
         os::AbsolutePath(*path).starts_with(os::DirectoryOf(os::AbsolutePath(*page)));
}

Navigation PlanFor(const std::string& pageUrl, const std::string& url, const std::string& target) {
  using Kind = Navigation::Kind;
  const std::string absolute = MakeAbsoluteUrl(pageUrl, url, pageUrl);
  if (web::SchemeOf(absolute) == "javascript") return {Kind::kNothing, absolute};
  if (EqualsNoCase(target, "World") && IsViscapeWorld(url)) return {Kind::kViscape, absolute};
  if (!MayOpen(pageUrl, absolute)) return {Kind::kRefused, absolute};
  return {IsWholePage(target) && IsWorldFile(absolute) ? Kind::kWorld : Kind::kDocument, absolute};
}

}  // namespace

bool DocumentGate::MayOpen() {
  const os::Ticks now = os::NowTicks();
  if (allowed_ == kBurst) {
    since_ = now;
  } else {
    const os::Ticks earned = (now - since_) / kRefillTicks;
    allowed_ = static_cast<int>(std::min<os::Ticks>(kBurst, allowed_ + earned));
    since_ += earned * kRefillTicks;
  }
  if (allowed_ == 0) return false;
  --allowed_;
  return true;
}

bool IsViscapeWorld(const std::string& url) { return HasExtension(url, ".svr") && !HasExtension(url, ".wr"); }

Navigation PlanNavigation(const std::string& pageUrl, const std::string& url, const std::string& target) {
  // We do what the opener page's script says. In the user's browser it would get past our checks, or be
  // stopped as an unwanted pop-up.
  if (const auto address = AddressInOpenerPage(url)) return PlanFor(pageUrl, *address, "_blank");
  return PlanFor(pageUrl, url, target);
}

}  // namespace korvo::host
