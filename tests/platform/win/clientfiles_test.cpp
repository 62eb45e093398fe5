// What the files the server makes for a client look like, and what it refuses to open:
// modes that do not follow whoever started the server, a replaced file's owner and mode
// kept, and pipes and devices that never hold the server. Owners other than the
// administrator are given with chown, so these tests need the administrator to run.
#include "platform/win/clientfiles.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

#include "tests/support/temp_folder.h"

namespace clientfilestest {
namespace {

namespace fs = std::filesystem;

constexpr win::UserId kClient = 65534;
constexpr uid_t kStranger = 12345;

struct stat StatOf(const fs::path& path) {
  struct stat st {};
  EXPECT_EQ(lstat(path.c_str(), &st), 0) << path;
  return st;
}

class ClientFiles : public testing::Test {
 protected:
  void SetUp() override {
    if (geteuid() != 0) GTEST_SKIP() << "needs the administrator to give files to other users";
  }
  std::u16string W(const fs::path& path) const { return path.u16string(); }

  testsupport::TempFolder tmp{"clientfiles"};
};

// The umask of whoever started the server takes nothing away and adds nothing.
TEST_F(ClientFiles, NewFilesAndFoldersGetFixedModesWhateverTheUmask) {
  for (const mode_t mask : {mode_t{0}, mode_t{022}, mode_t{077}}) {
    SCOPED_TRACE(mask);
    const fs::path folder = tmp.path() / ("umask" + std::to_string(mask));
    const mode_t old = umask(mask);
    const bool made = win::ForceClientFolders(W(folder / "a" / "b"), kClient);
    const win::ClientFile created = win::CreateClientFile(W(folder / "a" / "b" / "new"), kClient);
    umask(old);
    ASSERT_TRUE(made);
    ASSERT_TRUE(created.file.Valid());
    for (const fs::path& made : {folder, folder / "a", folder / "a" / "b"})
      EXPECT_EQ(StatOf(made).st_mode & 07777, 0755u) << made;
    EXPECT_EQ(StatOf(folder / "a" / "b" / "new").st_mode & 07777, 0644u);
    EXPECT_EQ(StatOf(folder / "a" / "b" / "new").st_uid, geteuid());
  }
}

// A file replaced by a new one of its name passes on its owner and permission bits (not
// set-user or set-group); what replaces a link is a new file.
TEST_F(ClientFiles, AReplacedFileKeepsItsOwnerAndMode) {
  struct Case {
    const char* name;
    uid_t owner;
    mode_t mode;
    bool link;
    uid_t newOwner;
    mode_t newMode;
  };
  const Case cases[] = {
      {"administrator's file only it may read", 0, 0600, false, 0, 0600},
      {"stranger's file for the group", kStranger, 0640, false, kStranger, 0640},
      {"administrator's program set to run as it", 0, 04755, false, 0, 0755},
      {"stranger's link to the administrator's file", kStranger, 0777, true, 0, 0644},
  };
  const fs::path target = tmp.path() / "target";
  std::ofstream(target) << "target";
  fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write);
  for (const mode_t mask : {mode_t{0}, mode_t{077}}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + ", umask " + std::to_string(mask));
      const fs::path file = tmp.path() / "setup.cfg";
      std::error_code ignored;
      fs::remove(file, ignored);
      if (c.link) {
        fs::create_symlink(target, file);
      } else {
        std::ofstream(file) << "older text";
        ASSERT_EQ(chmod(file.c_str(), c.mode), 0);
      }
      ASSERT_EQ(lchown(file.c_str(), c.owner, c.owner), 0);
      if (!c.link) {
        ASSERT_EQ(chmod(file.c_str(), c.mode), 0);
      }  // chown drops set-user
      const mode_t old = umask(mask);
      const win::ClientFile created = win::CreateClientFile(W(file), kClient);
      umask(old);
      ASSERT_TRUE(created.file.Valid()) << created.error;
      const struct stat st = StatOf(file);
      EXPECT_TRUE(S_ISREG(st.st_mode));
      EXPECT_EQ(st.st_size, 0);
      EXPECT_EQ(st.st_uid, c.newOwner);
      EXPECT_EQ(st.st_mode & 07777, c.newMode);
      EXPECT_EQ(StatOf(target).st_mode & 07777, 0600u);
    }
  }
}

// A pipe or device under the name is opened only when it is the client's own, under one
// name; then it stays non-blocking, so reading it never holds the server. Someone else's
// pipe, held open by them for writing, would hold a blocking read for good; one nobody
// holds is not even opened (for writing that would find no reader).
TEST_F(ClientFiles, PipesAndDevicesAreOpenedOnlyWhenTheClientsAndNeverBlock) {
  struct Case {
    const char* name;
    bool pipe;
    uid_t owner;
    bool secondName;
    bool opened;
    bool held = true;  // a pipe's other end is open
  };
  const Case cases[] = {
      {"stranger's pipe", true, kStranger, false, false},
      {"stranger's pipe nobody holds", true, kStranger, false, false, false},
      {"administrator's pipe", true, 0, false, false},
      {"client's pipe", true, kClient, false, true},
      {"stranger's device", false, kStranger, false, false},
      {"client's device", false, kClient, false, true},
      {"client's device with a second name", false, kClient, true, false},
  };
  int index = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path node = tmp.path() / ("node" + std::to_string(++index));
    // A pipe, or the device that is full whenever written and reads as zeros.
    ASSERT_EQ(
        c.pipe ? mkfifo(node.c_str(), 0666) : mknod(node.c_str(), S_IFCHR | 0666, makedev(1, 7)),
        0);
    ASSERT_EQ(chown(node.c_str(), c.owner, c.owner), 0);
    if (c.secondName) fs::create_hard_link(node, tmp.path() / ("second" + std::to_string(index)));
    // The pipe's other end, open and silent.
    const int holder = c.pipe && c.held ? open(node.c_str(), O_RDWR | O_NONBLOCK) : -1;
    for (const int access : {0, 1, 2}) {
      const win::ClientFile opened = win::OpenClientFile(W(node), access, kClient);
      EXPECT_EQ(opened.file.Valid(), c.opened) << access;
      EXPECT_EQ(opened.error, c.opened ? 0 : EACCES) << access;
      if (opened.file.Valid()) {
        EXPECT_NE(fcntl(opened.file.Get(), F_GETFL) & O_NONBLOCK, 0) << access;
      }
    }
    if (holder >= 0) close(holder);
  }
}

}  // namespace
}  // namespace clientfilestest
