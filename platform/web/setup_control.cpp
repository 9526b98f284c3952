/*
 * Runs the steps of downloading and installing software one at a time, each as a `Job` with its
 * own thread. That thread does the network work and then posts a task to the owner's thread, where
 * the control's members change and events are raised. `Start` ends the previous `Job` first, and a
 * flag shared with its posted tasks turns those still waiting into nothing. `Download` leaves its
 * result in `staged_`, which `CloseTransfer` uses up.
 */
#include "platform/web/setup_control.h"

#include <atomic>
#include <thread>
#include <utility>

#include "platform/os/files.h"
#include "platform/os/program.h"
#include "platform/os/signature.h"
#include "platform/os/strings.h"
#include "platform/web/installer.h"
#include "platform/web/transfer.h"

namespace korvo::web {
namespace {

constexpr std::uint64_t kLargestSignature = 16 << 10;

}  // namespace

/** A download in a private folder, which goes with it. */
struct SetupControl::StagedFile {
  explicit StagedFile(const std::string& name) : path(folder.path() + name) {}

  bool IsDescription() const { return os::FileNameOf(path) == kDownloadDescription; }

  // Declared before `path`, whose initialiser already reads the folder's path.
  os::TemporaryDirectory folder{os::TempDirectory()};
  std::string path;
};

/** One operation, on a thread of its own. Deleting it ends it, and voids what it has posted. */
class SetupControl::Job {
 public:
  Job(const Owner& owner, std::function<void(Job&)> work)
      : owner_(owner), thread_([this, work = std::move(work)] { work(*this); }) {}

  ~Job() {
    *ended_ = true;
    // With the flag set, the next progress call returns false and the transfer stops, so the wait
    // is short. This must not run on the job's own thread, which could not join itself.
    thread_.join();
  }

  /** Only what runs here, on the owner's thread, may touch the control. */
  void Post(std::function<void()> task) const {
    // The task holds its own share of the flag, as it may run after the `Job` is gone. Jobs are
    // deleted on the same thread that runs the tasks, so none can end between the test and the
    // call.
    owner_.post([ended = ended_, task = std::move(task)] {
      if (!*ended) task();
    });
  }

  DownloadOptions Options() const {
    return {.progress = [this](std::uint64_t, std::uint64_t) { return !*ended_; }};
  }

  /** Fetches exactly `size` bytes, and has `onProgress` run for counts short of that. */
  bool Fetch(const std::string& url, const std::string& file, std::uint64_t size,
             const std::function<void(std::uint64_t)>& onProgress) const {
    std::uint64_t reported = 0;
    const auto progress = [&](std::uint64_t received, std::uint64_t) {
      // `exchange` stores the new count and returns the one before, so a silent spell posts
      // nothing. With a size of 1000, calls with 0, 400, 400 and 1000 post just 400;
      // `OnDownloaded` reports the full size.
      if (received < size && std::exchange(reported, received) != received) {
        Post([onProgress, received] { onProgress(received); });
      }
      return !*ended_;
    };
    // The limit breaks off a document longer than `size`; the comparison after the transfer
    // catches a shorter one.
    const DownloadOptions options = {.progress = progress, .maxBytes = std::min(size, Options().maxBytes)};
    return TransferToFile(url, file, options).ok() && os::Stat(file).value_or(os::FileInfo()).size == size;
  }

  bool FetchSignature(const std::string& url, const std::string& file) const {
    const std::string suffix(os::kSignatureSuffix);
    DownloadOptions options = Options();
    options.maxBytes = kLargestSignature;
    if (TransferToFile(url + suffix, file + suffix, options).ok()) return true;
    os::RemoveFile(file + suffix);  // what an error page left there is no signature
    return false;
  }

