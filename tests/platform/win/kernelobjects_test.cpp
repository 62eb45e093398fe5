#include <fcntl.h>
#include <sched.h>
#include <semaphore.h>
#include <sys/mman.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/win/filemapping.h"
#include "platform/win/kernelobject.h"
#include "platform/win/namedevent.h"
#include "platform/win/namedmutex.h"
#include "platform/win/namedpresence.h"
#include "platform/win/objectfolder.h"

namespace {

using namespace std::chrono_literals;

// A name no other test process uses.
std::string UniqueName(const char* what) {
  const auto* test = testing::UnitTest::GetInstance()->current_test_info();
  return std::string("kt") + what + "-" + std::to_string(getpid()) + "-" + test->name();
}

// Bounds every wait of a test that talks to another process: a hang ends the process.
class Watchdog {
 public:
  Watchdog() { alarm(60); }
  ~Watchdog() { alarm(0); }
};

// A child that dies with the test process, whatever ends it.
pid_t ForkChild() {
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid == 0) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) _exit(2);
    alarm(60);
  }
  return pid;
}

// Runs body in a child process; returns its exit code.
int InChild(const std::function<int()>& body) {
  Watchdog watchdog;
  const pid_t pid = ForkChild();
  if (pid == 0) _exit(body());
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// The code of the platform's error the call raises; -1 when it raises nothing or another type.
int ErrorCodeOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const win::SystemError& e) {
    return e.code().value();
  } catch (...) {
    return -2;
  }
  return -1;
}

TEST(SystemError, CarriesTheCodeAndExactlyItsText) {
  const win::SystemError refusal(EACCES, "Kernel object /x.1 is open to other users");
  EXPECT_STREQ(refusal.what(), "Kernel object /x.1 is open to other users");
  EXPECT_EQ(refusal.code(), std::errc::permission_denied);
  const std::system_error& asSystem = refusal;  // callers may catch the standard base
  EXPECT_STREQ(asSystem.what(), refusal.what());

  errno = ENOENT;
  try {
    win::ThrowLastError("Cannot open semaphore", "/x.1");
    FAIL() << "nothing thrown";
  } catch (const win::SystemError& e) {
    EXPECT_EQ(e.code().value(), ENOENT);
    EXPECT_EQ(std::string(e.what()),
              "Cannot open semaphore /x.1: " + std::generic_category().message(ENOENT));
  }
}

TEST(NamedEvent, SetTwiceBeforeAWaitWakesOnce) {
  win::NamedEvent event(UniqueName("ev"), getuid());
  EXPECT_EQ(event.Wait(0ms), win::WaitResult::Timeout) << "not signalled when created";
  event.Set();
  event.Set();
  EXPECT_EQ(event.Wait(0ms), win::WaitResult::Signaled);
  EXPECT_EQ(event.Wait(20ms), win::WaitResult::Timeout);
}

TEST(NamedEvent, SecondObjectOpensTheFirstAndSharesItsState) {
  const std::string name = UniqueName("ev");
  win::NamedEvent first(name, getuid());
  win::NamedEvent second(name, getuid());
  EXPECT_TRUE(first.Created());
  EXPECT_FALSE(second.Created());
  first.Set();
  EXPECT_TRUE(second.TryWait());
  EXPECT_FALSE(first.TryWait());
}

TEST(NamedEvent, InfiniteWaitEndsWhenAnotherProcessSets) {
  Watchdog watchdog;
  const std::string name = UniqueName("ev");
  win::NamedEvent event(name, getuid());
  const pid_t pid = ForkChild();
  if (pid == 0) {
    win::NamedEvent peer(name, getuid());
    std::this_thread::sleep_for(50ms);
    peer.Set();
    _exit(0);
  }
  EXPECT_EQ(event.Wait(), win::WaitResult::Signaled);
  waitpid(pid, nullptr, 0);
}

