// The bandwidth test against a real web server: the remote archive over plain range
// requests and over the archive server protocol, and the report to a logging script that
// records what it was sent.

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "archive_server.h"
#include "bag_writer.h"
#include "framework/archives/baggage.h"
#include "framework/archives/baggage_stream.h"
#include "framework/launch/bandwidth/bandwidth_test.h"
#include "framework/launch/bandwidth/post_data.h"
#include "platform/wininet/urlcache.h"
#include "platform/wininet/wininet.h"
#include "test_folder.h"
#include "tests/platform/wininet/local_server.h"

namespace {

// The launch control as the test sees it: its log, its status line, its progress bar.
class RecordingHost : public TBandwidthHost {
 public:
  void Log(const AnsiString& Line) override { log.push_back(Line); }
  void ShowStatus(const AnsiString& Text) override { status.push_back(Text); }
  // Just the latest position and maximum are kept. The -1 they start from shows a test that no
  // progress was reported.
  void SetProgress(int64_t Position, int64_t Max) override {
    progressPosition = Position;
    progressMax = Max;
    ++progressCalls;
  }
  bool AbortRequested() override { return escape; }
  // Compares whole lines, so a line that merely contains the text does not count.
  bool Logged(const std::string& line) const {
    for (const auto& l : log)
      if (l == line) return true;
    return false;
  }
  std::vector<AnsiString> log;
  std::vector<AnsiString> status;
  int64_t progressPosition = -1;
  int64_t progressMax = -1;
  int progressCalls = 0;
  bool escape = false;
};

// The maker's logging script: records each request and answers 200 "logged".
class LoggingScript {
 public:
  LoggingScript() {
    // The handlers run on the server's threads while the test reads the list on its own, so both
    // sides take the lock. They are set up before the server starts.
    local_.server().Post("/log.php", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(mutex_);
      posts_.push_back(req);
      res.set_content("logged", "text/plain");
    });
    local_.server().Post("/broken.php", [](const httplib::Request&, httplib::Response& res) {
      res.status = 500;
      res.set_content("oops", "text/plain");
    });
    // An ASSERT returns from its function, which a constructor does not permit, so this is an
    // EXPECT.
    EXPECT_TRUE(local_.Start());
  }
  std::string Url(const std::string& path) const { return local_.Url(path); }
  // Returns a copy made under the lock, which the test can look through while the server goes on.
  std::vector<httplib::Request> Posts() {
    std::lock_guard lock(mutex_);
    return posts_;
  }

 private:
  LocalServer local_;
  std::mutex mutex_;
  std::vector<httplib::Request> posts_;
};

// A clock that moves on by a fixed step at every look.
TMillisecondClock SteppingClock(uint32_t step) {
  // The time is shared, so copies of the clock go on from one another. Beginning at 1000 with step
  // 7, the looks give 1007, 1014 and so on, and two looks in a row are one step apart.
  auto now = std::make_shared<uint32_t>(1000);
  return [now, step] { return *now += step; };
}

std::string Bytes(std::size_t size) {
  std::string data(size, '\0');
  // i * 7 alone repeats every 256 bytes. Adding i >> 8 shifts the pattern in each block: byte 0 is
  // 0 and byte 256 is 1, so data from a wrong offset of whole blocks would differ.
  for (std::size_t i = 0; i < size; ++i) data[i] = static_cast<char>((i * 7 + (i >> 8)) & 0xFF);
  return data;
}

// Puts an archive on a local server and a logging script on another, and fills in settings that
// lead to a successful run. A test changes just the setting it is about.
class BandwidthTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Downloads are cached in the test's own folder, so one test does not read what another has
    // fetched.
    wininet::SetUrlCacheFolder(folder_.Native("urlcache"));
    Publish(200000);
    settings_.RemoteBaggage = server_.Url("/product.bag");
    settings_.BaggageItem = "_EX.ADB";
    settings_.EMail = "anna@example.org";
    settings_.PostURL = script_.Url("/log.php");
  }
  void TearDown() override { wininet::SetUrlCacheFolder(std::nullopt); }
  // Publishing again under the same path replaces the archive, which lets a test choose its own
  // item size.
  void Publish(std::size_t itemSize) {
    server_.Put("/product.bag", bagtest::BuildArchive({{"_EX.ADB", Bytes(itemSize), false},
                                                       {"OTHER.TXT", "other", false}},
                                                      bagtest::BagLayout{}));
  }

  TestFolder folder_;
  ArchiveServer server_;
  LoggingScript script_;
  TBandwidthSettings settings_;
  RecordingHost host_;
};

