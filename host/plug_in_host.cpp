/*
 * Runs downloads on worker threads and brings each outcome back to the window's own thread as a
 * posted message, so the workers themselves touch neither the control nor the page. The control's
 * requests arrive as window messages: one without a target becomes a download, one with a target
 * goes to the page as a navigation.
 */
#include "host/plug_in_host.h"

#include <utility>

#include "control/app/plugin_host.h"
#include "control/type_library.h"
#include "platform/web/download.h"

namespace korvo::host {
namespace {

constexpr UINT WM_DOWNLOAD_ENDED = WM_USER;

}  // namespace

PlugInHost::PlugInHost(ControlSite& page, IDispatch& control) : page_(page), control_(&control) {
  On(WM_KORVO_HOST_GETURL, &PlugInHost::OnGetUrl);
  On(WM_KORVO_HOST_STATUS, &PlugInHost::OnStatus);
  On(WM_DOWNLOAD_ENDED, &PlugInHost::OnDownloadEnded);
  if (!CreateMessageWindow()) AfxThrowResourceException();
  control_.InvokeHelper(typelib::kSetNetscapeWindowHandle.id, GetSafeHwnd());
}

PlugInHost::~PlugInHost() {
  // All at once: each worker takes a moment to notice.
  for (Download& download : downloads_) download.worker.request_stop();
  control_.InvokeHelper(typelib::kSetNetscapeWindowHandle.id, kNoWindow);
}

void PlugInHost::FetchWorld(const std::string& url, std::function<void()> delivered) {
  worldDelivered_ = std::move(delivered);
  Fetch(url);
}

void PlugInHost::Fetch(const std::string& url) {
  // The worker and its message both hold this entry's address, which a std::list keeps valid while
  // other entries come and go.
  Download& download = downloads_.emplace_back(Download{.url = url});
  download.worker = std::jthread([&download, window = GetSafeHwnd()](const std::stop_token& stop) {
    web::DownloadOptions options;
    options.progress = [&stop](std::uint64_t, std::uint64_t) { return !stop.stop_requested(); };
    download.file = web::DownloadToCache(download.url, options).file;
    korvo::PostMessage(window, WM_DOWNLOAD_ENDED, &download);
  });
}

void PlugInHost::OnGetUrl(const std::string& url, const char* target) {
  if (target == nullptr) {
    Fetch(url);
  } else {
    page_.HlinkSimpleNavigateToString(url, target);
  }
}

void PlugInHost::OnStatus(const std::string& text) { page_.SetStatusText(text); }

void PlugInHost::OnDownloadEnded(const Download* ended) {
  const std::string url = ended->url;
  const std::string file = ended->file;
  // Removing the entry joins its worker, whose last act was the post. The strings are copied first
  // because they go with it.
  downloads_.remove_if([ended](const Download& download) { return &download == ended; });
  control_.InvokeHelper(typelib::kSetNetscapeNotifyUrl.id, url, file,
                        file.empty() ? typelib::kReasonFailed : typelib::kReasonFile);
  // Emptied before the call, so later downloads find nothing to run.
  if (const auto delivered = std::exchange(worldDelivered_, nullptr)) delivered();
}

}  // namespace korvo::host
