/*
 * Runs one HTTP exchange over libcurl and offers its body to a reader who pulls. The constructor
 * turns a SendSetup into options on an easy handle, Start adds that handle to the connection's
 * multi handle and drives it until the headers are in, and WaitForData and Take then alternate to
 * empty the buffer. Nothing runs in the background: bytes move while Drive performs the multi
 * handle, and the callbacks fill the state its loop tests. Easy handles and body buffers go back
 * to the ConnectionCore for the next transfer, so the core must outlive its transfers.
 */
#include "platform/wininet/transfer.h"

#include <algorithm>
#include <chrono>
#include <cstring>

#include "platform/wininet/headertext.h"

namespace wininet {

namespace {

// Body bytes held before the transfer is paused until the reader takes some: bounds the
// memory of a request whatever the size of its body.
constexpr std::size_t kHighWater = 512 * 1024;
constexpr long kReceiveBufferSize = 128 * 1024;
// Longest single wait in Drive, and so about the longest a cancel request goes unnoticed while the
// network is quiet.
constexpr auto kPollSlice = std::chrono::milliseconds(200);
constexpr std::size_t kSpareBuffers = 2;

// OpenSSL's verification results that mean "outside its validity period".
constexpr long kCertNotYetValid = 9;
constexpr long kCertExpired = 10;
constexpr long kHostNameMismatch = 62;

}  // namespace

// Performing the multi handle advances every transfer added to it, so a message read here may
// belong to another transfer than the one being driven. The private pointer set in the constructor
// leads back to its owner, which finds finished_ set when it is next used.
void FinishTransfers(ConnectionCore& core) {
  int left = 0;
  while (CURLMsg* message = curl_multi_info_read(core.multi, &left)) {
    if (message->msg != CURLMSG_DONE) continue;
    Transfer* transfer = nullptr;
    curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
    // The first ending stands: a later message must not overwrite the error already recorded.
    if (transfer == nullptr || transfer->finished_) continue;
    transfer->finished_ = true;
    transfer->finalError_ =
        message->data.result == CURLE_OK ? 0 : transfer->ErrorOf(message->data.result);
  }
}

Transfer::Transfer(ConnectionCore& core, const SendSetup& setup)
    : core_(core), receiveTimeoutMs_(setup.timeouts.ReceiveOrDefault()) {
  if (!core.spareBuffers.empty()) {
    body_ = std::move(core.spareBuffers.back());
    core.spareBuffers.pop_back();
  } else {
    // Room for a full buffer plus one receive buffer, 524,288 + 131,072 = 655,360 bytes, so that
    // filling it seldom reallocates. A spare buffer brings its capacity along.
    body_.reserve(kHighWater + kReceiveBufferSize);
  }
  if (core.spareEasy != nullptr) {
    easy_ = core.spareEasy;  // reset when it was put aside: no option of its last use holds
    core.spareEasy = nullptr;
  } else {
    easy_ = curl_easy_init();
  }
  // A constructor cannot answer an error number; Start finds the null handle and reports
  // ERROR_NOT_ENOUGH_MEMORY.
  if (easy_ == nullptr) return;
  CURL* e = easy_;
  curl_easy_setopt(e, CURLOPT_URL, setup.url.c_str());
  curl_easy_setopt(e, CURLOPT_PRIVATE, this);
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  // All access is direct: proxy settings of the environment must not redirect requests.
  curl_easy_setopt(e, CURLOPT_PROXY, "");
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  // Redirects are not followed here: a 3xx response reaches the caller like any other.
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(e, CURLOPT_HTTP_VERSION,
                   setup.http10 ? CURL_HTTP_VERSION_1_0 : CURL_HTTP_VERSION_1_1);
  if (!setup.agent.empty()) curl_easy_setopt(e, CURLOPT_USERAGENT, setup.agent.c_str());
  if (!setup.referrer.empty()) curl_easy_setopt(e, CURLOPT_REFERER, setup.referrer.c_str());
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS,
                   static_cast<long>(setup.timeouts.ConnectOrDefault()));
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(e, CURLOPT_BUFFERSIZE, kReceiveBufferSize);
  curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &Transfer::OnHeader);
  curl_easy_setopt(e, CURLOPT_HEADERDATA, this);
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Transfer::OnBody);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, this);
  // The debug hook is how the request's headers, as sent, become known.
  curl_easy_setopt(e, CURLOPT_DEBUGFUNCTION, &Transfer::OnDebug);
  curl_easy_setopt(e, CURLOPT_DEBUGDATA, this);
  // libcurl calls the debug hook only in verbose mode; without this line requestHeaders_ would
  // stay empty and sent bytes would not count as progress.
  curl_easy_setopt(e, CURLOPT_VERBOSE, 1L);

  for (const std::string& line : setup.headerLines) {
    headerList_ = curl_slist_append(headerList_, line.c_str());
  }
  // HEAD must use NOBODY, or libcurl would wait for a body that never comes. Any other verb is a
  // GET or POST under another name: DELETE without a body is libcurl's default GET renamed by
  // CUSTOMREQUEST, while PUT with a body is a POST renamed the same way.
  if (setup.verb == "GET" && !setup.hasBody) {
    curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
  } else if (setup.verb == "HEAD") {
    curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
  } else {
    if (setup.hasBody || setup.verb == "POST") {
      // The size must be set before COPYPOSTFIELDS, which copies that many bytes at once. Without
      // it libcurl would measure the body as a C string and cut it at the first zero byte.
      curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(setup.body.size()));
      curl_easy_setopt(e, CURLOPT_COPYPOSTFIELDS, setup.body.data());
      // libcurl's own additions that the caller did not ask for.
      headerList_ = curl_slist_append(headerList_, "Expect:");
      const bool typed =
          std::any_of(setup.headerLines.begin(), setup.headerLines.end(),
                      [](const std::string& line) { return HeaderNameIs(line, "Content-Type"); });
      if (!typed) headerList_ = curl_slist_append(headerList_, "Content-Type:");
    }
    if (setup.verb != "POST") curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, setup.verb.c_str());
  }
  // libcurl keeps the pointer and does not copy the list, so headerList_ has to live until the
  // handle is reset or cleaned up.
  curl_easy_setopt(e, CURLOPT_HTTPHEADER, headerList_);
}

