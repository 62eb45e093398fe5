#pragma once
// Processes starting and ending around a test, as on a busy machine: while the object lives,
// a few threads each start a short program (/bin/true) and reap it, again and again. A walk
// of the machine's processes then keeps meeting processes that end while it reads them.
// The constructor returns once a first process came and went (or none could be started),
// so the churn has begun when the test goes on.

#include <atomic>
#include <thread>
#include <vector>

namespace testsupport {

class ProcessChurn {
 public:
  explicit ProcessChurn(int threads = 2);
  ~ProcessChurn();  // stops and joins; every process started is reaped
  ProcessChurn(const ProcessChurn&) = delete;
  ProcessChurn& operator=(const ProcessChurn&) = delete;

  // How many processes have come and gone so far.
  long Ended() const { return ended_.load(); }

 private:
  std::atomic<bool> stop_{false};
  std::atomic<long> ended_{0};
  std::atomic<int> begun_{0};  // 1 once a process ended or a start failed
  std::vector<std::thread> threads_;
};

// The rounds a repeated test runs: the environment variable's number when it is set and
// positive (for runs by hand), else fallback.
int RoundsFromEnvironment(const char* variable, int fallback);

}  // namespace testsupport
