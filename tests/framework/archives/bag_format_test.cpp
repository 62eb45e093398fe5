/*
 * Checks how baggage archives are located, how their directories are read and which messages
 * damaged ones produce. Most tests build an archive in memory and patch single header fields at
 * fixed offsets, then pass the bytes through ReadDirectory or, for expected failures,
 * DirectoryError. Those offsets are the directory size at 6, the count at 10, the header length at
 * 14 and the entry size at 16. A version 3 directory starts at 36 with 22-byte entries, a version
 * 2 directory at 14 with 21-byte entries. The last test works on real files in a temporary folder,
 * because detection may have to look at a neighbouring file.
 */
#include "framework/archives/bag_format.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "bag_writer.h"
#include "expect_error.h"
#include "framework/archives/bag_object.h"
#include "framework/base/crc32.h"
#include "platform/rtl/streams.h"
#include "test_folder.h"

using bagtest::BagItem;
using bagtest::BagLayout;

namespace {

// Stored out of name order, so a sorted directory can be told from one left as stored.
std::vector<BagItem> ThreeItems() {
  return {{"zeta.txt", "last", false}, {"ALPHA.DAT", "first item", false}, {"Mid.bin", "m", false}};
}

// Holds copies of what a read produced, since the TBagObject that receives the entries lives only
// inside ReadDirectory.
struct DirectoryResult {
  std::vector<std::string> names;
  std::vector<uint8_t> flags;
  int32_t continuation = 0;
  int64_t lowest = 0;
  int64_t highest = 0;
  BagHeader header{};
};

// Entries come back sorted by name unless unsorted is true, which keeps the stored order. A read
// error leaves as an exception, which DirectoryError turns into its message.
DirectoryResult ReadDirectory(const std::string& bytes, bool unsorted = false) {
  TStringStream stream(bytes);
  TBagObject location(TBagObject::kArchiveFile, u"x.bag");
  DirectoryResult result;
  ReadBaggageDirectory(&location, stream, result.continuation, unsorted, result.lowest,
                       result.highest);
  for (const BagEntry& e : location.Entries) {
    result.names.push_back(e.NameText());
    result.flags.push_back(e.Flags);
  }
  result.header = location.Header;
  return result;
}

std::string DirectoryError(const std::string& bytes) {
  return BaggageErrorOf([&] { ReadDirectory(bytes); });
}

}  // namespace

TEST(BagLocation, TableOfLeadingBytes) {
  struct Case {
    std::string bytes;
    bool raw;
    int32_t expected;
  };
  auto program = [](int32_t word) { return bagtest::FakeProgram(64, word); };
  std::string hvProgram = program(4096);
  // Two matching letters are not enough: this program must still be located through its word, at
  // 4096, and not be taken for an archive starting at 0.
  hvProgram[0] = 'H';
  hvProgram[1] = 'V';
  // A result of 0 is an archive at the very start or a program without one, a positive value is
  // the offset of an appended archive, and -1 means nothing was recognised. The word -2 is
  // reported as 0 unless the raw value is asked for.
  const Case cases[] = {
      {bagtest::BuildArchive(ThreeItems(), {}), false, 0},
      {std::string("HVBL") + std::string(20, '\0'), false, -1},  // shorter than 32 bytes
      {program(4096), false, 4096},
      {hvProgram, false, 4096},
      {program(0), false, 0},
      {program(-128), false, -128},
      {program(-2), false, 0},
      {program(-2), true, -2},
      {program(-1), false, -1},
      {std::string(64, 'x'), false, -1},
      {std::string(), false, -1},
  };
  for (const Case& c : cases) {
    TStringStream stream(c.bytes);
    EXPECT_EQ(GetBaggageLocation(nullptr, stream, c.raw), c.expected)
        << "raw=" << c.raw << " size=" << c.bytes.size();
  }
}

TEST(BagDirectory, ReadsEveryFormatVariantSorted) {
  struct Case {
    const char* label;
    BagLayout layout;
  };
  BagLayout v2;
  v2.version = 2;
  BagLayout v3;
  BagLayout v3z;
  v3z.compressed = true;
  BagLayout v3sorted;
  v3sorted.sortEntries = true;
  const Case cases[] = {{"v2", v2}, {"v3", v3}, {"v3 compressed", v3z}, {"v3 sorted", v3sorted}};
  for (const Case& c : cases) {
    const std::string bytes = bagtest::BuildArchive(ThreeItems(), c.layout);
    const DirectoryResult result = ReadDirectory(bytes);
    EXPECT_EQ(result.names, (std::vector<std::string>{"ALPHA.DAT", "Mid.bin", "zeta.txt"}))
        << c.label;
    // The item data is the last thing in the file, so the highest end of an entry is the file
    // size.
    EXPECT_EQ(result.highest, static_cast<int64_t>(bytes.size())) << c.label;
    const uint32_t count = result.header.Count;  // packed field: no reference to it
    EXPECT_EQ(count, 3u) << c.label;
  }
}

