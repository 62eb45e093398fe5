// Reading items out of an archive over one of our streams: libzip asks for an item's header
// and bytes in small pieces, which are served from a window of the archive read ahead.
// Every item comes out as stored wherever it lies against the window's edges, small items
// cost the stream almost no reads, and a stream that fails mid-way fails the item without
// leaving wrong bytes for the next read.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "framework/launch/course_pack.h"
#include "framework/launch/zip_archive.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/streams.h"

namespace ziparchivetest {

constexpr int64_t kTime = 1700000000;

// The archive's bytes, counting the reads asked of them; a read that reaches FailFrom
// raises, as a failing disk or connection would.
class WatchedStream : public TStringStream {
 public:
  explicit WatchedStream(const std::string& Data) : TStringStream(Data) {}
  int32_t Read(void* Buffer, int32_t Count) override {
    ++reads;
    if (failFrom >= 0 && Count > 0 && Position() + Count > failFrom)
      throw EReadError("Stream read error");
    return TStringStream::Read(Buffer, Count);
  }
  int reads = 0;
  int64_t failFrom = -1;
};

std::string Noise(size_t Size, unsigned Seed) {
  std::mt19937 random(Seed);
  std::string bytes(Size, '\0');
  for (char& c : bytes) c = static_cast<char>(random());
  return bytes;
}

std::string ExtractText(TZipArchive& Archive, const TZipItem& Item) {
  TStringStream out;
  Archive.Extract(Item, out, nullptr);
  return out.DataString();
}

// Sizes around the window's 64 KiB, noise (stored nearly as is) and repeats (deflated
// small), in an order that puts items on both sides of every window edge.
TEST(ZipArchive, EveryItemComesOutAsStoredWhereverItLiesAgainstTheReadAhead) {
  std::vector<TPackItem> items;
  unsigned seed = 1;
  for (const size_t size : {0, 1, 100, 65535, 65536, 65537, 3, 131072, 200001, 7, 65536}) {
    items.push_back({"noise" + std::to_string(seed), Noise(size, seed), kTime});
    items.push_back({"text" + std::to_string(seed), std::string(size, 'a' + seed % 26), kTime});
    ++seed;
  }
  WatchedStream stream(BuildZipArchive(items));
  TZipArchive archive(stream, u"window.zip");
  ASSERT_EQ(archive.Items().size(), items.size());
  // Forward, backward, and each twice: the window moves both ways.
  for (int pass = 0; pass < 2; ++pass) {
    for (size_t i = 0; i < items.size(); ++i) {
      const size_t at = pass == 0 ? i : items.size() - 1 - i;
      SCOPED_TRACE(items[at].Name);
      EXPECT_TRUE(ExtractText(archive, archive.Items()[at]) == items[at].Data);
    }
  }
}

// A thousand small items, read in order, cost the stream a few reads, not several each.
TEST(ZipArchive, SmallItemsCostTheStreamFewReads) {
  std::vector<TPackItem> items;
  for (int i = 0; i < 1000; ++i)
    items.push_back({"item" + std::to_string(i) + ".bin", std::string(1, 'a' + i % 26), kTime});
  WatchedStream stream(BuildZipArchive(items));
  TZipArchive archive(stream, u"small.zip");
  stream.reads = 0;
  for (size_t i = 0; i < items.size(); ++i)
    ASSERT_TRUE(ExtractText(archive, archive.Items()[i]) == items[i].Data) << i;
  EXPECT_LT(stream.reads, 20);
}

// A read that fails inside an item fails that item; once the stream reads again, the same
// item and its neighbours come out whole: nothing of the failed read was kept as bytes.
TEST(ZipArchive, AFailedReadFailsTheItemAndLeavesNoWrongBytes) {
  std::vector<TPackItem> items = {{"before.bin", Noise(1000, 1), kTime},
                                  {"big.bin", Noise(300000, 2), kTime},
                                  {"after.bin", Noise(1000, 3), kTime}};
  const std::string zip = BuildZipArchive(items);
  for (const int64_t failFrom : {int64_t{100}, int64_t{70000}, int64_t{200000}}) {
    SCOPED_TRACE(failFrom);
    WatchedStream stream(zip);
    TZipArchive archive(stream, u"failing.zip");
    stream.failFrom = failFrom;
    EXPECT_THROW(ExtractText(archive, archive.Items()[1]), EZipError);
    stream.failFrom = -1;
    for (size_t i = 0; i < items.size(); ++i) {
      SCOPED_TRACE(items[i].Name);
      EXPECT_TRUE(ExtractText(archive, archive.Items()[i]) == items[i].Data);
    }
  }
}

}  // namespace ziparchivetest
