/*
 * Handles the traffic with a plug-in host. The host hands in its window and the files it has
 * downloaded, which `TakeDelivery` gives either to `ReadParams`, as the world file, or to the URL
 * loader. Status texts and pages to open go out as messages to the host window in plug-in mode,
 * and otherwise through the container's site.
 */
#include "control/app/plugin_host.h"
#include "control/app/trace.h"
#include "control/document_request.h"
#include "control/korvo_ctrl.h"
#include "control/temp_files.h"
#include "platform/os/files.h"
#include "platform/os/strings.h"
#include "session/object_list.h"
#include "session/url_loader.h"

namespace korvo {

void CKorvoCtrl::SetNetscapeWindowHandle(HWND window) {
  const int number = static_cast<int>(window);
  TraceMessage(" EXTERN NETSCAPE >> CKorvoCtrl::SetNetscapeWindowHandle(short FAR* %d)\n", number);
  if (otherInstanceActive_) return;
  SetHostWindow(window);
  TraceMessage(" CKorvoCtrl::SetNetscapeWindowHandle(): HWND = %d\n", number);
  // A host that takes its window back ends the client. The handle is stored first, so `ShutDown`
  // already runs without a host window.
  if (window == kNoWindow) ShutDown();
}

void CKorvoCtrl::SetNetscapeNotifyUrl(const std::string& url, const std::string& file, short reason) {
  if (otherInstanceActive_) return;
  if (reason == typelib::kReasonData) {
    // Here `file` holds the content itself, not a name. The copy lasts only for the call below, so
    // it must be read before that returns. If it cannot be written, the delivery counts as failed.
    const std::optional<std::string> copy = WriteTempFile(file);
    TakeDelivery(url, copy ? &*copy : nullptr);
    if (copy) os::RemoveFile(*copy);
    return;
  }
  TraceMessage(" EXTERN NETSCAPE >> CKorvoCtrl::SetNetscapeNotifyUrl(LPCTSTR %s, LPCTSTR %s, short %d)\n",
               url.c_str(), file.c_str(), reason);
  TakeDelivery(url, reason == typelib::kReasonFile ? &file : nullptr);
}

// `file` is null when nothing was delivered.
void CKorvoCtrl::TakeDelivery(const std::string& url, const std::string* file) {
  // The parts may ask for a download as soon as the world file is read, before the control's first tick.
  const bool running = startUpState_ != StartUpState::kWaitingForParams || (paramsRead_ && url != configUrl_);
  if (running) {
    CKorvoUrlLoader::OnHostDownloadDone(
        url, file != nullptr ? *file : "",
        file != nullptr ? CKorvoUrlLoader::kLoaded : CKorvoUrlLoader::kFailed);
    return;
  }
  // Set before the reading, because `ReadParams` takes it as the address of the world. When
  // nothing was delivered, the URL stands in for the file name, so a failed read names it in the
  // error box.
  configUrl_ = url;
  ReadParams(file != nullptr ? *file : url, false);
}

void CKorvoCtrl::SetConfigFile(const std::string& file) {
  if (!file.ends_with(".vtx") || !objectList_) return;
  configUrl_ = file;
  objectList_->OpenLink(file);
}

void CKorvoCtrl::ShowStatus(const std::string& text) {
  if (IsNetscapeMode()) {
    korvo::SendMessage(GetHostWindow(), WM_KORVO_HOST_STATUS, text);
  } else if (ControlSite* frame = GetInPlaceFrame()) {
    frame->SetStatusText(text);
    if ((subscription_ & typelib::kSubscribeStatus) != 0) FireOnStatusMessage(text);
  }
}

void CKorvoCtrl::ShowDocument(const std::string& url, const std::string& target) {
  DocumentRequest request = {std::string(Trim(url)), std::string(Trim(target))};
  if (request.url.empty()) return;
  // The default target depends on both the URL and the world's own address, and the whole request
  // is replaced, not just its target.
  if (request.target.empty()) request = WithDefaultTarget(request.url, configUrl_);
  if (IsNetscapeMode()) {
    korvo::PostMessage(GetHostWindow(), WM_KORVO_HOST_GETURL, request.url, request.target);
  } else if (ControlSite* site = GetClientSite()) {
    site->HlinkSimpleNavigateToString(request.url, request.target);
  }
}

}  // namespace korvo
