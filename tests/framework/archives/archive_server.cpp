/*
 * Serves files from an in-memory map over HTTP, with a GET handler for plain and ranged downloads
 * and a POST handler for the archive protocol. Both handlers record the request first, then look
 * the file up, and the file's Serve value decides how a GET reply is bent. Handlers run on the
 * server's threads while the test calls in from its own, so files, recorded requests and block
 * counters are touched under mutex_. The public flags and the cookie are read without it, so a
 * test sets them before sending a request.
 */
#include "archive_server.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "framework/base/crc32.h"

namespace {

// Reads a little-endian number by going from the last byte down: the bytes 05 01 give 0x0105, or
// 261. Bytes beyond the end of s make at() throw, so callers check the length first.
uint32_t Le(const std::string& s, std::size_t at, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(s.at(at + i));
  return v;
}

std::string Le32(uint32_t v) {
  std::string s(4, '\0');
  for (int i = 0; i < 4; ++i) s[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
  return s;
}

}  // namespace

ArchiveServer::ArchiveServer() {
  httplib::Server& server = local_.server();
  // A client keeps its connection for as many requests as it likes, so a test sees which
  // requests share one.
  server.set_keep_alive_max_count(1000);
  // httplib sends HEAD requests to Get handlers as well, so the method is recorded and tested
  // below.
  server.Get(R"(/.*)", [this](const httplib::Request& req, httplib::Response& res) {
    SeenRequest seen;
    seen.method = req.method;
    seen.path = req.path;
    seen.range = req.get_header_value("Range");
    seen.clientPort = req.remote_port;
    Record(seen);
    res.set_header("Set-Cookie", cookie);
    std::string bytes;
    Serve how = Serve::Normal;
    // An unknown path leaves bytes empty and gets the built-in page; a NotFound file with content
    // of its own is sent as the page instead.
    if (!Find(req.path, bytes, how) || how == Serve::NotFound) {
      res.status = 404;
      const std::string page = bytes.empty() ? "<html><head><style>p {}</style></head><body>"
                                               "<h1>Not Found</h1>\r\n\r\n<p>No such file.</p>"
                                               "</body></html>"
                                             : bytes;
      res.set_content(page, "text/html");
      return;
    }
    if (how == Serve::NoHead && req.method == "HEAD") {
      res.status = 405;
      return;
    }
    const std::size_t size = bytes.size();
    std::size_t first = 0;
    std::size_t count = size;
    if (!req.ranges.empty() && how != Serve::IgnoreRange) {
      first = static_cast<std::size_t>(std::max<ssize_t>(0, req.ranges[0].first));
      // A negative end means an open range. Of 10 bytes, "4-" gives last 9 and count 6, while
      // "2-50" is cut to last 9 and count 8.
      const std::size_t last =
          req.ranges[0].second < 0 ? size - 1 : static_cast<std::size_t>(req.ranges[0].second);
      count = std::min(last, size - 1) - first + 1;
      res.status = 206;
    } else {
      res.status = 200;
    }
    // The extra byte exists only if the file goes on: of 10 bytes, range 2-5 returns 5 bytes, but
    // 4-9 still returns 6.
    if (how == Serve::WrongLength) count = std::min(count + 1, size - first);
    // The providers below capture this copy by value, because httplib calls them after the handler
    // has returned.
    const std::string body = bytes.substr(first, count);
    // The reply is cut here, so the server's own range handling must not cut it again.
    const_cast<httplib::Request&>(req).ranges.clear();
    switch (how) {
      case Serve::NoLength:
        res.set_chunked_content_provider(
            "application/octet-stream", [body](std::size_t offset, httplib::DataSink& sink) {
              if (offset >= body.size()) {
                sink.done();
                return true;
              }
              const std::size_t n = std::min<std::size_t>(4096, body.size() - offset);
              return sink.write(body.data() + offset, n);
            });
        return;
      case Serve::Short:
      case Serve::Slow:
      case Serve::Paced:
      case Serve::Stall:
        if (how == Serve::Paced) {
          // The counter is shared by all paced bodies, so releases left from an earlier one are
          // dropped here and only one such body can be paced at a time.
          const std::lock_guard<std::mutex> lock(mutex_);
          blocksLet_ = 0;
        }
        res.set_content_provider(
            body.size(), "application/octet-stream",
            [this, body, how](std::size_t offset, std::size_t, httplib::DataSink& sink) {
              // Content-Length announces the full body, so returning false at the half closes the
              // connection early. The cap on n below makes the offset land exactly on that half.
              if (how == Serve::Short && offset >= body.size() / 2) return false;
              if (how == Serve::Stall) local_.Dawdle(3000);
              const std::size_t block = std::max<std::size_t>(1, body.size() / 8);
              if (how == Serve::Slow) local_.Dawdle(15);
              // With 80 bytes a block is 10, so offset 30 waits for 3 releases and offset 0 for
              // none.
              if (how == Serve::Paced) AwaitBlocksLet(static_cast<long>(offset / block));
              std::size_t n = std::min(block, body.size() - offset);
              if (how == Serve::Short) n = std::min(n, body.size() / 2 - offset);
              return sink.write(body.data() + offset, n);
            });
        return;
      default:
        break;
    }
    res.set_content_provider(
        body.size(), "application/octet-stream",
        [body](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
          return sink.write(body.data() + offset, std::min(length, body.size() - offset));
        });
  });

  server.Post("/hvwebbag", [this](const httplib::Request& req, httplib::Response& res) {
    SeenRequest seen;
    seen.method = "POST";
    seen.path = req.path;
    seen.bodySize = req.body.size();
    seen.clientPort = req.remote_port;
    const std::string& b = req.body;
    // The body is a code byte, a 2-byte path length n, the path, then position and count of 4
    // bytes each, 11 + n in all. A shorter body keeps the defaults for what it lacks and is still
    // recorded.
    if (b.size() >= 3) {
      seen.code = static_cast<unsigned char>(b[0]);
      const std::size_t n = Le(b, 1, 2);
      if (b.size() >= 3 + n) seen.target = b.substr(3, n);
      if (b.size() >= 11 + n) {
        seen.position = static_cast<int32_t>(Le(b, 3 + n, 4));
        seen.count = static_cast<int32_t>(Le(b, 7 + n, 4));
      }
    }
    Record(seen);
    std::string bytes;
    Serve how = Serve::Normal;
    if (!Find("/" + seen.target, bytes, how) || how == Serve::NotFound) {
      res.status = 404;
      res.set_content("<p>no such archive</p>", "text/html");
      return;
    }
    // The open reply is the archive size, followed by a 1 when scrambling is announced; other
    // codes are treated as reads.
    if (seen.code == 0xA1) {
      std::string reply = Le32(static_cast<uint32_t>(bytes.size()));
      if (scrambledTransfer) reply += Le32(1);
      res.set_content(reply, "application/octet-stream");
      return;
    }
    // A position past the end, or a negative one turned huge by the conversion, gives an empty
    // part.
    const std::size_t first = std::min<std::size_t>(seen.position, bytes.size());
    std::string part = bytes.substr(first, static_cast<std::size_t>(seen.count));
    if (shortReads && !part.empty()) part.pop_back();
    if (seen.code == 0xB2) ScrambleBytes(part.data(), static_cast<int32_t>(part.size()));
    res.set_content(part, "application/octet-stream");
  });
  server.set_tcp_nodelay(true);
  // Started last, once both handlers are in place. EXPECT is used because gtest's ASSERT macros
  // cannot return from a constructor.
  EXPECT_TRUE(local_.Start()) << "the test server cannot listen";
}

std::string ArchiveServer::BagUrl(const std::string& path) const {
  return "httpbag://127.0.0.1:" + std::to_string(local_.port()) + path;
}

ArchiveServer::~ArchiveServer() {
  std::unique_lock<std::mutex> lock(mutex_);
  stopping_ = true;
  let_.notify_all();
  // let_ and mutex_ are destroyed before local_, so no handler may still be waiting on them.
  let_.wait(lock, [&] { return waiting_ == 0; });
}

void ArchiveServer::LetBlockGo() {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    ++blocksLet_;
  }
  let_.notify_all();
}

