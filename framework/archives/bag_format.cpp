/*
 * Finds where an archive starts in a file, checks its header, loads its directory into a
 * TBagObject, and orders and hashes entry names. ReadBaggageDirectory needs the stream to stand at
 * the header, which it reads through ReadBaggageHeader; it then loads the entries, sorts them on
 * request and builds the name index last. Sizes from the file are compared with what the stream
 * can still deliver before memory is reserved for them, and damaged input ends in EBaggage.
 * CompareBagNames and HashBagName share one fold table, which keeps sort order and hashing in
 * agreement about equal names.
 */
#include "framework/archives/bag_format.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

#include "framework/archives/bag_object.h"
#include "framework/archives/baggage_error.h"
#include "framework/archives/baggage_stream.h"
#include "framework/archives/hot_path.h"
#include "framework/base/fileutils.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/textcase.h"
#include "platform/rtl/widefiles.h"
#include "platform/win/codepage.h"

namespace {

constexpr int32_t kLocationWordOffset = 28;
// Just reaches the end of the location word: 28 + 4 = 32.
constexpr int kLocationProbeSize = 32;
constexpr int kVersion2HeaderSize = 14;
constexpr int kVersion2EntrySize = 21;
// zlib cannot inflate more than about 1032 bytes from one byte of input; a directory that
// claims more entries than its stream could hold is damaged.
constexpr uint64_t kMaxInflateRatio = 1032;

// The bytes are widened to unsigned before shifting, so a high top byte never shifts into the sign
// of an int. FE FF FF FF gives -2.
int32_t ReadLE32(const unsigned char* bytes) {
  return static_cast<int32_t>(
      static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
      (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24));
}

// In pieces: one Read moves at most 2^31-1 bytes, and a count must never be cut to 32 bits.
void ReadExactly(TStream& Stream, void* Buffer, uint64_t Count) {
  constexpr uint64_t kPiece = 1u << 30;
  auto* at = static_cast<unsigned char*>(Buffer);
  while (Count > 0) {
    const int32_t want = static_cast<int32_t>(std::min(Count, kPiece));
    if (Stream.Read(at, want) != want) throw EBaggage("Unexpected EOF");
    at += want;
    Count -= static_cast<uint64_t>(want);
  }
}

// Inflates exactly Expected bytes from the Stored bytes of a zlib stream. The output grows
// with what the stream really yields, so a damaged count cannot make it reserve more.
std::vector<char> InflateDirectory(TStream& Stream, uint32_t Stored, uint64_t Expected) {
  // ReadBaggageDirectory has already checked Stored against the bytes left in the stream, which
  // bounds this allocation.
  std::vector<unsigned char> packed(Stored);
  ReadExactly(Stream, packed.data(), Stored);
  z_stream z{};
  if (inflateInit(&z) != Z_OK) throw EBaggage("Unexpected EOF");
  z.next_in = packed.data();
  z.avail_in = Stored;
  std::vector<char> plain;
  constexpr uint64_t kChunk = 65536;
  int result = Z_OK;
  // One byte beyond the announced size tells whether the stream holds more than that.
  while (result == Z_OK && plain.size() <= Expected) {
    // For Expected = 22 the first pass offers 23 bytes: a correct stream fills 22 of them, an
    // oversized one all 23, which fails the size check below.
    const uint64_t want = std::min<uint64_t>(kChunk, Expected + 1 - plain.size());
    const std::size_t before = plain.size();
    plain.resize(before + want);
    z.next_out = reinterpret_cast<Bytef*>(plain.data() + before);
    z.avail_out = static_cast<uInt>(want);
    result = inflate(&z, Z_NO_FLUSH);
    // Cuts the buffer back to what inflate really wrote, so plain.size() is the true output count.
    plain.resize(before + (want - z.avail_out));
    if (result == Z_BUF_ERROR && z.avail_in == 0) break;  // input used up
  }
  // Released before the checks below throw, so a damaged stream does not leak zlib's state.
  inflateEnd(&z);
  if (plain.size() > Expected || result == Z_DATA_ERROR || result == Z_MEM_ERROR ||
      result == Z_NEED_DICT) {
    throw EBaggage("Baggage directory does not inflate to its announced size!");
  }
  if (plain.size() < Expected) throw EBaggage("Unexpected EOF");
  return plain;
}

}  // namespace

int32_t GetBaggageLocation(TBaggage* /*Baggage*/, TStream& Stream, bool Raw) {
  unsigned char probe[kLocationProbeSize];
  if (Stream.Read(probe, kLocationProbeSize) < kLocationProbeSize) return -1;
  // Has to come before the "HV" test, which "HVBL" would also pass; its bytes at offset 28 would
  // then be taken for a location word.
  if (std::memcmp(probe, "HVBL", 4) == 0) return 0;
  if (std::memcmp(probe, "MZ", 2) == 0 || std::memcmp(probe, "HV", 2) == 0) {
    const int32_t word = ReadLE32(probe + kLocationWordOffset);
    return (word == kBagLocationNone && !Raw) ? 0 : word;
  }
  return -1;
}