TEST(BagDirectory, Version2StoresCountTimes21AndReadsFlagsZero) {
  BagLayout layout;
  layout.version = 2;
  std::vector<BagItem> items = {{"A.TXT", "aaa", true}, {"B.TXT", "bb", false}};
  const std::string bytes = bagtest::BuildArchive(items, layout);
  // Two entries of 21 bytes make 42. Version 2 entries have no flags, so the true given for the
  // first item is lost and both flags read as 0.
  EXPECT_EQ(bagtest::GetLE32(bytes, 6), 42u);
  const DirectoryResult result = ReadDirectory(bytes);
  EXPECT_EQ(result.flags, (std::vector<uint8_t>{0, 0}));
  EXPECT_EQ(result.continuation, 0);
  EXPECT_EQ(result.header.OrderKey, 0);
}

TEST(BagDirectory, Version3HeaderFieldsAndBounds) {
  BagLayout layout;
  layout.timeStamp = 45000.5;
  layout.orderKey = -3;
  layout.continuation = -128;
  std::vector<BagItem> items = {{"S.BIN", "secret", true}, {"P.BIN", "plain", false}};
  const std::string bytes = bagtest::BuildArchive(items, layout, 0);
  const DirectoryResult result = ReadDirectory(bytes, /*unsorted=*/true);
  // The stored order is S before P, so a sort would show here.
  EXPECT_EQ(result.names, (std::vector<std::string>{"S.BIN", "P.BIN"}));
  // The item built with true carries bit 0x08 in version 3.
  EXPECT_EQ(result.flags, (std::vector<uint8_t>{0x08, 0}));
  EXPECT_EQ(result.continuation, -128);
  EXPECT_EQ(result.header.OrderKey, -3);
  EXPECT_DOUBLE_EQ(result.header.TimeStamp, 45000.5);
  // The first item's data starts right behind the directory: 36 + 44 = 80.
  EXPECT_EQ(result.lowest, 36 + 2 * 22);
  EXPECT_EQ(result.highest, static_cast<int64_t>(bytes.size()));
}

TEST(BagDirectory, EmptyArchiveHasNoEntries) {
  const DirectoryResult result = ReadDirectory(bagtest::BuildArchive({}, {}));
  EXPECT_TRUE(result.names.empty());
  // With no entry to raise it the upper bound stays 0, while the lower one keeps its starting
  // value, here the 36 bytes of the header alone.
  EXPECT_EQ(result.highest, 0);
  EXPECT_EQ(result.lowest, 36);  // the stream's size
}

