/*
 * Assembles a whole archive in memory as one string. BuildArchive first settles how much room the
 * directory takes, since the item offsets depend on it; BuildDirectory then computes those
 * offsets, and BuildArchive appends the items with matching padding. The two walks over the items
 * must keep the same order and alignment rule, or entries would point at the wrong bytes.
 */
#include "framework/archives/bag_writer.h"

#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "framework/base/crc32.h"
#include "platform/rtl/exceptions.h"

namespace bagwrite {

// Low byte first: 0x0300 is stored as 00 03. The string must already be long enough, as at()
// throws std::out_of_range instead of growing it.
void PutLE16(std::string& bytes, std::size_t at, std::uint16_t value) {
  bytes.at(at) = static_cast<char>(value & 0xFF);
  bytes.at(at + 1) = static_cast<char>(value >> 8);
}

void PutLE32(std::string& bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes.at(at + i) = static_cast<char>((value >> (8 * i)) & 0xFF);
}

std::uint32_t GetLE32(const std::string& bytes, std::size_t at) {
  std::uint32_t value = 0;
  // Starts at the highest byte. The unsigned cast keeps a byte such as 0x80 from being
  // sign-extended over the rest of the value.
  for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes.at(at + i));
  return value;
}

std::size_t HeaderSize(const BagLayout& layout) { return layout.version == 2 ? 14 : 36; }
// The extra byte of the longer entry is the flags field at offset 21.
std::size_t EntrySize(const BagLayout& layout) { return layout.version == 2 ? 21 : 22; }

std::string DeflateBytes(const std::string& plain) {
  uLongf length = compressBound(static_cast<uLong>(plain.size()));
  std::string packed(length, '\0');
  // On entry length is the buffer's capacity, on return the stream's real size, hence the resize
  // below.
  if (compress2(reinterpret_cast<Bytef*>(packed.data()), &length,
                reinterpret_cast<const Bytef*>(plain.data()), static_cast<uLong>(plain.size()),
                Z_BEST_SPEED) != Z_OK) {
    throw Exception("compress2 failed");
  }
  packed.resize(length);
  return packed;
}

// The raw directory (entries in stored order) for items laid out from dataStart on.
std::string BuildDirectory(const std::vector<BagItem>& items, const BagLayout& layout,
                           std::uint64_t dataStart) {
  // Positions are sorted rather than items: the directory may be in name order while the data
  // stays in the order given.
  std::vector<std::size_t> order(items.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  if (layout.sortEntries) {
    auto upper = [](std::string s) {
      for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      return s;
    };
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
      return upper(items[a].name) < upper(items[b].name);
    });
  }
  std::vector<std::uint64_t> offsets(items.size());
  std::uint64_t at = dataStart;
  // An alignment of 0 counts as 1, which avoids a division by zero below.
  const std::uint32_t align = std::max<std::uint32_t>(1, layout.itemAlign);
  for (std::size_t i = 0; i < items.size(); ++i) {
    // Rounds up to the next multiple: with at = 50 and align = 16, 65 / 16 * 16 gives 64.
    at = (at + align - 1) / align * align;
    offsets[i] = at;
    at += items[i].data.size();
  }
  std::string dir;
  for (const std::size_t i : order) {
    std::string entry(EntrySize(layout), '\0');
    const std::string& name = items[i].name;
    // Must precede the copy: the name has bytes 1 to 12, and the size field starts at 13.
    if (name.size() > 12) throw EInvalidArgument("entry name longer than 12: " + name);
    entry[kEntryNameLength] = static_cast<char>(name.size());
    std::memcpy(entry.data() + 1, name.data(), name.size());
    PutLE32(entry, kEntrySize, static_cast<std::uint32_t>(items[i].data.size()));
    PutLE32(entry, kEntryOffset, static_cast<std::uint32_t>(offsets[i]));
    if (layout.version != 2 && items[i].scrambled) entry[kEntryFlags] = 0x08;
    dir += entry;
  }
  return dir;
}

// An archive that starts at `start` within its file; the result holds only the archive's
// own bytes (header, directory, padding and items).
std::string BuildArchive(const std::vector<BagItem>& items, const BagLayout& layout,
                         std::uint64_t start) {
  // A compressed directory's length depends on the offsets inside it, so it gets a room of
  // its worst-case size; the header announces the stream's real length and the rest of the
  // room stays zero.
  const std::size_t plainSize = items.size() * EntrySize(layout);
  const std::size_t room =
      layout.compressed ? compressBound(static_cast<uLong>(plainSize)) : plainSize;
  // Offsets count from the file's start: with start 1000 and ten uncompressed version 3 entries,
  // the items begin from 1000 + 36 + 220 = 1256.
  const std::string dir = BuildDirectory(items, layout, start + HeaderSize(layout) + room);
  std::string stored = layout.compressed ? DeflateBytes(dir) : dir;
  const std::size_t storedSize = stored.size();
  stored.resize(room, '\0');

  std::string header(HeaderSize(layout), '\0');
  std::memcpy(header.data(), "HVBL", 4);
  PutLE16(header, 4, layout.version == 2 ? 0x0200 : 0x0300);
  PutLE32(header, 6, static_cast<std::uint32_t>(storedSize));
  PutLE32(header, 10, static_cast<std::uint32_t>(items.size()));
  if (layout.version != 2) {
    PutLE16(header, 14, 36);
    PutLE16(header, 16, 22);
    std::memcpy(header.data() + 22, &layout.timeStamp, 8);
    header[30] = layout.compressed ? 1 : 0;
    header[31] = static_cast<char>(layout.orderKey);
    PutLE32(header, 32, static_cast<std::uint32_t>(layout.continuation));
  }

  std::string out = header + stored;
  const std::uint32_t align = std::max<std::uint32_t>(1, layout.itemAlign);
  for (const BagItem& item : items) {
    while ((start + out.size()) % align != 0) out.push_back('\0');
    // Scrambling works in place, so it gets a copy and the caller's item stays plain.
    std::string data = item.data;
    if (layout.version != 2 && item.scrambled) {
      ScrambleBytes(data.data(), static_cast<std::int32_t>(data.size()));
    }
    out += data;
  }
  return out;
}

}  // namespace bagwrite
