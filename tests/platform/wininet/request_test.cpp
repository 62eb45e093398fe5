// Requests against the test program's own server: byte ranges, statuses, bodies that are
// missing a length, end early or stall, POST bodies, header texts and large bodies.

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>
#include <vector>

#include "client.h"
#include "local_server.h"
#include "platform/wininet/wininet.h"

using namespace wininet;

namespace {

constexpr std::size_t kFileSize = 100000;
// 24 MiB is far more than the client may hold unread, and an exact 384 chunks of 64 KiB.
constexpr std::uint64_t kBigSize = 24u * 1024 * 1024;
constexpr std::size_t kPortBodySize = 1024 * 1024;
constexpr std::uint64_t kHugeSize = 5000000000ull;  // beyond 32 bits
constexpr const char* kNotFoundPage =
    "<html><head><title>404</title></head><body><h1>Not here</h1></body></html>";

// One buffer serves both ways: the header's name goes in and its value comes out over it. The copy
// stops one short of the end, so the zeroed buffer keeps the name terminated. The length goes in
// as the buffer's size and comes back as the value's, and a failed query gives "?".
std::string QueryCustom(HINTERNET request, const std::string& name) {
  char buffer[256] = {};
  name.copy(buffer, sizeof buffer - 1);
  DWORD length = sizeof buffer;
  if (!HttpQueryInfoA(request, HTTP_QUERY_CUSTOM, buffer, &length, nullptr)) return "?";
  return std::string(buffer, length);
}

// Every test gets a fresh server with these routes, which are added before Start. Several handlers
// use the fixture's members from the server's threads; that is why the counter and the flag are
// atomic and the end of the cut body is told through a promise.
class Http : public ::testing::Test {
 protected:
  void SetUp() override {
    httplib::Server& s = local_.server();
    ServePayload(s, "/file", kFileSize);
    ServePayload(s, "/big", kBigSize);
    s.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
      res.status = 404;
      res.set_content(kNotFoundPage, "text/html");
    });
    s.Get("/nolength", [](const httplib::Request&, httplib::Response& res) {
      res.set_chunked_content_provider(
          "text/plain", [](std::size_t offset, httplib::DataSink& sink) {
            // Blocks of 1000 bytes at offsets 0, 1000 and 2000 are filled with 'a', 'b' and 'c';
            // at 3000 the body is declared done. Being chunked, the response carries no
            // Content-Length.
            if (offset >= 3000) {
              sink.done();
              return true;
            }
            const std::string block(1000, static_cast<char>('a' + offset / 1000));
            return sink.write(block.data(), block.size());
          });
    });
    s.Get("/short", [](const httplib::Request&, httplib::Response& res) {
      // Announces 1000 bytes, sends 100 and closes the connection.
      res.set_content_provider(1000, "application/octet-stream",
                               [](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                 if (offset > 0) return false;
                                 const std::string part = Payload(100);
                                 sink.write(part.data(), part.size());
                                 // Returning false makes httplib abandon the response with 900 of
                                 // the announced bytes unsent.
                                 return false;
                               });
    });
    s.Get("/slowbody", [this](const httplib::Request&, httplib::Response& res) {
      res.set_content_provider(10, "text/plain",
                               [this](std::size_t, std::size_t, httplib::DataSink& sink) {
                                 // The headers have gone out by now, so the client's send succeeds
                                 // and it is the read that stalls. Dawdle returns early when the
                                 // server stops, which keeps the teardown from waiting out the
                                 // delay.
                                 local_.Dawdle(5000);
                                 return sink.write("0123456789", 10);
                               });
    });
    s.Get("/slowheaders", [this](const httplib::Request&, httplib::Response& res) {
      local_.Dawdle(5000);
      res.set_content("late", "text/plain");
    });
    // A server that has taken the request and sends nothing more, or a byte a minute.
    s.Get("/noheaders", [this](const httplib::Request&, httplib::Response& res) {
      // Set before the delay, so the test knows that the request has arrived and the client is now
      // waiting for headers.
      seen_ = true;
      local_.Dawdle(60000);
      res.set_content("late", "text/plain");
    });
    s.Get("/trickle", [this](const httplib::Request&, httplib::Response& res) {
      res.set_content_provider(100, "application/octet-stream",
                               [this](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                 // The first byte goes out at once and each later one only after a
                                 // minute, so a client has the headers and at most one byte for a
                                 // long while.
                                 if (offset > 0) local_.Dawdle(60000);
                                 return sink.write(Payload(1, offset).data(), 1);
                               });
    });
    s.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
      // Echoes two request headers under other names, so a test can see what the client added by
      // itself. A header that was not sent comes back as an empty value.
      res.set_header("X-Content-Type", req.get_header_value("Content-Type"));
      res.set_header("X-Expect", req.get_header_value("Expect"));
      res.set_content(req.body, "application/octet-stream");
    });
    s.Get("/huge", [](const httplib::Request&, httplib::Response& res) {
      // Announces the length without ever producing a byte, which is enough for a HEAD request.
      res.set_content_provider(kHugeSize, "application/octet-stream",
                               [](std::size_t, std::size_t, httplib::DataSink&) { return false; });
    });
    s.Get("/port", [](const httplib::Request& req, httplib::Response& res) {
      // The client's port tells which network connection a request came on.
      res.set_header("X-Client-Port", std::to_string(req.remote_port));
      const std::string body = Payload(kPortBodySize);
      res.set_content(body, "application/octet-stream");
    });
    s.Get("/count", [this](const httplib::Request&, httplib::Response& res) {
      // The count goes up with each request, so a reply tells which send it answers.
      res.set_content(std::to_string(++count_), "text/plain");
    });
    s.Get("/cut", [this](const httplib::Request&, httplib::Response& res) {
      // Announces the big body, sends more than the client holds before it pauses, and
      // closes the connection.
      res.set_content_provider(kBigSize, "application/octet-stream",
                               [this](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                 // Ten blocks of 64 KiB make up the 640 KiB; the call at offset
                                 // 655360 reports that they are written and breaks off. A promise
                                 // can be fulfilled only once, so a test may ask for this route a
                                 // single time.
                                 if (offset >= kCutAfter) {
                                   cutSent_.set_value();
                                   return false;
                                 }
                                 const std::string block = Payload(64 * 1024, offset);
                                 return sink.write(block.data(), block.size());
                               });
    });
    // A body the client holds back waits for it as long as the test needs: the server
    // gives up on no write while the test runs.
    s.set_write_timeout(std::chrono::hours(1));
    // When the server does not start, this fatal failure keeps the test's body from running.
    ASSERT_TRUE(local_.Start());
  }

  std::string Url(const std::string& path) const { return local_.Url(path); }

  static constexpr std::size_t kCutAfter = 640 * 1024;
  LocalServer local_;
  std::atomic<int> count_{0};
  std::atomic<bool> seen_{false};  // the slow routes took their request
  // Fulfilled when the cut route has written its last block, just before it gives the response up.
  std::promise<void> cutSent_;
};

