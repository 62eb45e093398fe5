// Preloaded (LD_PRELOAD) into a parlora of a stop test: counts the reads (pread) of the file
// whose name ends with PARLORA_HOLD_FILE, and holds the one PARLORA_HOLD_AFTER names until a
// signal comes, so that a stop lands inside the engine's read at a point the test chose.
// Just before, it prints "lexstore: a read held" on standard output. With PARLORA_HOLD_AFTER
// 0 nothing is held: the count is printed at the end ("lexstore: reads N"), for the test to
// choose its point from.
#include <dlfcn.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using PreadFn = ssize_t (*)(int, void*, size_t, off_t);

struct Hold {
  std::string file;
  long after = 0;
  std::atomic<long> count{0};
};

Hold& State() {
  static Hold hold;
  return hold;
}

bool Counted(int fd) {
  const Hold& hold = State();
  if (hold.file.empty()) return false;
  char link[64];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  char target[4096];
  const ssize_t n = ::readlink(link, target, sizeof target - 1);
  if (n <= 0) return false;
  const std::size_t length = static_cast<std::size_t>(n);
  return length >= hold.file.size() &&
         std::memcmp(target + length - hold.file.size(), hold.file.data(), hold.file.size()) == 0;
}

void Say(const char* text) {
  if (::write(STDOUT_FILENO, text, std::strlen(text)) < 0) return;
}

void BeforeRead(int fd) {
  Hold& hold = State();
  if (!Counted(fd)) return;
  const long n = ++hold.count;
  if (hold.after <= 0 || n != hold.after) return;
  // Signals wait from before the word until the wait: one sent as soon as the test reads the
  // word ends the wait instead of coming before it.
  sigset_t all, before;
  ::sigfillset(&all);
  ::pthread_sigmask(SIG_SETMASK, &all, &before);
  Say("lexstore: a read held\n");
  ::sigsuspend(&before);  // until a signal's handler has run
  ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

ssize_t Forward(const char* name, int fd, void* data, size_t size, off_t offset) {
  BeforeRead(fd);
  static const auto next = reinterpret_cast<PreadFn>(::dlsym(RTLD_NEXT, name));
  return next(fd, data, size, offset);
}

__attribute__((constructor)) void Install() {
  const char* file = std::getenv("PARLORA_HOLD_FILE");
  const char* after = std::getenv("PARLORA_HOLD_AFTER");
  if (file == nullptr || *file == '\0') return;
  State().file = file;
  State().after = after != nullptr ? std::atol(after) : 0;
}

__attribute__((destructor)) void Report() {
  const Hold& hold = State();
  if (hold.file.empty() || hold.after > 0) return;
  const std::string said = "lexstore: reads " + std::to_string(hold.count.load()) + "\n";
  Say(said.c_str());
}

}  // namespace

extern "C" ssize_t pread(int fd, void* data, size_t size, off_t offset) {
  return Forward("pread", fd, data, size, offset);
}

extern "C" ssize_t pread64(int fd, void* data, size_t size, off_t offset) {
  return Forward("pread64", fd, data, size, offset);
}
