#include "netlib/transport/chnhttp.h"

#include <algorithm>

#include "platform/os/clock.h"
#include "platform/os/random.h"
#include "platform/os/strings.h"

namespace korvo {
namespace {

constexpr size_t kLongestLine = 24617;

// Bytes that proxies might tamper with, and the letters from 'Q' on that stand for them.
constexpr std::string_view kEscaped = "&?+\xFF\\<>=";
constexpr char kFirstEscapeLetter = 'Q';
constexpr char kLetterForZero = 'G';
constexpr uint8_t kSmallValues = 10;
constexpr std::string_view kHexDigits = "0123456789ABCDEF";

bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

void AppendEncoded(std::string& line, char c) {
  const auto byte = static_cast<uint8_t>(c);
  if (const size_t escape = kEscaped.find(c); escape != kEscaped.npos) {
    line += static_cast<char>(kFirstEscapeLetter + escape);
  } else if (byte < kSmallValues) {
    line += static_cast<char>(kLetterForZero + byte);
  } else if (c == ' ') {
    line += '+';
  } else if (byte > ' ' && byte <= '~' && !IsUpper(c) && !IsDigit(c)) {
    line += c;
  } else {
    line += kHexDigits[byte >> 4];
    line += kHexDigits[byte & 0xF];
  }
}

char DecodeSingle(char c) {
  if (!IsUpper(c)) return c == '+' ? ' ' : c;
  const auto escape = static_cast<size_t>(c - kFirstEscapeLetter);
  return escape < kEscaped.size() ? kEscaped[escape] : static_cast<char>(c - kLetterForZero);
}

uint32_t Reversed(uint32_t word) {
  return word << 24 | (word & 0xFF00) << 8 | (word >> 8 & 0xFF00) | word >> 24;
}

// A status of 2xx.
bool IsSuccess(std::string_view statusLine) {
  constexpr int32_t kStatusesPerClass = 100;
  constexpr int32_t kSuccessClass = 2;
  const size_t blank = statusLine.find(' ');
  return statusLine.starts_with("HTTP/") && blank != statusLine.npos &&
         LeadingInt(statusLine.substr(blank)) / kStatusesPerClass == kSuccessClass;
}

}  // namespace

std::string chnHttpEncode(std::string_view frame) {
  std::string line = "t=";
  for (const char c : frame) AppendEncoded(line, c);
  return line += "\r\n";
}

std::string chnHttpDecode(std::string_view text) {
  std::string bytes;
  size_t highDigit = kHexDigits.npos;
  for (const char c : text) {
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
    const size_t digit = kHexDigits.find(c);
    if (digit == kHexDigits.npos) {
      bytes += DecodeSingle(c);
    } else if (highDigit == kHexDigits.npos) {
      highDigit = digit;
    } else {
      bytes += static_cast<char>(highDigit << 4 | digit);
      highDigit = kHexDigits.npos;
    }
  }
  return bytes;
}

chnHttpRequest::chnHttpRequest(os::Address server, uint32_t tunnelId, std::string_view lines)
    : beforeTime_(Format("POST http://%s/%08x/", os::AddressText(server).c_str(), os::Random32())) {
  const std::string body = Format("v=%d\r\n", kTunnelVersion).append(lines);
  afterTime_ = Format(
                   "/%08x/httptunnel.pl HTTP/1.0\r\n"
                   "User-Agent: veltrex Mirovan HTTP Tunnelling\r\n"
                   "Cache-Policy: no-cache no-share\r\n"
                   "Content-length: %zu\r\n\r\n",
                   Reversed(tunnelId), body.size()) +
               body;
}

std::string chnHttpRequest::Text() const {
  return beforeTime_ + Format("%08x", static_cast<uint32_t>(os::NowUnixSeconds())) + afterTime_;
}

void chnHttpReplyReader::Feed(std::string_view bytes) {
  buffer_.erase(0, taken_).append(bytes);
  taken_ = 0;
}

std::optional<std::string_view> chnHttpReplyReader::NextLine() {
  const std::string_view waiting = std::string_view(buffer_).substr(taken_);
  const size_t end = waiting.find('\n');
  failed_ = std::min(end, waiting.size()) > kLongestLine + 1;
  if (failed_ || end == waiting.npos) return std::nullopt;
  taken_ += end + 1;
  return waiting.substr(0, end + 1);
}

std::optional<chnHttpReplyReader::Line> chnHttpReplyReader::Next() {
  while (!failed_) {
    const auto line = NextLine();
    if (!line) break;
    if (!statusSeen_) {
      statusSeen_ = true;
      failed_ = !IsSuccess(*line);
    } else if (line->size() > 2 && line->size() <= kLongestLine && (*line)[1] == '=') {
      return Line{line->front(), line->substr(2)};
    }
  }
  return std::nullopt;
}

}  // namespace korvo