TEST_F(Http, RangeRequestAnswersPartialContentWithTheRangesBytes) {
  struct Range {
    std::size_t first, last;
  };
  // A single byte, a stretch inside and the last ten bytes, as in the nginx test, but here with a
  // second header line in the same text.
  for (const Range r : {Range{0, 0}, Range{100, 199}, Range{kFileSize - 10, kFileSize - 1}}) {
    SCOPED_TRACE(r.first);
    RequestOptions options;
    // Lines in the text are separated by CRLF, and the last one needs no ending of its own.
    options.headers = "Range: bytes=" + std::to_string(r.first) + "-" + std::to_string(r.last) +
                      "\r\nCache-Control: \"no-cache\"";
    Exchange x = Send(Url("/file"), options);
    ASSERT_EQ(x.sendError, 0u);
    EXPECT_EQ(QueryNumber(x.request.get(), HTTP_QUERY_STATUS_CODE).value, 206u);
    const std::size_t count = r.last - r.first + 1;
    EXPECT_EQ(QueryNumber(x.request.get(), HTTP_QUERY_CONTENT_LENGTH).value, count);
    const Body body = ReadBody(x.request.get());
    EXPECT_EQ(body.error, 0u);
    EXPECT_EQ(body.bytes, Payload(count, r.first));
    // With the request flag the query gives the header lines that were sent instead of those
    // received. The quoted value must appear there unchanged and as a complete line.
    const std::string sent =
        QueryText(x.request.get(), HTTP_QUERY_RAW_HEADERS_CRLF | HTTP_QUERY_FLAG_REQUEST_HEADERS);
    EXPECT_NE(sent.find("Cache-Control: \"no-cache\"\r\n"), std::string::npos) << sent;
  }
}