TEST_F(BandwidthTest, MeasuresLogsAndReportsOverPlainHttp) {
  const TBandwidthResult result =
      TestBandwidth(host_, settings_, TBandwidthMode::PlainHttp, SteppingClock(7));
  ASSERT_EQ(result.Outcome, TBandwidthOutcome::Completed);
  // Each span is measured between two looks at the clock: 7 ms.
  EXPECT_EQ(result.Latency, 7);
  EXPECT_EQ(result.BlockSize, 200000);  // smaller than a megabyte: read whole
  // In whole numbers: 200000 * 1000 / 7 = 28571428 bytes a second, and divided by 1024 that is
  // 27901 KB/s.
  EXPECT_EQ(result.DataRate, 200000 * 1000 / 7 / 1024);
  const std::vector<AnsiString> expected = {"Testing bandwidth...",
                                            "Initialize...",
                                            "Initialized in 7 ms.",
                                            "",
                                            "Open stream...",
                                            "Stream opened in 7 ms.",
                                            "",
                                            "Read 1 byte from stream...",
                                            "Read 1 byte from stream in 7 ms.",
                                            "",
                                            "Read 200000 bytes from stream...",
                                            "Read 200000 bytes from stream in 7 ms.",
                                            "",
                                            "Latency 7 ms.",
                                            "Data rate 27901 KB/s.",
                                            "",
                                            "Test completed successfully."};
  // The complete log is compared, so an added line, a changed order or a missing blank line fails
  // here.
  EXPECT_EQ(host_.log, expected);
  EXPECT_EQ(host_.status.back(), "Test completed successfully.");
  EXPECT_EQ(host_.progressMax, 200000);

  const auto posts = script_.Posts();
  ASSERT_EQ(posts.size(), 1u);
  // The figures are those of the result and the log. The @ is sent as %40.
  EXPECT_EQ(posts[0].body, "email=anna%40example.org&latency=7&bandwidth=27901");
  EXPECT_EQ(posts[0].get_header_value("Content-Type"), "application/x-www-form-urlencoded");
  EXPECT_EQ(result.PostReply, "Success\r\nlogged");
}

TEST_F(BandwidthTest, ArchiveServerAddressInCapitalsIsUsedAllTheSame) {
  // The server's port is known at run time only, so it is cut out of the server's own address and
  // put behind a prefix in capitals.
  settings_.RemoteBaggage =
      "HTTP://127.0.0.1:" +
      server_.Url("/product.bag").substr(std::string("http://127.0.0.1:").size());
  const TBandwidthResult result =
      TestBandwidth(host_, settings_, TBandwidthMode::BaggageServer, SteppingClock(5));
  ASSERT_EQ(result.Outcome, TBandwidthOutcome::Completed) << host_.log.back();
  EXPECT_TRUE(host_.Logged("Using baggage server"));
  bool served = false;
  // The log line alone would not prove which way was taken. A request for this path shows that the
  // archive server protocol was really used.
  for (const SeenRequest& seen : server_.Requests()) served |= seen.path == "/hvwebbag";
  EXPECT_TRUE(served);
  EXPECT_EQ(script_.Posts().size(), 1u);
}

TEST_F(BandwidthTest, AddressIsUnescapedAndOnlyTheFirstHttpBecomesTheServerScheme) {
  const struct {
    const char* remote;
    TBandwidthMode mode;
    const char* address;
  } cases[] = {
      {"http://h/a%20b.bag", TBandwidthMode::PlainHttp, "http://h/a b.bag"},
      {"Http://h/x.bag?u=http://y", TBandwidthMode::BaggageServer, "httpbag://h/x.bag?u=http://y"},
      {"https://h/x.bag", TBandwidthMode::BaggageServer, "https://h/x.bag"},
  };
  // Plain mode just unescapes. Server mode swaps the scheme whatever its case and leaves the http
  // inside the query alone. An https address is not touched, so the match takes in more than the
  // letters "http".
  for (const auto& c : cases) EXPECT_EQ(BandwidthTestAddress(c.remote, c.mode), c.address);
}

