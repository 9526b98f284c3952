#pragma once

#include <optional>

#include "server/gateway/http.h"
#include "server/wire/path.h"

namespace korvo::server {

/** Fetches a file that a member has offered from that member's client, for the "/ftfetch?" page. */
class FileFetch {
 public:
  struct Link {
    std::uint32_t offer;
    std::uint32_t avatar;
  };

  static bool IsFor(const HttpRequest& request);
  /** What a request's "FID" and "CID" name; nothing if either is missing or malformed. */
  static std::optional<Link> LinkIn(const HttpRequest& request);

  /** The client returns `ticket` with every chunk. */
  FileFetch(Outlet& outlet, const Path& path, std::uint32_t offer, std::uint32_t ticket, Ticks now);

  /** Takes a kFileChunk packet, if it is the next one of this fetch. */
  void OnChunk(Address sender, BytesView packet, Ticks now);
  /** Asks for more where that is due. Returns the page once there is one. */
  std::optional<HttpResponse> Advance(Ticks now);

 private:
  std::optional<HttpResponse> Outcome() const;

  Outlet& outlet_;
  Path path_;
  std::uint32_t offer_;
  std::uint32_t ticket_;
  /** The offer's block so far: mode letter, size in hexadecimal, NUL, name, NUL, content. */
  Bytes block_;
  std::size_t askedUpTo_ = 0;
  bool ended_ = false;
  Ticks lastAsked_ = 0;
  Ticks lastProgress_;
};

}  // namespace korvo::server
