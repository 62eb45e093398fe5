// A file begun anew for someone (a log): a failed write, a full disk, a file never finished
// or a kill at any system call leave the file that stood at the name whole; where the name
// was free, the file holds the writes that went whole.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>

#include "platform/files/begunfile.h"
#include "platform/files/scratchname.h"
#include "tests/support/syscall_kill.h"
#include "tests/support/temp_folder.h"

namespace {
namespace finishedfile {

namespace fs = std::filesystem;

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Every name in a folder, one a line.
std::string Names(const std::string& folder) {
  std::string names;
  for (const auto& entry : fs::directory_iterator(folder))
    names += entry.path().filename().string() + "\n";
  return names;
}

TEST(FinishedFile, TheNameKeepsWhatStoodThereUntilTheFileIsFinished) {
  const testsupport::TempFolder folder("finished");
  const std::string log = folder.Native("run.log");
  const struct {
    const char* name;
    bool stood;
    bool finish;
  } cases[] = {
      {"finished over a file", true, true},
      {"finished where none stood", false, true},
      {"never finished, over a file", true, false},
      {"never finished, where none stood", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(log);
    if (c.stood) std::ofstream(log) << "old";
    {
      win::FinishedFile file(log, 0644);
      ASSERT_EQ(file.Error(), 0);
      EXPECT_EQ(file.Write("line 1\r\n"), 0);
      EXPECT_EQ(file.Write("line 2\r\n"), 0);
      // Until Finish the name shows what stood there, or what was written.
      EXPECT_TRUE(fs::exists(log));
      EXPECT_EQ(Read(log), c.stood ? "old" : "line 1\r\nline 2\r\n");
      if (c.finish) {
        EXPECT_EQ(file.Finish(), 0);
        EXPECT_EQ(file.Finish(), 0);  // once only: the second does nothing
        EXPECT_EQ(file.Write("late"), EBADF);
      }
    }
    EXPECT_EQ(Read(log), c.finish || !c.stood ? "line 1\r\nline 2\r\n" : "old");
    EXPECT_EQ(Names(folder.Native()), "run.log\n");
  }
}

// A file that takes the name while the new one is written: one of this user's may be another
// run's log, which keeps the name while this file takes a numbered one; another user's is no
// run's log: Finish refuses, and their file stays as it was.
TEST(FinishedFile, AFileThatTookTheNameMeanwhileIsAnotherRunsLogOnlyWhenItMayBe) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs the administrator to give a file to another user";
  const testsupport::TempFolder folder("finishedmeanwhile");
  const std::string log = folder.Native("run.log");
  for (const uid_t owner : {::geteuid(), uid_t{65534}}) {
    SCOPED_TRACE(owner);
    for (const auto& entry : fs::directory_iterator(folder.Native())) fs::remove(entry.path());
    std::ofstream(log) << "old";
    win::FinishedFile file(log, 0644);
    ASSERT_EQ(file.Error(), 0);
    EXPECT_EQ(file.Write("ours"), 0);
    // Made while the old file stands, so that it is another file, not one under the old's
    // number again.
    const std::string came = folder.Native("came");
    std::ofstream(came) << "came";
    ASSERT_EQ(::chown(came.c_str(), owner, owner), 0);
    fs::rename(came, log);
    const bool runs = owner == ::geteuid();
    EXPECT_EQ(file.Finish(), runs ? 0 : EPERM);
    EXPECT_EQ(file.TakenName(), runs ? "run-2.log" : "");
    EXPECT_EQ(Read(log), "came");
    EXPECT_EQ(fs::exists(folder.Native("run-2.log")), runs);
    if (runs) {
      EXPECT_EQ(Read(folder.Native("run-2.log")), "ours");
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.Native()), fs::directory_iterator()),
              runs ? 2 : 1);
  }
}