TEST_F(Http, WholeFileComesWithItsLengthAndHeaderTexts) {
  Exchange x = Send(Url("/file"));
  ASSERT_EQ(x.sendError, 0u);
  HINTERNET r = x.request.get();
  EXPECT_EQ(QueryText(r, HTTP_QUERY_STATUS_CODE), "200");
  EXPECT_EQ(QueryText(r, HTTP_QUERY_STATUS_TEXT), "OK");
  EXPECT_EQ(QueryText(r, HTTP_QUERY_CONTENT_LENGTH), std::to_string(kFileSize));
  std::uint64_t length = 0;
  // The 64-bit query must agree with the text above for a length that fits either way.
  ASSERT_TRUE(HttpQueryContentLength64(r, &length));
  EXPECT_EQ(length, kFileSize);

  const std::string raw = QueryText(r, HTTP_QUERY_RAW_HEADERS_CRLF);
  // Searching backwards from position 0 can match only at the start, so this tests that the status
  // line comes first.
  EXPECT_EQ(raw.rfind("HTTP/1.1 200 OK\r\n", 0), 0u) << raw;
  EXPECT_NE(raw.find("Content-Length: 100000\r\n"), std::string::npos);
  // The raw text keeps the empty line that closes the headers: the CRLF of the last header and one
  // more.
  EXPECT_EQ(raw.substr(raw.size() - 4), "\r\n\r\n");

  const std::string sent =
      QueryText(r, HTTP_QUERY_RAW_HEADERS_CRLF | HTTP_QUERY_FLAG_REQUEST_HEADERS);
  EXPECT_EQ(sent.rfind("GET /file HTTP/1.1\r\n", 0), 0u) << sent;
  EXPECT_NE(sent.find("User-Agent: Baggage.Executable\r\n"), std::string::npos);
  EXPECT_NE(sent.find("Accept: */*\r\n"), std::string::npos);
  // The client must not add a range of its own, or the server would answer 206 with a part.
  EXPECT_EQ(sent.find("Range:"), std::string::npos);

  const Body body = ReadBody(r);
  EXPECT_EQ(body.error, 0u);
  EXPECT_EQ(body.bytes, Payload(kFileSize));
  // At the end of the body a read answers 0 bytes, and keeps doing so.
  char byte = 0;
  // Starts at 1 so that the 0 below can only have been written by the call.
  DWORD read = 1;
  EXPECT_TRUE(InternetReadFile(r, &byte, 1, &read));
  EXPECT_EQ(read, 0u);
}

TEST_F(Http, NotFoundGivesStatusItsTextAndThePage) {
  Exchange x = Send(Url("/missing"));
  ASSERT_EQ(x.sendError, 0u);  // a status is no failure of the send
  EXPECT_EQ(QueryNumber(x.request.get(), HTTP_QUERY_STATUS_CODE).value, 404u);
  EXPECT_EQ(QueryText(x.request.get(), HTTP_QUERY_STATUS_TEXT), "Not Found");
  const Body body = ReadBody(x.request.get());
  EXPECT_EQ(body.bytes, kNotFoundPage);
}

