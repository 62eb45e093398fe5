/*
 * Reads one remote file over HTTP as a seekable stream. Range mode asks for the file itself with
 * GET; server mode posts the path, position and count to /hvwebbag. The constructor splits the
 * URL, connects or takes a shared connection, and learns the size unless a usable one was given.
 * Read then opens a request with OpenRequest, sends it with SendLoop, checks status and length,
 * and collects the body in ReceiveData, directly or on a THttpReadThread. Progress and abort
 * requests pass through the owning TBaggageStream, which must outlive the stream.
 */
#include "framework/archives/http_stream.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "framework/archives/bag_paths.h"
#include "framework/archives/baggage.h"
#include "framework/archives/baggage_stream.h"
#include "framework/archives/http_settings.h"
#include "framework/archives/page_cache.h"
#include "framework/archives/webbag_protocol.h"
#include "framework/archives/wininet_check.h"
#include "framework/base/crc32.h"
#include "framework/base/fileutils.h"
#include "platform/rtl/exceptions.h"
#include "platform/win/messagebox.h"

using namespace wininet;

namespace {

// Lets RequestHandle close a request on every way out of a scope, exceptions included.
struct RequestCloser {
  void operator()(InternetHandle* Handle) const { InternetCloseHandle(Handle); }
};
using RequestHandle = std::unique_ptr<InternetHandle, RequestCloser>;

bool TraceWanted() { return BaggageTrace != nullptr; }

// A header text; false (and the failure's message in Text) when it cannot be had.
bool QueryText(HINTERNET Request, DWORD Level, AnsiString& Text, const char* Name) {
  // The first try offers 1024 characters. If that is too small, WinINet puts the needed size into
  // size and the second try uses it; any other error ends the loop at once.
  DWORD length = 1024;
  for (int attempt = 0; attempt < 2; ++attempt) {
    Text.assign(length + 1, '\0');
    DWORD size = length + 1;
    if (HttpQueryInfoA(Request, Level, Text.data(), &size, nullptr)) {
      Text.resize(size);
      return true;
    }
    if (wininet::GetLastError() != ERROR_INSUFFICIENT_BUFFER) break;
    length = size;
  }
  uint32_t code = 0;
  Text = CheckWinInet(0, Name, &code);
  return false;
}

DWORD QueryStatus(HINTERNET Request) {
  DWORD status = 0;
  DWORD length = sizeof status;
  CheckWinInet(HttpQueryInfoA(Request, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status,
                              &length, nullptr),
               "HttpQueryInfo (HTTP_QUERY_STATUS_CODE)");
  return status;
}

// The Content-Length of the reply, or -1 when it has none.
int64_t QueryContentLength(HINTERNET Request, bool Required) {
  uint64_t length = 0;
  const BOOL ok = HttpQueryContentLength64(Request, &length);
  // Only a missing header counts as "no length", and only when the caller can do without it. The
  // error is cleared so that a later check does not report it.
  if (!ok && !Required && wininet::GetLastError() == ERROR_HTTP_HEADER_NOT_FOUND) {
    wininet::SetLastError(0);
    return -1;
  }
  CheckWinInet(ok, "HttpQueryInfo (HTTP_QUERY_CONTENT_LENGTH)");
  // Capped so that a huge unsigned length cannot turn negative in the cast and be taken for the -1
  // of a missing header.
  return static_cast<int64_t>(std::min<uint64_t>(length, INT64_MAX));
}

// Reads exactly Count bytes of the body; false when the read failed or came short.
bool ReadExactly(HINTERNET Request, void* Buffer, DWORD Count) {
  DWORD read = 0;
  return InternetReadFile(Request, Buffer, Count, &read) && read == Count;
}

int32_t LittleEndian32(const uint8_t* Bytes) {
  // The lowest byte comes first: 00 01 00 00 gives 256. The top byte is shifted unsigned, and a
  // value from 80 hex up there makes the result negative, which the constructor rejects as a size.
  return static_cast<int32_t>(Bytes[0] | (Bytes[1] << 8) | (Bytes[2] << 16) |
                              (static_cast<uint32_t>(Bytes[3]) << 24));
}

// A reply the server refused: its status line and its page as plain text.
[[noreturn]] void RaiseRefused(HINTERNET Request, DWORD Status) {
  AnsiString statusText;
  const AnsiString first =
      QueryText(Request, HTTP_QUERY_STATUS_TEXT, statusText, "HttpQueryInfo")
          ? "HttpQueryInfo returned " + std::to_string(Status) + " (" + statusText + ")!"
          : AnsiString("Cannot retrieve status text!");
  AnsiString page = "Cannot retrieve response!";
  uint64_t length = 0;
  // Without a stated length up to 16384 bytes are read, the same cap that applies to longer pages,
  // so an error page cannot make the message grow without limit.
  if (!HttpQueryContentLength64(Request, &length)) length = 16384;
  std::string body(static_cast<std::size_t>(std::min<uint64_t>(length, 16384)), '\0');
  DWORD got = 0;
  bool ok = true;
  std::size_t filled = 0;
  // One call may deliver only part of the page, so reading goes on until the buffer is full, the
  // body ends or a read fails. After a failed read the partial text is dropped and the fixed
  // message stays.
  while (ok && filled < body.size()) {
    ok = InternetReadFile(Request, body.data() + filled, static_cast<DWORD>(body.size() - filled),
                          &got);
    filled += got;
    if (got == 0) break;
  }
  if (ok) {
    body.resize(filled);
    page = HtmlToPlainText(body);
  }
  wininet::SetLastError(0);
  throw EBaggage(first + "\r\n" + page);
}

}  // namespace

