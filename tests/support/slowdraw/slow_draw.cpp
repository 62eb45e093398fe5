// Preloaded (LD_PRELOAD) into the programs of a test's terminal: every write to a terminal
// goes out a few bytes at a time, with a pause between, as on a loaded machine where the
// program loses the processor in the middle of a screen. Everything else is written as is.

#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <thread>

namespace {

constexpr std::size_t kPiece = 16;
constexpr auto kPause = std::chrono::milliseconds(2);

using WriteFunction = ssize_t (*)(int, const void*, std::size_t);

WriteFunction RealWrite() {
  static const auto real = reinterpret_cast<WriteFunction>(::dlsym(RTLD_NEXT, "write"));
  return real;
}

}  // namespace

extern "C" ssize_t write(int fd, const void* data, std::size_t size) {
  const WriteFunction real = RealWrite();
  if (real == nullptr) {
    errno = ENOSYS;
    return -1;
  }
  if (size <= kPiece || ::isatty(fd) == 0) return real(fd, data, size);
  const auto* bytes = static_cast<const char*>(data);
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = real(fd, bytes + done, std::min(kPiece, size - done));
    if (n < 0) return done > 0 ? static_cast<ssize_t>(done) : -1;
    done += static_cast<std::size_t>(n);
    if (done < size) std::this_thread::sleep_for(kPause);
  }
  return static_cast<ssize_t>(done);
}
