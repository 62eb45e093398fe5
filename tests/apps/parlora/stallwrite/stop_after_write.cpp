// Preloaded (LD_PRELOAD) into a parlora of a test that needs it to stand still at a known
// point: right after the write that puts out the text PARLORA_STOP_AFTER_TEXT names for the
// PARLORA_STOP_AFTER_COUNT-th time (the first unless given), the process stops itself
// (SIGSTOP) as Ctrl-Z would stop it; the test waits for the stop and lets it go on with
// SIGCONT. An import writes a line's protocol line after the line's commit, so stopped
// there it stands between two lines and holds no write transaction.
#include <dlfcn.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <string_view>

namespace {

struct Stop {
  std::string_view text;
  long count = 1;
  std::atomic<long> seen{0};
};

Stop& TheStop() {
  static Stop stop;
  return stop;
}

using WriteCall = ssize_t (*)(int, const void*, size_t);

__attribute__((constructor)) void Install() {
  const char* text = std::getenv("PARLORA_STOP_AFTER_TEXT");
  if (text == nullptr) return;
  Stop& stop = TheStop();
  stop.text = text;
  const char* count = std::getenv("PARLORA_STOP_AFTER_COUNT");
  if (count != nullptr && std::atol(count) > 0) stop.count = std::atol(count);
}

}  // namespace

extern "C" ssize_t write(int fd, const void* bytes, size_t size) {
  static const auto real = reinterpret_cast<WriteCall>(::dlsym(RTLD_NEXT, "write"));
  const ssize_t written = real(fd, bytes, size);
  Stop& stop = TheStop();
  if (written <= 0 || stop.text.empty()) return written;
  const std::string_view put(static_cast<const char*>(bytes), static_cast<size_t>(written));
  if (put.find(stop.text) != std::string_view::npos && ++stop.seen == stop.count) ::raise(SIGSTOP);
  return written;
}
