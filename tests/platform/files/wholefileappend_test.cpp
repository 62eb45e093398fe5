// Appends in place under a kill, a stop and another's lock: a kill at every system call of
// an append leaves what the next append cuts back to whole; a wait for a lock another
// process holds (a reader, one's own stopped process) ends at a stop signal with nothing
// written, or at its bound with the holder named; a note left beside a file is obeyed only
// when it is sane and this user's.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "platform/files/appendnote.h"
#include "platform/files/wholefile.h"
#include "platform/win/console.h"
#include "tests/support/held_lock.h"
#include "tests/support/injected_kill.h"
#include "tests/support/other_user.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void Put(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

int Count(const fs::path& folder) {
  int count = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder)) ++count;
  return count;
}

win::WholeFile::Options Appending(std::chrono::milliseconds lockWait = win::kLockWaitLimit) {
  win::WholeFile::Options options;
  options.append = true;
  options.lockWait = lockWait;
  return options;
}

bool Append(const std::string& target, const std::string& text) {
  win::WholeFile file(target, Appending());
  return file.IsOpen() && file.Write(text) && file.Commit();
}

using testsupport::Ended;

// A kill at every system call of an append, then the next append in the same folder: the
// file holds what stood, the killed append whole or not at all, and the next one. A kill
// inside the write itself (cut short, as only a write that crosses a page can be) is among
// them.
TEST(WholeFileAppendKilled, TheNextAppendLeavesTheFileWholeAfterAKillAnywhere) {
  if (!testsupport::CanInjectKills()) GTEST_SKIP() << "no system call tracing here";
  const std::string page(4000, 'p');
  const struct {
    const char* name;
    const char* before;  // nullptr: no file
    std::size_t killed;  // bytes of the append killed
  } cases[] = {
      {"a long append to a file that stood", "first\n", 256 * 1024},
      {"a long append to a file it makes", nullptr, 256 * 1024},
      {"a short append across a page's end", page.c_str(), 200},
  };
  int points = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const testsupport::TempFolder folder("appendkill");
    const std::string target = folder.Native("entries.xml");
    const std::string killed(c.killed, 'k');
    const std::string before = c.before != nullptr ? c.before : "";
    for (int point = 0;; ++point) {
      SCOPED_TRACE("point " + std::to_string(point));
      fs::remove(target);
      if (c.before != nullptr) Put(target, before);
      testsupport::KillPlan plan;
      plan.point = point;
      if (point == 0) plan.cutWrite = killed.size();
      const Ended ended =
          testsupport::RunKilledAt(plan, [&] { return Append(target, killed) ? 0 : 1; });
      ASSERT_NE(ended, Ended::Failed);
      if (point == 0) {
        ASSERT_EQ(ended, Ended::Killed) << "the long write was never made";
        EXPECT_EQ(Read(target), before + killed.substr(0, killed.size() / 2));
      }
      ASSERT_TRUE(Append(target, "next\n"));
      const std::string now = Read(target);
      EXPECT_TRUE(now == before + "next\n" || now == before + killed + "next\n")
          << now.size() << " bytes";
      EXPECT_EQ(Count(folder.path()), 1);  // no note, no scratch stays
      ++points;
      if (ended == Ended::Finished) break;
    }
  }
  std::printf("kill points run: %d\n", points);
}

// The form the note takes, for planting one (appendnote.h).
std::string NoteText(const struct stat& file, long long start, long long end) {
  char body[200];
  std::snprintf(body, sizeof body, "parlora-append 1 %llu %llu %lld %lld",
                static_cast<unsigned long long>(file.st_dev),
                static_cast<unsigned long long>(file.st_ino), start, end);
  std::uint32_t hash = 2166136261u;
  for (const char* c = body; *c != '\0'; ++c) {
    hash ^= static_cast<unsigned char>(*c);
    hash *= 16777619u;
  }
  char line[220];
  std::snprintf(line, sizeof line, "%s %08x\n", body, static_cast<unsigned>(hash));
  return line;
}

