#pragma once
// An HTTP server inside the test program, on 127.0.0.1 and a free port: tests add their
// routes to server() and then call Start(). Stopped and joined on destruction.

#include <httplib.h>

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

class LocalServer {
 public:
  LocalServer() = default;
  ~LocalServer();
  LocalServer(const LocalServer&) = delete;
  LocalServer& operator=(const LocalServer&) = delete;

  httplib::Server& server() { return server_; }
  // Binds and serves; false when no port could be bound.
  bool Start();
  int port() const { return port_; }
  std::string Url(const std::string& path) const;

  // Waits up to ms, ending early when the server stops: for handlers that dawdle.
  void Dawdle(int ms);

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = -1;
  std::mutex mutex_;
  std::condition_variable stopping_;
  bool stopped_ = false;
};

// Deterministic bytes for bodies: byte i of a payload depends on i only.
std::string Payload(std::size_t size, std::size_t from = 0);
// Serves a body of that size (made by Payload) at path, with byte ranges, streamed.
void ServePayload(httplib::Server& server, const std::string& path, std::uint64_t size);