 private:
  const Owner& owner_;
  const std::shared_ptr<std::atomic<bool>> ended_ = std::make_shared<std::atomic<bool>>(false);
  // Stays the last member: the thread starts as soon as this is initialised, and it uses `owner_`
  // and `ended_`.
  std::thread thread_;
};

SetupControl::SetupControl(std::string installDirectory, Owner owner)
    : installDirectory_(std::move(installDirectory)), owner_(std::move(owner)) {}

// Defined here because `Job` and `StagedFile` are incomplete types in the header. `job_` is
// declared last and so destroyed first, which joins its thread while the other members still
// exist.
SetupControl::~SetupControl() = default;

std::string SetupControl::GetInstalledVersion(const std::string& library) const {
  return InstalledVersion(library, installDirectory_);
}

void SetupControl::EnableTransfer(bool on) {
  enabled_ = on;
  if (on) return;
  // The job goes first, so that none of its tasks can fill `staged_` again.
  job_.reset();
  staged_.reset();
}

void SetupControl::Start(std::function<void(Job&)> work) {
  // Assigning alone would start the new thread before the old one had ended.
  job_.reset();
  if (enabled_) job_ = std::make_unique<Job>(owner_, std::move(work));
}

void SetupControl::Raise(SetupEvent event, std::uint64_t value) {
  const auto onEvent = owner_.onEvent;  // The handler may delete this control.
  onEvent(event, value);
}

std::string SetupControl::UrlOf(const std::string& directory, const std::string& file) const {
  // A directory "/pub/" and a file "a b.so" add "pub/a%20b.so" to the server's URL.
  return serverUrl_ + PercentEncode(os::AsDirectory(Trim(directory, "/")) + file, "/");
}

void SetupControl::Connect(const std::string& server) {
  serverUrl_ = os::AsDirectory(Contains(server, "://") ? server : "http://" + server);
  Start([this, url = serverUrl_](Job& job) {
    // `Probe` runs in the capture, so on the job's thread; only the body runs on the owner's.
    job.Post([this, answered = Probe(url, job.Options()).answered] {
      connected_ = answered;
      Raise(SetupEvent::kConnected, 0);
    });
  });
}

void SetupControl::AskFileSize(const std::string& directory, const std::string& file) {
  Start([this, url = UrlOf(directory, file)](Job& job) {
    job.Post([this, size = Probe(url, job.Options()).size] {
      fileSize_ = size;
      Raise(SetupEvent::kFileSize, size);
    });
  });
}

void SetupControl::Download(const std::string& directory, const std::string& file) {
  staged_.reset();
  // This undoes an earlier `RunInstaller`, which therefore has to be called after `Download`.
  isPackage_ = false;
  // The size is copied now. Calling this before `kFileSize` has arrived ends the probe and demands
  // the size from an earlier question.
  Start([this, file, url = UrlOf(directory, file), size = fileSize_](Job& job) {
    const auto staged = std::make_shared<const StagedFile>(file);
    const auto report = [this](std::uint64_t received) { Raise(SetupEvent::kBytesReceived, received); };
    const bool fetched = os::IsPlainFileName(file) && job.Fetch(url, staged->path, size, report);
    // Without its signature the file is still taken, so that the check can say what is missing.
    if (fetched && !staged->IsDescription()) job.FetchSignature(url, staged->path);
    job.Post([this, result = fetched ? staged : nullptr] { OnDownloaded(result); });
  });
}

void SetupControl::OnDownloaded(std::shared_ptr<const StagedFile> staged) {
  failure_ = !staged ? InstallFailure::kDownload
             : staged->IsDescription() &&
                     !os::CopyFile(staged->path, installDirectory_ + std::string(kDownloadDescription))
                 ? InstallFailure::kStoring
                 : InstallFailure::kNone;
  if (failure_ != InstallFailure::kNone) return Raise(SetupEvent::kDone, false);
  staged_ = std::move(staged);
  // Raised after `staged_` is set, as the handler may call `CloseTransfer` at once.
  Raise(SetupEvent::kBytesReceived, fileSize_);
}

void SetupControl::CloseTransfer() {
  // Installing and saying so are one step, so that no cancelling can come between them.
  Start([this](Job& job) {
    // The thread does nothing but post, so that `kDone` is raised from a later task and not inside
    // `CloseTransfer`.
    job.Post([this] {
      failure_ = Install();
      Raise(SetupEvent::kDone, failure_ == InstallFailure::kNone);
    });
  });
}

InstallFailure SetupControl::Install() {
  // Emptying `staged_` makes a second `CloseTransfer` fail with `kDownload`. The local pointer
  // keeps the private folder until the installation has ended.
  const auto staged = std::exchange(staged_, nullptr);
  if (!staged) return InstallFailure::kDownload;
  return (isPackage_ ? InstallSpeechPackage : InstallPlugIn)(staged->path, installDirectory_);
}

}  // namespace korvo::web