// A process asleep on an event is counted in the event's memory, so that a Set with nobody
// asleep makes no system call. That memory is the channel user's to rewrite: a sleeper whose
// count was wiped is not woken by the Set, but takes its signal when its wait ends instead
// of reporting a timeout.
TEST(NamedEvent, ASleeperWhoseCountWasWipedStillTakesTheSignal) {
  Watchdog watchdog;
  const std::string name = UniqueName("ev");
  win::NamedEvent event(name, getuid());
  win::NamedFileMapping memory("sem." + name, 4096, getuid());
  auto* sleepers = reinterpret_cast<std::atomic<std::uint32_t>*>(memory.View().data() + 4);
  std::atomic<bool> signaled{false};
  std::thread waiter([&] { signaled = event.Wait(300ms) == win::WaitResult::Signaled; });
  while (sleepers->load() == 0) std::this_thread::yield();
  sleepers->store(0);
  win::NamedEvent(name, getuid()).Set();
  waiter.join();
  EXPECT_TRUE(signaled);
  EXPECT_FALSE(event.TryWait()) << "taken once";
}

// A wait that spins first looks at the count itself instead of sleeping: it is not
// counted asleep (a Set then makes no system call), and a count raised with no wake-up at
// all ends it, where a sleeper would wait out its time.
TEST(NamedEvent, AWaitThatSpinsFirstSeesASignalNobodyWokeItFor) {
  if (std::thread::hardware_concurrency() < 2) GTEST_SKIP() << "one processor: no spin";
  Watchdog watchdog;
  const std::string name = UniqueName("ev");
  win::NamedEvent event(name, getuid());
  win::NamedFileMapping memory("sem." + name, 4096, getuid());
  auto* count = reinterpret_cast<std::atomic<std::uint32_t>*>(memory.View().data());
  auto* sleepers = reinterpret_cast<std::atomic<std::uint32_t>*>(memory.View().data() + 4);
  std::atomic<bool> waiting{false};
  win::WaitResult result = win::WaitResult::Timeout;
  std::thread waiter([&] {
    waiting = true;
    result = event.Wait(std::chrono::hours(1), std::chrono::hours(1));
  });
  while (!waiting) std::this_thread::yield();
  // A waiter that does not spin is counted asleep within microseconds; this one never is.
  const auto until = std::chrono::steady_clock::now() + 200ms;
  while (sleepers->load() == 0 && std::chrono::steady_clock::now() < until)
    std::this_thread::yield();
  EXPECT_EQ(sleepers->load(), 0u) << "went to sleep instead of spinning";
  count->store(1);                         // no Post: nobody is woken
  if (sleepers->load() != 0) event.Set();  // frees a sleeper all the same
  waiter.join();
  EXPECT_EQ(result, win::WaitResult::Signaled);
  EXPECT_EQ(count->load(), 0u) << "taken";
}

TEST(NamedEvent, ASpinEndsWithTheWaitsTimeAndASleeperAfterItIsStillWoken) {
  Watchdog watchdog;
  const std::string name = UniqueName("ev");
  win::NamedEvent event(name, getuid());
  EXPECT_EQ(event.Wait(1ms, std::chrono::hours(1)), win::WaitResult::Timeout);

  win::NamedFileMapping memory("sem." + name, 4096, getuid());
  auto* sleepers = reinterpret_cast<std::atomic<std::uint32_t>*>(memory.View().data() + 4);
  win::WaitResult result = win::WaitResult::Timeout;
  std::thread waiter([&] { result = event.Wait(std::nullopt, 10us); });
  while (sleepers->load() == 0) std::this_thread::yield();  // spun, then went to sleep
  event.Set();
  waiter.join();
  EXPECT_EQ(result, win::WaitResult::Signaled);
  EXPECT_FALSE(event.TryWait()) << "taken once";
}