// A note beside the file is obeyed only when it is this user's, sane and of this very file;
// a damaged one of this user's goes, one of another user's (or one others may write) stays
// and cuts nothing.
TEST(WholeFileAppendNote, OnlyASaneNoteOfThisUsersOwnCutsTheFileBack) {
  const bool root = ::geteuid() == 0;
  const struct {
    const char* name;
    int start, end;    // said by the note, within "first\nhalf" (10 bytes)
    const char* text;  // nullptr: the note's own form
    mode_t mode;
    bool others;  // owned by the other user (root only)
    bool ofAnotherFile;
    bool cut;    // the half is cut off
    bool stays;  // the note is left where it was
  } cases[] = {
      {"an append cut short", 6, 20, nullptr, 0644, false, false, true, false},
      {"an append that ended whole", 6, 10, nullptr, 0644, false, false, false, false},
      {"written to since by another", 2, 8, nullptr, 0644, false, false, false, false},
      {"of another file", 6, 20, nullptr, 0644, false, true, false, false},
      {"damaged", 6, 20, "parlora-append 1 garbage\n", 0644, false, false, false, false},
      {"a wrong check", 6, 20, "parlora-append 1 1 1 6 20 00000000\n", 0644, false, false, false,
       false},
      {"others may write it", 6, 20, nullptr, 0666, false, false, false, true},
      {"another user's", 6, 20, nullptr, 0644, true, false, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.others && !root) continue;
    const testsupport::TempFolder folder("appendnote");
    const std::string target = folder.Native("log.xml");
    Put(target, "first\nhalf");
    Put(folder.Native("other.xml"), "other");
    struct stat file {};
    ASSERT_EQ(::stat(folder.Native(c.ofAnotherFile ? "other.xml" : "log.xml").c_str(), &file), 0);
    const std::string note = folder.Native(win::AppendNoteName("log.xml"));
    Put(note, c.text != nullptr ? c.text : NoteText(file, c.start, c.end));
    ASSERT_EQ(::chmod(note.c_str(), c.mode), 0);
    if (c.others) {
      ASSERT_EQ(::chown(note.c_str(), testsupport::kOtherUser, 0), 0);
    }
    ASSERT_TRUE(Append(target, "next\n"));
    EXPECT_EQ(Read(target), c.cut ? "first\nnext\n" : "first\nhalfnext\n");
    EXPECT_EQ(fs::exists(note), c.stays);
    EXPECT_EQ(Read(folder.Native("other.xml")), "other");
  }
}

using testsupport::HeldLock;
using testsupport::LockHolder;

// A wait for a lock another holds ends at its bound: nothing written, the holder named.
TEST(WholeFileAppendLock, AWaitForAnothersLockIsBoundedAndSaysSo) {
  for (const LockHolder holder : {LockHolder::Reader, LockHolder::OwnStoppedProcess}) {
    SCOPED_TRACE(testsupport::NameOf(holder));
    const testsupport::TempFolder folder("appendlock");
    const std::string target = folder.Native("entries.xml");
    Put(target, "first\n");
    const HeldLock lock(target, holder);
    ASSERT_TRUE(lock.Held());
    win::WholeFile file(target, Appending(100ms));
    ASSERT_TRUE(file.IsOpen());
    EXPECT_TRUE(file.LockedByAnother());
    ASSERT_TRUE(file.Write("second\n"));
    EXPECT_FALSE(file.Commit());
    EXPECT_EQ(file.Error(), EAGAIN);
    EXPECT_EQ(Read(target), "first\n");
    EXPECT_EQ(Count(folder.path()), 1);
  }
}

// A stop signal ends the wait for a lock another holds: nothing is written, and the append
// says it was stopped.
TEST(WholeFileAppendLock, AStopSignalEndsTheWaitWithNothingWritten) {
  constexpr int kStopped = 3;
  for (const LockHolder holder : {LockHolder::Reader, LockHolder::OwnStoppedProcess}) {
    for (const int signal : {SIGINT, SIGTERM}) {
      SCOPED_TRACE(std::string(testsupport::NameOf(holder)) + ", signal " + std::to_string(signal));
      const testsupport::TempFolder folder("appendstop");
      const std::string target = folder.Native("entries.xml");
      Put(target, "first\n");
      const HeldLock lock(target, holder);
      ASSERT_TRUE(lock.Held());
      const pid_t child = ::fork();
      if (child == 0) {
        const win::ScopedStopSignals stops;
        win::WholeFile file(target, Appending(10min));
        if (!file.Write("second\n")) ::_exit(1);
        if (file.Commit()) ::_exit(0);
        ::_exit(file.Error() == EINTR ? kStopped : 2);
      }
      ASSERT_GT(child, 0);
      // A child whose wait no stop ends is not left waiting.
      const std::unique_ptr<pid_t, void (*)(pid_t*)> reaper(new pid_t(child), [](pid_t* pid) {
        if (::waitpid(*pid, nullptr, WNOHANG) == 0) {
          ::kill(*pid, SIGKILL);
          ::waitpid(*pid, nullptr, 0);
        }
        delete pid;
      });
      const auto deadline = std::chrono::steady_clock::now() + 1min;
      // One look at the child says it waits; a second could find it between two tries.
      bool waiting = false;
      while (!(waiting = testsupport::WaitingForLock(child)) &&
             std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(1ms);
      ASSERT_TRUE(waiting) << "the append never waited for the lock";
      ASSERT_EQ(::kill(child, signal), 0);
      int status = -1;
      for (const auto end = std::chrono::steady_clock::now() + 1min;
           ::waitpid(child, &status, WNOHANG) == 0;) {
        if (std::chrono::steady_clock::now() > end) FAIL() << "the stop did not end the wait";
        std::this_thread::sleep_for(1ms);
      }
      ASSERT_TRUE(WIFEXITED(status));
      EXPECT_EQ(WEXITSTATUS(status), kStopped);
      EXPECT_EQ(Read(target), "first\n");
      EXPECT_EQ(Count(folder.path()), 1);
    }
  }
}

}  // namespace
