#include "framework/archives/baggage_stream.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "bag_writer.h"
#include "expect_error.h"
#include "framework/archives/baggage.h"
#include "platform/rtl/exceptions.h"
#include "test_folder.h"

using bagtest::BagItem;
using bagtest::BagLayout;
namespace flags = bagflags;

namespace {

std::string Pattern(std::size_t size, int seed) {
  std::string data(size, '\0');
  for (std::size_t i = 0; i < size; ++i) data[i] = static_cast<char>((i * 31 + seed) & 0xFF);
  return data;
}

std::string ReadAll(TStream& stream, int32_t chunk = 4096) {
  std::string out;
  std::string buffer(chunk, '\0');
  for (;;) {
    const int32_t got = stream.Read(buffer.data(), chunk);
    if (got <= 0) break;
    out.append(buffer.data(), got);
  }
  return out;
}

// An archive of a few items between two neighbours, opened in its own archive set.
class ItemStreamTest : public ::testing::Test {
 protected:
  void SetUp() override {
    items_ = {{"BEFORE.BIN", Pattern(700, 1), false},
              {"ITEM.BIN", Pattern(1300, 2), false},
              {"SECRET.BIN", Pattern(1500, 3), true},
              {"AFTER.BIN", Pattern(600, 4), false}};
    archive_ = folder_.WriteArchive("data.bag", items_);
    set_.Open(archive_);
  }
  std::unique_ptr<TBaggageStream> Open(const char* name, TBaggageStreamFlags f = 0) {
    return set_.CreateStream(Utf8ToWide(name), f);
  }

  TestFolder folder_;
  std::vector<BagItem> items_;
  WideString archive_;
  TBaggage set_;
};

}  // namespace

TEST_F(ItemStreamTest, ItemReadsAsItsOwnStreamUnderEveryReadMode) {
  for (const TBaggageStreamFlags f :
       {TBaggageStreamFlags{0}, flags::ReadPaged, flags::NoBuffer, flags::Buffered}) {
    for (const int32_t chunk : {1, 100, 512, 513, 5000}) {
      for (const BagItem& item : items_) {
        auto stream = Open(item.name.c_str(), f);
        EXPECT_EQ(stream->Size(), static_cast<int64_t>(item.data.size()));
        EXPECT_EQ(ReadAll(*stream, chunk), item.data)
            << item.name << " flags=" << int{f} << " chunk=" << chunk;
      }
    }
  }
}

TEST_F(ItemStreamTest, ScrambledItemReadsPlainAtAnyPosition) {
  const std::string& plain = items_[2].data;
  for (const TBaggageStreamFlags f : {TBaggageStreamFlags{0}, flags::ReadPaged}) {
    auto stream = Open("secret.bin", f);
    EXPECT_EQ(stream->EntryFlags, 0x08);
    stream->Seek(1000, soBeginning);
    std::string part(300, '\0');
    ASSERT_EQ(stream->Read(part.data(), 300), 300);
    EXPECT_EQ(part, plain.substr(1000, 300));
    stream->Seek(0, soBeginning);
    EXPECT_EQ(ReadAll(*stream, 77), plain);
  }
}

TEST_F(ItemStreamTest, SeekStaysWithinTheItem) {
  auto stream = Open("ITEM.BIN");
  const int64_t size = stream->Size();
  struct Case {
    int64_t start;
    int64_t offset;
    int origin;
    int64_t expected;
  };
  const Case cases[] = {
      {0, 100, soBeginning, 100},
      {100, 50, soCurrent, 150},
      {0, -10, soEnd, size - 10},
      {0, 0, soEnd, size},
      {500, 7, 7, 0},
      {0, -1, soBeginning, 0},
      {10, -500, soCurrent, 0},
      {0, size + 1000, soBeginning, size},
      {0, 5, soEnd, size},
      {0, INT64_MIN, soCurrent, 0},
      {size, INT64_MAX, soCurrent, size},
  };
  for (const Case& c : cases) {
    stream->Seek(c.start, soBeginning);
    EXPECT_EQ(stream->Seek(c.offset, static_cast<TSeekOrigin>(c.origin)), c.expected)
        << c.start << " " << c.offset << " " << c.origin;
  }
  // Nothing of the neighbouring items is ever delivered.
  stream->Seek(-700, soBeginning);
  std::string head(100, '\0');
  ASSERT_EQ(stream->Read(head.data(), 100), 100);
  EXPECT_EQ(head, items_[1].data.substr(0, 100));
  stream->Seek(0, soEnd);
  char byte = 0;
  EXPECT_EQ(stream->Read(&byte, 1), 0);
}

