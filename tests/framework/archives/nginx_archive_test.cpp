// The remote road against a web server we did not write: nginx, started on a free loopback
// port with a configuration of its own (no root needed), serving an archive with byte
// ranges. Skipped only where nginx cannot start.

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

#include "bag_writer.h"
#include "framework/archives/baggage.h"
#include "framework/archives/baggage_stream.h"
#include "remote_fixture.h"
#include "tests/platform/wininet/child_process.h"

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
    for (int attempt = 0; attempt < 3 && !started_; ++attempt) started_ = StartNginx(&why);
    if (!started_) GTEST_SKIP() << "nginx cannot start here: " << why;
  }
  void TearDown() override {
    nginx_.Stop();
    wininet::SetUrlCacheFolder(std::nullopt);
  }

  bool StartNginx(std::string* why) {
    port_ = FreeLoopbackPort();
    const std::string d = folder_.Native();
    std::ofstream(d + "/nginx.conf")
        << "daemon off;\nmaster_process off;\nworker_processes 1;\n"
        << "pid " << d << "/nginx.pid;\nerror_log " << d << "/error.log;\n"
        << "events { worker_connections 64; }\n"
        << "http {\n  access_log off;\n"
        << "  client_body_temp_path " << d << "/body;\n  proxy_temp_path " << d << "/proxy;\n"
        << "  fastcgi_temp_path " << d << "/fastcgi;\n  uwsgi_temp_path " << d << "/uwsgi;\n"
        << "  scgi_temp_path " << d << "/scgi;\n"
        << "  server { listen 127.0.0.1:" << port_ << "; root " << d << "/www; }\n}\n";
    if (!nginx_.Start({"nginx", "-p", d, "-c", d + "/nginx.conf", "-e", d + "/error.log"},
                      d + "/output.log")) {
      *why = "it could not be started";
      return false;
    }
    for (int i = 0; i < 500; ++i) {
      if (Accepts(port_)) return true;
      if (!nginx_.Running()) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    nginx_.Stop();
    std::ifstream output(d + "/output.log"), errors(d + "/error.log");
    *why = std::string(std::istreambuf_iterator<char>(output), {}) +
           std::string(std::istreambuf_iterator<char>(errors), {});
    if (why->empty()) *why = "it did not answer on port " + std::to_string(port_);
    return false;
  }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/x.bag"; }

  TestFolder folder_;
  std::vector<BagItem> items_;
  ChildProcess nginx_;
  int port_ = -1;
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
