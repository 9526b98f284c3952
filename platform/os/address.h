#pragma once

#include <compare>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace korvo::os {

inline constexpr uint32_t kAnyHost = 0;
inline constexpr uint32_t kLoopbackHost = 0x7f000001;

/** An IPv4 address and a port, both in host byte order. */
struct Address {
  uint32_t host = 0;
  uint16_t port = 0;

  // The comparison that the compiler writes sets a result against a literal 0, which looks like a null.
  auto operator<=>(const Address&) const = default;  // NOLINT(modernize-use-nullptr)
};

/** "127.0.0.1" to a number, and back; with the port, "127.0.0.1:2000". */
std::optional<uint32_t> ParseHost(std::string_view dotted);
std::string HostText(uint32_t host);
std::string AddressText(Address address);

enum class LookupError { kNone, kNotFound, kTryAgain, kNoData };

struct LookupResult {
  uint32_t host = 0;
  LookupError error = LookupError::kNone;
};

/** Finds a host's address, and may block. Dotted addresses and names under ".invalid" are answered at once.
 */
LookupResult LookUpHost(const std::string& name);

/** The address that this machine's own name stands for, if any. It is looked up only once. */
std::optional<uint32_t> OwnHost();

/** LookUpHost on a thread of its own. Dropping it never waits. */
class BackgroundLookup {
 public:
  explicit BackgroundLookup(const std::string& name);

  /** Nothing while the answer is outstanding. */
  std::optional<LookupResult> Result() const;

 private:
  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace korvo::os