void ArchiveServer::AwaitBlocksLet(long blocks) {
  std::unique_lock<std::mutex> lock(mutex_);
  ++waiting_;
  let_.wait(lock, [&] { return stopping_ || blocksLet_ >= blocks; });
  --waiting_;
  // The destructor waits on the same condition variable for waiting_ to reach zero and would sleep
  // on without this wake-up.
  let_.notify_all();
}

void ArchiveServer::Put(const std::string& path, std::string bytes, Serve how) {
  std::lock_guard lock(mutex_);
  files_[path] = {std::move(bytes), how};
}

// Copies the file out under the lock, so a later Put does not change a reply under way. On false
// the outputs stay as the caller set them.
bool ArchiveServer::Find(const std::string& path, std::string& bytes, Serve& how) {
  std::lock_guard lock(mutex_);
  const auto it = files_.find(path);
  if (it == files_.end()) return false;
  bytes = it->second.first;
  how = it->second.second;
  return true;
}

void ArchiveServer::Record(const SeenRequest& seen) {
  std::lock_guard lock(mutex_);
  seen_.push_back(seen);
}

std::vector<SeenRequest> ArchiveServer::Requests() {
  std::lock_guard lock(mutex_);
  return seen_;
}

void ArchiveServer::ClearRequests() {
  std::lock_guard lock(mutex_);
  seen_.clear();
}
