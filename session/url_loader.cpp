/*
 * Downloads a URL and tells a window by message how it ended. Go puts a Download into a shared
 * list, and a worker thread or the plug-in host does the transfer; End takes it off the list and
 * answers through the loader if that still exists. The list owns the download while the loader and
 * the worker's task hold weak pointers, so a loader may be destroyed before its transfer is over.
 */
#include "session/url_loader.h"

#include <algorithm>
#include <atomic>
#include <list>
#include <thread>

#include "control/app/trace.h"
#include "control/app/url_resolver.h"
#include "platform/web/download.h"
#include "platform/win/application.h"
#include "platform/win/wnd.h"

namespace korvo {

/** A download under way, which may outlast its loader. The worker thread reads the URL and the abandoned
 *  flag and touches nothing else, so the rest needs no lock. */
class CKorvoUrlLoader::Download : public std::enable_shared_from_this<Download> {
 public:
  using List = std::list<std::shared_ptr<Download>>;

  /** Owns the downloads that have not ended, oldest first. */
  static List& Active() {
    static List downloads;
    return downloads;
  }

  explicit Download(CKorvoUrlLoader& loader) : url_(loader.url_), loader_(&loader) {}

  ~Download() {
    // Abandon comes first so that the progress callback stops the worker; join would otherwise
    // wait for the whole transfer.
    Abandon();
    if (worker_.joinable()) worker_.join();
  }

  const std::string& url() const { return url_; }
  bool WaitsForHost() const { return !worker_.joinable(); }

  /** A URL that may not be read, or that the plug-in host will not take, fails at once. */
  void Start() {
    const bool started = MayRead(url_) && (IsNetscapeMode() ? PostHostDownload(url_) : StartWorker());
    // Posted rather than answered here, so the failure arrives after Go has returned.
    if (!started) PostEnd(weak_from_this(), "");
  }

  void Abandon() {
    loader_ = nullptr;
    abandoned_ = true;
  }

  void End(const std::string& file, int reason) {
    // Leaving the list may drop the last reference, and this object is still needed for the
    // answer.
    const std::shared_ptr<Download> untilAnswered = shared_from_this();
    Active().remove(untilAnswered);
    if (loader_) loader_->Answer(file, reason);
  }

 private:
  bool StartWorker() {
    // The worker's weak pointer keeps it from becoming the last owner, in which case the
    // destructor would run on the worker and join itself. The raw pointer stays good because the
    // destructor waits.
    worker_ = std::thread([this, self = weak_from_this()] { PostEnd(self, Fetch()); });
    return true;
  }

  std::string Fetch() const {
    const auto goOn = [this](std::uint64_t, std::uint64_t) { return !abandoned_; };
    return web::DownloadToCache(url_, {.progress = goOn}).file;
  }

  static void PostEnd(const std::weak_ptr<Download>& self, const std::string& file) {
    PostTask([self, file] {
      if (const auto download = self.lock()) download->End(file, file.empty() ? kFailed : kLoaded);
    });
  }

  const std::string url_;
  CKorvoUrlLoader* loader_;
  std::atomic<bool> abandoned_ = false;
  std::thread worker_;
};

CKorvoUrlLoader::CKorvoUrlLoader(std::string url, HWND answerWindow, UINT answerMessage)
    : url_(std::move(url)), answerWindow_(answerWindow), answerMessage_(answerMessage) {}

CKorvoUrlLoader::~CKorvoUrlLoader() {
  if (const auto download = download_.lock()) {
    TraceMessage("CKorvoUrlLoader()::~CKorvoUrlLoader() - Removing url (%s) loader from list\n",
                 url_.c_str());
    download->Abandon();
  }
  TraceMessage("CKorvoUrlLoader::~CKorvoUrlLoader() - still active downloads %zu\n",
               Download::Active().size());
}

bool CKorvoUrlLoader::Go() {
  if (url_.empty()) {
    TraceMessage("CKorvoUrlLoader::Go() - No URL given!!!\n");
    // An empty URL is answered at once, before Go returns.
    Answer("", kFailed);
    return false;
  }
  const auto download = std::make_shared<Download>(*this);
  download_ = download;
  Download::Active().push_back(download);
  TraceMessage("CKorvoUrlLoader::Go()  - Start new download (%s). Current URL downloads = %zu\n",
               url_.c_str(), Download::Active().size());
  download->Start();
  return true;
}

void CKorvoUrlLoader::Answer(const std::string& file, int reason) {
  // The handler may release the last reference to the loader.
  const ComPtr<CKorvoUrlLoader> untilHandled = this;
  file_ = file;
  // A reason outside this range leaves status_ alone but still goes out in the message.
  if (reason >= kLoaded && reason < kRunning) status_ = reason;
  SendMessage(answerWindow_, answerMessage_, reason, this);
}

void CKorvoUrlLoader::OnHostDownloadDone(const std::string& url, const std::string& file, int reason) {
  const Download::List& active = Download::Active();
  // The list is oldest first, so of two host downloads of one URL the older is ended.
  const auto found = std::find_if(active.begin(), active.end(), [&url](const auto& download) {
    return download->WaitsForHost() && download->url() == url;
  });
  if (found != active.end()) (*found)->End(file, reason);
}

void CKorvoUrlLoader::ShutDown() {
  Download::List& active = Download::Active();
  TraceMessage("CKorvoUrlLoader::ShutDown() - Destroying %zu active downloads\n", active.size());
  // All are told to stop before the first is waited for.
  for (const auto& download : active) {
    TraceMessage("CKorvoUrlLoader::ShutDown() - url loader %s\n", download->url().c_str());
    download->Abandon();
  }
  // Each destructor joins its worker, so this waits until the workers have stopped.
  active.clear();
}

}  // namespace korvo
