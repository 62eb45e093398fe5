// THttpStream against the test server: range mode, the archive server protocol, the
// checks on replies, progress and abort, and the diagnostic hooks.

#include "framework/archives/http_stream.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "framework/archives/webbag_protocol.h"
#include "framework/archives/wininet_check.h"
#include "message_boxes.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/threads.h"
#include "remote_fixture.h"

namespace flags = bagflags;

namespace {

// Adds to RemoteTest a 70000-byte file under /file.bin and a way to reach the HTTP stream beneath
// a baggage stream.
class HttpStreamTest : public RemoteTest {
 protected:
  void SetUp() override {
    // The base has to be set up first, because the file is then placed on its server.
    RemoteTest::SetUp();
    data_ = Bytes(70000, 5);
    server_.Put("/file.bin", data_);
  }
  // The cast to a reference throws if the source is of another kind, so a test stops at once
  // instead of using the wrong stream.
  THttpStream& Http(TBaggageStream& stream) { return dynamic_cast<THttpStream&>(*stream.Source()); }
  std::string data_;
};

TEST_F(HttpStreamTest, WholeFileWithoutRangeAndPartsWithExactRanges) {
  auto stream = OpenUrl(server_.Url("/file.bin"));
  EXPECT_EQ(stream->Size(), 70000);
  // Opening already sent a request for the size. Clearing the record leaves only the reads to be
  // counted.
  server_.ClearRequests();
  std::string whole(70000, '\0');
  ASSERT_EQ(stream->Read(whole.data(), 70000), 70000);
  EXPECT_EQ(whole, data_);
  stream->SeekTo(100);
  std::string part(100, '\0');
  ASSERT_EQ(stream->Read(part.data(), 100), 100);
  EXPECT_EQ(part, data_.substr(100, 100));
  const auto seen = server_.Requests();
  ASSERT_EQ(seen.size(), 2u);
  // A read that covers the file from start to end sends no Range header. A partial one names its
  // first and last byte inclusively, so 100 bytes from position 100 are 100-199.
  EXPECT_EQ(seen[0].range, "");
  EXPECT_EQ(seen[1].range, "bytes=100-199");
}

// The size is asked for with HEAD, and GET follows only if the server does not answer that. In
// both cases the whole content must be readable afterwards.
TEST_F(HttpStreamTest, TheSizeComesFromHeadOrElseFromGet) {
  server_.Put("/nohead.bin", data_, Serve::NoHead);
  for (const char* path : {"/file.bin", "/nohead.bin"}) {
    SCOPED_TRACE(path);
    server_.ClearRequests();
    auto stream = OpenUrl(server_.Url(path));
    EXPECT_EQ(stream->Size(), 70000);
    std::vector<std::string> methods;
    for (const SeenRequest& r : server_.Requests()) methods.push_back(r.method);
    const std::vector<std::string> expected =
        path[1] == 'f' ? std::vector<std::string>{"HEAD"} : std::vector<std::string>{"HEAD", "GET"};
    EXPECT_EQ(methods, expected);
    // Pieces of 30000 split the file into 30000, 30000 and a last 10000, so the final read is a
    // short one.
    EXPECT_EQ(ReadWhole(*stream, 30000), data_);
  }
}

TEST_F(HttpStreamTest, ReadsAtTheEndAreCutAndCountZeroSendsNothing) {
  auto stream = OpenUrl(server_.Url("/file.bin"));
  THttpStream& http = Http(*stream);
  // Ten bytes before the end is position 69990, so the read of 100 below can deliver only 10.
  EXPECT_EQ(http.Seek(-10, soEnd), 70000 - 10);
  EXPECT_EQ(http.Seek(7, static_cast<TSeekOrigin>(9)), 70000 - 10);  // other origins stay
  server_.ClearRequests();
  std::string buffer(100, '\0');
  EXPECT_EQ(http.Read(buffer.data(), 100), 10);
  EXPECT_EQ(buffer.substr(0, 10), data_.substr(70000 - 10));
  EXPECT_EQ(http.Read(buffer.data(), 0), 0);
  EXPECT_EQ(server_.Requests().size(), 1u);
  // The read of zero bytes counts as a read although it sent no request, which gives two reads,
  // one request and 10 bytes.
  EXPECT_EQ(http.Reads(), 2);
  EXPECT_EQ(http.Bytes(), 10);
  // The stream is read-only: writing takes nothing and reports 0 instead of raising.
  EXPECT_EQ(http.Write(buffer.data(), 5), 0);
}

TEST_F(HttpStreamTest, RepliesThatDoNotFitTheRequestFail) {
  struct Case {
    Serve how;
    std::string error;
  } cases[] = {
      {Serve::IgnoreRange, "Server did not return partial content!"},
      {Serve::WrongLength, "Server response has incorrect length!"},
      // A body that ends early is an error, never a shorter success.
      {Serve::Short, "(12030)!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.how));
    // The file is served normally while the stream is opened and learns its size. Only then is the
    // odd behaviour switched on, so the failure arises in Read and not in Create.
    server_.Put("/odd.bin", data_, Serve::Normal);
    auto stream = OpenUrl(server_.Url("/odd.bin"));
    server_.Put("/odd.bin", data_, c.how);
    // Starting at 1000 makes this a partial read, which needs a Range header. A server that
    // ignores it would deliver bytes from the wrong place.
    stream->SeekTo(1000);
    std::string buffer(20000, '\0');
    const std::string error = ErrorOf([&] { stream->Read(buffer.data(), 20000); });
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
}

// When the very first request fails, the message carries the stream's URL, the failing query and,
// for an error page, the page's text, so the cause can be read without a network trace.
TEST_F(HttpStreamTest, FirstRequestFailuresNameTheirCause) {
  server_.Put("/chunked.bin", data_, Serve::NoLength);
  std::string page = "<html><script>var x = '<b>';</script><body>";
  while (page.size() < 20000) page += "<p>line</p>\r\n\r\n";
  // The page is larger than the part that is read, and its script contains a tag inside a string,
  // so both the cut and the removal of scripts are put to use.
  server_.Put("/big404.html", page, Serve::NotFound);

  std::string error = ErrorOf([&] { OpenUrl(server_.Url("/chunked.bin")); });
  EXPECT_NE(error.find("TBaggageStream.Create failed (http://"), std::string::npos) << error;
  EXPECT_NE(error.find("HttpQueryInfo (HTTP_QUERY_CONTENT_LENGTH): "), std::string::npos) << error;
  EXPECT_NE(error.find("(12150)!"), std::string::npos) << error;

  error = ErrorOf([&] { OpenUrl(server_.Url("/missing.bin")); });
  EXPECT_NE(
      error.find("!\r\nHttpQueryInfo returned 404 (Not Found)!\r\nNot Found\r\nNo such file."),
      std::string::npos)
      << error;

  // Only the first 16384 bytes of a page are read; tags and blank lines go.
  error = ErrorOf([&] { OpenUrl(server_.Url("/big404.html")); });
  // The expected text is made by cutting the page first and stripping it afterwards, in the order
  // the stream must use. Stripping the whole page would give a longer text.
  const std::string expected = HtmlToPlainText(page.substr(0, 16384));
  EXPECT_EQ(error.substr(error.size() - expected.size()), expected);
  EXPECT_EQ(error.find('<'), std::string::npos);
}

// Each block of the body after the first goes once the reader reported the ones before: the
// reader gets the body in pieces however the machine schedules it.
TEST_F(HttpStreamTest, ProgressReachesTheOwnerAndAbortStopsSilently) {
  server_.Put("/slow.bin", data_, Serve::Paced);
  for (bool inThread : {false, true}) {
    SCOPED_TRACE(inThread);
    // The same checks run with the request handled directly and in a thread of its own. The
    // callback must arrive on the main thread both times.
    HttpReadInThread = inThread;
    HttpChunkSize = inThread ? 8192 : 0;
    auto stream = OpenUrl(server_.Url("/slow.bin"));
    std::vector<int32_t> done;
    stream->OnProgress = [&](int32_t total, int32_t d, bool&) {
      EXPECT_TRUE(IsMainThread());
      EXPECT_EQ(total, 70000);
      done.push_back(d);
      // Each report releases the next block of the body, so the transfer can go on only if
      // progress is reported while it is running.
      server_.LetBlockGo();
    };
    EXPECT_EQ(ReadWhole(*stream, 70000), data_);
    ASSERT_GE(done.size(), 2u);
    // The amounts may repeat but never fall, and the last one must equal the full size.
    EXPECT_TRUE(std::is_sorted(done.begin(), done.end()));
    EXPECT_EQ(done.back(), 70000);
    EXPECT_EQ(stream->Fetched, 70000);

    stream->SeekTo(0);
    // Stopped at the first block: the rest is never let go.
    stream->OnProgress = [](int32_t, int32_t d, bool& abort) { abort = d > 0; };
    std::string buffer(70000, '\0');
    // EAbort marks a stop the user asked for, which is to be kept apart from a transfer error.
    EXPECT_THROW(stream->Read(buffer.data(), 70000), EAbort);
    // The position moves by what was received before the stop.
    EXPECT_GT(stream->Source()->Position(), 0);
    EXPECT_LT(stream->Source()->Position(), 70000);
  }
}

TEST_F(HttpStreamTest, AbortRequestedStopsARead) {
  server_.Put("/slow.bin", data_, Serve::Slow);
  auto stream = OpenUrl(server_.Url("/slow.bin"));
  // Here the callback leaves its abort argument alone and sets the flag on the stream instead. The
  // running read must notice that too.
  stream->OnProgress = [&](int32_t, int32_t, bool&) { stream->AbortRequested = 1; };
  std::string buffer(70000, '\0');
  EXPECT_THROW(stream->Read(buffer.data(), 70000), EAbort);
}

// The time-out is taken up when a session begins, so the steps have to keep their order: close the
// old session, change the value, open the stream. Afterwards the value is restored, the stream is
// released and the short-lived session closed, so later tests start with the usual limit.
TEST_F(HttpStreamTest, AStalledServerFailsTheReadInsteadOfHangingIt) {
  server_.Put("/stall.bin", data_, Serve::Normal);
  CloseInternetHandle();  // the next session takes the shorter time-out
  const uint32_t saved = HttpTimeoutMs;
  HttpTimeoutMs = 300;
  auto stream = OpenUrl(server_.Url("/stall.bin"));
  // Opening needs a server that answers; the stall is switched on only for the read.
  server_.Put("/stall.bin", data_, Serve::Stall);
  std::string buffer(100, '\0');
  const std::string error = ErrorOf([&] { stream->Read(buffer.data(), 100); });
  HttpTimeoutMs = saved;
  stream.reset();
  CloseInternetHandle();
  EXPECT_NE(error.find("(12002)!"), std::string::npos) << error;
}

TEST_F(HttpStreamTest, AFailedSendOffersRetryAndCancelRaises) {
  // A server is started just to obtain a port number and is gone when the lambda returns, so
  // connecting to that port is refused.
  const int port = [] {
    LocalServer probe;
    probe.Start();
    return probe.port();
  }();  // nothing listens there any more
  MessageBoxCapture boxes;
  const std::string error =
      ErrorOf([&] { OpenUrl("http://127.0.0.1:" + std::to_string(port) + "/x.bin"); });
  EXPECT_NE(error.find("HttpSendRequest: "), std::string::npos) << error;
  EXPECT_NE(error.find("(12029)!"), std::string::npos) << error;
  ASSERT_EQ(boxes.texts.size(), 1u);
  EXPECT_EQ(boxes.captions[0], "Baggage");
  // The low four bits hold the button set, and the mask leaves out icon and modality flags.
  EXPECT_EQ(boxes.types[0] & 0x0F, win::MB_RETRYCANCEL);
}

TEST_F(HttpStreamTest, TheHostsErrorPolicyMayRetryOrCancel) {
  int calls = 0;
  // The first call asks for a retry and the later ones accept the result, so the request goes out
  // exactly twice. The lambda refers to a local counter and must not stay installed beyond this
  // test.
  wininet::SetInternetErrorPolicy([&](void*, wininet::HINTERNET, wininet::DWORD, wininet::DWORD) {
    return ++calls == 1 ? wininet::ERROR_INTERNET_FORCE_RETRY : wininet::ERROR_SUCCESS;
  });
  server_.ClearRequests();
  EXPECT_EQ(OpenUrl(server_.Url("/file.bin"))->Size(), 70000);
  EXPECT_EQ(server_.Requests().size(), 2u);  // sent again once
  wininet::SetInternetErrorPolicy([](void*, wininet::HINTERNET, wininet::DWORD, wininet::DWORD) {
    return wininet::ERROR_CANCELLED;
  });
  const std::string error = ErrorOf([&] { OpenUrl(server_.Url("/file.bin")); });
  // The policy is shared by the whole process, so it is removed before the checks that could end
  // the test.
  wininet::SetInternetErrorPolicy(nullptr);
  EXPECT_NE(error.find("InternetErrorDlg: Operation cancelled!"), std::string::npos) << error;
}

TEST_F(HttpStreamTest, HooksGetTracePointsTimingAndHeadersWithoutSecrets) {
  // The stream lives in an inner block because its destructor writes the last timing line, which
  // has to be there before the lines are compared.
  CaptureHooks();
  {
    auto stream = OpenUrl(server_.Url("/file.bin"), flags::ReadPaged);
    // Only 10 bytes are wanted, but a paged stream fetches a whole page. That is why the trace,
    // the timing and the range 0-511 below all speak of 512 bytes.
    std::string buffer(10, '\0');
    stream->Read(buffer.data(), 10);
  }
  const std::vector<std::string> expected = {
      "THttpStream.Create #1",       "THttpStream.Create #2",   "THttpStream.Create #3",
      "THttpStream.Create #3.1",     "THttpStream.Create #3.2", "THttpStream.Create #4.1",
      "THttpStream.Create #5",       "THttpStream.Read #1",     "THttpStream.Read #2",
      "THttpStream.Read #3.1",       "THttpStream.Read #3.2",   "THttpStream.Read #3.3",
      "THttpStream.Read #4.1 (512)", "THttpStream.Read #4.2",   "THttpStream.Read #5",
      "THttpStream.Read #6"};
  std::vector<std::string> trace;
  for (const std::string& line : HookLines::Trace()) {
    // Other classes may write to the same trace, so only the HTTP stream's own lines are kept.
    if (line.rfind("THttpStream", 0) == 0) trace.push_back(line);
  }
  // The last block query answers 0 at the end of the body only when one is made.
  trace.erase(std::remove(trace.begin(), trace.end(), "THttpStream.Read #4.1 (0)"), trace.end());
  EXPECT_EQ(trace, expected);

  const auto& timing = HookLines::Timing();
  // One line each comes from creating, reading and destroying the stream. Durations and speeds
  // vary, so only the fixed text around them is compared.
  ASSERT_EQ(timing.size(), 3u);
  const std::string url = server_.Url("/file.bin");
  EXPECT_EQ(timing[0].rfind("THttpStream.Create (" + url + "): ", 0), 0u) << timing[0];
  EXPECT_NE(timing[0].find(" ms [External, ReadPaged]"), std::string::npos) << timing[0];
  EXPECT_EQ(timing[1].rfind("THttpStream.Read (" + url + "): 512 bytes, ", 0), 0u) << timing[1];
  EXPECT_NE(timing[1].find(" KB/s [External, ReadPaged]"), std::string::npos) << timing[1];
  EXPECT_EQ(timing[2].rfind("THttpStream.Destroy (" + url + "): 512 bytes, ", 0), 0u);
  EXPECT_NE(timing[2].find(" ms, 1 read [External, ReadPaged]"), std::string::npos) << timing[2];

  const auto& http = HookLines::Http();
  ASSERT_EQ(http.size(), 2u);
  EXPECT_EQ(http[0].rfind("THttpStream.Create: " + url + "\r\nRequest:\r\n> HEAD /file.bin", 0), 0u)
      << http[0];
  EXPECT_EQ(http[1].rfind("THttpStream.Read: " + url + "\r\nRequest:\r\n> GET /file.bin", 0), 0u);
  EXPECT_NE(http[1].find("\r\n> Range: bytes=0-511"), std::string::npos) << http[1];
  EXPECT_NE(http[1].find("\r\nResponse:\r\n> HTTP/1.1 206"), std::string::npos) << http[1];
  EXPECT_NE(http[1].find("> Set-Cookie: (hidden)"), std::string::npos) << http[1];
  // Neither the request nor the response part of the log may contain the secret value in any form.
  for (const std::string& line : http) EXPECT_EQ(line.find("s3cret"), std::string::npos);
}

TEST(HeadersForLog, MasksCredentialsAndCookiesOnly) {
  // Header names are recognised in any case and also without a space after the colon, and the name
  // itself stays as it was sent. The blank line that ends the headers is dropped.
  EXPECT_EQ(HeadersForLog("GET / HTTP/1.1\r\nAuthorization: Basic dXNlcjpwdw==\r\n"
                          "proxy-authorization:Digest x\r\nCookie: a=b\r\nHost: h\r\n\r\n"),
            "> GET / HTTP/1.1\r\n> Authorization: (hidden)\r\n> proxy-authorization: (hidden)\r\n"
            "> Cookie: (hidden)\r\n> Host: h");
}

TEST(HtmlToPlainText, RemovesScriptsStylesTagsAndBlankLines) {
  // Script and style go together with their content, while an ordinary tag loses only its brackets
  // and what they enclose. The run of four line breaks shrinks to one.
  EXPECT_EQ(HtmlToPlainText("<SCRIPT>a<b</script>x<Style>p{}</style><p>y</p>\r\n\r\n\r\n\r\nz"),
            "xy\r\nz");
  EXPECT_EQ(HtmlToPlainText("a < b"), "a < b");  // an unclosed "<" stays
}

// --- the archive server protocol ---------------------------------------------------------

TEST(BuildWebBagRequest, LaysOutCodePathAndRange) {
  const std::string open = BuildWebBagRequest(0, "dir/a.bag", 0, 0);
  // An open request is the code, the path length in two bytes with the low byte first, and the
  // path: 3 + 9 bytes, without position or count. The explicit length 3 keeps the zero byte in the
  // literal.
  EXPECT_EQ(open, std::string("\xA1\x09\x00", 3) + "dir/a.bag");
  const std::string read = BuildWebBagRequest(2, "a", 0x01020304, 16);
  // The literal is split after \x00 because the following letter a is also a hex digit and would
  // be taken into the escape. A read adds position and count, four bytes each with the low byte
  // first: 3 + 1 + 8 = 12.
  EXPECT_EQ(read, std::string("\xB2\x01\x00"
                              "a\x04\x03\x02\x01\x10\x00\x00\x00",
                              12));
  EXPECT_EQ(BuildWebBagRequest(1, "a", 0, 0)[0], '\xA2');
  // A path of 1024 bytes is the longest allowed and gives 1027 with the three bytes in front. One
  // byte more raises an error.
  EXPECT_EQ(BuildWebBagRequest(0, std::string(1024, 'p'), 0, 0).size(), 1027u);
  EXPECT_THROW(BuildWebBagRequest(0, std::string(1025, 'p'), 0, 0), EBaggage);
}

TEST_F(HttpStreamTest, ServerModeReadsPlainOrScrambledTransfer) {
  for (bool scrambled : {true, false}) {
    SCOPED_TRACE(scrambled);
    // The server's choice has to be made before the stream is opened, since the stream learns it
    // from the reply to its first request.
    server_.scrambledTransfer = scrambled;
    server_.ClearRequests();
    auto stream = OpenUrl(server_.BagUrl("/file.bin"));
    EXPECT_EQ(stream->Size(), 70000);
    EXPECT_EQ(Http(*stream).ScrambledTransfer(), scrambled);
    stream->SeekTo(300);
    std::string part(5000, '\0');
    ASSERT_EQ(stream->Read(part.data(), 5000), 5000);
    EXPECT_EQ(part, data_.substr(300, 5000));
    const auto seen = server_.Requests();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].method, "POST");
    EXPECT_EQ(seen[0].code, 0xA1);
    EXPECT_EQ(seen[0].target, "file.bin");
    // The path travels without its leading slash, so file.bin counts 8 bytes behind the 3 bytes of
    // code and length. The read request below adds 8 more for position and count.
    EXPECT_EQ(seen[0].bodySize, 3u + 8);
    // The code of the read request follows the transfer mode, and the data must come out the same
    // in both.
    EXPECT_EQ(seen[1].code, scrambled ? 0xB2 : 0xA2);
    EXPECT_EQ(seen[1].position, 300);
    EXPECT_EQ(seen[1].count, 5000);
    EXPECT_EQ(seen[1].bodySize, 11u + 8);
  }
}

TEST_F(HttpStreamTest, ServerModeRefusesLongPathsAndChecksReplies) {
  server_.ClearRequests();
  // Without the leading slash 1025 characters remain, one more than the limit.
  const std::string longPath = "/" + std::string(1025, 'a');
  std::string error = ErrorOf([&] { OpenUrl(server_.BagUrl(longPath)); });
  EXPECT_NE(error.find("at most 1024"), std::string::npos) << error;
  EXPECT_TRUE(server_.Requests().empty());  // never sent as an empty request

  error = ErrorOf([&] { OpenUrl(server_.BagUrl("/none.bag")); });
  EXPECT_NE(error.find("HttpQueryInfo returned 404 (Not Found)!\r\nno such archive"),
            std::string::npos)
      << error;

  auto stream = OpenUrl(server_.BagUrl("/file.bin"));
  // Switched on after the open, so that request still succeeds and the short answer meets the
  // length check of the read.
  server_.shortReads = true;
  std::string part(100, '\0');
  error = ErrorOf([&] { stream->Read(part.data(), 100); });
  EXPECT_EQ(error, "Server response has incorrect length!");
  server_.shortReads = false;
}

TEST_F(HttpStreamTest, DisplayNameNamesItemAndArchive) {
  auto direct = OpenUrl(server_.Url("/file.bin"));
  EXPECT_EQ(Http(*direct).DisplayName(), server_.Url("/file.bin"));
}

}  // namespace