TEST(NamedMutex, ExcludesASecondHolderUntilReleased) {
  const std::string name = UniqueName("mx");
  win::NamedMutex a(name, getuid());
  win::NamedMutex b(name, getuid());
  ASSERT_EQ(a.Wait(), win::WaitResult::Signaled);
  EXPECT_EQ(b.Wait(20ms), win::WaitResult::Timeout);
  a.Release();
  EXPECT_EQ(b.Wait(20ms), win::WaitResult::Signaled);
  b.Release();
}

TEST(NamedMutex, ReleaseWithoutHoldingIsRefused) {
  win::NamedMutex m(UniqueName("mx"), getuid());
  EXPECT_EQ(ErrorCodeOf([&] { m.Release(); }), EPERM);
  ASSERT_EQ(m.Wait(0ms), win::WaitResult::Signaled);
  EXPECT_EQ(ErrorCodeOf([&] { m.Wait(0ms); }), EDEADLK) << "already held";
  m.Release();
  EXPECT_EQ(ErrorCodeOf([&] { m.Release(); }), EPERM);
  // Still a mutex of one: a single holder at a time.
  win::NamedMutex other(UniqueName("mx"), getuid());
  ASSERT_EQ(m.Wait(0ms), win::WaitResult::Signaled);
  EXPECT_EQ(other.Wait(0ms), win::WaitResult::Timeout);
}

TEST(NamedFileMapping, BothSidesSeeTheSameBytesAcrossProcesses) {
  const std::string name = UniqueName("map");
  win::NamedFileMapping map(name, 1 << 20, getuid());
  ASSERT_EQ(map.View().size(), 1u << 20);
  const int rc = InChild([&] {
    win::NamedFileMapping peer(name, 1 << 20, getuid());
    if (peer.Created()) return 2;
    std::memcpy(peer.View().data() + (1 << 20) - 4, "tail", 4);
    return 0;
  });
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(std::memcmp(map.View().data() + (1 << 20) - 4, "tail", 4), 0);
}

// The peer cuts the object short between copies and under one: a read answers false
// where the object has no bytes left, a write grows it again for the peer to read, and
// neither ends the process.
TEST(NamedFileMapping, CopiesSurviveTheObjectCutShort) {
  const std::string name = UniqueName("map");
  const int rc = InChild([&] {
    constexpr std::size_t kSize = 1 << 20;
    win::NamedFileMapping map(name, kSize, getuid());
    const int peer = open(win::ObjectFilePath(name, getuid()).c_str(), O_RDWR | O_NOFOLLOW);
    if (peer < 0) return 2;
    std::vector<char> bytes(kSize, 'x');
    if (!map.WriteAt(0, bytes.data(), kSize) || !map.ReadAt(0, bytes.data(), kSize)) return 3;
    if (ftruncate(peer, 4096) != 0) return 4;
    if (map.ReadAt(4096, bytes.data(), kSize - 4096)) return 5;  // under the copy
    if (!map.Damaged()) return 6;
    if (map.ReadAt(8192, bytes.data(), 16)) return 7;  // after it
    if (!map.ReadAt(0, bytes.data(), 4096)) return 8;
    if (!map.WriteAt(kSize - 4, "tail", 4)) return 9;
    char tail[4] = {};
    if (pread(peer, tail, 4, kSize - 4) != 4 || std::memcmp(tail, "tail", 4) != 0) return 10;
    close(peer);
    return 0;
  });
  EXPECT_EQ(rc, 0);
}

