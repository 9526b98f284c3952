/*
 * Unpacks a whole ZIP archive held in memory. ReadZip finds the end record at the back, which
 * tells how many entries there are and where the directory starts, then walks the directory and
 * has Extract follow each entry to its data. Fields are read through a Cursor whose failure
 * sticks, so a run of them can be read first and ok() asked once afterwards. One bad entry
 * discards the entries read before it.
 */
#include "platform/web/zip_archive.h"

#define ZLIB_CONST
#include <zlib.h>

#include <cstdint>

namespace korvo::web {
namespace {

constexpr std::string_view kEndMark = "PK\x05\x06";
constexpr std::string_view kDirectoryMark = "PK\x01\x02";
constexpr std::string_view kFileMark = "PK\x03\x04";
constexpr std::uint32_t kStored = 0;
constexpr std::uint32_t kDeflated = 8;

/** A bounded cursor over little-endian fields. After the first overrun it reads nothing and is not `ok`. */
class Cursor {
 public:
  Cursor(std::string_view archive, size_t position) : rest_(archive) { Take(position); }

  // A count beyond the rest takes nothing at all: asking for 4 with 3 bytes left gives an empty
  // view and clears ok_ for good.
  std::string_view Take(size_t count) {
    ok_ = ok_ && count <= rest_.size();
    const std::string_view taken = rest_.substr(0, ok_ ? count : 0);
    rest_.remove_prefix(taken.size());
    return taken;
  }
  void Expect(std::string_view mark) { ok_ = Take(mark.size()) == mark; }
  std::uint32_t u8() {
    const std::string_view byte = Take(1);
    return byte.empty() ? 0 : static_cast<unsigned char>(byte[0]);
  }
  std::uint32_t u16() {
    // Read in a statement of its own, because the operands of | have no fixed order; the bytes 34
    // 12 must give 0x1234.
    const std::uint32_t low = u8();
    return low | u8() << 8;
  }
  std::uint32_t u32() {
    const std::uint32_t low = u16();
    return low | u16() << 16;
  }
  bool ok() const { return ok_; }

 private:
  std::string_view rest_;
  bool ok_ = true;
};

struct DirectoryEntry {
  std::uint32_t method, checksum, packedSize, size, position;
  std::string_view name;
};

DirectoryEntry ReadDirectoryEntry(Cursor& in) {
  DirectoryEntry entry{};
  in.Expect(kDirectoryMark);
  in.Take(6);  // versions, flags
  entry.method = in.u16();
  in.Take(4);  // time
  entry.checksum = in.u32();
  entry.packedSize = in.u32();
  entry.size = in.u32();
  const size_t nameSize = in.u16();
  const size_t extraSize = in.u16();
  const size_t commentSize = in.u16();
  in.Take(8);  // disk, attributes
  entry.position = in.u32();
  entry.name = in.Take(nameSize);
  in.Take(extraSize + commentSize);
  return entry;
}

std::optional<std::string> Inflate(std::string_view packed, size_t size) {
  std::string content(size, '\0');
  z_stream stream = {.next_in = reinterpret_cast<const Bytef*>(packed.data()),
                     .avail_in = static_cast<uInt>(packed.size()),
                     .next_out = reinterpret_cast<Bytef*>(content.data()),
                     .avail_out = static_cast<uInt>(size)};
  // Negative window bits select raw deflate data, as ZIP entries have no zlib header.
  if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) return std::nullopt;
  // The buffer has exactly the declared size, so one call must finish: longer data never reaches
  // the stream's end, and shorter data leaves avail_out above 0.
  const bool whole = inflate(&stream, Z_FINISH) == Z_STREAM_END && stream.avail_out == 0;
  inflateEnd(&stream);
  return whole ? std::optional(std::move(content)) : std::nullopt;
}

std::optional<std::string> Extract(std::string_view archive, const DirectoryEntry& entry) {
  Cursor in(archive, entry.position);
  in.Expect(kFileMark);
  in.Take(22);  // what the directory has said already
  // Read again here, since the extra field may differ in length from the directory's.
  const size_t nameSize = in.u16();
  const size_t extraSize = in.u16();
  in.Take(nameSize + extraSize);
  const std::string_view packed = in.Take(entry.packedSize);

  std::optional<std::string> content;
  if (entry.method == kStored && packed.size() == entry.size) content = packed;
  if (entry.method == kDeflated) content = Inflate(packed, entry.size);
  const bool sound =
      in.ok() && content &&
      crc32_z(0, reinterpret_cast<const Bytef*>(content->data()), content->size()) == entry.checksum;
  return sound ? content : std::nullopt;
}

}  // namespace

std::optional<std::vector<ZipEntry>> ReadZip(std::string_view archive, size_t limit) {
  // Without an end mark rfind gives npos, a position that no archive reaches, so the cursor fails
  // at once.
  Cursor end(archive, archive.rfind(kEndMark));
  end.Expect(kEndMark);
  end.Take(6);  // disks
  const size_t count = end.u16();
  end.Take(4);  // the directory's size
  Cursor directory(archive, end.u32());
  if (!end.ok()) return std::nullopt;

  std::vector<ZipEntry> entries;
  while (entries.size() < count) {
    const DirectoryEntry entry = ReadDirectoryEntry(directory);
    // Must come before Extract, which allocates entry.size bytes, and before the subtraction,
    // which could wrap. With a limit of 100, an entry of 60 leaves 40, and a next one of 50 is
    // refused.
    if (!directory.ok() || entry.size > limit) return std::nullopt;
    std::optional<std::string> content = Extract(archive, entry);
    if (!content) return std::nullopt;
    limit -= entry.size;
    entries.push_back({std::string(entry.name), std::move(*content)});
  }
  return entries;
}

}  // namespace korvo::web
