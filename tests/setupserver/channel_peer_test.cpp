// The channel's objects are the client user's memory, which that user may rewrite at any
// time. Against the shipped server running as the administrator for another user's
// channel, a client of that user rewrites them between two calls: the server holds no
// address of its own there, and whatever is written, it answers or ends with an error
// line, never killed by a fault and never stuck.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "framework/setupchannel/connection.h"
#include "framework/setupchannel/gantry_tlb.h"
#include "platform/win/kernelobject.h"
#include "tests/support/channel_objects.h"

namespace channelpeertest {
namespace {

using namespace std::chrono_literals;

constexpr uid_t kClientUser = 65534;

// The files that stand for the channel's objects of the client user, in this order.
std::vector<std::string> ObjectFiles(const std::string& suffix) {
  std::vector<std::string> files;
  for (const char* base : {"hvSetServerPresence", "hvSetMemory", "hvSetMutex", "hvSetRequestEvent",
                           "hvSetResponseEvent", "hvSetClientPresence"})
    files.push_back(testsupport::ChannelObjectFile(base + suffix, kClientUser));
  return files;
}

// The shipped gantry --serve as the administrator, started by sudo for the client user.
class RootServer {
 public:
  RootServer() {
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    suffix_ = "-peer" + std::to_string(getpid()) + "-" + info->name();
    RemoveNames();
    int out[2];
    if (pipe(out) != 0) throw std::runtime_error("pipe");
    const pid_t parent = getpid();
    pid_ = fork();
    if (pid_ == 0) {
      prctl(PR_SET_PDEATHSIG, SIGKILL);
      if (getppid() != parent) _exit(120);
      dup2(out[1], 1);
      close(out[0]);
      close(out[1]);
      setenv("SUDO_UID", std::to_string(kClientUser).c_str(), 1);
      unsetenv("PKEXEC_UID");
      setenv("GANTRY_TEST_CHANNEL_SUFFIX", suffix_.c_str(), 1);
      alarm(60);
      execl(GANTRY_PROGRAM, GANTRY_PROGRAM, "--serve", static_cast<char*>(nullptr));
      _exit(122);
    }
    close(out[1]);
    outFd_ = out[0];
  }
  ~RootServer() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    close(outFd_);
    RemoveNames();
  }
  RootServer(const RootServer&) = delete;
  RootServer& operator=(const RootServer&) = delete;

  const std::string& Suffix() const { return suffix_; }
  pid_t Pid() const { return pid_; }