TEST_F(Http, MissingContentLengthIsHeaderNotFoundAndTheBodyStillReads) {
  Exchange x = Send(Url("/nolength"));
  ASSERT_EQ(x.sendError, 0u);
  const Number length = QueryNumber(x.request.get(), HTTP_QUERY_CONTENT_LENGTH);
  EXPECT_EQ(length.error, ERROR_HTTP_HEADER_NOT_FOUND);
  // QueryText turns a failed query into "error" and its number, here that of
  // ERROR_HTTP_HEADER_NOT_FOUND.
  EXPECT_EQ(QueryText(x.request.get(), HTTP_QUERY_CONTENT_LENGTH), "error 12150");
  const Body body = ReadBody(x.request.get());
  EXPECT_EQ(body.error, 0u);
  // The blocks arrive joined, with nothing of the chunk framing left in the body.
  EXPECT_EQ(body.bytes, std::string(1000, 'a') + std::string(1000, 'b') + std::string(1000, 'c'));
}

TEST_F(Http, BodyEndingBeforeItsLengthFailsTheRead) {
  Exchange x = Send(Url("/short"));
  ASSERT_EQ(x.sendError, 0u);
  EXPECT_EQ(QueryNumber(x.request.get(), HTTP_QUERY_CONTENT_LENGTH).value, 1000u);
  std::string buffer(1000, '\0');
  DWORD read = 0;
  // The read asks for all 1000 announced bytes and only 100 ever come. It must fail, since a
  // success with fewer bytes would look like the end of the body.
  EXPECT_FALSE(InternetReadFile(x.request.get(), buffer.data(), 1000, &read));
  EXPECT_EQ(GetLastError(), ERROR_INTERNET_CONNECTION_ABORTED);
  // How many bytes a failed read hands over is left open, from none to the 100 sent, but those it
  // counts must be the right ones.
  EXPECT_LE(read, 100u);
  EXPECT_EQ(buffer.substr(0, read), Payload(read));
}

TEST_F(Http, StallingServerHitsTheReceiveTimeout) {
  RequestOptions options;
  // 300 ms is well below the 5000 ms that the slow routes take, so the client gives up first.
  options.receiveTimeoutMs = 300;
  // Headers that do not come fail the send.
  Exchange late = Send(Url("/slowheaders"), options);
  EXPECT_EQ(late.sendError, ERROR_INTERNET_TIMEOUT);
  // A body that does not come fails the read.
  Exchange x = Send(Url("/slowbody"), options);
  ASSERT_EQ(x.sendError, 0u);
  const Body body = ReadBody(x.request.get());
  EXPECT_EQ(body.error, ERROR_INTERNET_TIMEOUT);
  EXPECT_EQ(std::string(InternetErrorText(body.error)), "The operation timed out");
}

// A program that is stopping does not wait for a slow server: from the moment the cancel
// check answers true, the wait under way fails as cancelled (long before any time-out), and
// so does every later wait of that request. Without a check the same request reads on.
TEST_F(Http, TheCancelCheckEndsAWaitForTheServer) {
  struct Case {
    const char* path;
    bool headersCome;
  };
  // A failed ASSERT returns from the middle of the loop. This destructor still removes the check
  // then, so it does not cancel the requests of later tests.
  const struct RemoveCheck {
    ~RemoveCheck() { SetCancelCheck({}); }
  } removeCheck;
  for (const Case& c : {Case{"/noheaders", false}, Case{"/trickle", true}}) {
    SCOPED_TRACE(c.path);
    // Reset for each case, or the flag of an earlier request could end the wait too soon.
    seen_ = false;
    std::atomic<bool> stopping{false};
    // The result tells whether a check was set before: none here, and the one being removed at the
    // end of each round, where true is expected.
    EXPECT_FALSE(SetCancelCheck([&] { return stopping.load(); }));
    // The program stops once the server has the request, here while the reply's headers
    // are awaited ...
    std::thread stopper;
    // While headers are awaited, Send blocks this thread, so a second one has to raise the flag.
    // It waits for seen_ first, so the cancelling hits the wait for the reply and not the
    // connecting.
    if (!c.headersCome)
      stopper = std::thread([&] {
        while (!seen_) std::this_thread::yield();
        stopping = true;
      });
    Exchange x = Send(Url(c.path));
    // Joined before its variables go out of scope; destroying a thread that is still joinable
    // would end the program.
    if (stopper.joinable()) stopper.join();
    if (!c.headersCome) {
      EXPECT_EQ(x.sendError, ERROR_INTERNET_OPERATION_CANCELLED);
    } else {
      // ... here while the body trickles in.
      ASSERT_EQ(x.sendError, 0u);
      // Send has returned with the headers, so this thread can raise the flag itself before it
      // reads.
      stopping = true;
      const Body body = ReadBody(x.request.get());
      EXPECT_EQ(body.error, ERROR_INTERNET_OPERATION_CANCELLED);
      // The one byte sent without delay may or may not be handed over before the read fails.
      EXPECT_LE(body.bytes.size(), 1u);
      DWORD available = 0;
      // The request stays cancelled: asking for the available bytes afterwards fails in the same
      // way.
      EXPECT_FALSE(InternetQueryDataAvailable(x.request.get(), &available, 0, 0));
      EXPECT_EQ(GetLastError(), ERROR_INTERNET_OPERATION_CANCELLED);
    }
    EXPECT_TRUE(SetCancelCheck({}));
  }
  Exchange x = Send(Url("/file"));
  ASSERT_EQ(x.sendError, 0u);
  EXPECT_EQ(ReadBody(x.request.get()).bytes, Payload(kFileSize));
}