// Runs one receive on a thread of its own while the caller waits.
class THttpReadThread : public TThread {
 public:
  // Stream, Buffer and Received are borrowed and have to stay valid until the thread has ended.
  // The constructor runs on the caller's thread, which is why IsMainThread is asked here and not
  // in Execute.
  THttpReadThread(THttpStream& Stream, HINTERNET Request, uint8_t* Buffer, int32_t Count,
                  std::atomic<int32_t>& Received)
      : stream_(Stream),
        request_(Request),
        buffer_(Buffer),
        count_(Count),
        received_(Received),
        callerIsMain_(IsMainThread()) {}
  // Waits for the thread, because Execute uses members that are about to go.
  ~THttpReadThread() override {
    Terminate();
    WaitFor();
  }
  bool Result() const { return result_; }
  // Progress reaches the main thread only when the caller is the main thread (which serves
  // synchronised calls while it waits); a stop asked for there stops the thread.
  void Progress(int32_t Total, int32_t Done, bool& Abort) {
    if (callerIsMain_) {
      Synchronize([&] { stream_.DoProgress(Total, Done, Abort); });
    }
    if (Abort) Terminate();
    // Reports a stop from any source, so ReceiveData also ends when Terminate was called elsewhere
    // and the progress handler asked for nothing.
    Abort = Terminated();
  }

 protected:
  void Execute() override {
    result_ = stream_.ReceiveData(request_, buffer_, count_, received_, this);
  }

 private:
  THttpStream& stream_;
  HINTERNET request_;
  uint8_t* buffer_;
  int32_t count_;
  std::atomic<int32_t>& received_;
  bool callerIsMain_;
  bool result_ = false;
};

