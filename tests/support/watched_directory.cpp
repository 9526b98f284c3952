/*
 * Collects the names of touched files from an inotify descriptor, which is opened non-blocking so
 * that TakeTouched drains what is queued and returns instead of waiting.
 */
#include "tests/support/watched_directory.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace korvo::test {

WatchedDirectory::WatchedDirectory() : events_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
  if (inotify_add_watch(events_.get(), path().c_str(), IN_ALL_EVENTS) < 0)
    throw std::system_error(errno, std::generic_category(), "cannot watch " + path());
}

std::set<std::string> WatchedDirectory::TakeTouched() {
  std::set<std::string> names;
  alignas(inotify_event) char buffer[4096];
  for (ssize_t size; (size = read(events_.get(), buffer, sizeof buffer)) > 0;) {
    for (const char* at = buffer; at < buffer + size;) {
      const auto* event = reinterpret_cast<const inotify_event*>(at);
      // An event without a name concerns the directory itself.
      names.insert(event->len > 0 ? event->name : ".");
      // Records vary in length: len counts the name together with its padding, so it leads to the
      // next header.
      at += sizeof *event + event->len;
    }
  }
  return names;
}

}  // namespace korvo::test
