#pragma once

#include <condition_variable>
#include <list>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace korvo::test {

/** A web server on a free loopback port, answering on threads of its own. Paths begin with "/"; the query of
 * a request plays no part in finding its answer. A path that nothing serves is a 404. */
class HttpServer {
 public:
  HttpServer();
  ~HttpServer();
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  int port() const { return port_; }
  std::string Url(const std::string& path) const;

  /** Returns the document's URL, as do the other calls that set up a path. */
  std::string Serve(const std::string& path, const std::string& body);
  std::string Redirect(const std::string& path, const std::string& location);
  std::string Fail(const std::string& path, int status);
  /** Announces the whole body, sends half of it and hangs up. */
  std::string ServeCutOff(const std::string& path, const std::string& body);
  /** Answers every other path from the files below this directory. */
  void ServeDirectory(const std::string& directory);

  /** A slow server: answers for this path stop before their last byte until `Release`. */
  void Hold(const std::string& path);
  void Release(const std::string& path);

  /** Blocks until this path, or this path with this query, has been asked for. False if that does not
   *  happen in time. */
  bool WaitForRequest(const std::string& path);
  /** What was asked for so far, queries included, in order. */
  std::vector<std::string> Requests() const;

 private:
  std::string SetAnswer(const std::string& path, std::string answer);
  void Accept();
  void Answer(int connection);
  std::string AnswerFor(const std::string& path) const;

  int listener_ = -1;
  int port_ = 0;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::map<std::string, std::string> answers_;
  std::optional<std::string> directory_;
  std::set<std::string> held_;
  std::vector<std::string> requests_;
  std::set<int> connections_;
  bool stopping_ = false;
  // A connection's thread moves to finished_ as it ends, and is joined when the next connection comes.
  std::list<std::thread> workers_, finished_;
  std::thread acceptor_;
};

}  // namespace korvo::test