  // The exit code, or 128 + the signal that ended it (waits up to 20 s, then kills: 137).
  int WaitExit() {
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (waitpid(pid_, &status, WNOHANG) != pid_) {
      if (std::chrono::steady_clock::now() > deadline) {
        kill(pid_, SIGKILL);
        waitpid(pid_, &status, 0);
        break;
      }
      std::this_thread::sleep_for(10ms);
    }
    pid_ = 0;
    char buffer[4096];
    ssize_t n;
    while ((n = read(outFd_, buffer, sizeof buffer)) > 0) output_.append(buffer, size_t(n));
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  const std::string& Output() const { return output_; }

 private:
  void RemoveNames() const {
    for (const std::string& file : ObjectFiles(suffix_)) unlink(file.c_str());
  }

  std::string suffix_;
  pid_t pid_ = 0;
  int outFd_ = -1;
  std::string output_;
};

// AddressSanitizer maps its shadow over most of the low address space: small numbers in the
// objects (counters, flags) fall into it although nothing of the server lives there.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitizerShadow = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitizerShadow = true;
#else
constexpr bool kSanitizerShadow = false;
#endif
#else
constexpr bool kSanitizerShadow = false;
#endif

// The address ranges of a process, from /proc (less a sanitizer's shadow).
std::vector<std::pair<std::uint64_t, std::uint64_t>> Mappings(pid_t pid) {
  std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
  std::vector<std::pair<std::uint64_t, std::uint64_t>> ranges;
  std::string line;
  while (std::getline(maps, line)) {
    std::uint64_t begin = 0, end = 0;
    char dash = 0;
    std::istringstream(line) >> std::hex >> begin >> dash >> end;
    if (kSanitizerShadow && begin >= 0x7fff8000ULL && end <= 0x10007fff8000ULL) continue;
    ranges.emplace_back(begin, end);
  }
  return ranges;
}

std::vector<std::uint64_t> Words(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<std::uint64_t> words;
  std::uint64_t word = 0;
  while (in.read(reinterpret_cast<char*>(&word), sizeof word)) words.push_back(word);
  return words;
}

// Rewrites the object at `file` as the client user may: `edit` changes its first page.
bool Rewrite(const std::string& file, const std::function<void(unsigned char*)>& edit) {
  const int fd = open(file.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  unsigned char page[4096] = {};
  const ssize_t got = pread(fd, page, sizeof page, 0);
  edit(page);
  const bool done = got > 0 && pwrite(fd, page, static_cast<size_t>(got), 0) == got;
  close(fd);
  return done;
}

// What the client writes over the objects once connected.
struct Attack {
  const char* what;
  std::function<bool(const std::vector<std::string>& files)> rewrite;
};

// Every word that looks like an address is pointed elsewhere: the list links of a lock
// that the server follows when it lets go, wherever the server kept them.
bool RedirectAddresses(const std::vector<std::string>& files) {
  return Rewrite(files[0], [](unsigned char* page) {
    for (size_t at = 0; at + 8 <= 4096; at += 8) {
      std::uint64_t word = 0;
      std::memcpy(&word, page + at, 8);
      if (word < 0x10000 || word >= 0x800000000000ull || (word & 7) != 0) continue;
      word = 0x4141414141414140ull;
      std::memcpy(page + at, &word, 8);
    }
  });
}

// A waiter announced on the reply event and a flag word that a library reading it would
// turn into the kind of its next wake-up call: one that puts the server to sleep for good.
bool RewriteWakeUps(const std::vector<std::string>& files) {
  return Rewrite(files[4], [](unsigned char* page) {
    const std::uint64_t countAndWaiters = std::uint64_t{1} << 32;
    const std::uint32_t flags = 129;
    std::memcpy(page, &countAndWaiters, 8);
    std::memcpy(page + 8, &flags, 4);
  });
}

bool FillEverything(const std::vector<std::string>& files) {
  bool done = true;
  for (size_t i : {0, 3, 4, 5})
    done = Rewrite(files[i], [](unsigned char* page) { std::memset(page, 0xFF, 4096); }) && done;
  return done;
}

// The client, as the client user: connects, tells `ready`, waits for `go`, rewrites, then
// calls once more and lets the server go. Its own fate does not matter here.
[[noreturn]] void RunClient(const std::string& suffix, const Attack& attack, int ready, int go) {
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  alarm(60);
  if (setgid(kClientUser) != 0 || setuid(kClientUser) != 0) _exit(2);
  int code = 0;
  try {
    TSharedMemoryConnection client;
    client.SetNameSuffix(suffix);
    client.SetPollInterval(20ms);
    ComPtr<ISetServer> server = GetSetServer(client);
    WideString name;
    if (!server || server->GetUserName(name) != S_OK) _exit(3);
    char c = 1;
    if (write(ready, &c, 1) != 1 || read(go, &c, 1) != 1) _exit(4);
    if (!attack.rewrite(ObjectFiles(suffix))) _exit(5);
    try {
      server->GetUserName(name);
    } catch (const std::exception&) {
    }
    server.Reset();
    client.Disconnect();
  } catch (const std::exception&) {
    code = 6;
  }
  _exit(code);
}

TEST(ChannelPeer, AClientRewritingTheChannelObjectsNeitherSteersNorEndsTheServer) {
  if (geteuid() != 0) GTEST_SKIP() << "needs the administrator and a second user";
  const Attack attacks[] = {
      {"addresses in the presence object redirected", RedirectAddresses},
      {"the reply event's words rewritten", RewriteWakeUps},
      {"every word of the small objects set", FillEverything},
  };
  for (const Attack& attack : attacks) {
    SCOPED_TRACE(attack.what);
    RootServer gantry;
    int ready[2], go[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(go), 0);
    const pid_t client = fork();
    if (client == 0) RunClient(gantry.Suffix(), attack, ready[1], go[0]);
    close(ready[1]);
    close(go[0]);
    char c = 0;
    const bool connected = read(ready[0], &c, 1) == 1;
    EXPECT_TRUE(connected);
    if (connected) {
      // Nothing in the client's memory points into the server's, the data block included.
      const auto ranges = Mappings(gantry.Pid());
      ASSERT_FALSE(ranges.empty());
      const std::vector<std::string> files = ObjectFiles(gantry.Suffix());
      for (const std::string& file : files) {
        for (const std::uint64_t word : Words(file)) {
          for (const auto& [begin, end] : ranges)
            EXPECT_FALSE(word >= begin && word < end) << file << " holds an address of the server";
        }
      }
    }
    EXPECT_EQ(write(go[1], &c, 1), 1);
    const int code = gantry.WaitExit();
    EXPECT_TRUE(code == 0 || code == 1) << code << ": " << gantry.Output();
    if (code == 1) {
      // One error line of the platform or the channel, not a crash report.
      const std::string& out = gantry.Output();
      EXPECT_TRUE(out.rfind("[SystemError] ", 0) == 0 || out.rfind("[EOSError] ", 0) == 0 ||
                  out.rfind("[EChannelError] ", 0) == 0)
          << out;
    }
    kill(client, SIGKILL);
    waitpid(client, nullptr, 0);
    close(ready[0]);
    close(go[1]);
  }
}

}  // namespace
}  // namespace channelpeertest