TEST_F(ItemStreamTest, ShortReadAtTheEndCountsOnlyWhatIsLeft) {
  auto stream = Open("ITEM.BIN");
  const int64_t before = set_.BytesRead.load();
  stream->Seek(-10, soEnd);
  std::string buffer(100, '\0');
  EXPECT_EQ(stream->Read(buffer.data(), 100), 10);
  EXPECT_EQ(buffer.substr(0, 10), items_[1].data.substr(1290));
  EXPECT_EQ(stream->BytesRequested(), 10);
  EXPECT_EQ(stream->Reads(), 1);
  EXPECT_EQ(set_.BytesRead.load() - before, 10);
  EXPECT_EQ(stream->Read(buffer.data(), -5), 0);
  EXPECT_EQ(stream->Reads(), 2);
}

TEST_F(ItemStreamTest, WriteIsRefusedWithoutWriteable) {
  auto stream = Open("ITEM.BIN");
  EXPECT_EQ(BaggageErrorOf([&] { stream->Write("x", 1); }), "TBaggageStream.Write not permitted!");
}

TEST_F(ItemStreamTest, WriteableItemNeverWritesBeyondItself) {
  {
    auto stream = Open("ITEM.BIN", flags::Writeable);
    stream->Seek(-4, soEnd);
    EXPECT_EQ(stream->Write("ABCDEFGH", 8), 4);
  }
  auto after = Open("AFTER.BIN");
  EXPECT_EQ(ReadAll(*after), items_[3].data);
  auto item = Open("ITEM.BIN");
  EXPECT_EQ(ReadAll(*item).substr(1296), "ABCD");
}

TEST_F(ItemStreamTest, ReadAheadAndCacheAfterReadAreDroppedForLocalItems) {
  auto stream = Open("ITEM.BIN", flags::ReadAhead | flags::CacheAfterRead | flags::ReadPaged);
  EXPECT_EQ(stream->Flags(), flags::ReadPaged);
  EXPECT_EQ(ReadAll(*stream), items_[1].data);
  EXPECT_EQ(stream->SourceState, 1);
}

TEST_F(ItemStreamTest, FlagsChangedAfterCreationSteerLaterReads) {
  // The launch control turns paged reading off before it loads a whole file.
  auto stream = Open("SECRET.BIN", flags::ReadPaged);
  std::string head(600, '\0');
  ASSERT_EQ(stream->Read(head.data(), 600), 600);
  EXPECT_EQ(stream->PageCache().Count(), 2);
  stream->SetFlags(stream->Flags() & ~flags::ReadPaged);
  EXPECT_EQ(stream->Flags(), 0);
  EXPECT_EQ(head + ReadAll(*stream, 333), items_[2].data);
  EXPECT_EQ(stream->PageCache().Count(), 2);  // no page read since
  // Read-ahead serves remote sources only, also when asked for later.
  stream->SetFlags(flags::ReadAhead | flags::Buffered);
  EXPECT_EQ(stream->Flags(), flags::Buffered);
}

TEST_F(ItemStreamTest, BufferedCopyHoldsWhatWasRead) {
  auto stream = Open("ITEM.BIN", flags::Buffered);
  std::string part(400, '\0');
  ASSERT_EQ(stream->Read(part.data(), 400), 400);
  ASSERT_EQ(stream->Read(part.data(), 400), 400);
  EXPECT_EQ(stream->Copy().Size(), 800);
  std::string copy(static_cast<const char*>(stream->Copy().Memory()), 800);
  EXPECT_EQ(copy, items_[1].data.substr(0, 800));
  // A read cut at the end adds only the bytes delivered.
  stream->Seek(-100, soEnd);
  std::string tail(400, '\0');
  ASSERT_EQ(stream->Read(tail.data(), 400), 100);
  EXPECT_EQ(stream->Copy().Size(), 1300);
}

TEST_F(ItemStreamTest, ItemMissingFromTheOpenArchivesFailsToOpen) {
  EXPECT_EQ(BaggageErrorOf([&] { Open("NOPE.BIN"); }),
            "TBaggageStream.Create failed (NOPE.BIN)!\r\nNot found in the open baggage locations.");
}