TEST(BagDirectory, RefusesDamagedHeadersWithTheirMessages) {
  // Each case damages a fresh copy of this archive in one place, so its message comes from the
  // check for that field.
  const std::string good = bagtest::BuildArchive(ThreeItems(), {});
  struct Case {
    const char* label;
    std::string bytes;
    std::string message;
  };
  std::vector<Case> cases;
  // One byte less than the 14 bytes that both versions share.
  cases.push_back({"short header", good.substr(0, 13), "Could not read baggage header!"});
  {
    std::string b = good;
    b[3] = 'X';
    // The message dumps the first 14 bytes. The 42 is the directory size, 3 x 22 = 66, which also
    // shows as the letter B; unprintable bytes show as dots.
    cases.push_back({"signature", b,
                     "Wrong signature!\n\n48 56 42 58 00 03 42 00 00 00 03 00 00 00  "
                     "H V B X . . B . . . . . . .  (14 bytes)"});
  }
  {
    std::string b = good;
    bagtest::PutLE16(b, 4, 0x0100);
    cases.push_back({"version", b, "Wrong version!"});
  }
  {
    // The first 14 bytes are whole, but only one byte of the 2-byte header length at offset 14 is
    // left.
    std::string b = good.substr(0, 15);
    cases.push_back({"short length word", b, "Could not read baggage header!"});
  }
  // 37 is one more than the full header and 15 ends inside the length word itself, which takes up
  // bytes 14 and 15.
  for (const uint16_t length : {uint16_t{37}, uint16_t{15}, uint16_t{0}, uint16_t{0xFFFF}}) {
    std::string b = good;
    bagtest::PutLE16(b, 14, length);
    cases.push_back({"header length", b, "Wrong baggage header length!"});
  }
  // Only 22 will do in version 3; even 21, the entry size of version 2, is refused.
  for (const uint16_t size : {uint16_t{21}, uint16_t{23}, uint16_t{0}}) {
    std::string b = good;
    bagtest::PutLE16(b, 16, size);
    cases.push_back({"entry size", b, "Wrong baggage entry size!"});
  }
  {
    std::string b = good;
    // Multiplied by 22 this count no longer fits in 32 bits, yet it must still end in the
    // end-of-file message.
    bagtest::PutLE32(b, 10, 0xFFFFFFFF);
    cases.push_back({"count beyond file", b, "Unexpected EOF"});
  }
  {
    // Leaves two whole entries and 5 bytes of the third.
    std::string b = good.substr(0, 36 + 2 * 22 + 5);
    cases.push_back({"directory cut short", b, "Unexpected EOF"});
  }
  {
    BagLayout v2;
    v2.version = 2;
    // The version 2 directory ends at 14 + 63 = 77, so 76 bytes cut off just its last byte.
    const std::string b = bagtest::BuildArchive(ThreeItems(), v2).substr(0, 14 + 3 * 21 - 1);
    cases.push_back({"version 2 directory cut short", b, "Unexpected EOF"});
  }
  {
    std::string b = good;
    b[36] = 13;  // first entry's name length
    cases.push_back({"name length", b, "Wrong baggage entry name length!"});
  }
  for (const Case& c : cases) {
    EXPECT_EQ(DirectoryError(c.bytes), c.message) << c.label;
  }
}

TEST(BagDirectory, HeaderOfLength16To35IsRefusedByItsEntrySize) {
  // Shorter headers leave the entry size unread (0) or are too short for a directory
  // of 22-byte entries.
  std::string b = bagtest::BuildArchive(ThreeItems(), {});
  // 16 passes the length check, but such a header ends right before the entry size at offset 16.
  bagtest::PutLE16(b, 14, 16);
  EXPECT_EQ(DirectoryError(b), "Wrong baggage entry size!");
}

TEST(BagDirectory, CompressedDirectoryMustInflateToItsAnnouncedSize) {
  BagLayout layout;
  layout.compressed = true;
  const std::vector<BagItem> items = ThreeItems();
  const std::string good = bagtest::BuildArchive(items, layout);
  // In a compressed archive the field at 6 holds the packed size, not count x 22.
  const uint32_t stored = bagtest::GetLE32(good, 6);

  // A stream that inflates to one byte less than count x 22.
  std::string dir = bagtest::BuildDirectory(items, layout, 0);
  // Leaves 65 bytes where three entries need 66.
  dir.pop_back();
  std::string shortStream = good;
  const std::string packed = bagtest::DeflateBytes(dir);
  // The new stream is written over the old one and may be a little longer. It then spills into the
  // item data, which this case does not look at; the assertion keeps the spill to 16 bytes.
  ASSERT_LE(packed.size(), stored + 16);
  shortStream.replace(36, packed.size(), packed);
  // The size field has to match the new stream, so that the error comes from the missing byte and
  // not from a wrong packed size.
  bagtest::PutLE32(shortStream, 6, static_cast<uint32_t>(packed.size()));
  EXPECT_EQ(DirectoryError(shortStream), "Unexpected EOF");

  // One entry fewer announced than the stream holds.
  std::string surplus = good;
  // Two entries announce 44 bytes, while the stream inflates to 66.
  bagtest::PutLE32(surplus, 10, 2);
  EXPECT_EQ(DirectoryError(surplus), "Baggage directory does not inflate to its announced size!");

  // Damaged zlib data.
  std::string damaged = good;
  // Starts at 2 to keep the two-byte zlib header, so the damage lies in the compressed data behind
  // it.
  for (uint32_t i = 2; i < stored; ++i) damaged[36 + i] = static_cast<char>(0xFF - i);
  const std::string message = DirectoryError(damaged);
  // Where inflating breaks off depends on the damaged bits, so either message is accepted.
  EXPECT_TRUE(message == "Baggage directory does not inflate to its announced size!" ||
              message == "Unexpected EOF")
      << message;

  // A stored size beyond the file, and a count no stream of that size could hold.
  std::string beyond = good;
  bagtest::PutLE32(beyond, 6, 1u << 30);
  EXPECT_EQ(DirectoryError(beyond), "Unexpected EOF");
  std::string huge = good;
  // This count announces about 47 billion bytes, which must end in an error and not in a directory
  // of that size.
  bagtest::PutLE32(huge, 10, 0x7FFFFFFF);
  EXPECT_EQ(DirectoryError(huge), "Unexpected EOF");
}

