#pragma once

#include <functional>
#include <map>

#include "platform/mv3d/load/gzip.h"
#include "platform/mv3d/load/urls.h"
#include "platform/mv3d/value.h"

namespace korvo::mv3d {

/** Gets files in the background: local ones by reading them, remote ones by asking the browser's client. */
class Loader {
 public:
  struct File {
    OriginPtr origin;  // for what is written in it
    std::string fragment;
    std::string bytes;
  };

  struct Order {
    MFString urls;  // tried in this order
    OriginPtr origin;
    /** False when the file is of no use, which moves on to the next URL. */
    std::function<bool(const File&)> accept;
    std::function<void()> giveUp = nullptr;
    /** A file arrived that is too large or a broken gzip; the next URL is tried all the same. */
    std::function<void(ZipProblem)> unreadable = nullptr;
  };

  struct Client {
    std::function<void(const std::string& url)> request;
    std::function<void(const std::string& url)> reportError;
    std::function<void()> wake;
  };

  struct Job;
  /** Dropping it cancels the order. */
  using Ticket = std::shared_ptr<Job>;

  explicit Loader(Client client) : client_(std::move(client)) {}

  void setMayRead(std::function<bool(const std::string& path)> check) { mayRead_ = std::move(check); }

  /** The order's functions are called from a later Run(). */
  [[nodiscard]] Ticket Fetch(Order order);

  /** `file` is empty when the download failed. */
  void Answer(const std::string& url, const std::string& file);
  void RepeatRequests();

  /** Takes every order one step further. */
  void Run();

 private:
  struct Download {
    std::vector<std::weak_ptr<Job>> jobs;
    bool forWorld = false;
    bool requested = false;
  };

  void Step(const Ticket& job);
  bool Begin(const Ticket& job, const std::string& url);
  static bool Offer(Job& job);
  void MakeReady(const Ticket& job);
  void SendRequests();

  Client client_;
  std::function<bool(const std::string&)> mayRead_ = [](const std::string&) { return true; };
  std::vector<std::weak_ptr<Job>> ready_;
  std::map<std::string, Download> downloads_;
};

}  // namespace korvo::mv3d