THttpStream::THttpStream(TBaggageStream& Owner, bool ServerMode, const AnsiString& ItemName,
                         const AnsiString& Url, int64_t KnownSize,
                         std::shared_ptr<TRemoteConnection> Shared)
    : owner_(Owner), url_(Url), itemName_(ItemName), serverMode_(ServerMode) {
  TraceBaggage("THttpStream.Create #1");
  const uint32_t started = BagTickCount();

  URL_COMPONENTSA parts;
  // A non-zero length asks InternetCrackUrl for pointers into url_ instead of copies. They are not
  // zero-terminated, so host_ and path_ are assigned with their lengths.
  parts.dwHostNameLength = 1;
  parts.dwUrlPathLength = 1;
  CheckWinInet(InternetCrackUrlA(url_.c_str(), 0, 0, &parts), "InternetCrackUrl");
  port_ = parts.nPort;
  host_.assign(parts.lpszHostName, parts.dwHostNameLength);
  path_.assign(parts.lpszUrlPath != nullptr ? parts.lpszUrlPath : "", parts.dwUrlPathLength);
  requestFlags_ = INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_KEEP_CONNECTION;
  if (parts.nScheme == INTERNET_SCHEME_HTTPS) requestFlags_ |= INTERNET_FLAG_SECURE;
  // The posted request names the path without its leading slash: "/data/a.bag" becomes
  // "data/a.bag".
  if (serverMode_ && !path_.empty() && path_[0] == '/') path_.erase(0, 1);
  // Refused before anything is sent: the server must never see a request without its path.
  const std::string body = serverMode_ ? BuildWebBagRequest(0, path_, 0, 0) : std::string();

  // A shared connection is used as it is. Requests on it name only a path, so it has to lead to
  // the same host and port as Url.
  if (Shared != nullptr) {
    connection_ = std::move(Shared);
    TraceBaggage("THttpStream.Create #2");
  } else {
    connection_ = std::make_shared<TRemoteConnection>(
        InternetConnectA(GetInternetHandle(), host_.c_str(), port_, nullptr, nullptr,
                         INTERNET_SERVICE_HTTP, 0, reinterpret_cast<uintptr_t>(this)));
    TraceBaggage("THttpStream.Create #2");
    CheckWinInet(reinterpret_cast<intptr_t>(connection_->Handle()), "InternetConnect");
  }
  try {
    // A size the caller already knows saves a round trip. Server mode asks even then, because the
    // same reply tells whether the item is scrambled.
    if (!serverMode_ && KnownSize >= 0) {
      size_ = KnownSize;
      LogTiming("THttpStream.Create (" + DisplayName() +
                "): " + std::to_string(BagTickCount() - started) + " ms" + FlagsText());
      TraceBaggage("THttpStream.Create #5");
      return;
    }
    // Range mode asks for the size with HEAD: the answer is the GET's Content-Length
    // without its body, so the connection stays open for the reads. A server that does not
    // answer HEAD that way is asked with GET, whose refusal carries the server's page.
    if (!serverMode_) {
      RequestHandle head(OpenRequest("THttpStream.Create #3", "HEAD"));
      SendLoop(head.get(), std::string(), body, true);
      uint64_t length = 0;
      // Anything but status 200 with a length falls through to the GET below instead of failing
      // here.
      if (QueryStatus(head.get()) == 200 && HttpQueryContentLength64(head.get(), &length)) {
        size_ = static_cast<int64_t>(std::min<uint64_t>(length, INT64_MAX));
        head.reset();
        LogTiming("THttpStream.Create (" + DisplayName() +
                  "): " + std::to_string(BagTickCount() - started) + " ms" + FlagsText());
        TraceBaggage("THttpStream.Create #5");
        return;
      }
      wininet::SetLastError(0);
    }
    RequestHandle request(OpenRequest("THttpStream.Create #3"));
    SendLoop(request.get(), std::string(), body, true);
    const DWORD status = QueryStatus(request.get());
    if (status != 200) RaiseRefused(request.get(), status);
    if (serverMode_) {
      TraceBaggage("THttpStream.Create #4.2");
      uint8_t value[4];
      // The reply to request kind 0 starts with the size as four little-endian bytes. Should
      // CheckWinInet return after a short read, the exception below still ends the creation.
      if (!ReadExactly(request.get(), value, 4)) {
        CheckWinInet(0, "InternetReadFile");
        throw Exception("Server response has incorrect length!");
      }
      const int32_t size = LittleEndian32(value);
      if (size < 0) throw Exception("Server response has incorrect length!");
      size_ = size;
      TraceBaggage("THttpStream.Create #4.3");
      // The next four bytes hold flags, of which bit 0 marks scrambled content. A reply that ends
      // after the size is accepted and means unscrambled; the error of that read is cleared for
      // later checks.
      scrambled_ = ReadExactly(request.get(), value, 4) && (value[0] & 1) != 0;
      wininet::SetLastError(0);
    } else {
      // Here the length is the only source of the size, so a reply without it raises.
      size_ = QueryContentLength(request.get(), true);
    }
    request.reset();
    LogTiming("THttpStream.Create (" + DisplayName() +
              "): " + std::to_string(BagTickCount() - started) + " ms" + FlagsText());
    TraceBaggage("THttpStream.Create #5");
  } catch (...) {
    // Gives up this stream's share only; a connection that others still hold stays open.
    connection_.reset();
    throw;
  }
}

THttpStream::~THttpStream() {
  LogTiming("THttpStream.Destroy (" + DisplayName() + "): " + std::to_string(bytes_) + " bytes, " +
            std::to_string(milliseconds_) + " ms, " + std::to_string(reads_) + " read" +
            PluralSuffix(reads_, false) + FlagsText());
}

