/*
 * Inflates gzip bytes in memory with zlib, step by step and under a size limit, and hands other
 * bytes back as they are.
 */
#include "platform/mv3d/load/gzip.h"

#include <zlib.h>

namespace korvo::mv3d {
namespace {

bool StartsGzip(const Bytef* bytes, uInt size) { return size >= 2 && bytes[0] == 0x1f && bytes[1] == 0x8b; }

}  // namespace

std::optional<std::string> Unzipped(std::string bytes, std::size_t limit, ZipProblem* problem) {
  // Adding 16 to the window bits makes zlib take a gzip wrapper only.
  constexpr int kGzipOnly = 16 + MAX_WBITS;
  constexpr uInt kStep = 64 * 1024;
  const auto fail = [problem](ZipProblem why) {
    if (problem) *problem = why;
    return std::nullopt;
  };
  if (problem) *problem = ZipProblem::kNone;
  if (!bytes.starts_with("\x1f\x8b")) return bytes;

  z_stream stream{};
  if (inflateInit2(&stream, kGzipOnly) != Z_OK) return fail(ZipProblem::kBroken);
  stream.next_in = reinterpret_cast<Bytef*>(bytes.data());
  stream.avail_in = static_cast<uInt>(bytes.size());
  std::string text;
  std::size_t size = 0;
  int status = Z_OK;
  // The limit is tested between steps, so the text can pass it by one step at most: with a limit
  // of 100000, the loop stops at 131072, after two steps.
  while (status == Z_OK && size <= limit) {
    text.resize(size + kStep);
    stream.next_out = reinterpret_cast<Bytef*>(text.data() + size);
    stream.avail_out = kStep;
    status = inflate(&stream, Z_NO_FLUSH);
    size = text.size() - stream.avail_out;
    // As gzip itself does, a file of several members is read as their texts one after the other.
    if (status == Z_STREAM_END && StartsGzip(stream.next_in, stream.avail_in) &&
        inflateReset(&stream) == Z_OK)
      status = Z_OK;
  }
  inflateEnd(&stream);
  if (size > limit) return fail(ZipProblem::kTooLarge);
  // Input that is cut short ends the loop with another status than Z_STREAM_END.
  if (status != Z_STREAM_END) return fail(ZipProblem::kBroken);
  text.resize(size);
  return text;
}

}  // namespace korvo::mv3d
