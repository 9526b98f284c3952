#include <utility>

#include "control/app/documents.h"
#include "control/app/message_dialogs.h"
#include "control/app/profile.h"
#include "control/app/settings.h"
#include "control/app/text.h"
#include "control/app/trace.h"
#include "control/app/url_resolver.h"
#include "control/korvo_ctrl.h"
#include "control/world_file/reader.h"
#include "control/world_file/world_settings.h"
#include "platform/os/files.h"
#include "platform/os/program.h"
#include "platform/os/strings.h"
#include "platform/web/download.h"
#include "platform/win/application.h"
#include "session/names.h"
#include "ui/layout/layout_wnd.h"

namespace korvo {
namespace {

// The page stays alive meanwhile, so that the user can give up on a slow server by closing it.
web::DownloadResult DownloadWorldFile(const std::string& url) {
  web::DownloadOptions options;
  options.progress = [](std::uint64_t, std::uint64_t) {
    PumpMessages();
    return !IsQuitting();
  };
  return web::DownloadToCache(url, options);
}

std::string SourceOf(const std::string& cachedFile) {
  for (const web::CacheEntry& entry : web::CacheEntries()) {
    if (entry.file == cachedFile) return entry.url;
  }
  return cachedFile;
}

/** Where a world file to switch to came from: a download, or a world on this machine. A copy that a plug-in
 *  host made in our temporary directory does not say. */
std::string AddressOfLinked(const std::string& file) {
  const std::string source = SourceOf(file);
  return source == file && IsOwnPath(file) ? std::string() : source;
}

// Lets a world's author see the file as it arrived.
void ShowCopyOf(const std::string& file) {
  const std::string copy = os::TempDirectory() + "vtx.txt";
  if (os::CopyFile(file, copy)) OpenInBrowser(copy);
}

}  // namespace

void CKorvoCtrl::DoPropExchange(CPropExchange& exchange) {
  TraceMessage("CKorvoCtrl::DoPropExchange() %p\n", static_cast<void*>(this));
  if (!exchange.loading) {
    exchange.majorVersion = 1;
    exchange.minorVersion = 0;
    return;
  }
  const auto source = exchange.properties.find("SRC");
  if (otherInstanceActive_ || source == exchange.properties.end() || source->second.empty()) return;

  const std::string& url = source->second;
  const web::DownloadResult download = DownloadWorldFile(url);
  if (!download.ok()) {
    ShowLoadError(url);
    TraceMessage("CKorvoCtrl::DoPropExchange->URLDownloadToCacheFile(%s FAILED)\n", url.c_str());
    return;
  }
  TraceMessage("CKorvoCtrl::DoPropExchange->URLDownloadToCacheFile(%s,%s)\n", url.c_str(),
               download.file.c_str());
  configUrl_ = SourceOf(download.file);
  ReadParams(download.file, false);
}

bool CKorvoCtrl::ReadParams(const std::string& file, bool newServer) {
  TraceMessage("CKorvoCtrl::ReadParams() %p, %s\n", static_cast<void*>(this), file.c_str());
  avatar_.SetSaveAvatar(false);
  if (!Settings().GetString("[Dump]showdefaults").empty()) ShowCopyOf(file);

  const std::optional<std::string> text = os::ReadFile(file);
  if (!text) {
    ShowLoadError(file);
    return false;
  }
  worldFile::Reader reader(newServer, avatar_, [this](const std::string& url, const std::string& target) {
    ShowDocument(url, target);
  });
  const std::string address = newServer ? AddressOfLinked(file) : configUrl_;
  if (reader.Read(*text, address)) {
    if (!newServer) paramsRead_ = true;
    return true;
  }
  // Nothing to enter, or nothing to show, so the window would wait for ever without a word.
  const std::string source = address.empty() ? file : address;
  TraceMessage("CKorvoCtrl::ReadParams(%s) is no world file\n", source.c_str());
  ShowLoadError(source, "[DialogString]invalidConfigFile");
  return false;
}

void CKorvoCtrl::ShowLoadError(const std::string& source, std::string_view key) {
  const std::string text = Settings().GetString(key);
  CKorvoErrorDlg box(text + (text.ends_with('\n') ? "\n" : "\n\n") + source);
  RunModal(box);
  if (startUpState_ == StartUpState::kWaitingForParams && !paramsRead_) failedWorld_ = source;
}

// Without its world file the control has nothing to show, so its window says why, and how to try again.
void CKorvoCtrl::ShowLoadFailure() {
  const std::string text = FormatSetting("[DialogString]vtxRetry", std::exchange(failedWorld_, {}));
  TraceMessage("CKorvoCtrl::ShowLoadFailure() %s\n", text.c_str());
  layoutWnd_->ShowLoadProblem(text);
  ShowStatus(text);
}

// Such a place gets no 3D view, which would otherwise stay empty without a word. The place is entered all
// the same, so the box waits until the request is on its way, and is shown once a run, not at every
// reconnect or reload of the world; the status bar says why at every visit.
void CKorvoCtrl::RefuseX3dScene(const std::string& scene) {
  TraceMessage("CKorvoCtrl::Set3dMode() %s is not shown\n", scene.c_str());
  x3dNote_ = FormatSetting("[DialogString]x3dSceneErr", scene);
  ShowStatus(x3dNote_);
  ControlSite* page = GetClientSite();
  if (page != nullptr && !page->RememberRefusedScene(scene)) return;
  PostTask([text = x3dNote_] { ShowErrorBox(text); });
}

void CKorvoCtrl::MakeAbsolute(const std::string& base, std::string& url) const {
  url = MakeAbsoluteUrl(base, url, configUrl_);
}

void CKorvoCtrl::ResetColors(bool toDefaults) {
  const ProfileBatch oneWrite;
  Settings().LoadChatColors();
  if (toDefaults) worldFile::SetDefaultColors(true);
}

bool CKorvoCtrl::SetAvatarVrmlDefinition(const std::string& url) { return avatar_.Pick(url); }

// No world takes a Viscape avatar away again, so the caller's own setting is all there is to keep.
bool CKorvoCtrl::SetAvatarViscapeDefinition(const std::string& url) { return !url.empty(); }

}  // namespace korvo