// Items of an archive spanning many pages, read through the handle the set shares (and its
// view), beside the same reads through an item stream of its own handle (NoBuffer), which
// reads the file as it is at that moment.
class LargeArchiveTest : public ::testing::Test {
 protected:
  static constexpr std::size_t kItemSize = 10000;
  void SetUp() override {
    for (int i = 0; i < 8; ++i) {
      items_.push_back({"ITEM" + std::to_string(i) + ".BIN", Pattern(kItemSize, 10 + i), i == 5});
    }
    archive_ = folder_.WriteArchive("large.bag", items_);
    set_.Open(archive_);
  }
  std::unique_ptr<TBaggageStream> Open(int item, TBaggageStreamFlags f = 0) {
    return set_.CreateStream(Utf8ToWide(items_[item].name), f);
  }
  // What a read of the whole item returns, and how many bytes it delivered.
  std::string ReadItem(int item, TBaggageStreamFlags f = 0) {
    auto stream = Open(item, f);
    std::string buffer(kItemSize + 100, '\0');
    const int32_t got = stream->Read(buffer.data(), static_cast<int32_t>(buffer.size()));
    return buffer.substr(0, static_cast<std::size_t>(std::max(got, 0)));
  }

  TestFolder folder_;
  std::vector<BagItem> items_;
  WideString archive_;
  TBaggage set_;
};

TEST_F(LargeArchiveTest, EveryItemReadsWholeAtAnyPositionAndChunk) {
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(ReadItem(i), items_[i].data) << i;
    for (const int32_t chunk : {1, 333, 4096, 9999}) {
      auto stream = Open(i);
      EXPECT_EQ(ReadAll(*stream, chunk), items_[i].data) << i << " chunk " << chunk;
    }
    auto stream = Open(i, flags::ReadPaged);
    stream->Seek(4000, soBeginning);
    std::string part(2000, '\0');
    ASSERT_EQ(stream->Read(part.data(), 2000), 2000);
    EXPECT_EQ(part, items_[i].data.substr(4000, 2000)) << i;
  }
}

// A change written through another handle is read at once by the streams of the shared one.
TEST_F(LargeArchiveTest, AChangeThroughAnotherHandleIsReadAtOnce) {
  EXPECT_EQ(ReadItem(2), items_[2].data);
  {
    auto writer = Open(2, flags::Writeable);
    writer->Seek(5000, soBeginning);
    ASSERT_EQ(writer->Write("CHANGED", 7), 7);
  }
  std::string expected = items_[2].data;
  expected.replace(5000, 7, "CHANGED");
  EXPECT_EQ(ReadItem(2), expected);
}

// Another process cuts the archive short while the set has it open: a read gets what the
// file still holds of the item, exactly as a read of the file itself does, never the zeros a
// view of the page the cut went through would show, and the process goes on. Cuts at a page
// boundary and inside the page of an item's last byte; items wholly before the cut still
// read whole.
TEST_F(LargeArchiveTest, AnArchiveCutShortReadsAsTheFileDoes) {
  struct Case {
    const char* what;
    int item;
    int64_t cutInItem;  // where the cut falls, from the item's first byte
  };
  const Case cases[] = {
      {"inside the last byte's page", 4, kItemSize - 10},
      {"inside an earlier page", 4, 3000},
      {"at a page boundary inside the item", 4, -1},
      {"right behind the item", 3, kItemSize},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    set_.Clear();
    archive_ = folder_.WriteArchive("large.bag", items_);
    set_.Open(archive_);
    for (int i = 0; i < 8; ++i) ASSERT_EQ(ReadItem(i), items_[i].data) << i;  // all in view
    const int64_t start = Open(c.item)->ItemOffset();
    int64_t cut = start + c.cutInItem;
    if (c.cutInItem < 0) cut = (start + 4095) / 4096 * 4096 + 4096;
    std::filesystem::resize_file(folder_.Native("large.bag"), static_cast<uintmax_t>(cut));
    const std::string held = items_[c.item].data.substr(0, static_cast<std::size_t>(cut - start));
    EXPECT_EQ(ReadItem(c.item, flags::NoBuffer), held);  // the file itself
    EXPECT_EQ(ReadItem(c.item), held);
    EXPECT_EQ(ReadItem(c.item, flags::ReadPaged), held);
    EXPECT_EQ(ReadItem(1), items_[1].data);
    EXPECT_EQ(ReadItem(7), "");
    if (held.size() < kItemSize) {
      auto stream = Open(c.item);
      std::string buffer(kItemSize, '\0');
      EXPECT_THROW(stream->ReadBuffer(buffer.data(), kItemSize), EReadError);
    }
  }
}