AnsiString THttpStream::DisplayName() const {
  if ((owner_.Flags() & bagflags::External) != 0) return itemName_;
  return itemName_ + "@" + WideToAnsi(ExtractUrlFileName(AnsiToWide(url_)));
}

AnsiString THttpStream::FlagsText() const { return StreamFlagsText(owner_.Flags(), " [%s]"); }

// Opens a request without sending it. With no Verb the mode decides between POST and GET. In
// server mode the address is the same for each request, since the file's path travels in the body.
// The caller owns the handle and closes it through RequestHandle.
HINTERNET THttpStream::OpenRequest(const char* Trace, const char* Verb) {
  static const char* const kAccept[] = {"*/*", nullptr};
  HINTERNET request =
      HttpOpenRequestA(connection_->Handle(),
                       Verb != nullptr ? Verb
                       : serverMode_   ? "POST"
                                       : "GET",
                       serverMode_ ? "/hvwebbag" : path_.c_str(), HttpVersion.c_str(), nullptr,
                       kAccept, requestFlags_, reinterpret_cast<uintptr_t>(this));
  TraceBaggage(Trace);
  CheckWinInet(reinterpret_cast<intptr_t>(request), "HttpOpenRequest");
  return request;
}

// Sends until the request has gone through or the user gives up, so it can block on a message box
// or a WinINet dialog. It returns without judging the status; callers check that themselves.
// Request, Headers and Body stay unchanged between rounds, so a repeat sends the same thing.
void THttpStream::SendLoop(HINTERNET Request, const std::string& Headers, const std::string& Body,
                           bool Creating) {
  const char* const what = Creating ? "THttpStream.Create" : "THttpStream.Read";
  for (;;) {
    bool cancelled = false;
    try {
      TraceBaggage(AnsiString(what) + " #3.1");
      const BOOL sent = HttpSendRequestA(
          Request, Headers.empty() ? nullptr : Headers.c_str(), static_cast<DWORD>(Headers.size()),
          Body.empty() ? nullptr : Body.data(), static_cast<DWORD>(Body.size()));
      // Noted before the check raises, and declared outside the try block so that the handler can
      // still see it.
      cancelled = !sent && wininet::GetLastError() == wininet::ERROR_INTERNET_OPERATION_CANCELLED;
      CheckWinInet(sent, "HttpSendRequest");
    } catch (const EWinInetBaggage& failure) {
      // The program is stopping: nobody is asked whether to send again.
      if (cancelled) throw;
      // Retry sends the same request again, with every check still on.
      const int answer =
          win::MessageBoxW(nullptr, failure.Message(), u"Baggage",
                           win::MB_TASKMODAL | win::MB_ICONERROR | win::MB_RETRYCANCEL);
      if (answer == win::IDRETRY) continue;
      throw;
    }
    TraceBaggage(AnsiString(what) + " #3.2");
    LogHeaders(Request, what);
    if (Creating) TraceBaggage("THttpStream.Create #4.1");
    const DWORD answer =
        InternetErrorDlg(nullptr, Request, wininet::GetLastError(),
                         FLAGS_ERROR_UI_FILTER_FOR_ERRORS | FLAGS_ERROR_UI_FLAGS_CHANGE_OPTIONS |
                             FLAGS_ERROR_UI_FLAGS_GENERATE_DATA,
                         nullptr);
    // Success means there is nothing left to ask and the reply can be read. A cancelled dialog
    // raises, and any other answer, such as WinINet's request to retry after a password was
    // entered, sends again.
    if (answer == ERROR_SUCCESS) return;
    if (answer == ERROR_CANCELLED) throw EBaggage("InternetErrorDlg: Operation cancelled!");
  }
}

void THttpStream::LogHeaders(HINTERNET Request, const char* What) {
  if (BaggageHttpLog == nullptr) return;
  AnsiString sent;
  AnsiString received;
  // When a header query fails, QueryText leaves the failure's message in the text, so the log
  // shows that in place of the headers.
  if (QueryText(Request, HTTP_QUERY_RAW_HEADERS_CRLF | HTTP_QUERY_FLAG_REQUEST_HEADERS, sent,
                "HttpQueryInfo (HTTP_QUERY_RAW_HEADERS_CRLF)")) {
    sent = HeadersForLog(sent);
  }
  if (QueryText(Request, HTTP_QUERY_RAW_HEADERS_CRLF, received,
                "HttpQueryInfo (HTTP_QUERY_RAW_HEADERS_CRLF)")) {
    received = HeadersForLog(received);
  }
  BaggageHttpLog(AnsiString(What) + ": " + url_ + "\r\nRequest:\r\n" + sent + "\r\nResponse:\r\n" +
                 received);
}

