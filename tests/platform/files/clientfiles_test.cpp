// What the files the server makes for a client look like, and what it refuses to open:
// modes that do not follow whoever started the server, a replaced file's owner and mode
// kept, and pipes and devices that never hold the server. Owners other than the
// administrator are given with chown, so these tests need the administrator to run.
#include "platform/files/clientfiles.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/files/clientpath.h"
#include "tests/support/other_user.h"
#include "tests/support/process_churn.h"
#include "tests/support/temp_folder.h"

namespace clientfilestest {
namespace {

namespace fs = std::filesystem;

constexpr win::UserId kClient = 65534;
constexpr uid_t kStranger = 12345;

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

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

// A file of the administrator's or the client's replaced by a new one of its name passes
// on its owner and permission bits (not set-user or set-group); what replaces a link or a
// stranger's file is a new file of ours, never the stranger's.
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
      {"client's file for the group", kClient, 0640, false, kClient, 0640},
      {"stranger's file for the group", kStranger, 0640, false, 0, 0644},
      {"stranger's file open to all", kStranger, 0666, false, 0, 0644},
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

// In a sticky folder the kernel lets the client take away only its own names, or any in
// its own folder: the server, acting for the client, does no more; and a stranger's name
// there is the stranger's alone, whoever the client and whoever owns the folder, neither
// replaced nor opened for writing (what the server writes would land in the stranger's file).
// Elsewhere a stranger's name is replaced (or removed) like any other.
TEST_F(ClientFiles, AStrangersNameInAStickyFolderIsLeftAsTheKernelWouldLeaveIt) {
  struct Case {
    const char* name;
    uid_t folderOwner;
    mode_t folderMode;
    uid_t nameOwner;
    win::UserId client;
    bool replaced;
    // The rule that refuses: a folder open to all without the sticky bit is the strangers',
    // whatever it holds.
    win::ClientRefusal refusal = win::ClientRefusal::StrangersName;
  };
  const Case cases[] = {
      {"stranger's file in the administrator's sticky folder", 0, 01777, kStranger, kClient, false},
      {"stranger's file there, served the administrator", 0, 01777, kStranger, 0, false},
      {"stranger's file in the client's sticky folder", kClient, 01777, kStranger, kClient, false},
      {"client's file in the administrator's sticky folder", 0, 01777, kClient, kClient, true},
      {"stranger's file in the administrator's open folder", 0, 0777, kStranger, kClient, false,
       win::ClientRefusal::StrangersFolder},
  };
  int index = 0;
  for (const Case& c : cases) {
    for (const bool link : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (link ? ", a link" : ""));
      const fs::path folder = tmp.path() / ("sticky" + std::to_string(++index));
      fs::create_directories(folder);
      ASSERT_EQ(chown(folder.c_str(), c.folderOwner, c.folderOwner), 0);
      ASSERT_EQ(chmod(folder.c_str(), c.folderMode), 0);
      const fs::path file = folder / "setup.cfg";
      const fs::path other = folder / "other.cfg";
      const fs::path written = folder / "written.cfg";
      for (const fs::path& name : {file, other, written}) {
        if (link)
          fs::create_symlink(tmp.path() / "nowhere", name);
        else
          std::ofstream(name) << "theirs";
        ASSERT_EQ(lchown(name.c_str(), c.nameOwner, c.nameOwner), 0);
      }
      if (!link) {
        ASSERT_EQ(chmod(written.c_str(), 0666), 0);
        for (const int access : {1, 2}) {
          const win::ClientFile opened = win::OpenClientFile(W(written), access, c.client);
          EXPECT_EQ(opened.error, c.replaced ? 0 : EACCES) << "access " << access;
          if (!c.replaced) {
            EXPECT_EQ(opened.refusal, c.refusal);
          }
        }
        const bool readable = c.refusal != win::ClientRefusal::StrangersFolder;
        EXPECT_EQ(win::OpenClientFile(W(written), 0, c.client).error, readable ? 0 : EACCES)
            << "reading";
      }
      const win::ClientFile created = win::CreateClientFile(W(file), c.client);
      EXPECT_EQ(created.error, c.replaced ? 0 : EACCES);
      EXPECT_EQ(win::DeleteClientFile(W(other), c.client), c.replaced);
      EXPECT_EQ(fs::exists(fs::symlink_status(other)), !c.replaced);
      const struct stat st = StatOf(file);
      if (c.replaced) {
        EXPECT_TRUE(S_ISREG(st.st_mode));
        EXPECT_EQ(st.st_uid, !link && c.nameOwner != kStranger ? c.nameOwner : 0u);
        EXPECT_EQ(st.st_size, 0);
      } else {
        EXPECT_EQ(st.st_uid, c.nameOwner);
        if (!link) {
          EXPECT_EQ(ReadAll(file), "theirs");
        }
      }
    }
  }
}

// The stranger plants and takes back a file of theirs at the name, as fast as they can,
// in the administrator's sticky folder while the client creates it again and again: each
// create is refused or makes a file of the administrator's, never one the stranger owns.
// Now and then the stranger stands still with the name free: that create succeeds.
TEST_F(ClientFiles, ACreateRacingAStrangersPlantedFileNeverHandsThemTheFile) {
  const fs::path folder = tmp.path() / "shared";
  fs::create_directories(folder);
  ASSERT_EQ(chmod(folder.c_str(), 01777), 0);
  const fs::path file = folder / "setup.cfg";
  const int rounds = testsupport::RoundsFromEnvironment("CLIENTFILES_RACE_ROUNDS", 500);
  int theirs = 0;
  int made = 0;
  // Whether the create made a file; one it made must be the administrator's, 0644. A
  // refusal is the stranger's name seen (EACCES) or, when the name came back at each try
  // between the look and the exclusive create and was gone again at the last look, the
  // name taken (EEXIST).
  const auto create = [&] {
    const win::ClientFile created = win::CreateClientFile(W(file), kClient);
    if (!created.file.Valid()) {
      EXPECT_TRUE(created.error == EACCES || created.error == EEXIST) << created.error;
      return false;
    }
    ++made;
    struct stat st {};
    EXPECT_EQ(fstat(created.file.Get(), &st), 0);
    theirs += st.st_uid == kStranger ? 1 : 0;
    EXPECT_EQ(st.st_mode & 07777, 0644u);
    // The client may not remove the administrator's file from the sticky folder: the
    // administrator does, so that the race goes on.
    EXPECT_EQ(unlink(file.c_str()), 0);
    return true;
  };
  {
    testsupport::Mover stranger(
        [&] {
          const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
          if (fd >= 0) {
            fchmod(fd, 0666);
            close(fd);
          }
          unlink(file.c_str());
        },
        kStranger);
    ASSERT_TRUE(stranger.Started());
    for (int round = 0; round < rounds; ++round) {
      create();
      if (round % 50 != 49) continue;
      ASSERT_TRUE(stranger.WhileStill([&] { EXPECT_TRUE(create()) << "round " << round; }));
    }
  }
  EXPECT_EQ(theirs, 0) << "of " << made << " files made";
  EXPECT_GT(made, 0);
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

// A folder, pipe or device at the name is never removed for a create: whoever's it is, the
// create answers that the name is taken (after trying it again), and the entry stays.
TEST_F(ClientFiles, AFolderPipeOrDeviceAtTheNameStaysAndIsSaidToTakeTheName) {
  const fs::path shared = tmp.path() / "shared";
  fs::create_directories(shared);
  ASSERT_EQ(chmod(shared.c_str(), 01777), 0);
  const struct {
    const char* name;
    mode_t kind;
    uid_t owner;
  } cases[] = {
      {"client's folder", S_IFDIR, kClient},     {"stranger's folder", S_IFDIR, kStranger},
      {"stranger's pipe", S_IFIFO, kStranger},   {"client's pipe", S_IFIFO, kClient},
      {"stranger's device", S_IFCHR, kStranger},
  };
  int index = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path node = shared / ("node" + std::to_string(++index));
    ASSERT_EQ(c.kind == S_IFDIR ? mkdir(node.c_str(), 0755)
                                : mknod(node.c_str(), c.kind | 0666, makedev(1, 7)),
              0);
    ASSERT_EQ(lchown(node.c_str(), c.owner, c.owner), 0);
    const win::ClientFile created = win::CreateClientFile(W(node), kClient);
    EXPECT_FALSE(created.file.Valid());
    EXPECT_EQ(created.error, EEXIST);
    EXPECT_EQ(created.refusal, win::ClientRefusal::None);
    const struct stat st = StatOf(node);
    EXPECT_EQ(st.st_mode & S_IFMT, c.kind);
    EXPECT_EQ(st.st_uid, c.owner);
  }
}

}  // namespace
}  // namespace clientfilestest