TEST(ItemStream, PlainFilesOpenByPathAndGrowWhenWritten) {
  TestFolder folder;
  TBaggage set;
  const WideString file = folder.Write("plain.txt", "hello");
  {
    TBaggageStream stream(file, 0, &set);  // no archive open: the name is a path
    EXPECT_EQ(ReadAll(stream), "hello");
    EXPECT_EQ(stream.SourceState, 0);
  }
  {
    TBaggageStream stream(file, flags::External | flags::Writeable, &set);
    stream.Seek(0, soEnd);
    EXPECT_EQ(stream.Write(" world", 6), 6);
    EXPECT_EQ(stream.Size(), 11);
    stream.Seek(0, soBeginning);
    EXPECT_EQ(ReadAll(stream), "hello world");
  }
  const std::string missing = folder.Native("missing.txt");
  const std::string message =
      BaggageErrorOf([&] { TBaggageStream stream(Utf8ToWide(missing), flags::External, &set); });
  EXPECT_EQ(message.rfind("TBaggageStream.Create failed (" + missing + ")!\r\n", 0), 0u) << message;

  // An unbuffered file names the file with its full path when it cannot be opened.
  const std::string relative = "no_such_item_" + std::to_string(::getpid()) + ".bin";
  const std::string unbuffered = BaggageErrorOf([&] {
    TBaggageStream stream(Utf8ToWide(relative), flags::External | flags::NoBuffer, &set);
  });
  const std::string expanded = (std::filesystem::current_path() / relative).string();
  EXPECT_EQ(unbuffered.rfind("TBaggageStream.Create failed (" + relative +
                                 ")!\r\nCannot open file \"" + expanded + "\". ",
                             0),
            0u)
      << unbuffered;
}

TEST(ItemStream, PagedReadThroughAPageAlreadyCached) {
  TestFolder folder;
  TBaggage set;
  const std::string data = Pattern(3000, 9);
  const WideString file = folder.Write("paged.bin", data);
  TBaggageStream stream(file, flags::External | flags::ReadPaged, &set);
  std::string buffer(3000, '\0');
  stream.Seek(700, soBeginning);
  ASSERT_EQ(stream.Read(buffer.data(), 100), 100);  // page 512 cached
  EXPECT_EQ(buffer.substr(0, 100), data.substr(700, 100));
  stream.Seek(510, soBeginning);
  ASSERT_EQ(stream.Read(buffer.data(), 1000), 1000);  // pages 0, 512 (cached), 1024
  EXPECT_EQ(buffer.substr(0, 1000), data.substr(510, 1000));
  EXPECT_EQ(stream.PageCache().Count(), 3);
  stream.Seek(2990, soBeginning);
  ASSERT_EQ(stream.Read(buffer.data(), 100), 10);
  EXPECT_EQ(buffer.substr(0, 10), data.substr(2990));
}

TEST(PageCache, KeepsTenPagesAndDropsTheHeadOfTheAccessList) {
  TPageCacheList cache;
  uint8_t block[512];
  for (int i = 0; i < 11; ++i) {
    std::fill(std::begin(block), std::end(block), static_cast<uint8_t>(i));
    const int index = cache.AddPage(i * 512, block);
    ASSERT_EQ(cache.PageOffset(index), i * 512);
    EXPECT_EQ(cache.GetPage(index)[0], i);  // the page just added is never the one dropped
  }
  EXPECT_EQ(cache.Count(), 10);
  int index = 0;
  EXPECT_FALSE(cache.FindPage(0, index));
  EXPECT_TRUE(cache.FindPage(10 * 512, index));
  EXPECT_EQ(cache.AccessOrder().front(), 512);
  // An offset already present keeps its old data.
  std::fill(std::begin(block), std::end(block), 0xEE);
  index = cache.AddPage(512, block);
  EXPECT_EQ(cache.GetPage(index)[0], 1);
  EXPECT_EQ(cache.Count(), 10);
}

TEST(StreamFlags, NamesJoinedIntoTheFormat) {
  struct Case {
    TBaggageStreamFlags flags;
    const char* format;
    const char* expected;
  };
  const Case cases[] = {
      {0x14, " [%s]", " [ReadAhead, ReadPaged]"},
      {0x00, " [%s]", ""},
      {0x01, "%s", "External"},
      {0xFF, "<%s>",
       "<External, Baggage, ReadAhead, CacheAfterRead, ReadPaged, Buffered, Writeable, "
       "NoBuffer>"},
      {0x22, "flags: %s.", "flags: Baggage, Buffered."},
  };
  for (const Case& c : cases) EXPECT_EQ(StreamFlagsText(c.flags, c.format), c.expected);
}
