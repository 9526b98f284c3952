#pragma once

#include <string>
#include <string_view>

namespace korvo::server {

enum class HttpStatus {
  kOk = 200,
  kBadRequest = 400,
  kNotFound = 404,
  kMethodNotAllowed = 405,
  kUnavailable = 503,
  kGatewayTimeout = 504,
};

struct HttpRequest {
  enum class State { kIncomplete, kComplete, kMalformed };

  State state = State::kIncomplete;
  std::string method;
  /** Without scheme, host or query, and not yet decoded. */
  std::string path;
  std::string query;
  std::string body;

  /** Reads the request that a stream begins with. One that is too large counts as malformed. */
  static HttpRequest Parse(std::string_view stream);

  /** The value of a parameter of the query; empty without it. */
  std::string_view Parameter(std::string_view name) const;
};

/** Every response ends its connection. */
struct HttpResponse {
  HttpStatus status = HttpStatus::kOk;
  std::string contentType = "text/plain";
  std::string body = {};
  /** Whole lines, each with its CR LF. */
  std::string moreHeaders = {};

  static HttpResponse Error(HttpStatus status);
  std::string Head() const;
};

}  // namespace korvo::server