// The handle leaves the multi handle first, since it must not be reset or cleaned up while still
// in use there. One easy handle and up to two buffers are kept; clear() empties a buffer but keeps
// its memory.
Transfer::~Transfer() {
  if (added_) curl_multi_remove_handle(core_.multi, easy_);
  if (easy_ != nullptr) {
    // Reset before the header list goes: the handle must point at nothing of this transfer.
    if (core_.spareEasy == nullptr) {
      curl_easy_reset(easy_);
      core_.spareEasy = easy_;
    } else {
      curl_easy_cleanup(easy_);
    }
  }
  curl_slist_free_all(headerList_);
  if (core_.spareBuffers.size() < kSpareBuffers) {
    body_.clear();
    core_.spareBuffers.push_back(std::move(body_));
  }
}

// Answers 0 as soon as the headers are complete, even if the transfer has failed since; that
// failure then comes out of WaitForData, after the bytes that did arrive.
DWORD Transfer::Start() {
  if (easy_ == nullptr) return ERROR_NOT_ENOUGH_MEMORY;
  if (curl_multi_add_handle(core_.multi, easy_) != CURLM_OK) return ERROR_INTERNET_INTERNAL_ERROR;
  added_ = true;
  Drive([this] { return headersDone_; });
  if (headersDone_) return 0;
  if (finished_ && finalError_ != 0) return finalError_;
  return ERROR_HTTP_INVALID_SERVER_RESPONSE;  // ended without a complete response
}

// A result of 0 with nothing buffered means the regular end of the body. Bytes received before a
// failure are handed out first: the error appears once the buffer is empty.
DWORD Transfer::WaitForData(std::size_t* buffered) {
  if (Buffered() == 0 && !finished_) {
    if (paused_) Resume();
    Drive([this] { return Buffered() > 0; });
  }
  *buffered = Buffered();
  if (*buffered == 0 && finished_) return finalError_;
  return 0;
}