void ReadBaggageHeader(TBagObject* /*Location*/, TStream& Stream, BagHeader& Header) {
  std::memset(&Header, 0, sizeof Header);
  unsigned char* raw = reinterpret_cast<unsigned char*>(&Header);
  const int32_t got = Stream.Read(raw, kVersion2HeaderSize);
  if (got < kVersion2HeaderSize) throw EBaggage("Could not read baggage header!");
  if (std::memcmp(Header.Signature, "HVBL", 4) != 0) {
    throw EBaggage("Wrong signature!\n\n" + HexDump(raw, kVersion2HeaderSize, kVersion2HeaderSize,
                                                    false, kVersion2HeaderSize));
  }
  if (Header.Version != kBagVersion2 && Header.Version != kBagVersion3) {
    throw EBaggage("Wrong version!");
  }
  // Version 2 ends here with the stream behind its 14 bytes; the remaining fields keep the zeros
  // from memset.
  if (Header.Version != kBagVersion3) return;
  if (Stream.Read(raw + 14, 2) < 2) throw EBaggage("Could not read baggage header!");
  // The record holds 36 bytes and entries are held as 22 bytes: other layouts are refused
  // rather than read past the record or misread.
  if (Header.HeaderLength < 16 || Header.HeaderLength > sizeof(BagHeader)) {
    throw EBaggage("Wrong baggage header length!");
  }
  // A header length of 36 leaves 20 bytes to read.
  const int32_t rest = Header.HeaderLength - 16;
  if (Stream.Read(raw + 16, rest) < rest) throw EBaggage("Could not read baggage header!");
  // With a header length of 16 nothing more was read, so EntrySize is still 0 and is refused here.
  if (Header.EntrySize != sizeof(BagEntry)) throw EBaggage("Wrong baggage entry size!");
}

void ReadBaggageDirectory(TBagObject* Location, TStream& Stream, int32_t& Continuation,
                          bool Unsorted, int64_t& LowestOffset, int64_t& HighestEnd) {
  std::vector<BagEntry>& entries = Location->Entries;
  // Emptied first, so a header or size error leaves no entries or index of an earlier archive
  // behind.
  entries.clear();
  Location->NameIndex.Clear();
  HighestEnd = 0;
  const int64_t streamSize = Stream.Size();
  LowestOffset = streamSize;

  BagHeader header;
  ReadBaggageHeader(Location, Stream, header);
  Location->Header = header;
  const uint64_t count = header.Count;
  // Clamped at 0, because a negative difference would turn into a huge unsigned number and let the
  // size checks pass.
  const uint64_t available =
      static_cast<uint64_t>(std::max<int64_t>(0, streamSize - Stream.Position()));

  if (header.Version == kBagVersion3) {
    Continuation = header.Continuation;
    // count is 64 bits wide, so even the largest 32-bit entry count times 22 cannot overflow.
    const uint64_t bytes = count * sizeof(BagEntry);
    std::vector<char> plain;
    if ((header.Flags & BagHeader::kCompressedDirectory) != 0) {
      // A stored size of 100 allows at most 101 * 1032 = 104232 bytes, so 4737 entries (104214
      // bytes) pass and 4738 (104236) are refused before inflating.
      if (header.DirectorySize > available ||
          bytes > (static_cast<uint64_t>(header.DirectorySize) + 1) * kMaxInflateRatio) {
        throw EBaggage("Unexpected EOF");
      }
      plain = InflateDirectory(Stream, header.DirectorySize, bytes);
    } else {
      if (bytes > available) throw EBaggage("Unexpected EOF");
      plain.resize(bytes);
      ReadExactly(Stream, plain.data(), bytes);
    }
    entries.resize(count);
    if (bytes > 0) std::memcpy(entries.data(), plain.data(), bytes);
  } else {
    Continuation = 0;
    const uint64_t bytes = count * kVersion2EntrySize;
    if (bytes > available) throw EBaggage("Unexpected EOF");
    std::vector<char> stored(bytes);
    ReadExactly(Stream, stored.data(), bytes);
    entries.resize(count);
    for (uint64_t i = 0; i < count; ++i) {
      // The 21 stored bytes match the start of the packed BagEntry (1 + 12 + 4 + 4); only Flags,
      // its last byte, is absent from version 2 and set by hand.
      std::memcpy(&entries[i], stored.data() + i * kVersion2EntrySize, kVersion2EntrySize);
      entries[i].Flags = 0;
    }
  }

  for (const BagEntry& entry : entries) {
    if (entry.NameLength > sizeof entry.Name) {
      entries.clear();
      throw EBaggage("Wrong baggage entry name length!");
    }
    // Added in 64 bits, since offset and size are both 32-bit and their sum can exceed that.
    HighestEnd = std::max<int64_t>(HighestEnd, int64_t{entry.Offset} + int64_t{entry.Size});
    LowestOffset = std::min<int64_t>(LowestOffset, entry.Offset);
  }
  if (!entries.empty() && !Unsorted) {
    SortBaggageDirectory(entries, 0, static_cast<int>(entries.size()) - 1);
  }
  // Built after sorting, when the entries have reached their final order.
  Location->NameIndex.Build(entries);
}

