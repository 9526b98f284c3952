/*
 * A small web server on loopback that answers from a table of prepared responses or from a
 * directory. One thread accepts connections and starts a worker for each; the worker reads the
 * request, records its target, and sends the answer. One mutex guards the tables and thread lists,
 * and one condition variable announces new requests, released paths and ended workers. The last
 * byte of an answer is sent separately, so that a held path keeps its client waiting with an
 * unfinished download.
 */
#include "tests/support/http_server.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <sstream>
#include <system_error>

#include "platform/os/files.h"

namespace korvo::test {
namespace {

constexpr std::chrono::seconds kPatience{30};

// Extra headers must each end in a line break of their own, because the blank line that ends the
// head follows them directly.
std::string Response(int status, const std::string& body, const std::string& headers = "") {
  return "HTTP/1.1 " + std::to_string(status) +
         " Status\r\nConnection: close\r\nContent-Length: " + std::to_string(body.size()) + "\r\n" + headers +
         "\r\n" + body;
}

// Without a question mark, find gives npos and the whole target is returned.
std::string WithoutQuery(const std::string& target) { return target.substr(0, target.find('?')); }

/** The target of the request; empty when the client hangs up first. */
std::string ReadTarget(int connection) {
  std::string request;
  // The head may arrive in several pieces, so it is read up to the blank line. A request body is
  // not waited for.
  while (request.find("\r\n\r\n") == std::string::npos) {
    char buffer[1024];
    const ssize_t count = recv(connection, buffer, sizeof buffer, 0);
    if (count <= 0) return "";
    request.append(buffer, static_cast<size_t>(count));
  }
  std::string method, target;
  std::istringstream(request) >> method >> target;
  return target;
}

void SendAll(int connection, std::string_view bytes) {
  while (!bytes.empty()) {
    // MSG_NOSIGNAL turns a client that has hung up into an error instead of a signal that ends the
    // process. One call may send only a part, hence the loop.
    const ssize_t count = send(connection, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (count <= 0) return;
    bytes.remove_prefix(static_cast<size_t>(count));
  }
}

}  // namespace

HttpServer::HttpServer() : listener_(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  auto* generic = reinterpret_cast<sockaddr*>(&address);
  // The port is still zero, so the system picks a free one, and getsockname reads it back for Url.
  if (bind(listener_, generic, size) != 0 || listen(listener_, SOMAXCONN) != 0 ||
      getsockname(listener_, generic, &size) != 0) {
    throw std::system_error(errno, std::generic_category(), "cannot listen on loopback");
  }
  port_ = ntohs(address.sin_port);
  // Started last, when the listener and port are ready.
  acceptor_ = std::thread([this] { Accept(); });
}

HttpServer::~HttpServer() {
  // Makes the blocked accept fail, which ends the acceptor. After the join no new worker can
  // appear.
  shutdown(listener_, SHUT_RDWR);
  acceptor_.join();
  std::unique_lock lock(mutex_);
  stopping_ = true;
  // Wakes workers that are blocked reading or sending; stopping_ does the same for those waiting
  // on a held path.
  for (const int connection : connections_) shutdown(connection, SHUT_RDWR);
  changed_.notify_all();
  // A worker moves itself to finished_ as its last act under the lock. The lock is needed for
  // that, and waiting gives it up.
  changed_.wait(lock, [this] { return workers_.empty(); });
  lock.unlock();
  for (std::thread& worker : finished_) worker.join();
  close(listener_);
}

std::string HttpServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::string HttpServer::Serve(const std::string& path, const std::string& body) {
  return SetAnswer(path, Response(200, body));
}

std::string HttpServer::Redirect(const std::string& path, const std::string& location) {
  return SetAnswer(path, Response(302, "moved", "Location: " + location + "\r\n"));
}

std::string HttpServer::Fail(const std::string& path, int status) {
  return SetAnswer(path, Response(status, "failed"));
}

std::string HttpServer::ServeCutOff(const std::string& path, const std::string& body) {
  const std::string whole = Response(200, body);
  // Drops half the body, rounded up, but leaves Content-Length as it was: of five bytes two are
  // sent, while five are promised. An empty body is sent whole.
  return SetAnswer(path, whole.substr(0, whole.size() - (body.size() + 1) / 2));
}

void HttpServer::ServeDirectory(const std::string& directory) {
  const std::lock_guard lock(mutex_);
  directory_ = directory;
}

void HttpServer::Hold(const std::string& path) {
  const std::lock_guard lock(mutex_);
  held_.insert(path);
}

void HttpServer::Release(const std::string& path) {
  const std::lock_guard lock(mutex_);
  held_.erase(path);
  changed_.notify_all();
}

bool HttpServer::WaitForRequest(const std::string& path) {
  // A path without a query matches a request with any query; a path with one must match exactly.
  const auto isForPath = [&](const std::string& target) {
    return target == path || WithoutQuery(target) == path;
  };
  std::unique_lock lock(mutex_);
  // Requests recorded before the call count as well, so the order of request and wait does not
  // matter.
  return changed_.wait_for(lock, kPatience,
                           [&] { return std::any_of(requests_.begin(), requests_.end(), isForPath); });
}

std::vector<std::string> HttpServer::Requests() const {
  const std::lock_guard lock(mutex_);
  return requests_;
}

std::string HttpServer::SetAnswer(const std::string& path, std::string answer) {
  const std::lock_guard lock(mutex_);
  answers_[path] = std::move(answer);
  return Url(path);
}

void HttpServer::Accept() {
  for (;;) {
    const int connection = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0 && errno == EINTR) continue;
    if (connection < 0) return;
    std::unique_lock lock(mutex_);
    connections_.insert(connection);
    // Makes the list entry first, so that the thread can be given its own position.
    const auto worker = workers_.emplace(workers_.end());
    // The thread takes the lock before it moves itself along, so by then `worker` holds it.
    *worker = std::thread([this, connection, worker] {
      Answer(connection);
      const std::lock_guard closing(mutex_);
      // Taken out before it is closed, under the same lock, so the destructor cannot shut down a
      // number that the system has given to something else.
      connections_.erase(connection);
      close(connection);
      // A thread cannot join itself, so it leaves its entry for others to join. Splicing keeps the
      // iterator valid.
      finished_.splice(finished_.end(), workers_, worker);
      changed_.notify_all();
    });
    std::list<std::thread> finished;
    // Joins the workers that have ended so far, so that they do not pile up until the destructor.
    finished.swap(finished_);
    lock.unlock();
    for (std::thread& thread : finished) thread.join();
  }
}

void HttpServer::Answer(int connection) {
  const std::string target = ReadTarget(connection);
  if (target.empty()) return;
  const std::string path = WithoutQuery(target);

  std::unique_lock lock(mutex_);
  // Recorded before anything is sent, so WaitForRequest returns even while the answer is held.
  requests_.push_back(target);
  changed_.notify_all();
  const std::string answer = AnswerFor(path);
  lock.unlock();

  // An answer has at least a status line, so it is not empty and a last byte exists.
  SendAll(connection, std::string_view(answer).substr(0, answer.size() - 1));
  lock.lock();
  changed_.wait(lock, [&] { return stopping_ || !held_.contains(path); });
  lock.unlock();
  SendAll(connection, answer.substr(answer.size() - 1));
}

// The caller must hold the lock. A prepared answer wins over a file in the directory, and without
// either the result is a 404.
std::string HttpServer::AnswerFor(const std::string& path) const {
  if (const auto found = answers_.find(path); found != answers_.end()) return found->second;
  const std::optional<std::string> file = directory_ ? os::ReadFile(*directory_ + path) : std::nullopt;
  return file ? Response(200, *file) : Response(404, "not found");
}

}  // namespace korvo::test