TEST_F(Http, PostSendsItsBodyAsGiven) {
  std::string data = "\xA1\x05\x00path";
  // A zero byte inside the body shows that the given length counts and that no terminator ends the
  // data.
  data.push_back('\0');
  data += std::string(70000, 'z');  // beyond one network packet
  RequestOptions options;
  options.verb = "POST";
  // The options hold a pointer to the data, which therefore has to live through the send.
  options.body = &data;
  Exchange x = Send(Url("/echo"), options);
  ASSERT_EQ(x.sendError, 0u);
  EXPECT_EQ(QueryNumber(x.request.get(), HTTP_QUERY_STATUS_CODE).value, 200u);
  EXPECT_EQ(ReadBody(x.request.get()).bytes, data);
  // Only what the caller gave: no content type, no waiting for "100 Continue".
  char name[32] = "X-Content-Type";
  DWORD length = sizeof name;
  ASSERT_TRUE(HttpQueryInfoA(x.request.get(), HTTP_QUERY_CUSTOM, name, &length, nullptr));
  // The route copied the request's Content-Type into this header, so an empty value shows that
  // none arrived.
  EXPECT_EQ(std::string(name), "");
  const std::string sent =
      QueryText(x.request.get(), HTTP_QUERY_RAW_HEADERS_CRLF | HTTP_QUERY_FLAG_REQUEST_HEADERS);
  EXPECT_EQ(sent.rfind("POST /echo HTTP/1.1\r\n", 0), 0u);
  EXPECT_NE(sent.find("Content-Length: " + std::to_string(data.size())), std::string::npos);
}

TEST_F(Http, LargeBodyStreamsThroughSmallReads) {
  Exchange x = Send(Url("/big"));
  ASSERT_EQ(x.sendError, 0u);
  constexpr DWORD kChunk = 64 * 1024;
  std::string buffer(kChunk, '\0');
  std::uint64_t total = 0;
  // Differences are gathered in one flag, so a wrong body gives one failure instead of one for
  // each of its 384 chunks.
  bool same = true;
  for (;;) {
    DWORD read = 0;
    ASSERT_TRUE(InternetReadFile(x.request.get(), buffer.data(), kChunk, &read)) << GetLastError();
    if (read == 0) break;
    // A full chunk unless the body ended.
    if (read != kChunk) {
      // A short read is allowed just once, where it reaches the body's end exactly. Callers may
      // thus count on full buffers until then.
      EXPECT_EQ(total + read, kBigSize);
    }
    // The expected bytes are made for the position reached so far, so the whole body need not be
    // kept in memory.
    same = same && buffer.compare(0, read, Payload(read, total)) == 0;
    total += read;
  }
  EXPECT_EQ(total, kBigSize);
  EXPECT_TRUE(same);
}