std::size_t Transfer::Take(char* out, std::size_t count) {
  const std::size_t n = std::min(count, Buffered());
  if (n == 0) return 0;
  std::memcpy(out, body_.data() + head_, n);
  head_ += n;
  // Once everything is taken the buffer starts over at its front, which costs no move of bytes.
  if (head_ == body_.size()) {
    body_.clear();
    head_ = 0;
  }
  // Resuming below half the mark, 262,144 bytes, rather than just under it keeps small reads from
  // pausing and resuming the transfer each time. The bytes are already copied out, so OnBody may
  // change body_ during the call.
  if (paused_ && Buffered() < kHighWater / 2) Resume();
  return n;
}

// Searches backwards so that the last of several equal names wins. The pointer refers into
// headers_ and goes stale when a new status line clears the list.
const std::string* Transfer::Header(std::string_view name) const {
  for (auto it = headers_.rbegin(); it != headers_.rend(); ++it) {
    if (EqualsNoCase(it->name, name)) return &it->value;
  }
  return nullptr;
}

// The limit measures silence, not total time: with 30,000 ms, a download that gets some bytes each
// second runs as long as it needs. The clock starts afresh at each call, so the time a reader
// spends between calls does not count against the server.
template <class Ready>
DWORD Transfer::Drive(Ready ready) {
  using Clock = std::chrono::steady_clock;
  const auto limit = std::chrono::milliseconds(receiveTimeoutMs_);
  auto lastMove = Clock::now();
  std::uint64_t seen = progress_;
  while (!ready() && !finished_) {
    int running = 0;
    if (curl_multi_perform(core_.multi, &running) != CURLM_OK) {
      Stop(ERROR_INTERNET_INTERNAL_ERROR);
      break;
    }
    FinishTransfers(core_);
    // Leaves before the poll, which could otherwise wait a whole slice for activity that is no
    // longer needed.
    if (ready() || finished_) break;
    if (CancelAsked()) {
      Stop(ERROR_INTERNET_OPERATION_CANCELLED);
      break;
    }
    const auto now = Clock::now();
    if (progress_ != seen) {
      seen = progress_;
      lastMove = now;
    } else if (now - lastMove >= limit) {
      Stop(ERROR_INTERNET_TIMEOUT);
      break;
    }
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(limit - (now - lastMove));
    // With 50 ms left the poll waits 50 ms, with 10 s left 200 ms. The lower bound of 1 ms
    // prevents a busy loop when the remainder rounds down to 0.
    const auto wait =
        std::clamp(left, std::chrono::milliseconds(1), std::chrono::milliseconds(kPollSlice));
    curl_multi_poll(core_.multi, nullptr, 0, static_cast<int>(wait.count()), nullptr);
  }
  return finalError_;
}

void Transfer::Resume() {
  // Cleared before the call, because libcurl may deliver the held bytes from inside
  // curl_easy_pause, and OnBody may then set the flag again.
  paused_ = false;
  curl_easy_pause(easy_, CURLPAUSE_CONT);
}

void Transfer::Stop(DWORD error) {
  // Ends the transfer from this side. Clearing added_ keeps the destructor from removing the
  // handle a second time.
  if (added_) curl_multi_remove_handle(core_.multi, easy_);
  added_ = false;
  finished_ = true;
  finalError_ = error;
}

