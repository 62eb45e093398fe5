// The internet layer against a web server we did not write: nginx, started on a free
// loopback port with a configuration of its own in a temporary folder (no root needed),
// serving a file with byte ranges. Skipped only where nginx cannot start.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "client.h"
#include "local_server.h"
#include "nginx_server.h"

using namespace wininet;
namespace fs = std::filesystem;

namespace {

constexpr std::size_t kFileSize = 300000;

// Each test gets its own folder and its own nginx. The file must be in place before the server
// starts, and the server is stopped before the folder is removed.
class Nginx : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* base = std::getenv("WF_TEST_TMP");
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process number and the test's name keep test programs running side by side out of each
    // other's folders.
    dir_ = fs::path(base ? base : fs::temp_directory_path().string()) /
           ("nginx_" + std::to_string(::getpid()) + "_" + info->name());
    // Clears what an earlier run with the same process number may have left behind.
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "www");
    std::ofstream(dir_ / "www" / "x.bag", std::ios::binary) << Payload(kFileSize);
    std::string why;
    started_ = nginx_.Start(dir_.string(), &why);
    // A skip here keeps the test's body from running, but TearDown still runs and removes the
    // folder.
    if (!started_) GTEST_SKIP() << "nginx cannot start here: " << why;
  }

  void TearDown() override {
    nginx_.Stop();
    // With an error code the removal does not throw, so leftovers that cannot be deleted do not
    // fail the test.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(nginx_.port()) + path;
  }

  fs::path dir_;
  NginxServer nginx_;
  bool started_ = false;
};

TEST_F(Nginx, ServesTheWholeFileWithItsLength) {
  Exchange x = Send(Url("/x.bag"));
  ASSERT_EQ(x.sendError, 0u);
  EXPECT_EQ(QueryNumber(x.request.get(), HTTP_QUERY_STATUS_CODE).value, 200u);
  EXPECT_EQ(QueryNumber(x.request.get(), HTTP_QUERY_CONTENT_LENGTH).value, kFileSize);
  const Body body = ReadBody(x.request.get());
  EXPECT_EQ(body.error, 0u);
  EXPECT_EQ(body.bytes, Payload(kFileSize));
}

TEST_F(Nginx, AnswersRangesWithPartialContent) {
  struct Range {
    std::size_t first, last;
  };
  // The ranges cover the edges: a single byte at the start, a stretch inside, and the last ten
  // bytes up to the file's final one.
  for (const Range r : {Range{0, 0}, Range{100, 199}, Range{kFileSize - 10, kFileSize - 1}}) {
    SCOPED_TRACE(r.first);
    RequestOptions options;
    options.headers = "Range: bytes=" + std::to_string(r.first) + "-" + std::to_string(r.last);
    Exchange x = Send(Url("/x.bag"), options);
    ASSERT_EQ(x.sendError, 0u);
    EXPECT_EQ(QueryNumber(x.request.get(), HTTP_QUERY_STATUS_CODE).value, 206u);
    EXPECT_EQ(QueryText(x.request.get(), HTTP_QUERY_STATUS_TEXT), "Partial Content");
    // Both ends of a byte range are included, so 100-199 is 100 bytes and 0-0 is one.
    const std::size_t count = r.last - r.first + 1;
    EXPECT_EQ(QueryNumber(x.request.get(), HTTP_QUERY_CONTENT_LENGTH).value, count);
    EXPECT_EQ(ReadBody(x.request.get()).bytes, Payload(count, r.first));
  }
}

TEST_F(Nginx, ReadsTheFileRangeByRangeOnOneConnection) {
  Exchange first = Send(Url("/x.bag"));
  ASSERT_EQ(first.sendError, 0u);
  std::string whole;
  constexpr std::size_t kStep = 32768;
  for (std::size_t from = 0; from < kFileSize; from += kStep) {
    // The last range is cut to the file's end. Nine steps of 32768 reach 294912, so the tenth asks
    // for bytes 294912 to 299999, which is 5088 bytes. The subtraction turns the exclusive end
    // into the inclusive one the header needs.
    const std::size_t last = std::min(from + kStep, kFileSize) - 1;
    // Each range has a new request handle, all made from the connection handle that the first Send
    // opened.
    Handle request(HttpOpenRequestA(first.connection.get(), "GET", "/x.bag", "HTTP/1.1", nullptr,
                                    nullptr, INTERNET_FLAG_KEEP_CONNECTION, 0));
    const std::string range = "Range: bytes=" + std::to_string(from) + "-" + std::to_string(last);
    // The length -1 says that the header text ends at its null character.
    ASSERT_TRUE(HttpSendRequestA(request.get(), range.c_str(), static_cast<DWORD>(-1), nullptr, 0));
    ASSERT_EQ(QueryNumber(request.get(), HTTP_QUERY_STATUS_CODE).value, 206u);
    // Appending in order makes the final comparison catch a range that is missing, repeated or
    // misplaced.
    whole += ReadBody(request.get()).bytes;
  }
  EXPECT_EQ(whole, Payload(kFileSize));
}

TEST_F(Nginx, RangeBeyondTheEndAndMissingFilesGetTheirStatus) {
  RequestOptions beyond;
  // Bytes 300010 to 300020 lie wholly past the end, so the server has nothing to give and answers
  // 416. The send itself still succeeds, as it does for the missing file below.
  beyond.headers =
      "Range: bytes=" + std::to_string(kFileSize + 10) + "-" + std::to_string(kFileSize + 20);
  Exchange x = Send(Url("/x.bag"), beyond);
  ASSERT_EQ(x.sendError, 0u);
  EXPECT_EQ(QueryNumber(x.request.get(), HTTP_QUERY_STATUS_CODE).value, 416u);

  Exchange missing = Send(Url("/none.bag"));
  ASSERT_EQ(missing.sendError, 0u);
  EXPECT_EQ(QueryNumber(missing.request.get(), HTTP_QUERY_STATUS_CODE).value, 404u);
  EXPECT_EQ(QueryText(missing.request.get(), HTTP_QUERY_STATUS_TEXT), "Not Found");
  // The page that comes with an error status can be read like any other body.
  EXPECT_NE(ReadBody(missing.request.get()).bytes.find("<title>404 Not Found</title>"),
            std::string::npos);
}

}  // namespace
