/*
 * Converts IPv4 addresses between text and number and looks up host names, either on the caller's
 * thread or in the background. Both ways first try AnswerWithoutAsking, so that names whose answer
 * is already known need neither the resolver nor a thread.
 */
#include "platform/os/address.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <thread>

#include "platform/os/strings.h"

namespace korvo::os {
namespace {

std::optional<LookupResult> AnswerWithoutAsking(const std::string& name) {
  if (const auto host = ParseHost(name)) return LookupResult{*host};
  if (EqualsNoCase(name, "localhost")) return LookupResult{kLoopbackHost};
  if (name.empty() || EndsWithNoCase(name, ".invalid")) return LookupResult{0, LookupError::kNotFound};
  return std::nullopt;
}

}  // namespace

std::optional<uint32_t> ParseHost(std::string_view dotted) {
  in_addr address{};
  if (inet_pton(AF_INET, std::string(dotted).c_str(), &address) != 1) return std::nullopt;
  return ntohl(address.s_addr);
}

std::string HostText(uint32_t host) {
  const in_addr address{htonl(host)};
  char text[INET_ADDRSTRLEN];
  return inet_ntop(AF_INET, &address, text, sizeof text);
}

std::string AddressText(Address address) {
  return HostText(address.host) + ':' + std::to_string(address.port);
}

LookupResult LookUpHost(const std::string& name) {
  if (const auto answer = AnswerWithoutAsking(name)) return *answer;
  addrinfo wanted{};
  // Asking for IPv4 alone is what makes the cast to sockaddr_in below valid.
  wanted.ai_family = AF_INET;
  addrinfo* found = nullptr;
  switch (getaddrinfo(name.c_str(), nullptr, &wanted, &found)) {
    case 0: break;
    case EAI_AGAIN: return {0, LookupError::kTryAgain};
    case EAI_NONAME:
    case EAI_FAIL: return {0, LookupError::kNotFound};
    default: return {0, LookupError::kNoData};
  }
  // The first address found is taken, and copied out before the list is freed.
  const uint32_t host = ntohl(reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr.s_addr);
  freeaddrinfo(found);
  return {host};
}

std::optional<uint32_t> OwnHost() {
  static const LookupResult own = [] {
    char name[HOST_NAME_MAX + 1] = {};
    // The last byte stays zero, so even a cut-off name is terminated.
    gethostname(name, sizeof name - 1);
    return LookUpHost(name);
  }();
  return own.error == LookupError::kNone ? std::optional(own.host) : std::nullopt;
}

struct BackgroundLookup::State {
  LookupResult result;
  std::atomic<bool> done = false;
};

BackgroundLookup::BackgroundLookup(const std::string& name) : state_(std::make_shared<State>()) {
  // The closure shares ownership of the state, so the thread can still write its result after the
  // BackgroundLookup is gone.
  const auto lookUp = [state = state_, name] {
    state->result = LookUpHost(name);
    // Set last: whoever sees done as true also sees the whole result.
    state->done = true;
  };
  if (AnswerWithoutAsking(name)) {
    // Run in place, so Result has the answer as soon as the constructor returns.
    lookUp();
  } else {
    std::thread(lookUp).detach();
  }
}

std::optional<LookupResult> BackgroundLookup::Result() const {
  if (!state_->done) return std::nullopt;
  return state_->result;
}

}  // namespace korvo::os
