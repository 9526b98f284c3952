/*
 * Decodes login packets and collects them through the script's packet callback, in the order in
 * which they come.
 */
#include "tests/support/net/logins.h"

#include "server/wire/codec.h"
#include "server/wire/protocol.h"

namespace korvo::test {

std::optional<Login> LoginIn(std::string_view packet) {
  server::Reader in(packet);
  if (in.u8() != server::kOpenSession) return std::nullopt;
  // Fields that are not kept must still be read, since each read moves on to the next field.
  in.u32();  // the protocol version
  in.u16();  // the sequence
  Login login{.user = std::string(server::UpToNul(in.text()))};
  in.u8();
  login.password = server::UpToNul(in.text());
  return in.ok() ? std::optional(login) : std::nullopt;
}

Logins::Logins(TestNetwork& network) : network_(network) {
  network_.script().onPacket = [this](server::BytesView packet) {
    if (auto login = LoginIn(packet)) logins_.push_back(std::move(*login));
  };
}

// The callback holds this object's address, so it has to go before the object does.
Logins::~Logins() { network_.script().onPacket = nullptr; }

}  // namespace korvo::test
