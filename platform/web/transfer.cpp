#include "platform/web/transfer.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <mutex>

#include "platform/os/files.h"
#include "platform/os/program.h"
#include "platform/os/strings.h"
#include "platform/web/url.h"

namespace korvo::web {
namespace {

// A real server is waited for in real time, whatever the program's own clock is made to say.
using RealClock = std::chrono::steady_clock;

constexpr int kPollMilliseconds = 50;
constexpr long kMaxRedirects = 10;
constexpr long kFirstUnsuccessfulStatus = 300;
constexpr std::string_view kUrlPunctuation = "%!#$&'()*+,/:;=?@[]";

bool NamesInvalidHost(const std::string& url) {
  const std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> parsed(curl_url(), curl_url_cleanup);
  char* host = nullptr;
  const bool invalid = curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
                       curl_url_get(parsed.get(), CURLUPART_HOST, &host, 0) == CURLUE_OK &&
                       EndsWithNoCase(host, ".invalid");
  curl_free(host);
  return invalid;
}

/** The user's exceptions from the proxy, and this machine, which no proxy could reach for us. */
std::string HostsWithoutProxy() {
  const char* listed = std::getenv("no_proxy");
  if (listed == nullptr) listed = std::getenv("NO_PROXY");
  const std::string hosts = listed == nullptr ? "" : listed;
  return hosts == "*" ? hosts : "localhost,127.0.0.1,::1," + hosts;
}

/** One transfer. It runs through curl's multi interface so that an abort is noticed while the server is
 * silent. */
class Transfer {
 public:
  /** Without an output, only the document's description is asked for. */
  Transfer(const std::string& url, os::OutputFile* output, const DownloadOptions& options)
      : output_(output), options_(options) {
    const char* protocols = options.schemes == Schemes::kWebOnly ? "http,https" : "http,https,ftp";
    Set(CURLOPT_URL, url.c_str());
    Set(CURLOPT_PROTOCOLS_STR, protocols);
    Set(CURLOPT_REDIR_PROTOCOLS_STR, protocols);
    Set(CURLOPT_FOLLOWLOCATION, 1L);
    Set(CURLOPT_MAXREDIRS, kMaxRedirects);
    Set(CURLOPT_FAILONERROR, 1L);
    Set(CURLOPT_NOBODY, output == nullptr ? 1L : 0L);
    Set(CURLOPT_NOPROXY, HostsWithoutProxy().c_str());
    Set(CURLOPT_USERAGENT, Format("Korvo/%s", os::ProgramVersion()).c_str());
    Set(CURLOPT_NOSIGNAL, 1L);
    Set(CURLOPT_QUICK_EXIT, 1L);  // An abort does not wait for a name lookup to end.
    Set(CURLOPT_WRITEFUNCTION, &Transfer::OnData);
    Set(CURLOPT_WRITEDATA, this);
    curl_multi_add_handle(multi_.get(), easy_.get());
  }

  ~Transfer() { curl_multi_remove_handle(multi_.get(), easy_.get()); }

  /** Returns why it failed; empty when it did not. */
  std::string Run() {
    for (;;) {
      int running = 0;
      if (const CURLMcode code = curl_multi_perform(multi_.get(), &running); code != CURLM_OK) {
        return curl_multi_strerror(code);
      }
      if (options_.progress && !options_.progress(received_, ExpectedBytes())) return "aborted";
      if (running == 0) return Outcome();
      if (RealClock::now() - lastArrival_ > std::chrono::milliseconds(options_.stallTimeoutMs))
        return "timed out";
      curl_multi_poll(multi_.get(), nullptr, 0, kPollMilliseconds, nullptr);
    }
  }

  std::string FinalUrl() const {
    const char* url = Info<char*>(CURLINFO_EFFECTIVE_URL);
    return url == nullptr ? "" : url;
  }

  std::uint64_t ExpectedBytes() const {
    return static_cast<std::uint64_t>(
        std::max<curl_off_t>(Info<curl_off_t>(CURLINFO_CONTENT_LENGTH_DOWNLOAD_T), 0));
  }

  bool WasAnswered() const { return Info<long>(CURLINFO_RESPONSE_CODE) != 0; }

 private:
  static size_t OnData(char* data, size_t /*always one*/, size_t size, void* self) {
    auto& transfer = *static_cast<Transfer*>(self);
    transfer.received_ += size;
    transfer.lastArrival_ = RealClock::now();
    const bool taken =
        transfer.output_ == nullptr || (!transfer.IsTooLarge() && transfer.output_->Write({data, size}));
    return taken ? size : CURL_WRITEFUNC_ERROR;
  }

  bool IsTooLarge() const { return received_ > options_.maxBytes; }

  std::string Outcome() const {
    int queued = 0;
    const CURLMsg* message = curl_multi_info_read(multi_.get(), &queued);
    const CURLcode code = message == nullptr ? CURLE_FAILED_INIT : message->data.result;
    if (IsTooLarge()) return "too large";
    if (code != CURLE_OK && code != CURLE_HTTP_RETURNED_ERROR) return curl_easy_strerror(code);
    // curl is content with a redirect that leads nowhere, but its body is not the document.
    const long status = Info<long>(CURLINFO_RESPONSE_CODE);
    const bool refused =
        code != CURLE_OK || (SchemeOf(FinalUrl()) != "ftp" && status >= kFirstUnsuccessfulStatus);
    return refused ? Format("HTTP status %ld", status) : "";
  }

  template <typename Value>
  void Set(CURLoption option, Value value) {
    curl_easy_setopt(easy_.get(), option, value);
  }

  template <typename Value>
  Value Info(CURLINFO which) const {
    Value value{};
    curl_easy_getinfo(easy_.get(), which, &value);
    return value;
  }

  os::OutputFile* output_;
  const DownloadOptions& options_;
  std::unique_ptr<CURLM, decltype(&curl_multi_cleanup)> multi_{curl_multi_init(), curl_multi_cleanup};
  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> easy_{curl_easy_init(), curl_easy_cleanup};
  std::uint64_t received_ = 0;
  RealClock::time_point lastArrival_ = RealClock::now();
};

/** The URL as curl wants it; nothing when its host cannot exist. */
std::optional<std::string> Prepare(const std::string& url) {
  static std::once_flag started;
  std::call_once(started, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });

  // Worlds write blanks and accented letters into their URLs, and browsers put up with that.
  std::string encoded = PercentEncode(url, kUrlPunctuation);
  if (NamesInvalidHost(encoded)) return std::nullopt;
  return encoded;
}

}  // namespace

ProbeResult Probe(const std::string& url, const DownloadOptions& options) {
  const std::optional<std::string> encoded = Prepare(url);
  if (!encoded) return {};
  Transfer transfer(*encoded, nullptr, options);
  const bool found = transfer.Run().empty();
  return {.answered = transfer.WasAnswered(), .size = found ? transfer.ExpectedBytes() : 0};
}

DownloadResult TransferToFile(const std::string& url, const std::string& file,
                              const DownloadOptions& options) {
  const std::optional<std::string> encoded = Prepare(url);
  if (!encoded) return {.error = "no such host"};
  os::OutputFile output;
  if (!output.Open(file, os::OutputFile::Mode::kTruncate)) return {.error = "cannot write " + file};

  Transfer transfer(*encoded, &output, options);
  if (std::string error = transfer.Run(); !error.empty()) return {.error = std::move(error)};
  return {.file = file, .finalUrl = transfer.FinalUrl()};
}

}  // namespace korvo::web
