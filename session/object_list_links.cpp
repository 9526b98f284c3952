// Following the links of a world, and switching to another world file.

#include <optional>

#include "control/app/message_dialogs.h"
#include "control/app/settings.h"
#include "control/app/text.h"
#include "control/app/trace.h"
#include "control/app/url_resolver.h"
#include "platform/os/files.h"
#include "platform/web/url.h"
#include "session/anchor_check.h"
#include "session/names.h"
#include "session/object_list.h"

namespace korvo {
namespace {

constexpr std::string_view kAnchorParameters[] = {"target", "scene", "sname"};

constexpr std::string_view kUserId = "[World Params]authenticationid";
constexpr std::string_view kPassword = "[World Params]authenticationpw";

/** Where a world file leads. What it does not say is empty. */
struct Destination {
  std::string server;
  std::string port;
  std::string scene;
  std::string scene3d;
  std::string sname;
  std::string frameset;
};

/** The reader of a linked world file fills these keys with "NEW" appended. */
constexpr std::pair<const char*, std::string Destination::*> kDestinationKeys[] = {
    {"[Server]server", &Destination::server}, {"[Server]port", &Destination::port},
    {"[Server]scene", &Destination::scene},   {"[Server]3dscene", &Destination::scene3d},
    {"[Server]sname", &Destination::sname},   {"[Server]frameset", &Destination::frameset},
};

/** Nothing when the file is no world to go to, which the control has said. */
std::optional<Destination> ReadDestination(Shell& control, const std::string& file, const std::string& url) {
  for (const auto& [key, field] : kDestinationKeys) Settings().SetString(std::string(key) + "NEW", "");
  if (!control.ReadParams(file, true)) return std::nullopt;

  Destination to;
  for (const auto& [key, field] : kDestinationKeys)
    to.*field = Settings().GetString(std::string(key) + "NEW");
  if (LeadingInt(to.port) <= 0) to.port.clear();
  for (std::string* address : {&to.scene3d, &to.scene, &to.frameset}) {
    control.MakeAbsolute(url, *address);
    // A world on the disk lends none of its rights to one from the web that it links to.
    if (!MayRead(url, *address)) address->clear();
  }
  return to;
}

void StoreDestination(const Destination& to) {
  for (const auto& [key, field] : kDestinationKeys) {
    if (!(to.*field).empty()) Settings().SetString(key, to.*field);
  }
}

std::string AddressOf(std::string_view link) { return std::string(Trim(BeforeFirstBlank(link))); }

std::string InvalidLinkText(const std::string& url) {
  return FormatSetting("[DialogString]invalidLink", url);
}

/** The path of a world file that is on this machine; empty for one from the web. */
std::string LocalBase(const std::string& configUrl) {
  if (os::FileExists(configUrl)) return configUrl;
  return web::SchemeOf(configUrl) == "file" ? web::LocalPathOf(configUrl).value_or("") : "";
}

/** In a world from the web, a leading "/" means the web server's root. */
bool NamesLocalFile(const std::string& url, const std::string& configUrl) {
  if (url.starts_with('/')) return !LocalBase(configUrl).empty();
  return (url.size() > 1 && url[1] == ':') || web::SchemeOf(url) == "file";
}

/** Another member keeps the same worlds elsewhere: finds our copy by a folder that both addresses share. */
std::string FindOwnCopy(const std::string& address, const std::string& base) {
  std::string_view folders = address;
  folders = folders.substr(0, folders.rfind('/'));
  for (std::size_t slash; (slash = folders.rfind('/')) != std::string_view::npos && slash > 0;
       folders = folders.substr(0, slash)) {
    const std::size_t shared = base.find(folders.substr(slash + 1));
    if (shared == std::string::npos || shared == 0) continue;
    std::string candidate = base.substr(0, shared) + address.substr(slash + 1);
    if (os::FileExists(candidate)) return candidate;
  }
  return {};
}

/** The link to a world, as the anchor's "scene" and "sname" parameters change it. */
std::string WorldLinkOf(const CKorvoAnchorCheck& check, const CKorvoObjectList& model) {
  std::string url = check.GetUrl();
  if (std::string scene = check.parameters.scene; !scene.empty()) {
    if (!model.ParseWorldUrl(scene)) model.MakeAbsolute(url, scene);
    url = scene;
  }
  if (check.parameters.sname.empty() || Contains(url, kWorldFileExtension)) return url;
  return AddressOf(url) + ' ' + check.parameters.sname;
}

}  // namespace

std::string CKorvoObjectList::GetAnchorParamName(int index) {
  return index >= 0 && index < std::ssize(kAnchorParameters) ? std::string(kAnchorParameters[index]) : "";
}

void CKorvoObjectList::AddAnchorCheck(const std::string& url, const std::string& target,
                                      const std::string& scene, const std::string& sname) {
  anchorChecks_.push_back(std::make_unique<CKorvoAnchorCheck>(url, this));
  anchorChecks_.back()->parameters = {target, scene, sname};
  control_.ShowStatus(FormatSetting("[StatusMessages]miStatus003", url));
}

void CKorvoObjectList::OnAnchorChecked(const CKorvoAnchorCheck& check) {
  const std::string& target = check.parameters.target;
  switch (check.GetType()) {
    case kLinkUnclassified: break;
    case kLinkNoWorld:
    case kLinkFailed: AfxMessageBox(InvalidLinkText(check.GetUrl())); break;
    case kLinkDocument:
      control_.ShowDocument(check.GetUrl(), target.empty() ? check.GetTarget() : target);
      break;
    case kLinkWorldPage:
      RequestCloseScene(false);
      EnterScene(check.GetUrl(), "", "", "");
      break;
    case kLinkWorldFile:
    case kLinkVrmlWorld:
    case kLinkViscapeWorld: OpenLink(WorldLinkOf(check, *this)); break;
  }
}

void CKorvoObjectList::OpenLink(const std::string& url) {
  if (url.empty()) return;
  std::string path = url;
  const bool isLocal = ParseWorldUrl(path);
  if (HasExtension(url, kWorldFileExtension)) {
    if (isLocal) return ApplyWorldFile(path, path);
    worldLoader_ = MakeObject<CKorvoUrlLoader>(AddressOf(url), GetSafeHwnd());
    worldLoader_->Go();
  } else if (!isLocal && NamesLocalFile(url, control_.GetConfigUrl())) {
    ShowErrorBox(InvalidLinkText(url));
  } else {
    RequestCloseScene(true);
    EnterScene(url, "", isLocal ? path : "", "");
  }
}

bool CKorvoObjectList::ParseWorldUrl(std::string& link) const {
  const std::string base = LocalBase(control_.GetConfigUrl());
  if (base.empty()) return false;
  const std::string address = AddressOf(link);
  std::string absolute = address;
  MakeAbsolute(base, absolute);
  if (const auto path = web::LocalPathOf(absolute); path && os::FileExists(*path)) {
    link = *path;
    return true;
  }

  // Only the name of a place, "URL title", stands for a world that may have a copy here.
  const std::string copy = Contains(link, " ") ? FindOwnCopy(address, base) : "";
  if (copy.empty()) return false;
  const std::string title(Trim(AfterFirstBlank(link)));
  link = title.empty() || Contains(copy, kWorldFileExtension) ? copy : copy + ' ' + title;
  return true;
}

void CKorvoObjectList::OnUrlLoaded(int /*status*/, CKorvoUrlLoader* loader) {
  if (loader == nullptr || loader != worldLoader_.get()) return;
  TraceMessage("CKorvoObjectList::OnUrlLoaded( url=%s, file=%s\n", loader->GetUrl().c_str(),
               loader->GetFile().c_str());
  if (loader->GetStatus() == CKorvoUrlLoader::kLoaded)
    return ApplyWorldFile(loader->GetFile(), loader->GetUrl());
  // The user stays where they are, and the status bar no longer says that the world is on its way.
  ShowWorldNotLoaded(loader->GetUrl());
}

void CKorvoObjectList::ShowWorldNotLoaded(const std::string& url) {
  control_.ShowStatus(FormatSetting("[StatusMessages]miStatus004", url));
}

void CKorvoObjectList::ApplyWorldFile(const std::string& file, const std::string& url) {
  const std::string previousHost = Settings().GetString("[Server]server");
  Settings().SetString(kUserId, "");
  Settings().SetString(kPassword, "");
  const std::optional<Destination> read = ReadDestination(control_, file, url);
  if (!read) return ShowWorldNotLoaded(url);
  const Destination& to = *read;
  if (ListTabs* lists = GetListManager()) lists->SetReloadTabs();
  StoreDestination(to);

  // A password is for one host. The setting counts, not the reconnect below: any later login goes there too.
  if (!EqualsNoCase(Settings().GetString("[Server]server"), previousHost)) {
    SetAuthentication(Settings().GetString(kUserId), Settings().GetString(kPassword));
  }

  const bool namesServer = !to.server.empty() && !to.port.empty();
  if (namesServer && (to.server != sessionParams_.server || LeadingInt(to.port) != sessionParams_.port)) {
    RequestCloseSession();
    RequestOpenSession(true);
  } else if (!to.scene.empty() && !to.sname.empty()) {
    RequestCloseScene(false);
    EnterScene(to.scene, to.sname, to.scene3d, to.frameset);
  }
}

}  // namespace korvo