TEST_F(Http, UnreadBodyHoldsOnlyABoundedBuffer) {
  // A body nobody reads while another request on the same connection handle is driven:
  // its bytes stop at a bound instead of filling memory.
  Exchange idle = Send(Url("/big"));
  // The headers are in, and from here on the body is left unread on purpose.
  ASSERT_EQ(idle.sendError, 0u);
  Handle busy(
      HttpOpenRequestA(idle.connection.get(), "GET", "/big", nullptr, nullptr, nullptr, 0, 0));
  ASSERT_TRUE(HttpSendRequestA(busy.get(), nullptr, 0, nullptr, 0));
  // Reading 24 MiB of the other request gives the idle one ample time to pile up bytes if nothing
  // held them back.
  EXPECT_EQ(ReadBody(busy.get()).bytes.size(), kBigSize);
  DWORD available = 0;
  ASSERT_TRUE(InternetQueryDataAvailable(idle.request.get(), &available, 0, 0));
  EXPECT_GT(available, 0u);
  // At most 1 MiB of the 24 MiB may be waiting. It must also be more than nothing, since a held
  // body still has its first bytes ready.
  EXPECT_LE(available, 1024u * 1024);
  // Nothing was lost by holding back.
  const Body rest = ReadBody(idle.request.get());
  EXPECT_EQ(rest.error, 0u);
  // The server's long write timeout lets it wait until the client reads again, so the full length
  // must still arrive.
  EXPECT_EQ(rest.bytes.size(), kBigSize);
  EXPECT_EQ(rest.bytes.substr(0, 4096), Payload(4096));
}

TEST_F(Http, ABodyCutShortWhileHeldBackFailsTheRead) {
  // The peer closes while the client holds the body back unread: what came is given, and
  // then the read fails; it never ends as if the body were whole.
  Exchange held = Send(Url("/cut"));
  ASSERT_EQ(held.sendError, 0u);
  // Waits until the server has written its 640 KiB and is about to break off; the client has read
  // none of it so far.
  cutSent_.get_future().wait();
  const Body body = ReadBody(held.request.get());
  EXPECT_EQ(body.error, static_cast<DWORD>(ERROR_INTERNET_CONNECTION_ABORTED));
  // The bytes that came before the break are delivered in full, and the error follows only after
  // them.
  EXPECT_EQ(body.bytes.size(), kCutAfter);
  EXPECT_EQ(body.bytes, Payload(body.bytes.size()));
}

TEST_F(Http, ConnectionIsKeptForTheNextRequestAfterTheLastByte) {
  Exchange first = Send(Url("/port"));
  ASSERT_EQ(first.sendError, 0u);
  // The port on the client's side belongs to one network connection, so seeing it again on the
  // second request shows that the connection was reused.
  const std::string port = QueryCustom(first.request.get(), "X-Client-Port");
  // Exactly the body's bytes, without a further read that would see its end.
  std::string buffer(kPortBodySize, '\0');
  DWORD read = 0;
  ASSERT_TRUE(InternetReadFile(first.request.get(), buffer.data(), kPortBodySize, &read));
  ASSERT_EQ(read, kPortBodySize);
  // Closing the request frees its network connection for the next one. That works only if the
  // layer noticed by itself that the read took the last byte; otherwise it would have to drop the
  // connection and the port would change.
  first.request.reset();
  Handle second(
      HttpOpenRequestA(first.connection.get(), "GET", "/port", nullptr, nullptr, nullptr, 0, 0));
  ASSERT_TRUE(HttpSendRequestA(second.get(), nullptr, 0, nullptr, 0));
  EXPECT_EQ(QueryCustom(second.get(), "X-Client-Port"), port);
}

TEST_F(Http, LengthBeyond32BitsIsRefusedByTheDwordQuery) {
  RequestOptions head;
  // HEAD brings the length without the body, so nothing near 5 GB is transferred.
  head.verb = "HEAD";
  Exchange x = Send(Url("/huge"), head);
  ASSERT_EQ(x.sendError, 0u);
  // Cut to 32 bits, 5000000000 would read as 705032704, a believable but wrong length. The query
  // must fail instead, and the 64-bit one gives the true number.
  EXPECT_EQ(QueryNumber(x.request.get(), HTTP_QUERY_CONTENT_LENGTH).error,
            ERROR_ARITHMETIC_OVERFLOW);
  std::uint64_t length = 0;
  ASSERT_TRUE(HttpQueryContentLength64(x.request.get(), &length));
  EXPECT_EQ(length, kHugeSize);
}

