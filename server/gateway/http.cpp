/*
 * Parses a request from the octets received so far and formats the head of a response. Parse()
 * keeps nothing between calls, so the caller passes the whole stream from its beginning again
 * until the state is no longer incomplete. Of the header lines only Content-Length is used. The
 * parts are copied, so a complete request does not depend on the stream's buffer.
 */
#include "server/gateway/http.h"

#include "server/wire/numbers.h"

namespace korvo::server {
namespace {

constexpr std::size_t kMaxHead = 16 << 10;
constexpr std::size_t kMaxBody = 4 << 20;
constexpr std::string_view kEndOfHead = "\r\n\r\n";
constexpr std::string_view kContentLength = "content-length:";
constexpr std::string_view kScheme = "http://";

// The words of the request line.
enum RequestWord : std::size_t { kMethodWord, kTargetWord, kVersionWord, kRequestLineWords };

const char* ReasonOf(HttpStatus status) {
  switch (status) {
    case HttpStatus::kOk: return "OK";
    case HttpStatus::kBadRequest: return "Bad Request";
    case HttpStatus::kNotFound: return "Not Found";
    case HttpStatus::kMethodNotAllowed: return "Method Not Allowed";
    case HttpStatus::kUnavailable: return "Service Unavailable";
    case HttpStatus::kGatewayTimeout: return "Gateway Timeout";
  }
  return "";
}

// A client that takes this server for its HTTP proxy sends the whole URL.
std::string_view WithoutOrigin(std::string_view target) {
  if (!StartsWithNoCase(target, kScheme)) return target;
  const std::size_t slash = target.find('/', kScheme.size());
  return slash == std::string_view::npos ? "/" : target.substr(slash);
}

// The first such line counts. Without one the length is 0; nothing is returned if its value is no
// number, which makes the request malformed.
std::optional<std::uint32_t> BodyLength(const std::vector<std::string_view>& lines) {
  for (const std::string_view line : lines) {
    if (StartsWithNoCase(line, kContentLength)) return ParseNumber(Trim(line.substr(kContentLength.size())));
  }
  return 0;
}

}  // namespace

HttpRequest HttpRequest::Parse(std::string_view stream) {
  // The head must end within the first 16 KiB, so a client that never ends it is refused instead
  // of being buffered on and on.
  const std::size_t headSize = stream.substr(0, kMaxHead).find(kEndOfHead);
  if (headSize == std::string_view::npos)
    return {stream.size() < kMaxHead ? State::kIncomplete : State::kMalformed};

  const std::vector<std::string_view> lines = SplitLines(stream.substr(0, headSize));
  const std::vector<std::string_view> words = Split(lines.empty() ? "" : lines.front(), ' ');
  const std::optional<std::uint32_t> length = BodyLength(lines);
  // The length is judged before the body is awaited, so an excessive one is refused at once.
  if (words.size() != kRequestLineWords || !length || *length > kMaxBody) return {State::kMalformed};
  const std::string_view body = stream.substr(headSize + kEndOfHead.size(), *length);
  if (body.size() < *length) return {State::kIncomplete};

  const std::string_view target = WithoutOrigin(words[kTargetWord]);
  const std::size_t mark = target.find('?');
  const std::string_view query = mark == std::string_view::npos ? "" : target.substr(mark + 1);
  // Without a '?', mark is npos and substr() takes the whole target.
  return {State::kComplete, std::string(words[kMethodWord]), std::string(target.substr(0, mark)),
          std::string(query), std::string(body)};
}

// In "FID=F1c&CID=2", "CID" gives "2"; the test for '=' keeps "CIDX=3" from matching. The value is
// not decoded, and it is a view into the query, so it must not outlive the request.
std::string_view HttpRequest::Parameter(std::string_view name) const {
  for (const std::string_view pair : Split(query, '&')) {
    if (pair.starts_with(name) && pair.substr(name.size()).starts_with('='))
      return pair.substr(name.size() + 1);
  }
  return {};
}

HttpResponse HttpResponse::Error(HttpStatus status) {
  return {.status = status, .body = std::string(ReasonOf(status)) + '\n'};
}

std::string HttpResponse::Head() const {
  // The length is that of the body even if the caller then sends none, as for HEAD. The last CR LF
  // makes the blank line that ends the head.
  return Format(
      "HTTP/1.0 %d %s\r\nContent-Type: %s\r\nContent-Length: %zu\r\nCache-Control: no-cache\r\n"
      "Connection: close\r\n%s\r\n",
      static_cast<int>(status), ReasonOf(status), contentType.c_str(), body.size(), moreHeaders.c_str());
}

}  // namespace korvo::server
