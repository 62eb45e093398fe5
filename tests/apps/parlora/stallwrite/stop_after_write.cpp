// Preloaded (LD_PRELOAD) into a parlora of a test that needs it to stand still at a known
// point: right after it puts out the text PARLORA_STOP_AFTER_TEXT names for the
// PARLORA_STOP_AFTER_COUNT-th time (the first unless given), with a write call of its own
// (a log line) or a line printed with fprintf (a progress bar's), the process stops itself
// (SIGSTOP) as Ctrl-Z would stop it; the test waits for the stop and lets it go on with
// SIGCONT. An import writes a line's protocol line after the line's commit, and a merge
// draws its progress before it stores the next entry: stopped there, either holds no write
// transaction.
#include <dlfcn.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdarg>
#include <cstdio>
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

__attribute__((constructor)) void Install() {
  const char* text = std::getenv("PARLORA_STOP_AFTER_TEXT");
  if (text == nullptr) return;
  Stop& stop = TheStop();
  stop.text = text;
  const char* count = std::getenv("PARLORA_STOP_AFTER_COUNT");
  if (count != nullptr && std::atol(count) > 0) stop.count = std::atol(count);
}

// Stops the process when what it put out holds the text for the counted time.
void Look(std::string_view put) {
  Stop& stop = TheStop();
  if (stop.text.empty() || put.find(stop.text) == std::string_view::npos) return;
  if (++stop.seen == stop.count) ::raise(SIGSTOP);
}

}  // namespace

extern "C" ssize_t write(int fd, const void* bytes, size_t size) {
  using WriteCall = ssize_t (*)(int, const void*, size_t);
  static const auto real = reinterpret_cast<WriteCall>(::dlsym(RTLD_NEXT, "write"));
  const ssize_t written = real(fd, bytes, size);
  if (written > 0) Look({static_cast<const char*>(bytes), static_cast<size_t>(written)});
  return written;
}

// stdio writes through the C library's own write, which the one above does not see.
extern "C" int fprintf(FILE* stream, const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list again;
  va_copy(again, args);
  const int printed = std::vfprintf(stream, format, args);
  va_end(args);
  char seen[1024];
  const int length = std::vsnprintf(seen, sizeof seen, format, again);
  va_end(again);
  if (printed > 0 && length > 0)
    Look({seen, std::min(static_cast<size_t>(length), sizeof seen - 1)});
  return printed;
}
