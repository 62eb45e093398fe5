#include "platform/win/console.h"

#include "platform/win/stopsignals.h"

#include <linux/futex.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <iterator>

namespace win {
namespace {

// One mechanism for SIGINT, SIGHUP and SIGTERM: installed while a ScopedStopSignals lives or
// a Ctrl-C handler is added, the signals' earlier actions back when neither is left.
constexpr std::size_t kMaxHandlers = 8;
std::array<std::atomic<PHANDLER_ROUTINE>, kMaxHandlers> g_handlers{};

constexpr int kStopSignals[] = {SIGINT, SIGHUP, SIGTERM};
std::atomic<int> g_stopSignal{0};
// How many stop signals came; a futex word, so that a wait for a later one wakes at once.
std::atomic<std::uint32_t> g_stopCount{0};
static_assert(sizeof(std::atomic<std::uint32_t>) == sizeof(std::uint32_t),
              "the count must be a plain futex word");
std::atomic<int> g_stopScopes{0};  // ScopedStopSignals alive (they live on the main thread)
bool g_installed = false;          // changed on the program's main thread only
struct sigaction g_previous[std::size(kStopSignals)];

// The event a handler is told of, as the platform names them.
unsigned long EventOf(int signal) {
  if (signal == SIGHUP) return CTRL_CLOSE_EVENT;
  if (signal == SIGTERM) return CTRL_SHUTDOWN_EVENT;
  return CTRL_C_EVENT;
}

void OnStopSignal(int signal);

struct sigaction StopAction(bool restart) {
  struct sigaction action {};
  action.sa_handler = &OnStopSignal;
  // One at a time: a second waits until the first has been recorded.
  sigemptyset(&action.sa_mask);
  for (const int other : kStopSignals) sigaddset(&action.sa_mask, other);
  action.sa_flags = restart ? SA_RESTART : 0;
  return action;
}

void OnStopSignal(int signal) {
  const int savedErrno = errno;
  int none = 0;
  const bool first = g_stopSignal.compare_exchange_strong(none, signal);
  // Counted and told to the waits for a later one (a system call, safe in a handler).
  g_stopCount.fetch_add(1);
  if (!first)
    syscall(SYS_futex, reinterpret_cast<std::uint32_t*>(&g_stopCount), FUTEX_WAKE_PRIVATE,
            INT32_MAX, nullptr, nullptr, 0);
  // The most recently added handler first, as on the platform.
  bool handled = g_stopScopes.load() > 0;
  for (std::size_t i = kMaxHandlers; i-- > 0;) {
    const PHANDLER_ROUTINE handler = g_handlers[i].load();
    if (handler != nullptr && handler(EventOf(signal)) != 0) {
      handled = true;
      break;
    }
  }
  // Nobody takes the first (nothing of the mechanism is left wanting it): as by default. A
  // later one finds the program stopping already, whoever takes it now.
  if (!handled && first) DieBySignal(signal);
  // The program is stopping: a later signal, taken as this one was, hurries it, so that a
  // call waiting for input or room returns (EINTR) instead of holding the tidy-up. It does
  // not end the process here, which would leave the terminal and the files as they are
  // at that moment.
  if (first) {
    const struct sigaction hurry = StopAction(false);
    for (const int stop : kStopSignals) sigaction(stop, &hurry, nullptr);
  }
  errno = savedErrno;
}

bool AnyHandler() {
  for (const auto& slot : g_handlers)
    if (slot.load() != nullptr) return true;
  return false;
}

// Installs the mechanism while something wants it, and puts the earlier actions back when
// nothing does. A first signal lets a call that waits go on only where a handler stops the
// work step by step; one that only a scope takes interrupts it, as the program looks for
// the signal between its waits.
void Refresh() {
  const bool handlers = AnyHandler();
  const bool wanted = g_stopScopes.load() > 0 || handlers;
  if (wanted) {
    const struct sigaction action = StopAction(handlers && g_stopSignal.load() == 0);
    for (std::size_t i = 0; i < std::size(kStopSignals); ++i)
      sigaction(kStopSignals[i], &action, g_installed ? nullptr : &g_previous[i]);
  } else if (g_installed) {
    for (std::size_t i = 0; i < std::size(kStopSignals); ++i)
      sigaction(kStopSignals[i], &g_previous[i], nullptr);
  }
  g_installed = wanted;
}

}  // namespace

ScopedStopSignals::ScopedStopSignals() {
  ++g_stopScopes;
  Refresh();
}

ScopedStopSignals::~ScopedStopSignals() {
  --g_stopScopes;
  Refresh();
}

int StopSignal() { return g_stopSignal.load(); }

bool StopHurried() { return g_stopCount.load() > 1; }

bool WaitForStopHurried(long milliseconds) {
  using Clock = std::chrono::steady_clock;
  const auto end = Clock::now() + std::chrono::milliseconds(milliseconds);
  for (;;) {
    const std::uint32_t count = g_stopCount.load();
    if (count > 1) return true;
    const auto left = end - Clock::now();
    if (left <= Clock::duration::zero()) return false;
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
    timespec relative{static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
    // Sleeps while the count is as read: a signal counted since is not missed.
    syscall(SYS_futex, reinterpret_cast<std::uint32_t*>(&g_stopCount), FUTEX_WAIT_PRIVATE, count,
            &relative, nullptr, 0);
  }
}

void FailWritesToClosedPipes() {
  // An empty handler rather than SIG_IGN: a caught signal goes back to its default in a
  // program this one starts, an ignored one would stay ignored there.
  struct sigaction action {};
  action.sa_handler = [](int) {};
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGPIPE, &action, nullptr);
}

void* GetStdHandle(unsigned long which) {
  switch (which) {
    case STD_INPUT_HANDLE:
      return reinterpret_cast<void*>(std::intptr_t{STDIN_FILENO} + 1);
    case STD_OUTPUT_HANDLE:
      return reinterpret_cast<void*>(std::intptr_t{STDOUT_FILENO} + 1);
    case STD_ERROR_HANDLE:
      return reinterpret_cast<void*>(std::intptr_t{STDERR_FILENO} + 1);
    default:
      return nullptr;
  }
}

unsigned long GetFileType(void* handle) {
  if (handle == nullptr) return FILE_TYPE_UNKNOWN;
  const int fd = static_cast<int>(reinterpret_cast<std::intptr_t>(handle) - 1);
  struct stat info {};
  if (fstat(fd, &info) != 0) return FILE_TYPE_UNKNOWN;
  if (S_ISCHR(info.st_mode)) return FILE_TYPE_CHAR;
  if (S_ISREG(info.st_mode)) return FILE_TYPE_DISK;
  if (S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode)) return FILE_TYPE_PIPE;
  return FILE_TYPE_UNKNOWN;
}

int SetConsoleCtrlHandler(PHANDLER_ROUTINE handler, int add) {
  if (handler == nullptr) return 0;
  for (auto& slot : g_handlers) {
    PHANDLER_ROUTINE expected = add != 0 ? nullptr : handler;
    if (slot.compare_exchange_strong(expected, add != 0 ? handler : nullptr)) {
      Refresh();
      return 1;
    }
  }
  return 0;
}

}  // namespace win
