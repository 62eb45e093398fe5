// The stop signals as the console handlers see them, each case in a child process of its
// own (signals and their actions are the process's): SIGINT, SIGHUP and SIGTERM reach the
// handlers as their events, the first is recorded, a second never ends the process but
// interrupts a call that waits, and without handlers the signals act as by default. The
// launcher's and the server's way (a handler on a thread of its own) follows the same rules.

#include "platform/win/console.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "platform/win/stopsignals.h"

namespace consoletest {

std::atomic<int> g_calls{0};
std::atomic<unsigned long> g_lastEvent{99};

int Handle(unsigned long event) {
  g_calls.fetch_add(1);
  g_lastEvent = event;
  return 1;
}

struct Ended {
  int status = -1;  // exit status; -1 when ended by a signal
  int signal = 0;   // the signal that ended it
};

Ended Wait(pid_t child) {
  int status = 0;
  ::waitpid(child, &status, 0);
  Ended ended;
  if (WIFEXITED(status)) ended.status = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) ended.signal = WTERMSIG(status);
  return ended;
}

Ended InChild(const std::function<int()>& work) {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(work());
  return Wait(child);
}

TEST(StopSignals, EachReachesTheHandlersAsItsEventAndTheFirstIsRecorded) {
  const struct {
    int signal;
    unsigned long event;
  } cases[] = {{SIGINT, win::CTRL_C_EVENT},
               {SIGHUP, win::CTRL_CLOSE_EVENT},
               {SIGTERM, win::CTRL_SHUTDOWN_EVENT}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.signal);
    const Ended ended = InChild([&] {
      if (win::SetConsoleCtrlHandler(&Handle, 1) == 0) return 10;
      ::raise(c.signal);
      if (g_calls != 1 || g_lastEvent != c.event) return 11;
      if (win::StopSignal() != c.signal) return 12;
      // Later ones reach the handler too, but the first stays the one recorded.
      ::raise(c.signal == SIGTERM ? SIGINT : SIGTERM);
      if (g_calls != 2 || win::StopSignal() != c.signal) return 13;
      return 0;
    });
    EXPECT_EQ(ended.status, 0);
    EXPECT_EQ(ended.signal, 0);
  }
}

TEST(StopSignals, WithoutHandlersTheyActAsByDefault) {
  const struct {
    const char* name;
    std::function<void()> before;
  } cases[] = {
      {"none ever", [] {}},
      {"a handler removed",
       [] {
         win::SetConsoleCtrlHandler(&Handle, 1);
         win::SetConsoleCtrlHandler(&Handle, 0);
       }},
      {"a scope ended", [] { const win::ScopedStopSignals scope; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const int signal : {SIGINT, SIGHUP, SIGTERM}) {
      const Ended ended = InChild([&] {
        c.before();
        ::raise(signal);
        return 0;
      });
      EXPECT_EQ(ended.signal, signal);
    }
  }
}

TEST(StopSignals, AScopeAloneRecordsTheSignalAndKeepsTheProcess) {
  const Ended ended = InChild([] {
    const win::ScopedStopSignals scope;
    ::raise(SIGHUP);
    ::raise(SIGHUP);
    ::raise(SIGTERM);
    return win::StopSignal() == SIGHUP ? 0 : 1;
  });
  EXPECT_EQ(ended.status, 0);
  EXPECT_EQ(ended.signal, 0);
}

// Whether a process sits in a read (/proc/PID/syscall: the call's number first).
bool Reading(pid_t pid) {
  std::ifstream call("/proc/" + std::to_string(pid) + "/syscall");
  std::string number;
  call >> number;
  return number == std::to_string(SYS_read);
}

// Once the first was taken, a second interrupts a call that waits for input (so the tidy-up
// is not held up), and still does not end the process.
TEST(StopSignals, ASecondInterruptsAWaitingCallAndLeavesTheProcess) {
  int input[2];
  int ready[2];
  ASSERT_EQ(::pipe(input), 0);
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    if (win::SetConsoleCtrlHandler(&Handle, 1) == 0) ::_exit(10);
    ::raise(SIGINT);
    (void)!::write(ready[1], "r", 1);
    char byte = 0;
    const ssize_t got = ::read(input[0], &byte, 1);
    ::_exit(got < 0 && errno == EINTR && g_calls == 2 ? 0 : 11);
  }
  char byte = 0;
  ASSERT_EQ(::read(ready[0], &byte, 1), 1);
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!Reading(child) && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));  // polling /proc
  ::kill(child, SIGTERM);
  // A process that went on waiting would hold the test: its input comes after a while.
  std::atomic<bool> done{false};
  std::thread guard([&] {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (!done) (void)!::write(input[1], "x", 1);
  });
  const Ended ended = Wait(child);
  done = true;
  guard.join();
  EXPECT_EQ(ended.status, 0);
  EXPECT_EQ(ended.signal, 0);
  for (const int fd : {input[0], input[1], ready[0], ready[1]}) ::close(fd);
}

// Whether the signal waits for this process (its shared pending set).
bool PendingHere(int signal) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("ShdPnd:", 0) != 0) continue;
    return (std::stoull(line.substr(7), nullptr, 16) >> (signal - 1)) & 1u;
  }
  return false;
}

// Polls done() for up to 30 s.
bool WaitFor(const std::function<bool()>& done) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!done() && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return done();
}