namespace {

// Each byte's upper-case UTF-16 unit, as AnsiCompareText compares them.
WF_HOT_PATH const std::array<char16_t, 256>& NameFold() {
  static const std::array<char16_t, 256> kFold = [] {
    std::array<char16_t, 256> fold{};
    for (int b = 0; b < 256; ++b)
      fold[b] = WideUpperChar(win::Cp1252ToUnicode(static_cast<unsigned char>(b)));
    return fold;
  }();
  return kFold;
}

}  // namespace

// The first differing folded unit decides; when one name is a prefix of the other, the shorter
// comes first. "AB" against "abc" gives -1, "ab" against "AB" gives 0.
WF_HOT_PATH int CompareBagNames(std::string_view A, std::string_view B) {
  const std::array<char16_t, 256>& fold = NameFold();
  const std::size_t n = std::min(A.size(), B.size());
  for (std::size_t i = 0; i < n; ++i) {
    // Item names share long prefixes ("I0000123.DAT"): equal bytes fold alike, skip them.
    if (A[i] == B[i]) continue;
    // The cast keeps bytes above 127 from becoming negative indexes where char is signed.
    const char16_t a = fold[static_cast<unsigned char>(A[i])];
    const char16_t b = fold[static_cast<unsigned char>(B[i])];
    if (a != b) return a < b ? -1 : 1;
  }
  return A.size() == B.size() ? 0 : (A.size() < B.size() ? -1 : 1);
}

WF_HOT_PATH uint32_t HashBagName(std::string_view Name) {
  // FNV-1a over the folded units, so names that compare equal hash alike; the closing mix
  // spreads every unit over the low bits too, which pick a slot.
  const std::array<char16_t, 256>& fold = NameFold();
  uint32_t hash = 2166136261u;
  for (const char c : Name) {
    // Takes a whole 16-bit unit per step, and the product wraps modulo 2^32.
    hash = (hash ^ fold[static_cast<unsigned char>(c)]) * 16777619u;
  }
  hash ^= hash >> 16;
  hash *= 0x85EBCA6Bu;
  hash ^= hash >> 13;
  hash *= 0xC2B2AE35u;
  hash ^= hash >> 16;
  return hash;
}

void SortBaggageDirectory(std::vector<BagEntry>& Entries, int First, int Last) {
  // An empty or one-entry range returns here, as does one reaching outside the vector. std::sort
  // is not stable, so names that compare equal end up in no particular order.
  if (First < 0 || Last >= static_cast<int>(Entries.size()) || First >= Last) return;
  std::sort(Entries.begin() + First, Entries.begin() + Last + 1,
            [](const BagEntry& a, const BagEntry& b) {
              return CompareBagNames(a.NameView(), b.NameView()) < 0;
            });
}

bool IsArchiveReference(const BagEntry& Entry) {
  const AnsiString name = Entry.NameText();
  // The length test must precede substr, as size() - 4 would wrap for shorter names. The ending
  // matches in either case, so ".BAG" counts too.
  return Entry.Size == 0 && name.size() >= 4 &&
         AnsiSameText(std::string_view(name).substr(name.size() - 4), ".bag");
}

namespace {

int32_t LocationOfFile(const WideString& FileName, bool Raw, TBaggage* Set) {
  TBaggageStream stream(FileName, bagflags::External, Set);
  return GetBaggageLocation(Set, stream, Raw);
}

}  // namespace

bool HasBaggage(const WideString& FileName, bool FollowSibling, TBaggage* Set) {
  const int32_t location = LocationOfFile(FileName, false, Set);
  // 0 stands for a file that itself starts with "HVBL" as well as for a location word of -2; both
  // answer false.
  if (location == 0 || location == -1) return false;
  if (location == kBagLocationSibling && FollowSibling) {
    const WideString sibling = WideChangeFileExt(FileName, u".bag");
    // A sibling that is an archive itself reports 0, so only -1 counts as a failure.
    if (LocationOfFile(sibling, false, Set) == -1) {
      throw EBaggage(u"Could not read baggage location \"" + sibling + u"\"!");
    }
  }
  return true;
}

bool HasAppendedBaggage(const WideString& FileName, TBaggage* Set) {
  // Read raw, so a location word of -2 stays -2 and gives true here, while HasBaggage gives false
  // for the same file.
  const int32_t location = LocationOfFile(FileName, true, Set);
  return location != 0 && location != -1;
}