TEST(FinishedFile, ALinkIsRefusedAndADeviceIsWrittenStraight) {
  const testsupport::TempFolder folder("finishedjudge");
  const std::string kept = folder.Native("kept"), link = folder.Native("link");
  std::ofstream(kept) << "kept";
  fs::create_symlink(kept, link);
  const win::FinishedFile throughLink(link, 0644);
  EXPECT_EQ(throughLink.Error(), ELOOP);
  EXPECT_EQ(Read(kept), "kept");
  win::FinishedFile device("/dev/null", 0644);
  ASSERT_EQ(device.Error(), 0);
  EXPECT_EQ(device.Write("nothing kept"), 0);
  EXPECT_EQ(device.Finish(), 0);
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

// A small file system filled up: the write fails with the disk's reason, Finish refuses with
// it, and the file at the name keeps every byte. Where mounting is not allowed, skipped.
TEST(FinishedFile, AFullDiskNeverCutsTheFileAtTheName) {
  const testsupport::TempFolder folder("finishedfull");
  const std::string small = folder.Native("small");
  fs::create_directories(small);
  if (std::system(("mount -t tmpfs -o size=64k tmpfs '" + small + "' 2>/dev/null").c_str()) != 0)
    GTEST_SKIP() << "mounting a small file system is not allowed here";
  struct Unmount {
    std::string at;
    ~Unmount() { (void)!std::system(("umount -l '" + at + "'").c_str()); }
  } unmount{small};
  const std::string log = small + "/run.log";
  const std::string old(4096, 'o');
  std::ofstream(log) << old;
  {
    const int fd = ::open((small + "/filler").c_str(), O_WRONLY | O_CREAT, 0600);
    const std::string block(4096, 'x');
    while (::write(fd, block.data(), block.size()) > 0) {
    }
    while (::write(fd, block.data(), 1) > 0) {
    }
    ::close(fd);
  }
  {
    win::FinishedFile file(log, 0644);
    ASSERT_EQ(file.Error(), 0);
    EXPECT_EQ(file.Write("Haus-: Haus@@@house\r\n"), ENOSPC);
    EXPECT_EQ(file.Write("more"), ENOSPC);
    EXPECT_EQ(file.Finish(), ENOSPC);
    EXPECT_EQ(Read(log), old);
  }
  EXPECT_EQ(Read(log), old);
  // One page left: a new log takes it with its first line; a write the disk cuts short is
  // cut off again, the lines before it whole.
  ::truncate((small + "/filler").c_str(),
             static_cast<off_t>(fs::file_size(small + "/filler")) - 4096);
  const std::string fresh = small + "/fresh.log";
  {
    win::FinishedFile file(fresh, 0644);
    ASSERT_EQ(file.Error(), 0);
    EXPECT_EQ(file.Write("line 1\r\n"), 0);
    EXPECT_EQ(file.Write(std::string(3 * 4096, 'l') + "\r\n"), ENOSPC);
    EXPECT_EQ(file.Finish(), ENOSPC);
    EXPECT_EQ(Read(fresh), "line 1\r\n");
  }
  EXPECT_EQ(Read(fresh), "line 1\r\n");
  EXPECT_EQ(Read(log), old);
  for (const auto& entry : fs::directory_iterator(small))
    EXPECT_FALSE(win::IsScratchName(entry.path().filename().string())) << entry.path();
}

// Killed at every system call from the start of the file to its Finish, then the next run's
// sweep in the folder: the name holds the old file or the whole new one, and nothing else
// stays.
TEST(FinishedFile, AKillAtEveryStepLeavesTheOldFileOrTheWholeNewOne) {
  if (!testsupport::CanTraceChildren()) GTEST_SKIP() << "this system lets no test trace a child";
  long points = 0;
  for (const bool stood : {true, false}) {
    SCOPED_TRACE(stood ? "over a file" : "where none stood");
    for (long n = 0;; ++n) {
      const testsupport::TempFolder folder("finishedkill");
      const std::string log = folder.Native("run.log");
      if (stood) std::ofstream(log) << "old";
      const testsupport::KilledRun run =
          testsupport::KillInWindow([] {},
                                    [&] {
                                      win::FinishedFile file(log, 0644);
                                      if (file.Write("line 1\r\n") != 0 ||
                                          file.Write("line 2\r\n") != 0 || file.Finish() != 0)
                                        std::_Exit(3);
                                    },
                                    n);
      ASSERT_TRUE(run.traced) << run.why;
      if (!run.killed) {
        ASSERT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << run.status;
        EXPECT_EQ(Read(log), "line 1\r\nline 2\r\n");
        break;
      }
      ++points;
      SCOPED_TRACE("killed at system call " + std::to_string(n) + " (number " +
                   std::to_string(run.call) + ")");
      win::RemoveStaleScratchFiles(folder.Native());
      // Over a file: the old one or the whole new one. Where none stood: the writes that
      // went whole, or none.
      if (fs::exists(log)) {
        const std::string text = Read(log);
        EXPECT_TRUE(text == "line 1\r\nline 2\r\n" ||
                    (stood ? text == "old" : text == "" || text == "line 1\r\n"))
            << text;
      } else {
        EXPECT_FALSE(stood);
      }
      EXPECT_EQ(Names(folder.Native()), fs::exists(log) ? "run.log\n" : "");
      if (::testing::Test::HasFailure()) return;
    }
  }
  EXPECT_GE(points, 8) << "the file's steps made fewer system calls than they take";
  std::cout << "kill points run: " << points << "\n";
  RecordProperty("kill_points", static_cast<int>(points));
}

}  // namespace finishedfile
}  // namespace