// Fetches up to Count bytes from the current position with one request and returns the number
// received. Count is cut to what is left: with size 1000 and position 900, a Count of 200 asks for
// 100. At or past the end, or at a negative position, nothing is sent and 0 is returned, though
// the call still counts as a read. A failure raises, and the statistics below are then not
// updated.
int32_t THttpStream::Read(void* Buffer, int32_t Count) {
  TraceBaggage("THttpStream.Read #1");
  const uint32_t started = BagTickCount();
  std::atomic<int32_t> received{0};
  const int64_t left = position_ < 0 ? 0 : std::max<int64_t>(0, size_ - position_);
  const int32_t count = static_cast<int32_t>(std::clamp<int64_t>(Count, 0, left));
  if (count >= 1) {
    RequestHandle request(OpenRequest("THttpStream.Read #2"));
    try {
      std::string headers;
      std::string body;
      // A read of the whole file goes out as a plain GET, which is answered with 200; any smaller
      // part needs a Range header and the answer 206.
      const bool ranged = !serverMode_ && !(position_ == 0 && count == size_);
      if (serverMode_) {
        // Kind 2 asks for scrambled content and kind 1 for plain. The position fits 32 bits,
        // because in server mode the size came from a 32-bit value and the position lies below it
        // here.
        body =
            BuildWebBagRequest(scrambled_ ? 2 : 1, path_, static_cast<int32_t>(position_), count);
      } else if (ranged) {
        // The end of a range is inclusive: position 100 and count 50 give "bytes=100-149".
        headers = "Range: bytes=" + std::to_string(position_) + "-" +
                  std::to_string(position_ + count - 1);
        if (HttpNoCache) headers += "\r\nCache-Control: \"no-cache\"";
      }
      SendLoop(request.get(), headers, body, false);
      // Nothing of a reply is used before its status and length are known to be right.
      const DWORD status = QueryStatus(request.get());
      // A server that ignores Range answers 200 with the file from its start, which would put the
      // wrong bytes into Buffer.
      if (ranged && status != 206) throw Exception("Server did not return partial content!");
      if (!ranged && status != 200) RaiseRefused(request.get(), status);
      // In server mode a missing length passes as -1. A body that is too short is then found by
      // comparing received with count after the transfer.
      const int64_t length = QueryContentLength(request.get(), !serverMode_);
      if (length >= 0 && length != count) throw Exception("Server response has incorrect length!");

      TraceBaggage("THttpStream.Read #3.3");
      auto* const bytes = static_cast<uint8_t*>(Buffer);
      const bool ok = HttpReadInThread
                          ? ReadInThread(request.get(), bytes, count, received)
                          : ReceiveData(request.get(), bytes, count, received, nullptr);
      TraceBaggage("THttpStream.Read #5");
      if (!ok || received != count) {
        if (!ok) CheckWinInet(0, "InternetReadFile");
        // A body that ends early is a failure, never a shorter success.
        throw Exception("Server response has incorrect length!");
      }
    } catch (...) {
      request.reset();
      // Bytes that arrived before the failure are in Buffer, so the position moves past them and a
      // further read goes on from there.
      position_ += received;
      throw;
    }
    request.reset();
    position_ += received;
  }

  const int64_t elapsed = BagTickCount() - started;
  const int32_t got = received;
  reads_ += 1;
  bytes_ += got;
  milliseconds_ += elapsed;
  THttpTotals& totals = HttpTotals();
  totals.Milliseconds += elapsed;
  totals.Bytes += got;
  totals.Reads += 1;
  if (BaggageTimingLog != nullptr) {
    // A read too fast to measure counts as 1 ms, which avoids a division by zero. For example,
    // 51200 bytes in 100 ms give 500 KB/s.
    const int64_t ms = elapsed == 0 ? 1 : elapsed;
    char rate[64];
    std::snprintf(rate, sizeof rate, "%f", got * 1000.0 / static_cast<double>(ms) / 1024.0);
    LogTiming("THttpStream.Read (" + DisplayName() + "): " + std::to_string(got) + " bytes, " +
              std::to_string(ms) + " ms, Data Rate: " + rate + " KB/s" + FlagsText());
  }
  TraceBaggage("THttpStream.Read #6");
  return got;
}