TEST_F(BandwidthTest, BlockIsAtMostOneMegabyte) {
  // The 5000 bytes above one megabyte are left unread.
  Publish(1048576 + 5000);
  const TBandwidthResult result =
      TestBandwidth(host_, settings_, TBandwidthMode::PlainHttp, SteppingClock(1000));
  ASSERT_EQ(result.Outcome, TBandwidthOutcome::Completed);
  EXPECT_EQ(result.BlockSize, 1048576);
  // 1048576 bytes in 1000 ms are 1048576 bytes a second, divided by 1024.
  EXPECT_EQ(result.DataRate, 1024);
  EXPECT_TRUE(host_.Logged("Read 1048576 bytes from stream..."));
}

TEST_F(BandwidthTest, BlockReadInNoTimeAbortsAndPostsNothing) {
  // The clock stands still, so the block takes 0 ms. A rate would mean dividing by zero, and the
  // run ends as aborted instead.
  const TBandwidthResult result =
      TestBandwidth(host_, settings_, TBandwidthMode::PlainHttp, [] { return 42u; });
  EXPECT_EQ(result.Outcome, TBandwidthOutcome::Aborted);
  EXPECT_EQ(host_.log.back(), "Aborted!");
  EXPECT_EQ(host_.status.back(), "Aborted!");
  EXPECT_FALSE(host_.Logged("Test completed successfully."));
  EXPECT_TRUE(script_.Posts().empty());
}

TEST_F(BandwidthTest, EscapeDuringTheBlockReadAborts) {
  // The request to stop is there from the beginning, so the first time the test asks for it the
  // run ends.
  host_.escape = true;
  const TBandwidthResult result =
      TestBandwidth(host_, settings_, TBandwidthMode::PlainHttp, SteppingClock(3));
  EXPECT_EQ(result.Outcome, TBandwidthOutcome::Aborted);
  EXPECT_EQ(host_.log.back(), "Aborted!");
  EXPECT_TRUE(script_.Posts().empty());
}

TEST_F(BandwidthTest, EMailCannotAddFieldsToTheReport) {
  // Sent unencoded, this address would bring in a second latency and a second bandwidth field of
  // its own.
  settings_.EMail = "a b&latency=0&bandwidth=99999";
  ASSERT_EQ(TestBandwidth(host_, settings_, TBandwidthMode::PlainHttp, SteppingClock(7)).Outcome,
            TBandwidthOutcome::Completed);
  const auto posts = script_.Posts();
  ASSERT_EQ(posts.size(), 1u);
  // The server decodes the field back to the text that was entered, so nothing is lost by the
  // encoding.
  EXPECT_EQ(posts[0].get_param_value("email"), "a b&latency=0&bandwidth=99999");
  EXPECT_EQ(posts[0].get_param_value_count("latency"), 1u);
  EXPECT_EQ(posts[0].get_param_value("latency"), "7");
  EXPECT_EQ(posts[0].get_param_value("bandwidth"), "27901");
}

TEST_F(BandwidthTest, FailuresToOpenEndInErrorAndPostNothing) {
  // The two cases fail at different steps: without the archive nothing can be initialized, while a
  // missing item shows up when its stream is opened.
  const struct {
    std::string remote;
    std::string item;
    std::string prefix;
  } cases[] = {
      {server_.Url("/missing.bag"), "_EX.ADB", "Cannot initialize baggage ("},
      {server_.Url("/product.bag"), "NOPE.BIN", "Cannot create baggage stream ("},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.prefix);
    RecordingHost host;
    settings_.RemoteBaggage = c.remote;
    settings_.BaggageItem = c.item;
    EXPECT_EQ(TestBandwidth(host, settings_, TBandwidthMode::PlainHttp, SteppingClock(1)).Outcome,
              TBandwidthOutcome::Error);
    // Just the start and the end of the message are checked, because the error text between the
    // brackets depends on the cause. The rfind at position 0 is a test for the beginning.
    EXPECT_EQ(host.log.back().rfind(c.prefix, 0), 0u) << host.log.back();
    EXPECT_EQ(host.log.back().substr(host.log.back().size() - 2), ")!");
    EXPECT_EQ(host.status.back(), "Error!");
  }
  EXPECT_TRUE(script_.Posts().empty());
}

