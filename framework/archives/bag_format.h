#pragma once
// Baggage archives: a header, a directory and the items' bytes, all numbers little-endian.
//
// The header starts with "HVBL" and the version ($0200 or $0300), then the directory's
// stored size and the number of entries (14 bytes). Version 3 adds 22 bytes: the header
// length (36), the entry size (22), a reserved word, a time stamp (a double; larger is
// newer), flags (bit 0: the directory is a zlib stream of the stored size), the location's
// order key and the continuation (-128: the sibling ".bag" continues this archive).
//
// Directory entries follow the header: a name of up to 12 Windows-1252 bytes with its
// length byte, the item's size and its offset from the start of the file that holds the
// archive (so items of an archive appended to a program count from the program's start),
// and in version 3 a flags byte (bit 3: stored scrambled). An entry of size 0 whose name
// ends in ".bag" names a further archive in the same folder.
//
// A file carries an archive when it starts with "HVBL" (the archive starts at 0) or with
// "MZ"/"HV" and a location word at offset 28 (> 0: the archive's start; -128: the sibling
// ".bag" holds it; -2: carries baggage but holds none to open).
//
// Every number read from a file is checked against the file before it is used.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/types.h"

class TStream;
class TBaggage;
class TBagObject;

#pragma pack(push, 1)
struct BagEntry {
  uint8_t NameLength;
  char Name[12];
  uint32_t Size;
  uint32_t Offset;
  uint8_t Flags;

  AnsiString NameText() const { return AnsiString(NameView()); }
  std::string_view NameView() const {
    return std::string_view(Name, NameLength <= 12 ? NameLength : 12);
  }
  bool Scrambled() const { return (Flags & kScrambled) != 0; }
  static constexpr uint8_t kScrambled = 0x08;
};

struct BagHeader {
  char Signature[4];
  uint16_t Version;
  uint32_t DirectorySize;
  uint32_t Count;
  // Version 3 only; zero for version 2.
  uint16_t HeaderLength;
  uint16_t EntrySize;
  uint32_t Reserved;
  double TimeStamp;
  uint8_t Flags;
  int8_t OrderKey;
  int32_t Continuation;

  static constexpr uint8_t kCompressedDirectory = 0x01;
};
#pragma pack(pop)
static_assert(sizeof(BagEntry) == 22);
static_assert(sizeof(BagHeader) == 36);

constexpr uint16_t kBagVersion2 = 0x0200;
constexpr uint16_t kBagVersion3 = 0x0300;
constexpr int32_t kBagLocationSibling = -128;
constexpr int32_t kBagLocationNone = -2;

// Reads 32 bytes from the stream's position: 0 for "HVBL", the word at offset 28 for
// "MZ"/"HV", -1 otherwise or when fewer than 32 bytes are there. -2 becomes 0 unless raw.
int32_t GetBaggageLocation(TBaggage* Baggage, TStream& Stream, bool Raw);

// Reads and checks the header at the stream's position; leaves the stream behind it.
void ReadBaggageHeader(TBagObject* Location, TStream& Stream, BagHeader& Header);

// Reads header and directory into the location (its header and entries), sorted by name
// unless Unsorted. Continuation is the header's continuation (0 for version 2); the
// lowest item offset and highest item end are over all entries (the stream's size and 0
// when there are none).
void ReadBaggageDirectory(TBagObject* Location, TStream& Stream, int32_t& Continuation,
                          bool Unsorted, int64_t& LowestOffset, int64_t& HighestEnd);

// Sorts entries First..Last (inclusive) by name, ignoring case.
void SortBaggageDirectory(std::vector<BagEntry>& Entries, int First, int Last);
// The order of entry names used by sorting and look-ups: the run time's case-insensitive
// comparison of Windows-1252 texts (AnsiCompareText), without allocating.
int CompareBagNames(std::string_view A, std::string_view B);
// A hash of a name that is equal for names CompareBagNames finds equal.
uint32_t HashBagName(std::string_view Name);

// True when the file carries an archive; a location of -128 with FollowSibling set needs
// the sibling ".bag" to hold one ("Could not read baggage location "%s"!").
// The file is read through Set (the global archive set when nullptr).
bool HasBaggage(const WideString& FileName, bool FollowSibling, TBaggage* Set = nullptr);
// True when the file's raw location is neither 0 nor -1.
bool HasAppendedBaggage(const WideString& FileName, TBaggage* Set = nullptr);

// An entry of size 0 named "*.bag": a reference to a further archive beside this one.
bool IsArchiveReference(const BagEntry& Entry);