// A scope alone stops no work step by step: the program looks for the signal between its
// waits, so the first already interrupts a call that waits for input.
TEST(StopSignals, WithAScopeAloneTheFirstInterruptsAWaitingCall) {
  int input[2];
  ASSERT_EQ(::pipe(input), 0);
  const Ended ended = InChild([&] {
    const win::ScopedStopSignals scope;
    std::atomic<bool> returned{false};
    std::thread signaller([&input, &returned] {
      // Sent once the main thread waits, which alone can take it.
      sigset_t mine;
      ::sigemptyset(&mine);
      ::sigaddset(&mine, SIGINT);
      ::pthread_sigmask(SIG_BLOCK, &mine, nullptr);
      while (!Reading(::getpid())) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      ::kill(::getpid(), SIGINT);
      // A wait that goes on gets its input when the test gives up on it.
      if (!WaitFor([&returned] { return returned.load(); })) (void)!::write(input[1], "x", 1);
    });
    char byte = 0;
    const ssize_t got = ::read(input[0], &byte, 1);
    returned = true;
    signaller.join();
    return got < 0 && errno == EINTR && win::StopSignal() == SIGINT ? 0 : 11;
  });
  EXPECT_EQ(ended.status, 0);
  EXPECT_EQ(ended.signal, 0);
  for (const int fd : {input[0], input[1]}) ::close(fd);
}

// The handler on a thread of its own: each signal reaches it there (the first is the one
// received), and none ends the process; without a handler the first acts as by default,
// but once one was taken a later one no longer does, whether or not a handler is set then.
// The program's other threads are never interrupted.
TEST(StopSignals, OnAThreadOfItsOwnTheSameRulesHold) {
  struct Case {
    const char* name;
    bool handler;   // set before the first signal
    bool gapAfter;  // no handler while the second comes (set again for a third)
    int endedBy;    // the signal that ends the child, 0 when it lives
  };
  const Case cases[] = {
      {"a handler", true, false, 0},
      {"no handler for the second", true, true, 0},
      {"no handler", false, false, SIGTERM},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Ended ended = InChild([&] {
      win::StopSignals stop;
      std::atomic<int> calls{0};
      std::atomic<int> last{0};
      std::atomic<bool> onMain{false};
      const std::thread::id main = std::this_thread::get_id();
      const std::function<void(int)> handler = [&](int signal) {
        if (std::this_thread::get_id() == main) onMain = true;
        last = signal;
        ++calls;
      };
      if (c.handler) stop.SetHandler(handler);
      // A thread that waits for input while the signals come.
      int input[2];
      if (::pipe(input) != 0) return 10;
      std::atomic<ssize_t> got{-2};
      std::thread reader([&] {
        char byte = 0;
        got = ::read(input[0], &byte, 1);
      });
      ::kill(::getpid(), SIGTERM);
      if (!WaitFor([&] { return calls == 1; })) return 11;
      if (stop.Received() != SIGTERM || last != SIGTERM) return 12;
      if (c.gapAfter) {
        stop.SetHandler(nullptr);
        ::kill(::getpid(), SIGINT);
        if (!WaitFor([] { return !PendingHere(SIGINT); })) return 13;
        stop.SetHandler(handler);
        ::kill(::getpid(), SIGHUP);
        if (!WaitFor([&] { return last == SIGHUP; })) return 14;
      } else {
        ::kill(::getpid(), SIGINT);
        if (!WaitFor([&] { return calls == 2; }) || last != SIGINT) return 15;
      }
      if (stop.Received() != SIGTERM || onMain) return 16;
      (void)!::write(input[1], "x", 1);
      reader.join();
      return got == 1 ? 0 : 17;  // the reader was not interrupted
    });
    EXPECT_EQ(ended.signal, c.endedBy);
    EXPECT_EQ(ended.status, c.endedBy == 0 ? 0 : -1);
  }
}

// One rule for a later signal in every program, whichever takes the signals: a wait that
// asks for it sleeps through the first (the program stops step by step) and ends at the
// second, which never ends the process.
TEST(StopSignals, ALaterSignalEndsTheWaitsThatAskForIt) {
  for (const bool ownThread : {false, true}) {
    SCOPED_TRACE(ownThread ? "a handler on a thread of its own" : "a scope");
    const Ended ended = InChild([&] {
      std::optional<win::ScopedStopSignals> scope;
      std::optional<win::StopSignals> stop;
      if (ownThread) {
        stop.emplace();
        stop->SetHandler([](int) {});
      } else {
        scope.emplace();
      }
      if (win::StopHurried() || win::WaitForStopHurried(0)) return 10;
      std::atomic<int> waited{-1};
      std::thread waiter([&] { waited = win::WaitForStopHurried(600000) ? 1 : 0; });
      ::kill(::getpid(), SIGTERM);
      if (!WaitFor([] { return win::StopSignal() == SIGTERM && !PendingHere(SIGTERM); })) return 11;
      if (win::StopHurried() || waited != -1) return 12;  // the first does not hurry
      ::kill(::getpid(), SIGINT);
      waiter.join();
      if (waited != 1 || !win::StopHurried() || win::StopSignal() != SIGTERM) return 13;
      return win::WaitForStopHurried(600000) ? 0 : 14;  // at once, once hurried
    });
    EXPECT_EQ(ended.signal, 0);
    EXPECT_EQ(ended.status, 0);
  }
}

}  // namespace consoletest
