#pragma once
// Writer of baggage archives (bag_format.h describes the format the readers take). The
// system itself only reads archives; the build's packing tools and the tests make theirs
// with this writer.
//
// Layout written: header (14 bytes for version 2, 36 for version 3), the directory (21 or
// 22 bytes an entry, or its zlib stream), then the items' bytes in the order given. Item
// offsets count from the start of the file that holds the archive, so an archive appended
// to a program is built with its start offset. A name longer than 12 bytes raises
// EInvalidArgument.

#include <cstdint>
#include <string>
#include <vector>

namespace bagwrite {

struct BagItem {
  std::string name;  // Windows-1252, at most 12 bytes
  std::string data;  // plain bytes; stored scrambled when `scrambled` is set
  bool scrambled = false;
};

struct BagLayout {
  int version = 3;          // 2 or 3
  bool compressed = false;  // version 3: zlib-compressed directory
  double timeStamp = 0;
  std::int8_t orderKey = 0;
  std::int32_t continuation = 0;
  bool sortEntries = false;     // otherwise entries are stored in the order given
  std::uint32_t itemAlign = 1;  // items start on multiples of this (from the file start)
};

std::size_t HeaderSize(const BagLayout& layout);  // 14 or 36
std::size_t EntrySize(const BagLayout& layout);   // 21 or 22

// Field offsets inside one stored (uncompressed) directory entry.
constexpr std::size_t kEntryNameLength = 0;
constexpr std::size_t kEntrySize = 13;
constexpr std::size_t kEntryOffset = 17;
constexpr std::size_t kEntryFlags = 21;

void PutLE16(std::string& bytes, std::size_t at, std::uint16_t value);
void PutLE32(std::string& bytes, std::size_t at, std::uint32_t value);
std::uint32_t GetLE32(const std::string& bytes, std::size_t at);

// The zlib stream of the bytes.
std::string DeflateBytes(const std::string& plain);
// The raw directory (entries in stored order) for items laid out from dataStart on.
std::string BuildDirectory(const std::vector<BagItem>& items, const BagLayout& layout,
                           std::uint64_t dataStart);
// An archive that starts at `start` within its file; the result holds only the archive's
// own bytes (header, directory, padding and items).
std::string BuildArchive(const std::vector<BagItem>& items, const BagLayout& layout,
                         std::uint64_t start = 0);

}  // namespace bagwrite
