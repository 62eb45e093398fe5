#include "platform/win/console.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstdint>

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

}  // namespace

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
      return sigaction(SIGINT, &action, nullptr) == 0 ? 1 : 0;
    }
  }
  return 0;
}

}  // namespace win