TEST_F(BandwidthTest, ProgramsOwnArchivesStayOpen) {
  folder_.WriteArchive("own.bag", {{"OWN.TXT", "own data", false}});
  // This is the archive set the whole program shares. The bandwidth test opens its remote archive
  // as well and must leave the locations that were there before.
  TBaggage& own = Baggage();
  own.Open(folder_.Wide("own.bag"));
  const int before = own.LocationCount();
  ASSERT_EQ(TestBandwidth(host_, settings_, TBandwidthMode::PlainHttp, SteppingClock(7)).Outcome,
            TBandwidthOutcome::Completed);
  EXPECT_EQ(own.LocationCount(), before);
  auto stream = own.CreateStream(u"OWN.TXT", 0);
  std::string data(8, '\0');
  EXPECT_EQ(stream->Read(data.data(), 8), 8);
  EXPECT_EQ(data, "own data");
  // The stream reads from the archive, so it is released before Clear takes the archive away.
  // Clear also keeps the file from staying in the shared set for later tests.
  stream.reset();
  own.Clear();
}

TEST_F(BandwidthTest, FailedReportIsOnlyItsResult) {
  settings_.PostURL = script_.Url("/broken.php");
  const TBandwidthResult result =
      TestBandwidth(host_, settings_, TBandwidthMode::PlainHttp, SteppingClock(7));
  // The measurement was finished before the report was sent, so a refused report does not change
  // the outcome or the status line.
  EXPECT_EQ(result.Outcome, TBandwidthOutcome::Completed);
  // The reply has two lines. On a failure the first says what went wrong and the second is empty:
  // the server's "oops" is not passed on.
  EXPECT_EQ(result.PostReply, "HttpQueryInfo with HTTP_QUERY_STATUS_CODE returned 500!\r\n");
  EXPECT_EQ(host_.status.back(), "Test completed successfully.");
}

TEST(PostData, OutcomeAndReplyInTwoLines) {
  LoggingScript script;
  EXPECT_EQ(PostData(script.Url("/log.php"), "POST", "a=1"), "Success\r\nlogged");
  EXPECT_EQ(script.Posts().at(0).body, "a=1");
  EXPECT_EQ(PostData(script.Url("/nowhere"), "POST", "a=1"),
            "HttpQueryInfo with HTTP_QUERY_STATUS_CODE returned 404!\r\n");
  const std::string bad = PostData("no address", "POST", "a=1");
  EXPECT_EQ(bad.rfind("InternetCrackUrl: ", 0), 0u) << bad;
  // 12005 is the WinINet error for an invalid address. It comes from taking the address apart,
  // before there is a connection.
  EXPECT_NE(bad.find("(12005)!\r\n"), std::string::npos) << bad;
  // A port nobody listens on: the failure comes with the send.
  LocalServer closed;
  // The server is started just to get a port that was free, and stopped again once its address has
  // been noted.
  ASSERT_TRUE(closed.Start());
  const std::string url = closed.Url("/log.php");
  closed.server().stop();
  const std::string refused = PostData(url, "POST", "a=1");
  EXPECT_EQ(refused.rfind("HttpSendRequest: ", 0), 0u) << refused;
}

TEST(PostData, SendsAFormSubmissionThatIsNotCached) {
  LoggingScript script;
  std::vector<wininet::SentRequest> sent;
  const wininet::RequestObserver before = wininet::SetRequestObserver(
      [&](const wininet::SentRequest& request) { sent.push_back(request); });
  const AnsiString result = PostData(script.Url("/log.php"), "POST", "email=a&latency=1");
  // The observer writes to a local list, so the former one is put back before the checks.
  wininet::SetRequestObserver(before);
  EXPECT_EQ(result, "Success\r\nlogged");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].verb, "POST");
  // The comparison is exact, so a flag added or dropped fails here.
  EXPECT_EQ(sent[0].flags, wininet::INTERNET_FLAG_NO_CACHE_WRITE |
                               wininet::INTERNET_FLAG_KEEP_CONNECTION |
                               wininet::INTERNET_FLAG_FORMS_SUBMIT);
  EXPECT_EQ(script.Posts().at(0).get_header_value("Content-Type"),
            "application/x-www-form-urlencoded");
}

TEST(PostData, FormEncodingKeepsOnlyUnreservedCharacters) {
  EXPECT_EQ(FormEncode("Az09-._~"), "Az09-._~");
  // A blank becomes "+", so a real plus sign has to be written as %2B to stay different from it.
  EXPECT_EQ(FormEncode("a b+c&d=e%"), "a+b%2Bc%26d%3De%25");
  // Encoding works byte by byte, with no regard to the character set: the single byte E9 gives
  // %E9.
  EXPECT_EQ(FormEncode("\xE9\r\n"), "%E9%0D%0A");
  EXPECT_EQ(FormEncode(""), "");
}

}  // namespace
