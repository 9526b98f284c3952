#pragma once

#include "server/wire/codec.h"

namespace korvo::server {

/** Makes a relative URL one of the served files, at the address by which the client knows the server. */
inline std::string ServedUrl(std::string_view url, Address server) {
  if (url.empty() || url.find("://") != std::string_view::npos) return std::string(url);
  if (url.front() == '/') url.remove_prefix(1);
  return "http://" + os::AddressText(server) + '/' + std::string(url);
}

}  // namespace korvo::server
