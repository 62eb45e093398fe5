/*
 * Runs an httplib server on a thread of its own and makes the predictable bodies that tests
 * compare with. Start binds before it launches the thread, so the port is known by the time Url is
 * used. Handlers that sleep in Dawdle share stopped_ with the destructor, which wakes them before
 * it stops the server and joins.
 */
#include "local_server.h"

#include <algorithm>
#include <chrono>

LocalServer::~LocalServer() {
  {
    // Setting the flag under the lock means a handler about to wait in Dawdle cannot miss the
    // wake-up. Without it the join below could last as long as the handler's full delay.
    std::lock_guard lock(mutex_);
    stopped_ = true;
  }
  stopping_.notify_all();
  server_.stop();
  if (thread_.joinable()) thread_.join();
}

bool LocalServer::Start() {
  port_ = server_.bind_to_any_port("127.0.0.1");
  if (port_ < 0) return false;
  thread_ = std::thread([this] { server_.listen_after_bind(); });
  // Waits up to about one second (500 times 2 ms) for the thread to begin serving.
  for (int i = 0; i < 500 && !server_.is_running(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return server_.is_running();
}

std::string LocalServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void LocalServer::Dawdle(int ms) {
  std::unique_lock lock(mutex_);
  stopping_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return stopped_; });
}

std::string Payload(std::size_t size, std::size_t from) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) {
    const std::size_t at = from + i;
    // The second term keeps neighbouring 256-byte blocks apart: byte 0 is 0, but byte 256 is (1792
    // + 13) & 0xFF = 13. A body shifted by a block is therefore noticed.
    bytes[i] = static_cast<char>((at * 7 + (at >> 8) * 13) & 0xFF);
  }
  return bytes;
}

void ServePayload(httplib::Server& server, const std::string& path, std::uint64_t size) {
  server.Get(path, [size](const httplib::Request&, httplib::Response& res) {
    res.set_content_provider(size, "application/octet-stream",
                             [](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                               // Sends at most 64 KiB a call; httplib calls again with the
                               // advanced offset until the length is served.
                               const std::size_t n = std::min<std::size_t>(length, 64 * 1024);
                               const std::string block = Payload(n, offset);
                               return sink.write(block.data(), block.size());
                             });
  });
}