TEST_F(Http, RequestSentAgainAnswersTheNewResponse) {
  Exchange x = Send(Url("/count"));
  ASSERT_EQ(x.sendError, 0u);
  EXPECT_EQ(ReadBody(x.request.get()).bytes, "1");
  // The same handle is sent a second time. What is left of the first response must be dropped, or
  // the read below would give "1" or the end of the old body.
  ASSERT_TRUE(HttpSendRequestA(x.request.get(), nullptr, 0, nullptr, 0));
  EXPECT_EQ(ReadBody(x.request.get()).bytes, "2");
}

TEST_F(Http, RequestsOnOneConnectionFromSeveralThreads) {
  Exchange first = Send(Url("/file"));
  ASSERT_EQ(first.sendError, 0u);
  std::vector<std::thread> threads;
  std::atomic<int> good{0};
  for (int t = 0; t < 4; ++t) {
    // The number t is copied because the loop goes on changing it; the rest is shared by reference
    // and outlives the threads, which are joined below.
    threads.emplace_back([&, t] {
      for (int i = 0; i < 5; ++i) {
        // Gives 20 ranges that do not overlap, from 0-99 up to 3400-3499 for t = 3 and i = 4.
        // Bytes that reach the wrong request therefore cannot match.
        const std::size_t from = static_cast<std::size_t>(t * 1000 + i * 100);
        Handle request(HttpOpenRequestA(first.connection.get(), "GET", "/file", nullptr, nullptr,
                                        nullptr, 0, 0));
        const std::string range =
            "Range: bytes=" + std::to_string(from) + "-" + std::to_string(from + 99);
        // A failed send ends this thread early, which leaves the count below 20 and so fails the
        // test.
        if (!HttpSendRequestA(request.get(), range.c_str(), static_cast<DWORD>(-1), nullptr, 0)) {
          return;
        }
        if (ReadBody(request.get()).bytes == Payload(100, from)) ++good;
      }
    });
  }
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(good.load(), 20);
}

TEST_F(Http, HeaderLinesThatAreNoHeadersAreRefused) {
  Exchange x = Send(Url("/file"));
  ASSERT_EQ(x.sendError, 0u);
  // Text without a colon is no header line, so the send is refused with an error about its
  // parameters although the same handle was sent successfully before.
  EXPECT_FALSE(
      HttpSendRequestA(x.request.get(), "no colon here", static_cast<DWORD>(-1), nullptr, 0));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST_F(Http, ObjectPathCannotAddHeaderLines) {
  Exchange x = Send(Url("/file"));
  ASSERT_EQ(x.sendError, 0u);
  Handle request(HttpOpenRequestA(x.connection.get(), "GET", "/file\r\nX-Injected: 1", nullptr,
                                  nullptr, nullptr, 0, 0));
  // The path is not refused; the request goes out, but with the line break no longer able to end
  // its line.
  ASSERT_TRUE(HttpSendRequestA(request.get(), nullptr, 0, nullptr, 0));
  const std::string sent =
      QueryText(request.get(), HTTP_QUERY_RAW_HEADERS_CRLF | HTTP_QUERY_FLAG_REQUEST_HEADERS);
  EXPECT_EQ(sent.find("\r\nX-Injected"), std::string::npos) << sent;
  // The server took the whole text as one path, for which it has no route.
  EXPECT_EQ(QueryNumber(request.get(), HTTP_QUERY_STATUS_CODE).value, 404u);
}

TEST(HttpFailures, NobodyListeningIsCannotConnect) {
  std::string url;
  {
    // The server is destroyed at the end of this block, and its port stays behind in the address.
    // That port was in use a moment ago and now has no listener, so the connection is refused.
    LocalServer gone;
    ASSERT_TRUE(gone.Start());
    url = gone.Url("/x");
  }
  Exchange x = Send(url);
  EXPECT_EQ(x.sendError, ERROR_INTERNET_CANNOT_CONNECT);
  EXPECT_EQ(std::string(InternetErrorText(x.sendError)),
            "A connection with the server could not be established");
}

}  // namespace