namespace clientfilestest {
namespace {

// A file that replaces one everybody may write keeps that mode, but only once the client
// lets it go: until then nobody else may open it for writing and write into what the
// client writes.
TEST_F(ClientFiles, AKeptModeThatLetsOthersWriteWaitsUntilTheFileIsLetGo) {
  const fs::path file = tmp.path() / "shared.cfg";
  std::ofstream(file) << "older text";
  ASSERT_EQ(chown(file.c_str(), kClient, kClient), 0);
  ASSERT_EQ(chmod(file.c_str(), 0666), 0);
  {
    const win::ClientFile created = win::CreateClientFile(W(file), kClient);
    ASSERT_TRUE(created.file.Valid()) << created.error;
    EXPECT_EQ(StatOf(file).st_mode & 07777, 0644u);
  }
  EXPECT_EQ(StatOf(file).st_mode & 07777, 0666u);
  EXPECT_EQ(StatOf(file).st_uid, kClient);
}

}  // namespace
}  // namespace clientfilestest

namespace clientfilestest {
namespace {

// The last folder of a client's path is judged as every folder on the way: in a stranger's
// folder (their own 0777 or 0700 folder below the administrator's sticky one, or the
// administrator's folder open to all) nothing is made, written, read or removed for the
// client, and each refusal names the folder's rule; the stranger's files stay as they were.
TEST_F(ClientFiles, NothingIsDoneInAFolderAStrangerControlsAtTheEndOfThePath) {
  const fs::path shared = tmp.path() / "shared";
  fs::create_directories(shared);
  ASSERT_EQ(chmod(shared.c_str(), 01777), 0);
  const struct {
    const char* name;
    uid_t owner;
    mode_t mode;
  } cases[] = {
      {"the stranger's 0777 folder in a sticky one", kStranger, 0777},
      {"the stranger's 0700 folder in a sticky one", kStranger, 0700},
      {"the stranger's 0755 folder in a sticky one", kStranger, 0755},
      {"the administrator's folder open to all", 0, 0777},
  };
  int index = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path theirs = shared / ("installer" + std::to_string(++index));
    fs::create_directories(theirs / "sub");
    std::ofstream(theirs / "data.cfg") << "theirs";
    std::ofstream(theirs / "other.cfg") << "theirs";
    ASSERT_EQ(chown((theirs / "data.cfg").c_str(), c.owner, c.owner), 0);
    ASSERT_EQ(chown((theirs / "other.cfg").c_str(), c.owner, c.owner), 0);
    ASSERT_EQ(chmod((theirs / "data.cfg").c_str(), 0600), 0);
    ASSERT_EQ(chown(theirs.c_str(), c.owner, c.owner), 0);
    ASSERT_EQ(chmod(theirs.c_str(), c.mode), 0);
    const auto refusedFolder = [](int error, win::ClientRefusal refusal) {
      EXPECT_EQ(error, EACCES);
      EXPECT_EQ(refusal, win::ClientRefusal::StrangersFolder);
    };
    const win::ClientFile created = win::CreateClientFile(W(theirs / "new.cfg"), kClient);
    refusedFolder(created.error, created.refusal);
    for (const int access : {0, 1, 2}) {
      SCOPED_TRACE("access " + std::to_string(access));
      const win::ClientFile opened = win::OpenClientFile(W(theirs / "data.cfg"), access, kClient);
      refusedFolder(opened.error, opened.refusal);
    }
    EXPECT_FALSE(win::DeleteClientFile(W(theirs / "other.cfg"), kClient));
    EXPECT_FALSE(win::RemoveClientFolder(W(theirs / "sub"), kClient));
    EXPECT_FALSE(win::ForceClientFolders(W(theirs / "made"), kClient));
    const win::PlacedName placed = win::PlaceName(W(theirs / "data.cfg"), kClient);
    refusedFolder(placed.error, placed.refusal);
    const win::OpenedFolder folder = win::OpenFolder(W(theirs), kClient, false);
    refusedFolder(folder.error, folder.refusal);
    EXPECT_FALSE(fs::exists(theirs / "new.cfg"));
    EXPECT_FALSE(fs::exists(theirs / "made"));
    EXPECT_TRUE(fs::exists(theirs / "other.cfg"));
    EXPECT_TRUE(fs::is_directory(theirs / "sub"));
    EXPECT_EQ(ReadAll(theirs / "data.cfg"), "theirs");
    EXPECT_EQ(StatOf(theirs / "data.cfg").st_uid, c.owner);
  }
  // The sticky folder itself is the administrator's: a name of the client's there is reached.
  const win::ClientFile mine = win::CreateClientFile(W(shared / "mine.cfg"), kClient);
  EXPECT_EQ(mine.error, 0);
}

}  // namespace
}  // namespace clientfilestest
