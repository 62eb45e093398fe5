// Archives read over HTTP through the archive set: item by item in both modes, the URL
// cache (items, the archive's header copy, the copy kept when a stream is freed),
// read-ahead with and without caching, and LoadWhole.

#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "bag_writer.h"
#include "framework/archives/bag_object.h"
#include "framework/archives/http_stream.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/threads.h"
#include "remote_fixture.h"

using bagtest::BagItem;
using bagtest::BagLayout;
namespace flags = bagflags;

namespace {

class RemoteArchiveTest : public RemoteTest {
 protected:
  void SetUp() override {
    RemoteTest::SetUp();
    items_ = {{"FIRST.BIN", Bytes(3000, 1), false},
              {"BIG.BIN", Bytes(200000, 2), false},
              {"SECRET.BIN", Bytes(5000, 3), true},
              {"EMPTY.TXT", "", false}};
    Publish(1.0);
  }
  void Publish(double timeStamp, Serve how = Serve::Normal) {
    BagLayout layout;
    layout.timeStamp = timeStamp;
    server_.Put("/data.bag", bagtest::BuildArchive(items_, layout), how);
  }
  std::string Item(const char* name, TBaggageStreamFlags f = 0) {
    auto stream = set_.CreateStream(Utf8ToWide(name), f);
    return ReadWhole(*stream, 7000);
  }
  std::string Key(const std::string& url, const std::string& item) { return url + "#" + item; }

