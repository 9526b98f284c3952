#pragma once

#include <memory>
#include <string>

#include "platform/win/object.h"
#include "session/messages.h"

namespace korvo {

/** One download into the cache, on a worker thread of its own or, in plug-in mode, by the host.
 *
 *      loader_ = MakeObject<CKorvoUrlLoader>(url, GetSafeHwnd(), WM_KORVO_URL_LOADED);
 *      loader_->Go();
 *      ...
 *      void Pane::OnUrlLoaded(int status, CKorvoUrlLoader* loader) { ... loader->GetFile() ... }
 *
 *  Releasing the last reference abandons the download, and no answer comes after that. The loader outlives
 *  its answer's handler, also when that releases it. User-interface thread only. */
class CKorvoUrlLoader : public IUnknown {
 public:
  /** The plug-in host may also report 2 and 3. */
  enum Status { kLoaded = 0, kFailed = 1, kRunning = 4 };

  CKorvoUrlLoader(std::string url, HWND answerWindow, UINT answerMessage = WM_KORVO_URL_LOADED);
  ~CKorvoUrlLoader() override;

  /** Starts the download; call it once. False for an empty URL, whose failure is answered inside the call. */
  bool Go();

  const std::string& GetUrl() const { return url_; }
  /** The local copy, once loaded. The plug-in host may remove its file as soon as the answer is handled. */
  const std::string& GetFile() const { return file_; }
  int GetStatus() const { return status_; }

  /** The plug-in host has finished a download. The oldest that waits for this URL is answered, inside the
   *  call, with `reason`. */
  static void OnHostDownloadDone(const std::string& url, const std::string& file, int reason);

  /** Abandons every download, and waits for the worker threads. Loaders that are still held stay valid. */
  static void ShutDown();

 private:
  class Download;

  void Answer(const std::string& file, int reason);

  std::string url_;
  std::string file_;
  int status_ = kRunning;
  HWND answerWindow_;
  UINT answerMessage_;
  std::weak_ptr<Download> download_;
};

}  // namespace korvo
