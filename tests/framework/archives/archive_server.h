#pragma once
// A web server inside the test program for remote archives: files by path over GET with
// byte ranges, the archive server protocol at "POST /hvwebbag", and files that misbehave
// on purpose. Every request is recorded.

#include "tests/platform/wininet/local_server.h"

#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

// How a file is served over GET.
enum class Serve {
  Normal,       // 200 whole, 206 for a range
  IgnoreRange,  // always 200 with the whole file
  WrongLength,  // a range comes back one byte longer than asked for
  NoLength,     // chunked: no Content-Length
  Short,        // the body stops half way (the connection closes)
  Slow,         // the body comes in 8 blocks with a pause before each
  Paced,        // the body comes in 8 blocks, each after the first once the test lets it go
  Stall,        // the headers come, then nothing for 3 s
  NotFound,     // 404 with an HTML page
  NoHead,       // HEAD is refused (405), GET works
};

struct SeenRequest {
  std::string method;
  std::string path;
  std::string range;   // the Range header, empty when none
  int code = 0;        // archive server: the request code
  std::string target;  // archive server: the path in the body
  int32_t position = 0;
  int32_t count = 0;
  std::size_t bodySize = 0;
  int clientPort = 0;  // tells which network connection the request came on
};

class ArchiveServer {
 public:
  ArchiveServer();   // serves at once; a test fails when it cannot
  ~ArchiveServer();  // lets every paced block go
  ArchiveServer(const ArchiveServer&) = delete;
  ArchiveServer& operator=(const ArchiveServer&) = delete;

  // path starts with "/"; the archive server finds it without the "/".
  void Put(const std::string& path, std::string bytes, Serve how = Serve::Normal);
  std::string Url(const std::string& path) const { return local_.Url(path); }
  std::string BagUrl(const std::string& path) const;

  // A paced body's next block may go: the test says so once its reader got the blocks
  // before (a progress report, say), so that the reader sees the body in pieces however
  // the machine schedules it. Each body counts from its first block.
  void LetBlockGo();

  std::vector<SeenRequest> Requests();
  void ClearRequests();

  // Archive server: announce scrambled transfer (else the open reply carries the size only).
  bool scrambledTransfer = true;
  // Archive server: read replies one byte short.
  bool shortReads = false;
  // A cookie set on every reply (for the log's masking).
  std::string cookie = "session=s3cret";

 private:
  void Record(const SeenRequest& seen);
  bool Find(const std::string& path, std::string& bytes, Serve& how);
  // Waits until the test let `blocks` blocks of the paced body go, or the server stops.
  void AwaitBlocksLet(long blocks);

  LocalServer local_;
  std::mutex mutex_;
  std::map<std::string, std::pair<std::string, Serve>> files_;
  std::vector<SeenRequest> seen_;
  std::condition_variable let_;
  long blocksLet_ = 0;  // of the paced body being served
  int waiting_ = 0;     // handlers waiting for a block to be let go
  bool stopping_ = false;
};