  std::vector<BagItem> items_;
};

TEST_F(RemoteArchiveTest, ItemsReadRemotelyInBothModes) {
  for (bool serverMode : {false, true}) {
    SCOPED_TRACE(serverMode);
    TBaggage set;
    const std::string url = serverMode ? server_.BagUrl("/data.bag") : server_.Url("/data.bag");
    set.Open(Utf8ToWide(url));
    ASSERT_EQ(set.LocationCount(), 1);
    EXPECT_EQ(set.LocationKinds(), TBagObject::kArchiveFile | TBagObject::kRemote);
    for (const BagItem& item : items_) {
      SCOPED_TRACE(item.name);
      auto stream = set.CreateStream(Utf8ToWide(item.name), 0);
      EXPECT_EQ(stream->SourceState, 0);
      EXPECT_EQ(ReadWhole(*stream, 7000), item.data);  // scrambled items come back plain
    }
    // The header and directory went into the URL cache while the archive was opened.
    WideString local;
    EXPECT_TRUE(set.GetCachedFile(Utf8ToWide(Key(url, "BAGGAGE0")), local));
  }
}

// The items of a remote archive go on one connection of its location, and none asks for
// the archive's size again: the location learnt it when it read the directory, or, when that
// came from the cached header copy, the first item stream did.
TEST_F(RemoteArchiveTest, ItemsShareOneConnectionAndAskForTheSizeOnce) {
  for (const bool serverMode : {false, true}) {
    SCOPED_TRACE(serverMode ? "server mode" : "range mode");
    const std::string url = serverMode ? server_.BagUrl("/data.bag") : server_.Url("/data.bag");
    for (const bool headerCached : {false, true}) {
      TBaggage set;
      set.Open(Utf8ToWide(url));  // the second time from the cached header copy
      ASSERT_EQ(set.LocationKinds(), TBagObject::kArchiveFile | TBagObject::kRemote);
      server_.ClearRequests();
      for (int round = 0; round < 2; ++round) {
        for (const BagItem& item : items_) {
          auto stream = set.CreateStream(Utf8ToWide(item.name), 0);
          EXPECT_EQ(ReadWhole(*stream, 7000), item.data) << item.name;
        }
      }
      const std::vector<SeenRequest> seen = server_.Requests();
      ASSERT_FALSE(seen.empty());
      std::set<int> ports;
      int sizeRequests = 0;
      for (const SeenRequest& r : seen) {
        ports.insert(r.clientPort);
        // Server mode: an open request names no range of the file.
        sizeRequests += r.method == "HEAD" || (r.method == "POST" && r.count == 0);
      }
      EXPECT_EQ(ports.size(), 1u) << headerCached;
      // Server mode asks for each item's size (its reply also says how the item is sent);
      // range mode asks for none, or once when the location had only the cached header.
      if (serverMode) {
        EXPECT_EQ(sizeRequests, 2 * static_cast<int>(items_.size())) << headerCached;
      } else {
        EXPECT_EQ(sizeRequests, headerCached ? 1 : 0);
      }
    }
  }
}

TEST_F(RemoteArchiveTest, ACompletelyReadItemIsCachedAndThenServedFromTheCopy) {
  const std::string url = server_.Url("/data.bag");
  set_.Open(Utf8ToWide(url));
  {
    // Only part of the item: nothing is stored.
    auto stream = set_.CreateStream(u"FIRST.BIN", flags::Buffered | flags::CacheAfterRead);
    std::string part(1000, '\0');
    stream->Read(part.data(), 1000);
  }
  EXPECT_FALSE(Cached(Key(url, "first.bin")));
  EXPECT_EQ(Item("FIRST.BIN", flags::Buffered | flags::CacheAfterRead), items_[0].data);
  EXPECT_TRUE(Cached(Key(url, "FIRST.BIN")));
  EXPECT_EQ(Item("SECRET.BIN", flags::Buffered | flags::CacheAfterRead), items_[2].data);

  server_.ClearRequests();
  for (int i : {0, 2}) {
    auto stream = set_.CreateStream(Utf8ToWide(items_[i].name),
                                    flags::ReadAhead | flags::CacheAfterRead | flags::Buffered);
    EXPECT_EQ(stream->SourceState, 3);
    EXPECT_EQ(stream->Flags(), flags::External);
    EXPECT_EQ(dynamic_cast<THttpStream*>(stream->Source()), nullptr);
    EXPECT_EQ(ReadWhole(*stream), items_[i].data);  // the copy holds the plain form
  }
  EXPECT_TRUE(server_.Requests().empty());
}

TEST_F(RemoteArchiveTest, CacheRemoteItemAndCacheItemKeepOrReplaceEntries) {
  const std::string url = server_.Url("/data.bag");
  set_.Open(Utf8ToWide(url));
  set_.CacheRemoteItem(u"C:\\any\\first.bin", nullptr);  // opens the item itself
  WideString local;
  ASSERT_TRUE(set_.GetCachedFile(Utf8ToWide(Key(url, "first.bin")), local));
  TFileStream copy(local, fmOpenRead);
  EXPECT_EQ(ReadWhole(copy), items_[0].data);

  TStringStream other("other");
  set_.CacheItem(Utf8ToWide(url), u"FIRST.BIN", false, other);  // kept
  TFileStream kept(local, fmOpenRead);
  EXPECT_EQ(ReadWhole(kept), items_[0].data);
  set_.CacheItem(Utf8ToWide(url), u"FIRST.BIN", true, other);  // replaced
  ASSERT_TRUE(set_.GetCachedFile(Utf8ToWide(Key(url, "first.bin")), local));
  TFileStream replaced(local, fmOpenRead);
  EXPECT_EQ(ReadWhole(replaced), "other");

  // Items of local locations and unknown items are not cached.
  set_.CacheRemoteItem(u"NOTHERE.BIN", &other);
  EXPECT_FALSE(Cached(Key(url, "nothere.bin")));

  // The entry lives a year (the cache keeps UTC).
  wininet::UrlCacheEntryInfo info;
  const std::u16string key = Utf8ToWide(Key(url, "first.bin"));
  ASSERT_TRUE(wininet::GetUrlCacheEntryInfoW(key.c_str(), &info));
  const uint64_t now = wininet::FileTimeValue(wininet::CurrentFileTime());
  const uint64_t day = 24ull * 3600 * 10'000'000;
  EXPECT_NEAR(static_cast<double>(wininet::FileTimeValue(info.expireTime) - now),
              static_cast<double>(365 * day), static_cast<double>(day));
}

TEST_F(RemoteArchiveTest, TheCachedArchiveHeaderServesUntilTheRemoteOneIsNewer) {
  const std::string url = server_.Url("/data.bag");
  set_.Open(Utf8ToWide(url));
  for (double stamp : {1.0, 0.5, 2.0}) {
    SCOPED_TRACE(stamp);
    Publish(stamp);
    auto stream = set_.CreateStream(Utf8ToWide(url), flags::External | flags::Baggage);
    EXPECT_EQ(stream->SourceState, stamp <= 1.0 ? 3 : 1);
  }
  // A second set opens the archive from the cached header and directory.
  TBaggage again;
  Publish(1.0);
  again.Open(Utf8ToWide(url));
  auto item = again.CreateStream(u"BIG.BIN", 0);
  EXPECT_EQ(ReadWhole(*item), items_[1].data);
}

TEST_F(RemoteArchiveTest, ReadAheadFetchesInTheBackgroundAndCachesTheWholeItem) {
  const std::string url = server_.Url("/data.bag");
  set_.Open(Utf8ToWide(url));
  for (const char* name : {"BIG.BIN", "SECRET.BIN"}) {
    SCOPED_TRACE(name);
    const std::string& expected = name[0] == 'B' ? items_[1].data : items_[2].data;
    server_.ClearRequests();
    {
      auto stream = set_.CreateStream(Utf8ToWide(name), flags::ReadAhead | flags::CacheAfterRead);
      EXPECT_NE(stream->Flags() & flags::ReadAhead, 0);
      // Paged reads come from the downloaded bytes as well.
      stream->SetFlags(stream->Flags() | flags::ReadPaged);
      std::string head(700, '\0');
      ASSERT_EQ(stream->Read(head.data(), 700), 700);
      EXPECT_EQ(head, expected.substr(0, 700));
      stream->SetFlags(stream->Flags() & ~flags::ReadPaged);
      EXPECT_EQ(ReadWhole(*stream, 65536), expected.substr(700));
      EXPECT_EQ(stream->Fetched, static_cast<int32_t>(expected.size()));
    }
    // One request fetched the whole item (its location knew the archive's size, so none
    // asked for it); the copy went to the cache on the main thread.
    EXPECT_EQ(server_.Requests().size(), 1u);
    WideString local;
    ASSERT_TRUE(set_.GetCachedFile(Utf8ToWide(Key(url, name)), local));
    TFileStream copy(local, fmOpenRead);
    EXPECT_EQ(ReadWhole(copy), expected);  // cached plain
  }
}

TEST_F(RemoteArchiveTest, AFailedReadAheadFailsTheReaderInsteadOfLettingItWait) {
  const std::string url = server_.Url("/data.bag");
  set_.Open(Utf8ToWide(url));
  Publish(1.0, Serve::Short);
  auto stream = set_.CreateStream(u"BIG.BIN", flags::ReadAhead | flags::CacheAfterRead);
  std::string all(200000, '\0');
  const std::string error = ErrorOf([&] { stream->Read(all.data(), 200000); });
  EXPECT_NE(error.find("(12030)!"), std::string::npos) << error;
  stream.reset();
  EXPECT_FALSE(Cached(Key(url, "big.bin")));
}

TEST_F(RemoteArchiveTest, FreeingAStreamStopsItsReadAhead) {
  const std::string url = server_.Url("/data.bag");
  set_.Open(Utf8ToWide(url));
  Publish(1.0, Serve::Slow);
  auto stream = set_.CreateStream(u"BIG.BIN", flags::ReadAhead | flags::CacheAfterRead);
  stream.reset();  // does not wait for the whole item
  EXPECT_FALSE(Cached(Key(url, "big.bin")));
}

TEST_F(RemoteArchiveTest, LoadWholeReplacesTheRemoteSourceByAMemoryCopy) {
  const std::string url = server_.Url("/data.bag");
  set_.Open(Utf8ToWide(url));
  auto stream = OpenUrl(url);
  stream->SeekTo(10);
  std::string first(5, '\0');
  stream->Read(first.data(), 5);
  server_.ClearRequests();
  stream->LoadWhole();
  EXPECT_EQ(dynamic_cast<THttpStream*>(stream->Source()), nullptr);
  EXPECT_EQ(stream->Source()->Position(), 15);
  stream->SeekTo(0);
  std::string archive;
  server_.Put("/gone.bag", "");
  EXPECT_EQ(ReadWhole(*stream), bagtest::BuildArchive(items_, BagLayout{.timeStamp = 1.0}));
  EXPECT_EQ(server_.Requests().size(), 1u);  // the one download of LoadWhole
}

}  // namespace
