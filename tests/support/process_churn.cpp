/*
 * Worker threads spawn, reap and count one process after another until the destructor sets stop_,
 * while the constructor blocks on begun_ until one of them has finished its first try.
 */
#include "tests/support/process_churn.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace testsupport {

ProcessChurn::ProcessChurn(int threads) {
  for (int i = 0; i < threads; ++i) {
    threads_.emplace_back([this] {
      // Spawned, not forked: a copy of a big test process would cost more than the churn.
      char program[] = "/bin/true";
      char* const argv[] = {program, nullptr};
      char* const environment[] = {nullptr};
      while (!stop_.load()) {
        pid_t pid = 0;
        if (::posix_spawn(&pid, program, nullptr, nullptr, argv, environment) == 0) {
          while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
          }
          ended_.fetch_add(1);
        }
        // Reached after a failed spawn too, so the constructor cannot hang where nothing starts.
        // Only the first thread gets 0 back from the exchange, so the wake-up is sent once.
        if (begun_.exchange(1) == 0) begun_.notify_all();
      }
    });
  }
  // With no threads nobody would ever set begun_, and this wait would not end.
  if (!threads_.empty()) begun_.wait(0);
}

ProcessChurn::~ProcessChurn() {
  stop_.store(true);
  for (std::thread& thread : threads_) thread.join();
}

int RoundsFromEnvironment(const char* variable, int fallback) {
  const char* text = std::getenv(variable);
  const int rounds = text != nullptr ? std::atoi(text) : 0;
  return rounds > 0 ? rounds : fallback;
}

}  // namespace testsupport
