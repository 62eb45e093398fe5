#pragma once
// One sent request: a libcurl easy handle driven by its connection's multi handle, with the
// response headers as received and a bounded buffer of body bytes. Internal to
// platform/wininet. Every member is called with the connection's mutex held.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <curl/curl.h>

#include "platform/wininet/handles.h"

namespace wininet {

struct SendSetup {
  std::string url;
  std::string verb;
  bool http10 = false;
  std::string agent;
  std::string referrer;
  std::vector<std::string> headerLines;  // extra lines, each "Name: value"
  std::string body;
  bool hasBody = false;
  Timeouts timeouts;
};

struct ResponseHeader {
  std::string name;
  std::string value;
};

class Transfer {
 public:
  Transfer(ConnectionCore& core, const SendSetup& setup);
  ~Transfer();
  Transfer(const Transfer&) = delete;
  Transfer& operator=(const Transfer&) = delete;

  // Starts the transfer and waits for the final response's headers; an error number or 0.
  DWORD Start();
  // Waits until body bytes are buffered or the body ended; answers the buffered count.
  DWORD WaitForData(std::size_t* buffered);
  // Takes up to count buffered bytes (no waiting).
  std::size_t Take(char* out, std::size_t count);
  // 0 at the regular end of the body, the failure's error number after a failure.
  bool Finished() const { return finished_; }
  DWORD FinalError() const { return finalError_; }

  // Whether the final response's headers arrived.
  bool Answered() const { return headersDone_; }
  int status() const { return status_; }
  const std::string& statusText() const { return statusText_; }
  const std::string& rawHeaders() const { return rawHeaders_; }
  const std::string& requestHeaders() const { return requestHeaders_; }
  // The last header of that name (case-insensitive), or null.
  const std::string* Header(std::string_view name) const;

 private:
  static std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* self);
  static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* self);
  static int OnDebug(CURL* easy, curl_infotype type, char* data, std::size_t size, void* self);
  // Drives the connection until ready() holds, the transfer ended or it stalled.
  template <class Ready>
  DWORD Drive(Ready ready);
  void Resume();
  DWORD ErrorOf(CURLcode code) const;
  void Stop(DWORD error);
  std::size_t Buffered() const { return body_.size() - head_; }

  ConnectionCore& core_;
  CURL* easy_ = nullptr;
  curl_slist* headerList_ = nullptr;
  bool added_ = false;  // in the multi handle
  DWORD receiveTimeoutMs_ = 0;
  std::uint64_t progress_ = 0;  // bytes seen in either direction, for the stall timer
  bool headersDone_ = false;
  bool finished_ = false;
  bool paused_ = false;
  DWORD finalError_ = 0;
  int status_ = 0;
  std::string statusText_;
  std::string rawHeaders_;
  std::string requestHeaders_;
  std::vector<ResponseHeader> headers_;
  std::vector<char> body_;
  std::size_t head_ = 0;  // body_[head_..] are the bytes not yet taken

  friend void FinishTransfers(ConnectionCore& core);
};

}  // namespace wininet
