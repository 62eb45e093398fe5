// Shared memory cut short under a guarded mapping: each case runs in a process of its own,
// since the fault handler is one per process and a failure ends the process with SIGBUS.
#include "platform/win/sharedguard.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <functional>

namespace guardtest {
namespace {

// Runs body in a child process; its exit code, or 128 + the signal that ended it.
int InChild(const std::function<int()>& body) {
  const pid_t pid = fork();
  if (pid == 0) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    alarm(60);
    _exit(body());
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Two pages of shared memory whose object is then cut to nothing: the pages stay mapped,
// and any access to them faults.
struct CutShortPages {
  CutShortPages() {
    fd = memfd_create("guarded", MFD_CLOEXEC);
    size = 2 * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    if (fd < 0 || ftruncate(fd, static_cast<off_t>(size)) != 0) _exit(90);
    base =
        static_cast<volatile char*>(mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0));
    if (base == MAP_FAILED || ftruncate(fd, 0) != 0) _exit(91);
  }
  int fd = -1;
  std::size_t size = 0;
  volatile char* base = nullptr;
};

constexpr int kSigbus = 128 + SIGBUS;
// Under AddressSanitizer the fault reaches its handler (the one before the guard's), which
// reports it and ends the process with status 1.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kFaultEnded = 1;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr int kFaultEnded = 1;
#else
constexpr int kFaultEnded = kSigbus;
#endif
#else
constexpr int kFaultEnded = kSigbus;
#endif

TEST(SharedMemoryGuard, EveryRangeThatHoldsTheFaultingPageIsMarked) {
  EXPECT_EQ(InChild([] {
              CutShortPages pages;
              const void* base = const_cast<const char*>(pages.base);
              win::SharedMemoryGuard first(base, pages.size);
              win::SharedMemoryGuard second(base, pages.size);  // a second open, same view
              win::SharedMemoryGuard elsewhere(&pages, sizeof pages);
              if (pages.base[0] != 0) return 10;  // reads the private zero page
              if (!first.Damaged()) return 11;
              if (!second.Damaged()) return 12;
              if (elsewhere.Damaged()) return 13;
              return 0;
            }),
            0);
}

TEST(SharedMemoryGuard, TheFaultLeavesErrnoAsItWas) {
  EXPECT_EQ(InChild([] {
              CutShortPages pages;
              win::SharedMemoryGuard guard(const_cast<const char*>(pages.base), pages.size);
              errno = EILSEQ;
              pages.base[pages.size - 1] = 1;
              if (errno != EILSEQ) return 10;
              return guard.Damaged() ? 0 : 11;
            }),
            0);
}

// Another process sends SIGBUS: it is no fault of ours, and a later cut is still caught.
TEST(SharedMemoryGuard, ASentSigbusLeavesTheGuardInPlace) {
  EXPECT_EQ(InChild([] {
              CutShortPages pages;
              win::SharedMemoryGuard guard(const_cast<const char*>(pages.base), pages.size);
              for (int i = 0; i < 3; ++i)
                if (kill(getpid(), SIGBUS) != 0) return 10;
              if (pages.base[0] != 0) return 11;
              return guard.Damaged() ? 0 : 12;
            }),
            0);
}

// An access outside every guarded range ends the process as it always did, after a
// guarded fault as well as before one.
TEST(SharedMemoryGuard, AFaultOutsideTheGuardedRangesStillEndsTheProcess) {
  for (const bool guardedFirst : {false, true}) {
    SCOPED_TRACE(guardedFirst);
    EXPECT_EQ(InChild([guardedFirst] {
                CutShortPages guarded;
                CutShortPages unguarded;
                win::SharedMemoryGuard guard(const_cast<const char*>(guarded.base), guarded.size);
                if (guardedFirst && guarded.base[0] != 0) return 10;
                return static_cast<int>(unguarded.base[0]) + 20;
              }),
              kFaultEnded);
  }
}

}  // namespace
}  // namespace guardtest