DWORD Transfer::ErrorOf(CURLcode code) const {
  switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
      return ERROR_INTERNET_NAME_NOT_RESOLVED;
    case CURLE_COULDNT_CONNECT:
      return ERROR_INTERNET_CANNOT_CONNECT;
    case CURLE_OPERATION_TIMEDOUT:
      return ERROR_INTERNET_TIMEOUT;
    case CURLE_URL_MALFORMAT:
      return ERROR_INTERNET_INVALID_URL;
    case CURLE_UNSUPPORTED_PROTOCOL:
      return ERROR_INTERNET_UNRECOGNIZED_SCHEME;
    case CURLE_OUT_OF_MEMORY:
      return ERROR_NOT_ENOUGH_MEMORY;
    case CURLE_PARTIAL_FILE:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
      return ERROR_INTERNET_CONNECTION_ABORTED;
    case CURLE_SEND_ERROR:
      return ERROR_INTERNET_CONNECTION_RESET;
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_BAD_CONTENT_ENCODING:
    case CURLE_HTTP2:
      return ERROR_HTTP_INVALID_SERVER_RESPONSE;
    case CURLE_PEER_FAILED_VERIFICATION: {
      // libcurl has one code for every failed certificate check; OpenSSL's own result separates a
      // bad date from a wrong name and from an untrusted issuer.
      long result = 0;
      curl_easy_getinfo(easy_, CURLINFO_SSL_VERIFYRESULT, &result);
      if (result == kCertExpired || result == kCertNotYetValid) {
        return ERROR_INTERNET_SEC_CERT_DATE_INVALID;
      }
      // The chain verified, so it was the name that did not match.
      if (result == 0 || result == kHostNameMismatch) return ERROR_INTERNET_SEC_CERT_CN_INVALID;
      return ERROR_INTERNET_INVALID_CA;
    }
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
      return ERROR_INTERNET_SECURITY_CHANNEL_ERROR;
    default:
      return ERROR_INTERNET_INTERNAL_ERROR;
  }
}

// libcurl calls this once per header line, including the blank line that ends a block. It must
// answer the full byte count, since any other value aborts the transfer. A line without a colon is
// kept in the raw text but gets no entry in headers_.
std::size_t Transfer::OnHeader(char* data, std::size_t size, std::size_t count, void* self) {
  auto& t = *static_cast<Transfer*>(self);
  const std::size_t n = size * count;
  t.progress_ += n;
  std::string_view line(data, n);
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
  if (line.substr(0, 5) == "HTTP/") {
    // A new response (after an interim 1xx one) replaces what came before.
    t.headers_.clear();
    t.rawHeaders_.clear();
    t.headersDone_ = false;
    const StatusLine status = ParseStatusLine(line);
    t.status_ = status.code;
    t.statusText_ = status.text;
  } else if (line.empty()) {
    t.rawHeaders_ += "\r\n";
    // After "HTTP/1.1 100 Continue" the blank line leaves headersDone_ false, so Start waits on
    // for the final status.
    if (t.status_ >= 200) t.headersDone_ = true;
    return n;
  } else if (const auto colon = line.find(':'); colon != std::string_view::npos) {
    t.headers_.push_back(
        {std::string(Trim(line.substr(0, colon))), std::string(Trim(line.substr(colon + 1)))});
  }
  t.rawHeaders_.append(line);
  t.rawHeaders_ += "\r\n";
  return n;
}

std::size_t Transfer::OnBody(char* data, std::size_t size, std::size_t count, void* self) {
  auto& t = *static_cast<Transfer*>(self);
  // Tested before adding, so the buffer can pass the mark by one chunk. A pause consumes nothing:
  // libcurl keeps the chunk and delivers it again after Resume.
  if (t.Buffered() >= kHighWater) {
    t.paused_ = true;
    return CURL_WRITEFUNC_PAUSE;
  }
  const std::size_t n = size * count;
  // Taken bytes are dropped only when they make up at least half the buffer: with 100,000 bytes
  // and head_ at 60,000, the remaining 40,000 move down. A move thus never copies more bytes than
  // it frees.
  if (t.head_ > 0 && t.head_ >= t.body_.size() / 2) {
    t.body_.erase(t.body_.begin(), t.body_.begin() + static_cast<std::ptrdiff_t>(t.head_));
    t.head_ = 0;
  }
  t.body_.insert(t.body_.end(), data, data + n);
  t.progress_ += n;
  return n;
}

// Counts sent bytes so that a long upload is not taken for a stall. Received bytes are left out
// because OnHeader and OnBody count them already.
int Transfer::OnDebug(CURL*, curl_infotype type, char* data, std::size_t size, void* self) {
  auto& t = *static_cast<Transfer*>(self);
  if (type == CURLINFO_HEADER_OUT) {
    t.requestHeaders_.assign(data, size);  // one call carries the whole header block
    t.progress_ += size;
  } else if (type == CURLINFO_DATA_OUT) {
    t.progress_ += size;
  }
  return 0;
}

}  // namespace wininet