// The objects of a user whose shared memory space is full (here a small space of the test's
// own, filled up before): each operation that finds no room for a page says that the space
// is full, never that another process cut the object short, and none ends the process.
TEST(KernelObject, AFullSharedMemorySpaceIsNamedAsSuch) {
  if (geteuid() != 0) GTEST_SKIP() << "needs the administrator to mount a space of its own";
  struct Case {
    const char* what;
    std::function<void(const std::string& name)> act;
  };
  const std::vector<Case> cases = {
      {"presence", [](const std::string& name) { win::NamedPresence(name, getuid()).Hold(); }},
      {"event", [](const std::string& name) { win::NamedEvent(name, getuid()).Set(); }},
      {"mutex", [](const std::string& name) { win::NamedMutex(name, getuid()).Wait(0ms); }},
      {"mapping",
       [](const std::string& name) {
         win::NamedFileMapping map(name, 1 << 16, getuid());
         map.WriteAt(0, "x", 1);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    char space[] = "/tmp/ktfullXXXXXX";
    ASSERT_NE(mkdtemp(space), nullptr);
    std::string message;
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    const int rc = InChild([&] {
      close(pipeFds[0]);
      if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr))
        return 90;
      if (mount("none", space, "tmpfs", 0, "size=64k,mode=0700") != 0) return 91;
      setenv("XDG_RUNTIME_DIR", space, 1);
      win::OpenObjectFolder(getuid());  // made while there is room
      const int filler = open((std::string(space) + "/filler").c_str(), O_CREAT | O_WRONLY, 0600);
      const std::string block(4096, 'f');
      while (write(filler, block.data(), block.size()) > 0) {
      }
      if (errno != ENOSPC) return 92;
      try {
        c.act(UniqueName("full"));
      } catch (const win::SystemError& e) {
        (void)!write(pipeFds[1], e.what(), std::strlen(e.what()));
        return e.code().value() == ENOSPC ? 0 : 1;
      } catch (...) {
        return 2;
      }
      return 3;
    });
    close(pipeFds[1]);
    char buffer[512];
    for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;) message.append(buffer, n);
    close(pipeFds[0]);
    rmdir(space);
    if (rc == 90) GTEST_SKIP() << "no mount namespace of its own here";
    EXPECT_EQ(rc, 0) << message;
    EXPECT_TRUE(message.find("is full") != std::string::npos ||
                message.find("No space left") != std::string::npos)
        << message;
    EXPECT_EQ(message.find("another process"), std::string::npos) << message;
  }
}

TEST(NamedFileMapping, CreatorRemovesTheNameWhenItCloses) {
  const std::string name = UniqueName("map");
  const std::string file = win::ObjectFilePath(name, getuid());
  {
    win::NamedFileMapping map(name, 4096, getuid());
    struct stat st {};
    ASSERT_EQ(stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
  }
  struct stat st {};
  EXPECT_NE(stat(file.c_str(), &st), 0);
}

TEST(KernelObject, NamesLiveInTheUsersNamespace) {
  EXPECT_EQ(win::PosixObjectName("hvSetMemory", 1000), "/hvSetMemory.1000");
  EXPECT_EQ(ErrorCodeOf([] { win::PosixObjectName("a/b", 1000); }), EINVAL);
  EXPECT_EQ(ErrorCodeOf([] { win::PosixObjectName("", 1000); }), EINVAL);
}

TEST(KernelObject, AdministratorTakesTheUserFromTheElevationTool) {
  if (geteuid() != 0) GTEST_SKIP() << "needs the administrator";
  struct Case {
    const char* pkexec;  // nullptr: not set
    const char* sudo;
    long long user;  // the channel user, or minus the error code of the refusal
  };
  const Case cases[] = {
      {nullptr, nullptr, 0},
      {nullptr, "1234", 1234},
      {"4321", nullptr, 4321},
      {"1234", "1234", 1234},
      {nullptr, "0", 0},
      {nullptr, "001000", 1000},
      {nullptr, "4294967294", 4294967294LL},
      // sudo -E keeps the PKEXEC_UID of an earlier elevation, or the other way round:
      // root would serve whichever user the kept one names.
      {"4321", "1234", -EACCES},
      {"0", "1234", -EACCES},
      // Not a user id: refused, never taken for the administrator.
      {nullptr, "abc", -EINVAL},
      {nullptr, "", -EINVAL},
      {nullptr, "4294967295", -EINVAL},  // (uid_t)-1, "no user"
      {nullptr, "4294967296", -EINVAL},
      {nullptr, "99999999999999999999999", -EINVAL},
      {nullptr, "-1", -EINVAL},
      {nullptr, "+1000", -EINVAL},
      {nullptr, " 1000", -EINVAL},
      {nullptr, "1000\t", -EINVAL},
      {nullptr, "1000\x7F", -EINVAL},
      {nullptr, "1000\xC3\xA9", -EINVAL},
      {"12x", "1234", -EINVAL},
      {"12x", nullptr, -EINVAL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.pkexec ? c.pkexec : "-") + "/" + (c.sudo ? c.sudo : "-"));
    c.pkexec ? setenv("PKEXEC_UID", c.pkexec, 1) : unsetenv("PKEXEC_UID");
    c.sudo ? setenv("SUDO_UID", c.sudo, 1) : unsetenv("SUDO_UID");
    if (c.user < 0) {
      EXPECT_EQ(ErrorCodeOf([] { win::ChannelUserId(); }), -c.user);
    } else {
      EXPECT_EQ(win::ChannelUserId(), static_cast<win::UserId>(c.user));
    }
  }
  unsetenv("PKEXEC_UID");
  unsetenv("SUDO_UID");
}

