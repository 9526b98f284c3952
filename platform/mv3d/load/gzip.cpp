#include "platform/mv3d/load/gzip.h"

#include <zlib.h>

namespace korvo::mv3d {

std::optional<std::string> Unzipped(std::string bytes, std::size_t limit) {
  constexpr int kGzipOnly = 16 + MAX_WBITS;
  constexpr uInt kStep = 64 * 1024;
  if (!bytes.starts_with("\x1f\x8b")) return bytes;

  z_stream stream{};
  if (inflateInit2(&stream, kGzipOnly) != Z_OK) return std::nullopt;
  stream.next_in = reinterpret_cast<Bytef*>(bytes.data());
  stream.avail_in = static_cast<uInt>(bytes.size());
  std::string text;
  int status = Z_OK;
  while (status == Z_OK && stream.total_out <= limit) {
    text.resize(stream.total_out + kStep);
    stream.next_out = reinterpret_cast<Bytef*>(text.data() + stream.total_out);
    stream.avail_out = kStep;
    status = inflate(&stream, Z_NO_FLUSH);
  }
  text.resize(stream.total_out);
  inflateEnd(&stream);
  if (status != Z_STREAM_END || text.size() > limit) return std::nullopt;
  return text;
}

}  // namespace korvo::mv3d
