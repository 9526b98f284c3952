// The texts of the HTTP tunnel: frames as lines, requests, and replies.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/os/address.h"

namespace korvo {

constexpr int32_t kTunnelVersion = 1;

/** A frame as a "t=" line, with its CR LF. */
std::string chnHttpEncode(std::string_view frame);

/** The bytes that the text after "t=" stands for. */
std::string chnHttpDecode(std::string_view text);

/** One POST. It is kept until it is answered; the server knows a repeat by its random field. */
class chnHttpRequest {
 public:
  chnHttpRequest(os::Address server, uint32_t tunnelId, std::string_view lines);

  /** The whole request, stamped with the current time so that no cache answers it. */
  std::string Text() const;

 private:
  std::string beforeTime_;
  std::string afterTime_;
};

/** Cuts a reply into the keyed lines of its body. A reply whose status is not 2xx yields none. */
class chnHttpReplyReader {
 public:
  struct Line {
    char key;  // the letter before the '='
    std::string_view value;
  };

  void Feed(std::string_view bytes);

  /** The next keyed line, good until the next Feed. */
  std::optional<Line> Next();

  /** Whether reading on is pointless: it is an error page, or holds a line that no frame can fill. */
  bool failed() const { return failed_; }

 private:
  std::optional<std::string_view> NextLine();

  std::string buffer_;
  size_t taken_ = 0;
  bool statusSeen_ = false;
  bool failed_ = false;
};

}  // namespace korvo
