// Appends in place under a kill, a stop and another's lock: a kill at every system call of
// an append leaves what the next append cuts back to whole; a wait for a lock another
// process holds (a reader, one's own stopped process) ends at a stop signal with nothing
// written, or at its bound with the holder named; a note left beside a file is obeyed only
// when it is sane, this user's and the file still holds what the noted append began.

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

// A note beside the file is obeyed only when it is this user's, sane and of this very file,
// and the file still holds what the noted append began to write; a damaged one of this
// user's goes, one of another user's (or one others may write) stays and cuts nothing.
// The append noted began near a page's end, as only such an append is noted: its first
// bytes ("half", up to the page's end) landed, the rest never did.
TEST(WholeFileAppendNote, OnlyASaneNoteOfThisUsersOwnCutsTheFileBack) {
  const bool root = ::geteuid() == 0;
  const std::string first(4092, 'f');  // what stood: "half" fills the page
  const std::string begun = "half" + std::string(10, 'k');
  const std::size_t start = first.size();
  const struct {
    const char* name;
    std::size_t start;  // said by the note
    std::string adding;
    std::string there;  // the file's bytes from the start on; the note's append
    const char* text;   // nullptr: the note's own form
    mode_t mode;
    bool others;  // owned by the other user (root only)
    bool ofAnotherFile;
    bool cut;    // the half is cut off
    bool stays;  // the note is left where it was
  } cases[] = {
      {"an append cut short", start, begun, "half", nullptr, 0644, false, false, true, false},
      {"an append that ended whole", start, "half", "half", nullptr, 0644, false, false, false,
       false},
      {"written to since by another", 2, "ffffff", "half", nullptr, 0644, false, false, false,
       false},
      {"of another file", start, begun, "half", nullptr, 0644, false, true, false, false},
      {"damaged", start, begun, "half", "parlora-append 2 garbage\n", 0644, false, false, false,
       false},
      {"a wrong check", start, begun, "half",
       "parlora-append 2 1 1 6 20 4 00000000 14 00000000 00000000\n", 0644, false, false, false,
       false},
      {"of the former form", start, begun, "half", "parlora-append 1 1 1 6 20 00000000\n", 0644,
       false, false, false, false},
      {"the file put back since, other bytes where the append began", start, begun, "HALF", nullptr,
       0644, false, false, false, false},
      {"others may write it", start, begun, "half", nullptr, 0666, false, false, false, true},
      {"another user's", start, begun, "half", nullptr, 0644, true, false, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.others && !root) continue;
    const testsupport::TempFolder folder("appendnote");
    const std::string target = folder.Native("log.xml");
    Put(target, first + c.there);
    Put(folder.Native("other.xml"), "other");
    struct stat file {};
    ASSERT_EQ(::stat(folder.Native(c.ofAnotherFile ? "other.xml" : "log.xml").c_str(), &file), 0);
    const std::string note = folder.Native(win::AppendNoteName("log.xml"));
    Put(note, c.text != nullptr ? c.text : win::AppendNoteLine(file, c.start, c.adding));
    ASSERT_EQ(::chmod(note.c_str(), c.mode), 0);
    if (c.others) {
      ASSERT_EQ(::chown(note.c_str(), testsupport::kOtherUser, 0), 0);
    }
    ASSERT_TRUE(Append(target, "next\n"));
    EXPECT_EQ(Read(target), first + (c.cut ? "" : c.there) + "next\n");
    EXPECT_EQ(fs::exists(note), c.stays);
    EXPECT_EQ(Read(folder.Native("other.xml")), "other");
  }
}

