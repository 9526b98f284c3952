/*
 * Works through orders of URLs: a file is read from disk, directly or after the client has
 * downloaded it, then unzipped and offered to the order, until one is accepted or the URLs run
 * out. Fetch and Answer queue jobs and wake the client; Run steps the queued jobs and then sends
 * requests. Jobs are held weakly here, so the ticket from Fetch is what keeps an order going.
 * Orders for the same remote URL share a download.
 */
#include "platform/mv3d/load/loader.h"

#include <algorithm>
#include <utility>

#include "platform/mv3d/load/gzip.h"
#include "platform/os/files.h"
#include "platform/web/url.h"

namespace korvo::mv3d {
namespace {

// The world's downloads are counted apart, so that guests on slow servers cannot hold them up.
constexpr int kWorldDownloadsAtOnce = 8;
constexpr int kGuestDownloadsAtOnce = 32;

// Walks up the chain of including files. Origins made by Offer have an includer; the one without,
// where the walk ends, is neither compared nor counted.
bool WouldNestTooDeepOrInItself(const std::string& url, const Origin& origin) {
  int depth = 0;
  for (const Origin* file = &origin; file->includer; file = file->includer.get()) {
    if (file->url == url || ++depth > kMaxFileDepth) return true;
  }
  return false;
}

/** Nothing when the file is missing or larger than `limit`; `problem` says whether it was the latter. */
std::optional<std::string> ReadWithin(const std::string& path, std::size_t limit, ZipProblem& problem) {
  std::optional<std::string> bytes = os::ReadFile(path, limit);
  const std::optional<os::FileInfo> file = bytes ? std::nullopt : os::Stat(path);
  problem = file && file->size > limit ? ZipProblem::kTooLarge : ZipProblem::kNone;
  return bytes;
}

}  // namespace

struct Loader::Job {
  Order order;
  std::size_t nextUrl = 0;
  std::optional<Location> underWay = {};
  std::optional<std::string> bytes = {};
  ZipProblem problem = ZipProblem::kNone;

  std::size_t limit() const { return order.origin->realm->allowance().fileBytes; }
};

Loader::Ticket Loader::Fetch(Order order) {
  // An order left with no URLs is queued all the same, and gives up in the next Run.
  std::erase(order.urls, "");
  auto job = std::make_shared<Job>(Job{std::move(order)});
  MakeReady(job);
  return job;
}

void Loader::MakeReady(const Ticket& job) {
  ready_.push_back(job);
  client_.wake();
}

void Loader::Answer(const std::string& url, const std::string& file) {
  // The entry is taken out, so an answer that no download waits for is ignored.
  const auto download = downloads_.extract(url);
  if (!download) return;
  for (const std::weak_ptr<Job>& waiting : download.mapped().jobs) {
    const Ticket job = waiting.lock();
    if (!job) continue;
    job->bytes = ReadWithin(file, job->limit(), job->problem);
    MakeReady(job);
  }
  client_.wake();
}

void Loader::RepeatRequests() {
  for (auto& [url, download] : downloads_) download.requested = false;
  client_.wake();
}

void Loader::Run() {
  // The queue is emptied first, because the functions called from Step may call Fetch; what they
  // add waits for the next Run.
  for (const std::weak_ptr<Job>& ready : std::exchange(ready_, {})) {
    if (const Ticket job = ready.lock()) Step(job);
  }
  SendRequests();
}

void Loader::Step(const Ticket& job) {
  const Order& order = job->order;
  for (; job->nextUrl < order.urls.size(); ++job->nextUrl) {
    const std::string& url = order.urls[job->nextUrl];
    // After a download underWay is still set, so the same URL is not begun again and its bytes go
    // on to Offer.
    if (!job->underWay && Begin(job, url)) return;
    if (Offer(*job)) return;
    // Taking the problem out keeps it from being reported again for the next URL.
    if (const ZipProblem problem = std::exchange(job->problem, ZipProblem::kNone);
        problem != ZipProblem::kNone && order.unreadable)
      order.unreadable(problem);
    client_.reportError(url);
  }
  if (order.giveUp) order.giveUp();
}

/** True when the job now waits for a download; otherwise it has its bytes, or will get none. */
bool Loader::Begin(const Ticket& job, const std::string& url) {
  const Origin& origin = *job->order.origin;
  Realm& realm = *origin.realm;
  if (realm.filesUsed >= realm.allowance().files) return false;
  // URLs that are refused below count as well. With an allowance of 2, the third URL of a realm
  // gets nothing.
  ++realm.filesUsed;
  job->underWay = Locate(url, origin);
  if (!job->underWay || WouldNestTooDeepOrInItself(job->underWay->url, origin)) return false;

  if (const std::optional<std::string> path = web::LocalPathOf(job->underWay->url)) {
    if (origin.reachesLocalFiles && mayRead_(*path))
      job->bytes = ReadWithin(*path, job->limit(), job->problem);
    return false;
  }
  Download& download = downloads_[job->underWay->url];
  download.jobs.push_back(job);
  download.forWorld |= !realm.guest;
  return true;
}

bool Loader::Offer(Job& job) {
  const std::optional<Location> location = std::exchange(job.underWay, std::nullopt);
  std::optional<std::string> bytes = std::exchange(job.bytes, std::nullopt);
  if (bytes) bytes = Unzipped(std::move(*bytes), job.limit(), &job.problem);
  // Bytes exist only for a URL that was located, so `location` may be dereferenced from here on.
  if (!bytes) return false;
  const OriginPtr& includer = job.order.origin;
  const bool local = web::LocalPathOf(location->url).has_value();
  return job.order.accept({std::make_shared<Origin>(Origin{includer->realm, location->url, local, includer}),
                           location->fragment, std::move(*bytes)});
}

void Loader::SendRequests() {
  // Downloads whose orders have all been dropped free their room here.
  std::erase_if(downloads_, [](const auto& entry) {
    const auto& jobs = entry.second.jobs;
    return std::all_of(jobs.begin(), jobs.end(), [](const auto& job) { return job.expired(); });
  });
  int worldRoom = kWorldDownloadsAtOnce, guestRoom = kGuestDownloadsAtOnce;
  for (const auto& [url, download] : downloads_) {
    if (download.requested) --(download.forWorld ? worldRoom : guestRoom);
  }
  for (auto& [url, download] : downloads_) {
    int& room = download.forWorld ? worldRoom : guestRoom;
    // Room can fall below zero, since a guest's requested download counts as the world's once the
    // world wants it too: with nine such downloads, worldRoom is -1.
    if (download.requested || room <= 0) continue;
    --room;
    download.requested = true;
    client_.request(url);
  }
}

}  // namespace korvo::mv3d
