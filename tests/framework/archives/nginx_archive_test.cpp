// The remote road against a web server we did not write: nginx, started on a free loopback
// port with a configuration of its own (no root needed), serving an archive with byte
// ranges. Skipped only where nginx cannot start.

#include <gtest/gtest.h>

#include <fstream>

#include "bag_writer.h"
#include "framework/archives/baggage.h"
#include "framework/archives/baggage_stream.h"
#include "remote_fixture.h"
#include "tests/platform/wininet/nginx_server.h"

using bagtest::BagItem;
namespace flags = bagflags;

namespace {

class NginxArchive : public ::testing::Test {
 protected:
  void SetUp() override {
    wininet::SetUrlCacheFolder(folder_.Native("urlcache"));
    items_ = {{"TABLE.DAT", Bytes(40000, 7), false},
              {"MEMO.TXT", Bytes(900, 8), true},
              {"MEDIA.BIN", Bytes(300000, 9), false}};
    std::filesystem::create_directories(folder_.Native("www"));
    folder_.WriteArchive("www/x.bag", items_);
    std::string why;
    started_ = nginx_.Start(folder_.Native(), &why);
    if (!started_) GTEST_SKIP() << "nginx cannot start here: " << why;
  }
  void TearDown() override {
    nginx_.Stop();
    wininet::SetUrlCacheFolder(std::nullopt);
  }

  std::string Url() const { return "http://127.0.0.1:" + std::to_string(nginx_.port()) + "/x.bag"; }

  TestFolder folder_;
  std::vector<BagItem> items_;
  NginxServer nginx_;
  bool started_ = false;
};

TEST_F(NginxArchive, ItemsReadRangeByRangeWithReadAheadAndTheCache) {
  TBaggage set;
  set.Open(Utf8ToWide(Url()));
  for (const BagItem& item : items_) {
    SCOPED_TRACE(item.name);
    auto direct = set.CreateStream(Utf8ToWide(item.name), flags::ReadPaged);
    EXPECT_EQ(ReadWhole(*direct, 1000), item.data);
    auto ahead = set.CreateStream(Utf8ToWide(item.name), flags::ReadAhead | flags::CacheAfterRead);
    EXPECT_EQ(ReadWhole(*ahead, 65536), item.data);
  }
  // Once cached, items open from the local copies.
  for (const BagItem& item : items_) {
    auto cached = set.CreateStream(Utf8ToWide(item.name), 0);
    EXPECT_EQ(cached->SourceState, 3) << item.name;
    EXPECT_EQ(ReadWhole(*cached), item.data);
  }
}

}  // namespace