// The refusal names the variable and shows the value with its outside bytes spelled out.
TEST(KernelObject, AnInvalidElevationUserIsNamedInTheError) {
  if (geteuid() != 0) GTEST_SKIP() << "needs the administrator";
  unsetenv("PKEXEC_UID");
  setenv("SUDO_UID", "1\t\"\xE9", 1);
  std::string message;
  try {
    win::ChannelUserId();
  } catch (const win::SystemError& e) {
    message = e.what();
  }
  unsetenv("SUDO_UID");
  EXPECT_NE(message.find("SUDO_UID \"1\\x09\\x22\\xE9\" is not a user id"), std::string::npos)
      << message;
}

TEST(KernelObject, AdministratorCreatesObjectsOwnedByTheClientUser) {
  if (geteuid() != 0) GTEST_SKIP() << "needs the administrator";
  const win::UserId client = 54321;
  const std::string name = UniqueName("own");
  win::NamedFileMapping map(name, 4096, client);
  win::NamedEvent event(name, client);
  struct stat st {};
  ASSERT_EQ(stat(win::ObjectFilePath(name, client).c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, client);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  ASSERT_EQ(stat(win::ObjectFilePath("sem." + name, client).c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, client);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(geteuid(), 0u) << "identity restored";
}

// Objects placed first by someone else, or open to everyone, are not joined.
TEST(KernelObject, RefusesObjectsOfAnotherUserOrOpenToOthers) {
  struct Case {
    const char* label;
    uid_t owner;
    mode_t mode;
  };
  std::vector<Case> cases = {{"open to others", getuid(), 0666}};
  if (geteuid() == 0) cases.push_back({"another user", 4242, 0600});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const std::string name = UniqueName("sq") + std::to_string(c.mode) + std::to_string(c.owner);
    // A squatter's shared memory and semaphore under the channel's names.
    const std::vector<std::string> files = {win::ObjectFilePath(name, getuid()),
                                            win::ObjectFilePath("sem." + name, getuid())};
    for (const std::string& file : files) {
      const int fd = open(file.c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
      ASSERT_GE(fd, 0);
      ASSERT_EQ(ftruncate(fd, 4096), 0);
      ASSERT_EQ(fchmod(fd, c.mode), 0);
      if (c.owner != getuid()) {
        ASSERT_EQ(fchown(fd, c.owner, 0), 0);
      }
      close(fd);
    }

    EXPECT_EQ(ErrorCodeOf([&] { win::NamedFileMapping(name, 4096, getuid()); }), EACCES);
    EXPECT_EQ(ErrorCodeOf([&] { win::NamedEvent(name, getuid()); }), EACCES);
    EXPECT_EQ(ErrorCodeOf([&] { win::NamedMutex(name, getuid()); }), EACCES);
    for (const std::string& file : files) unlink(file.c_str());
  }
}

// The administrator opening a client's channel object takes no file the client placed at
// its name that is not the client's own under that one name: a second name of the
// administrator's private file (as a client makes it where the system lets hard links reach
// others' files) is neither grown nor written, whatever that setting says.
TEST(KernelObject, TheAdministratorTakesNoSecondNameAsAClientsObject) {
  if (geteuid() != 0) GTEST_SKIP() << "needs the administrator";
  const win::UserId client = 54321;
  // The administrator's file on the same file system, above the client's folder.
  const std::string folderOf = win::ObjectFilePath(UniqueName("folder"), client);
  const std::string secret = folderOf.substr(0, folderOf.rfind('/', folderOf.rfind('/') - 1)) +
                             "/kt-secret-" + std::to_string(getpid());
  const struct {
    const char* label;
    bool secondName;  // a hard link to the administrator's file, or the file moved there
  } cases[] = {{"a second name of the administrator's file", true},
               {"the administrator's file under one name", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const std::string name = UniqueName("ln") + (c.secondName ? "2" : "1");
    {
      const int fd = open(secret.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
      ASSERT_GE(fd, 0);
      ASSERT_EQ(write(fd, "secret", 6), 6);
      close(fd);
    }
    win::NamedFileMapping made(UniqueName("folder"), 4096, client);  // the client's folder
    const std::string object = win::ObjectFilePath(name, client);
    if (c.secondName)
      ASSERT_EQ(link(secret.c_str(), object.c_str()), 0);
    else
      ASSERT_EQ(rename(secret.c_str(), object.c_str()), 0);
    EXPECT_EQ(ErrorCodeOf([&] { win::NamedFileMapping(name, 1 << 20, client); }), EACCES);
    struct stat st {};
    ASSERT_EQ(stat(object.c_str(), &st), 0);
    EXPECT_EQ(st.st_size, 6) << "the file was grown";
    unlink(object.c_str());
    unlink(secret.c_str());
  }
}

TEST(NamedPresence, TellsAbsentPresentAndAbandoned) {
  Watchdog watchdog;
  const std::string name = UniqueName("pr");
  win::NamedPresence watcher(name, getuid());
  EXPECT_EQ(watcher.Query(), win::PresenceState::Absent);

  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t pid = ForkChild();
  if (pid == 0) {
    win::NamedPresence holder(name, getuid());
    holder.Hold();
    char c = 1;
    if (write(ready[1], &c, 1) != 1) _exit(3);
    pause();  // killed while holding
    _exit(0);
  }
  char c = 0;
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  EXPECT_EQ(watcher.Query(), win::PresenceState::Present);
  EXPECT_EQ(ErrorCodeOf([&] { watcher.Hold(); }), EBUSY) << "one holder at a time";
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  EXPECT_EQ(watcher.Query(), win::PresenceState::Abandoned);
  EXPECT_EQ(watcher.Query(), win::PresenceState::Absent);
  watcher.Hold();  // a new holder takes over
  EXPECT_TRUE(watcher.Held());
  close(ready[0]);
  close(ready[1]);
}

// The object's bytes are the channel user's to rewrite: whatever they hold, a live holder
// stays present and a dead one does not.
TEST(NamedPresence, RewrittenBytesNeitherHideNorFakeAHolder) {
  Watchdog watchdog;
  const std::string name = UniqueName("pr");
  win::NamedPresence watcher(name, getuid());
  win::NamedFileMapping bytes(name, 4096, getuid());
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t pid = ForkChild();
  if (pid == 0) {
    win::NamedPresence holder(name, getuid());
    holder.Hold();
    char c = 1;
    if (write(ready[1], &c, 1) != 1) _exit(3);
    pause();
    _exit(0);
  }
  char c = 0;
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  for (const int fill : {0x00, 0xFF, 0x41}) {
    std::memset(bytes.View().data(), fill, 4096);
    EXPECT_EQ(watcher.Query(), win::PresenceState::Present) << fill;
    EXPECT_EQ(ErrorCodeOf([&] { watcher.Hold(); }), EBUSY) << fill;
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  std::memset(bytes.View().data(), 0xFF, 4096);
  EXPECT_NE(watcher.Query(), win::PresenceState::Present);
  watcher.Hold();
  EXPECT_TRUE(watcher.Held());
  close(ready[0]);
  close(ready[1]);
}

TEST(NamedPresence, NormalReleaseLeavesItAbsent) {
  const std::string name = UniqueName("pr");
  win::NamedPresence watcher(name, getuid());
  const int rc = InChild([&] {
    win::NamedPresence holder(name, getuid());
    holder.Hold();
    holder.Release();
    return 0;
  });
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(watcher.Query(), win::PresenceState::Absent);
  EXPECT_EQ(watcher.HoldCount(), 1u) << "it was held once";
}

// Watchers look all the time while a server starts; their look is no second server.
TEST(NamedPresence, WatchersLookingDoNotKeepAHolderOut) {
  const std::string name = UniqueName("pr");
  win::NamedPresence holder(name, getuid());
  std::atomic<bool> stop{false};
  std::atomic<int> looking{0};
  std::vector<std::thread> lookers;
  for (int t = 0; t < 3; ++t)
    lookers.emplace_back([&] {
      win::NamedPresence watcher(name, getuid());
      ++looking;
      while (!stop) watcher.Query();
    });
  while (looking < 3) std::this_thread::yield();
  constexpr unsigned kRounds = 3000;
  for (unsigned i = 0; i < kRounds; ++i) {
    ASSERT_NO_THROW(holder.Hold()) << "round " << i;
    holder.Release();
  }
  stop = true;
  for (auto& t : lookers) t.join();
  EXPECT_EQ(holder.HoldCount(), kRounds);
}

}  // namespace

namespace {

// Without a runtime folder, a user's objects live in the first folder of the user's own
// among the shared memory names of the form "setup-channel.<uid>.<16 hex digits>": one of
// another user's, one open to others and a link are passed over, whatever their names.
TEST(ObjectFolder, WithoutARuntimeFolderTheFirstOfTheUsersOwnFoldersIsTaken) {
  if (geteuid() != 0) GTEST_SKIP() << "needs the administrator to make folders for others";
  const win::UserId user = 54322;
  const std::string base = "/dev/shm/setup-channel." + std::to_string(user) + ".";
  const std::string theirs = base + "0000000000000000";
  const std::string open = base + "0000000000000001";
  const std::string link = base + "0000000000000002";
  const std::string first = base + "0000000000000003";
  const std::string later = base + "fffffffffffffff0";
  const auto folder = [](const std::string& path, uid_t owner, mode_t mode) {
    ASSERT_EQ(mkdir(path.c_str(), 0700), 0) << path;
    ASSERT_EQ(chown(path.c_str(), owner, owner), 0);
    ASSERT_EQ(chmod(path.c_str(), mode), 0);
  };
  folder(theirs, 65534, 0700);
  folder(open, user, 0755);
  folder(later, user, 0700);
  ASSERT_EQ(symlink(later.c_str(), link.c_str()), 0);
  ASSERT_EQ(lchown(link.c_str(), user, user), 0);
  EXPECT_EQ(win::OpenObjectFolder(user).path, later);
  folder(first, user, 0700);
  EXPECT_EQ(win::OpenObjectFolder(user).path, first);
  EXPECT_EQ(win::ObjectFilePath("hvSetMemory", user),
            first + "/hvSetMemory." + std::to_string(user));
  for (const std::string& path : {theirs, open, first, later}) rmdir(path.c_str());
  unlink(link.c_str());
}

}  // namespace