// A killed append's note, and then the file put back as a person puts it back: a copy over
// it, or a command's output redirected into it (the same file, written anew from its start).
// The next append adds to what was put back and cuts nothing of it.
TEST(WholeFileAppendNote, AFilePutBackAfterAKilledAppendIsNotCut) {
  if (!testsupport::CanInjectKills()) GTEST_SKIP() << "no system call tracing here";
  const std::string before = "<entries>\n";
  const std::string killed(256 * 1024, 'k');
  std::string backup = before;
  for (int i = 0; backup.size() < 64 * 1024; ++i)
    backup += "<entry n=\"" + std::to_string(i) + "\"/>\n";
  const struct {
    const char* name;
    std::function<void(const std::string& target, const std::string& from)> putBack;
  } cases[] = {
      {"a copy over it",
       [](const std::string& target, const std::string& from) {
         fs::copy_file(from, target, fs::copy_options::overwrite_existing);
       }},
      {"output redirected into it",
       [](const std::string& target, const std::string& from) {
         // As a shell's "> file": the same file, cut to nothing, then written.
         const int fd = ::open(target.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
         ASSERT_GE(fd, 0);
         const std::string bytes = Read(from);
         EXPECT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
         ::close(fd);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const testsupport::TempFolder folder("appendputback");
    const std::string target = folder.Native("k.xml");
    const std::string saved = folder.Native("backup.xml");
    Put(target, before);
    Put(saved, backup);
    testsupport::KillPlan plan;
    plan.point = 0;
    plan.cutWrite = killed.size();
    ASSERT_EQ(testsupport::RunKilledAt(plan, [&] { return Append(target, killed) ? 0 : 1; }),
              Ended::Killed);
    ASSERT_TRUE(fs::exists(folder.Native(win::AppendNoteName("k.xml"))))
        << "the killed append's note";
    struct stat was {};
    ASSERT_EQ(::stat(target.c_str(), &was), 0);
    c.putBack(target, saved);
    ASSERT_TRUE(Append(target, "<entry n=\"new\"/>\n"));
    EXPECT_EQ(Read(target), backup + "<entry n=\"new\"/>\n");
    EXPECT_FALSE(fs::exists(folder.Native(win::AppendNoteName("k.xml"))));
  }
}

// Another user's file at the note's name: an append that needs a note is refused with that
// file named, nothing written; one within a page (no note needed) goes, and the stranger's
// file stays untouched.
TEST(WholeFileAppendNote, AStrangersFileAtTheNotesNameIsSaidNotPassedOverSilently) {
  if (!testsupport::CanActAsOtherUser()) GTEST_SKIP() << "needs root to act as a second user";
  const testsupport::TempFolder folder("appendnotetaken");
  ASSERT_EQ(::chmod(folder.path().c_str(), 01777), 0);
  const std::string target = folder.Native("log.xml");
  Put(target, "first\n");
  const std::string note = folder.Native(win::AppendNoteName("log.xml"));
  ASSERT_EQ(testsupport::AsOtherUser([&] {
              const int fd = ::open(note.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
              if (fd < 0) return 1;
              ::close(fd);
              return 0;
            }),
            0);
  const std::string big(3 * 4096, 'b');
  win::WholeFile file(target, Appending());
  ASSERT_TRUE(file.IsOpen());
  ASSERT_TRUE(file.Write(big));
  EXPECT_FALSE(file.Commit());
  EXPECT_EQ(file.Error(), EPERM);
  EXPECT_EQ(file.Refused().cause, win::Refusal::Cause::AppendNoteTaken);
  EXPECT_NE(file.Refused().where.find(win::AppendNoteName("log.xml")), std::string::npos)
      << file.Refused().where;
  EXPECT_EQ(Read(target), "first\n");
  // A file the append would make: nothing stays of it.
  const std::string fresh = folder.Native("fresh.xml");
  const std::string freshNote = folder.Native(win::AppendNoteName("fresh.xml"));
  ASSERT_EQ(testsupport::AsOtherUser([&] {
              const int fd =
                  ::open(freshNote.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
              if (fd < 0) return 1;
              ::close(fd);
              return 0;
            }),
            0);
  EXPECT_FALSE(Append(fresh, big));
  EXPECT_FALSE(fs::exists(fresh));
  ASSERT_TRUE(Append(target, "short\n"));
  EXPECT_EQ(Read(target), "first\nshort\n");
  struct stat stays {};
  ASSERT_EQ(::stat(note.c_str(), &stays), 0);
  EXPECT_EQ(stays.st_uid, testsupport::kOtherUser);
  EXPECT_EQ(stays.st_size, 0);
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
