#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/net/test_network.h"

namespace korvo::test {

/** What a login carried, as the community server reads it. */
struct Login {
  std::string user;
  std::string password;

  bool operator==(const Login&) const = default;
  friend void PrintTo(const Login& login, std::ostream* out) {
    *out << login.user << " / " << login.password;
  }
};

/** What the packet carries, if it is a login. */
std::optional<Login> LoginIn(std::string_view packet);

/** Notes every login that reaches the server of a test network, for as long as it lives. It takes the
 *  script's onPacket. */
class Logins {
 public:
  explicit Logins(TestNetwork& network);
  ~Logins();
  Logins(const Logins&) = delete;
  Logins& operator=(const Logins&) = delete;

  const std::vector<Login>& all() const { return logins_; }
  /** The latest; an empty one when none has come. */
  Login Last() const { return logins_.empty() ? Login{"(none)", "(none)"} : logins_.back(); }

 private:
  TestNetwork& network_;
  std::vector<Login> logins_;
};

}  // namespace korvo::test
