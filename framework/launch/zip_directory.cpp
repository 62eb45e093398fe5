/*
 * Takes the stored names straight from the bytes of the central directory. The tail of the stream
 * is searched for the end record, which gives the directory's size and entry count; its start
 * follows from where that record lies. The whole directory is then loaded into one string and
 * walked, each header's lengths leading to the next. One entry that does not fit discards the
 * names gathered so far. The stream's position is moved and not put back.
 */
#include "framework/launch/zip_directory.h"

#include <algorithm>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/streams.h"

namespace {

constexpr size_t kEndRecordSize = 22;
constexpr size_t kZip64LocatorSize = 20;
constexpr size_t kZip64EndRecordSize = 56;
constexpr size_t kEntryHeaderSize = 46;
constexpr size_t kMaxComment = 0xFFFF;

// Builds the number from its highest byte down: 34 12 gives 0x12, then 0x1234. The caller makes
// sure that At + Width lies within Bytes.
uint64_t Little(const std::string& Bytes, size_t At, int Width) {
  uint64_t value = 0;
  for (int i = Width - 1; i >= 0; --i)
    value = (value << 8) | static_cast<uint8_t>(Bytes[At + static_cast<size_t>(i)]);
  return value;
}

// All or nothing: a short read is a failure. A negative At is refused here, so callers may
// subtract record sizes without checking first.
bool ReadAt(TStream& Source, int64_t At, size_t Count, std::string& Bytes) {
  if (At < 0 || Count > static_cast<size_t>(INT32_MAX)) return false;
  Bytes.assign(Count, '\0');
  Source.SetPosition(At);
  return Source.Read(Bytes.data(), static_cast<int32_t>(Count)) == static_cast<int32_t>(Count);
}

struct Directory {
  int64_t start = 0;
  uint64_t size = 0;
  uint64_t entries = 0;
};

// The directory's place as the end records give it; false when they cannot be found.
bool FindDirectory(TStream& Source, Directory& Found) {
  const int64_t total = Source.Size();
  if (total < static_cast<int64_t>(kEndRecordSize)) return false;
  const int64_t tailStart =
      std::max<int64_t>(0, total - static_cast<int64_t>(kEndRecordSize + kMaxComment));
  std::string tail;
  if (!ReadAt(Source, tailStart, static_cast<size_t>(total - tailStart), tail)) return false;
  // The last record whose comment reaches exactly to the end of the archive, else the
  // last record (bytes may follow an archive's comment).
  size_t last = std::string::npos, exact = std::string::npos;
  // Runs backwards from the last place a whole record fits; the size check above keeps this
  // subtraction from wrapping.
  for (size_t at = tail.size() - kEndRecordSize + 1; at-- > 0 && exact == std::string::npos;) {
    if (tail.compare(at, 4, "PK\x05\x06") != 0) continue;
    if (last == std::string::npos) last = at;
    if (at + kEndRecordSize + Little(tail, at + 20, 2) == tail.size()) exact = at;
  }
  const size_t at = exact != std::string::npos ? exact : last;
  if (at == std::string::npos) return false;
  const int64_t record = tailStart + static_cast<int64_t>(at);
  Found.entries = Little(tail, at + 10, 2);
  Found.size = Little(tail, at + 12, 4);
  int64_t directoryEnd = record;
  if (Found.entries == 0xFFFF || Found.size == 0xFFFFFFFF ||
      Little(tail, at + 16, 4) == 0xFFFFFFFF) {
    // ZIP64: the locator lies right before the record, the ZIP64 record right before it.
    std::string locator, end64;
    const int64_t locatorAt = record - static_cast<int64_t>(kZip64LocatorSize);
    if (!ReadAt(Source, locatorAt, kZip64LocatorSize, locator) ||
        locator.compare(0, 4, "PK\x06\x07") != 0)
      return false;
    directoryEnd = locatorAt - static_cast<int64_t>(kZip64EndRecordSize);
    if (!ReadAt(Source, directoryEnd, kZip64EndRecordSize, end64) ||
        end64.compare(0, 4, "PK\x06\x06") != 0)
      return false;
    Found.entries = Little(end64, 32, 8);
    Found.size = Little(end64, 40, 8);
  }
  // Compared unsigned, before the cast below, so a huge ZIP64 size cannot turn negative; start is
  // then never below 0.
  if (Found.size > static_cast<uint64_t>(directoryEnd)) return false;
  // A record at 500 and a size of 92 put the start at 408.
  Found.start = directoryEnd - static_cast<int64_t>(Found.size);
  return true;
}

}  // namespace

std::vector<std::string> ReadRawItemNames(TStream& Source) {
  Directory directory;
  std::string bytes;
  try {
    if (!FindDirectory(Source, directory) ||
        !ReadAt(Source, directory.start, static_cast<size_t>(directory.size), bytes))
      return {};
  } catch (const Exception&) {
    return {};  // a stream that fails here fails libzip's reads as well
  }
  std::vector<std::string> names;
  size_t at = 0;
  // The count is only a claim: each pass uses up at least 46 bytes, so an inflated one ends at the
  // checks below.
  for (uint64_t i = 0; i < directory.entries; ++i) {
    if (bytes.size() - at < kEntryHeaderSize || bytes.compare(at, 4, "PK\x01\x02") != 0) return {};
    const size_t nameLength = Little(bytes, at + 28, 2);
    const size_t rest = nameLength + Little(bytes, at + 30, 2) + Little(bytes, at + 32, 2);
    // Keeps at within bytes, so the subtractions here cannot wrap.
    if (bytes.size() - at - kEntryHeaderSize < rest) return {};
    names.push_back(bytes.substr(at + kEntryHeaderSize, nameLength));
    at += kEntryHeaderSize + rest;
  }
  return names;
}