TEST(BagDirectory, NamesCompareIgnoringCase) {
  EXPECT_EQ(CompareBagNames("readme.txt", "README.TXT"), 0);
  // By plain byte values "a" (0x61) would come after "B" (0x42); only folding the case puts it
  // first.
  EXPECT_LT(CompareBagNames("a.txt", "B.TXT"), 0);
  EXPECT_GT(CompareBagNames("\xE9T\xC9.TXT", "\xC9T\xC9.TX"), 0);  // accented letters fold too
  EXPECT_EQ(CompareBagNames("\xE9t\xE9", "\xC9T\xC9"), 0);
}

TEST(BagDirectory, ReferenceEntriesAreZeroSizedBagNames) {
  // The name is copied without a terminator, so NameLength alone tells where it ends, and it has
  // to fit into the Name array.
  auto entry = [](const std::string& name, uint32_t size) {
    BagEntry e{};
    e.NameLength = static_cast<uint8_t>(name.size());
    std::memcpy(e.Name, name.data(), name.size());
    e.Size = size;
    return e;
  };
  EXPECT_TRUE(IsArchiveReference(entry("OTHER.BAG", 0)));
  EXPECT_TRUE(IsArchiveReference(entry("other.Bag", 0)));
  // A single byte of content makes it an ordinary file, whatever its name.
  EXPECT_FALSE(IsArchiveReference(entry("OTHER.BAG", 1)));
  EXPECT_FALSE(IsArchiveReference(entry("OTHER.BAK", 0)));
  // The letters alone are not enough: without the dot there is no extension.
  EXPECT_FALSE(IsArchiveReference(entry("BAG", 0)));
}

TEST(BagDetection, HasBaggageAndHasAppendedBaggage) {
  TestFolder folder;
  const auto items = ThreeItems();
  // An archive file of its own counts as neither kind, because its location is 0 and nothing
  // carries it.
  const WideString plain = folder.WriteArchive("plain.bag", items);
  const WideString appended = folder.Write("app.exe", bagtest::ProgramWithArchive(600, items, {}));
  const WideString none = folder.Write("none.exe", bagtest::FakeProgram(128, 0));
  // The word -2 makes the program count as appended although it has no baggage to read, so the two
  // functions differ for this file.
  const WideString empty = folder.Write("empty.exe", bagtest::FakeProgram(128, -2));
  // The word -128 sends the search to the file of the same name with the extension .bag, so
  // sib.exe has baggage only through sib.bag.
  const WideString sibling = folder.Write("sib.exe", bagtest::FakeProgram(128, -128));
  folder.WriteArchive("sib.bag", items);
  const WideString orphan = folder.Write("orphan.exe", bagtest::FakeProgram(128, -128));
  folder.Write("orphan.bag", "not an archive at all, just some text long enough");
  const WideString text = folder.Write("text.exe", std::string(100, 'T'));

  struct Case {
    WideString file;
    bool hasBaggage;
    bool appended;
  };
  const Case cases[] = {
      {plain, false, false}, {appended, true, true}, {none, false, false},
      {empty, false, true},  {sibling, true, true},  {text, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HasBaggage(c.file, true), c.hasBaggage) << WideToUtf8(c.file);
    EXPECT_EQ(HasAppendedBaggage(c.file), c.appended) << WideToUtf8(c.file);
  }
  // With false the location word alone decides and the sibling's content does not matter; with
  // true the sibling must prove to be an archive, or the call throws.
  EXPECT_TRUE(HasBaggage(orphan, false));
  EXPECT_EQ(BaggageErrorOf([&] { HasBaggage(orphan, true); }),
            "Could not read baggage location \"" + folder.Native("orphan.bag") + "\"!");
  // A sibling that is not there fails as its stream fails to open.
  const WideString lonely = folder.Write("lonely.exe", bagtest::FakeProgram(128, -128));
  EXPECT_TRUE(HasBaggage(lonely, false));
  const std::string message = BaggageErrorOf([&] { HasBaggage(lonely, true); });
  // rfind with position 0 tests for a prefix only, since the text after it is not fixed by this
  // test.
  EXPECT_EQ(message.rfind("TBaggageStream.Create failed (" + folder.Native("lonely.bag") + ")!", 0),
            0u)
      << message;
}
