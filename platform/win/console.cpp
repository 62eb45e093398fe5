#include "platform/win/console.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <iterator>

namespace win {
namespace {

constexpr std::size_t kMaxHandlers = 8;
std::array<std::atomic<PHANDLER_ROUTINE>, kMaxHandlers> g_handlers{};

void OnInterrupt(int) {
  // The most recently added handler first, as on the platform.
  for (std::size_t i = kMaxHandlers; i-- > 0;) {
    const PHANDLER_ROUTINE handler = g_handlers[i].load();
    if (handler != nullptr && handler(CTRL_C_EVENT) != 0) return;
  }
  _exit(128 + SIGINT);
}

constexpr int kStopSignals[] = {SIGINT, SIGHUP, SIGTERM};
std::atomic<int> g_stopSignal{0};
int g_stopScopes = 0;  // ScopedStopSignals alive (they live on the program's main thread)
struct sigaction g_previous[3];

void OnStopSignal(int signal) {
  int none = 0;
  if (!g_stopSignal.compare_exchange_strong(none, signal)) _exit(128 + signal);
  for (std::size_t i = kMaxHandlers; i-- > 0;) {
    const PHANDLER_ROUTINE handler = g_handlers[i].load();
    if (handler != nullptr && handler(CTRL_C_EVENT) != 0) return;
  }
}

}  // namespace

ScopedStopSignals::ScopedStopSignals() {
  if (g_stopScopes++ > 0) return;
  struct sigaction action {};
  action.sa_handler = &OnStopSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (std::size_t i = 0; i < std::size(kStopSignals); ++i)
    sigaction(kStopSignals[i], &action, &g_previous[i]);
}

ScopedStopSignals::~ScopedStopSignals() {
  if (--g_stopScopes > 0) return;
  for (std::size_t i = 0; i < std::size(kStopSignals); ++i)
    sigaction(kStopSignals[i], &g_previous[i], nullptr);
}

int StopSignal() { return g_stopSignal.load(); }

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
  if (add == 0) {
    for (auto& slot : g_handlers) {
      PHANDLER_ROUTINE expected = handler;
      if (slot.compare_exchange_strong(expected, nullptr)) return 1;
    }
    return 0;
  }
  for (auto& slot : g_handlers) {
    PHANDLER_ROUTINE expected = nullptr;
    if (slot.compare_exchange_strong(expected, handler)) {
      struct sigaction action {};
      action.sa_handler = &OnInterrupt;
      sigemptyset(&action.sa_mask);
      action.sa_flags = SA_RESTART;
      // While stop signals are taken, Ctrl-C reaches the handlers through them; this one
      // comes back when they go.
      if (g_stopScopes > 0) {
        g_previous[0] = action;
        return 1;
      }
      return sigaction(SIGINT, &action, nullptr) == 0 ? 1 : 0;
    }
  }
  return 0;
}

}  // namespace win