// Collects the body block by block until Total bytes are there or the body ends. True means that
// at least one read succeeded, not that everything came, so the caller has to compare Received
// with Total. It may run on a THttpReadThread, given as ReadThread, or on the caller's thread with
// nullptr.
bool THttpStream::ReceiveData(HINTERNET Request, uint8_t* Buffer, int32_t Total,
                              std::atomic<int32_t>& Received, TThread* ReadThread) {
  bool result = false;
  while (Received < Total) {
    DWORD available = 0;
    // A chunk size sets the block directly; otherwise each block is as large as what WinINet has
    // ready, and 0 means the end of the body.
    if (HttpChunkSize > 0) {
      available = static_cast<DWORD>(std::min<int64_t>(Total - Received, HttpChunkSize));
    } else if (!InternetQueryDataAvailable(Request, &available, 0, 0)) {
      CheckWinInet(0, "InternetQueryDataAvailable");
      break;
    }
    if (TraceWanted()) TraceBaggage("THttpStream.Read #4.1 (" + std::to_string(available) + ")");
    if (available == 0) break;
    const int32_t at = Received;
    // Keeps a reply that is longer than asked for from running past Buffer: with Total 1000, 900
    // received and 4096 available, 100 are read.
    const DWORD want = std::min<DWORD>(available, static_cast<DWORD>(Total - at));
    DWORD read = 0;
    const BOOL ok = InternetReadFile(Request, Buffer + at, want, &read);
    // Has to come before Received and Fetched are raised, since another thread may take the
    // counted bytes as ready for use.
    if (scrambled_) ScrambleBytes(Buffer + at, static_cast<int32_t>(read));
    TraceBaggage("THttpStream.Read #4.2");
    Received = at + static_cast<int32_t>(read);
    owner_.Fetched = Received.load();
    if (!ok) return false;
    result = true;
    if (read == 0) break;
    bool abort = false;
    if (ReadThread != nullptr) {
      static_cast<THttpReadThread*>(ReadThread)->Progress(Total, Received, abort);
    } else {
      DoProgress(Total, Received, abort);
    }
    // Abort leaves by an exception, so Read still closes the request and moves the position. The
    // request to stop is seen only between blocks, not during a blocking read.
    if (abort || owner_.AbortRequested != 0) Abort();
  }
  return result;
}

// Waits for the thread before returning, since it writes into the caller's Buffer and Received. An
// exception inside the thread, a stop included, is raised again here, so Read sees the same
// failures in both ways of reading.
bool THttpStream::ReadInThread(HINTERNET Request, uint8_t* Buffer, int32_t Total,
                               std::atomic<int32_t>& Received) {
  THttpReadThread thread(*this, Request, Buffer, Total, Received);
  thread.Start();
  thread.WaitFor();
  if (thread.FatalException()) std::rethrow_exception(thread.FatalException());
  return thread.Result();
}

void THttpStream::DoProgress(int32_t Total, int32_t Done, bool& Abort) {
  // The handler runs on the main thread only. Elsewhere the call does nothing and leaves Abort as
  // it was; THttpReadThread comes here through Synchronize.
  if (!IsMainThread() || !owner_.OnProgress) return;
  owner_.OnProgress(Total, Done, Abort);
}

// Remote files are read-only: nothing is sent, and 0 tells the caller that no byte was written.
int32_t THttpStream::Write(const void* /*Buffer*/, int32_t /*Count*/) { return 0; }

// Sends nothing and does not clamp: a position below 0 or beyond the size is kept, and Read then
// finds nothing left. With size 1000, an Offset of -10 from soEnd gives 990. An unknown Origin
// leaves the position unchanged.
int64_t THttpStream::Seek(int64_t Offset, TSeekOrigin Origin) {
  switch (static_cast<int>(Origin)) {
    case soBeginning:
      position_ = Offset;
      break;
    case soCurrent:
      position_ += Offset;
      break;
    case soEnd:
      position_ = size_ + Offset;
      break;
    default:
      break;
  }
  return position_;
}
