#include "platform/files/heldfolder.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "tests/support/acl_bytes.h"
#include "tests/support/other_user.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using testsupport::kOtherUser;
using Cause = win::Refusal::Cause;

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void Put(const std::string& path, const std::string& text, mode_t mode = 0644, uid_t user = 0) {
  std::ofstream(path, std::ios::binary) << text;
  ::chmod(path.c_str(), mode);
  ::chown(path.c_str(), user, user == 0 ? 0 : user);
}

void Folder(const std::string& path, mode_t mode, uid_t user = 0) {
  ::mkdir(path.c_str(), 0700);
  ::chown(path.c_str(), user, user == 0 ? 0 : user);
  ::chmod(path.c_str(), mode);
}

void Link(const std::string& to, const std::string& at, uid_t user = 0) {
  ::symlink(to.c_str(), at.c_str());
  ::lchown(at.c_str(), user, user == 0 ? 0 : user);
}

struct Seen {
  std::string text;
  uid_t user = 0;
  mode_t mode = 0;
  bool operator==(const Seen&) const = default;
};

Seen See(const std::string& path) {
  struct stat status {};
  ::lstat(path.c_str(), &status);
  return {Read(path), status.st_uid, status.st_mode & 07777};
}

// How many rounds a race runs: a few in CI, more by hand (WF_RACE_ROUNDS).
int Rounds() {
  const char* text = std::getenv("WF_RACE_ROUNDS");
  return text != nullptr && std::atoi(text) > 0 ? std::atoi(text) : 200;
}

// root's folders and files, and the other user's, as the walk meets them:
//   shared/ 1777 root, with root's link "own" and the other user's "theirs" and "last";
//   open/ 0777 root without the sticky bit, with root's folder "sub" and link "ln";
//   home/ the other user's 0755, with its link "ln"; vault/ 0700 root; real/ root's.
class HeldFolderWalk : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testsupport::CanActAsOtherUser()) GTEST_SKIP() << "needs root to act as a second user";
    ::chmod(m_root.Native().c_str(), 0755);
    Folder(P("real"), 0755);
    Put(P("real/file"), "real");
    Folder(P("vault"), 0700);
    Put(P("vault/secret"), "secret", 0600);
    Folder(P("shared"), 01777);
    Link(P("real"), P("shared/own"));
    Link(P("vault"), P("shared/theirs"), kOtherUser);
    Link(P("vault/secret"), P("shared/last"), kOtherUser);
    Folder(P("open"), 0777);
    Folder(P("open/sub"), 0755);
    Link(P("real"), P("open/ln"));
    Folder(P("home"), 0755, kOtherUser);
    Link(P("real"), P("home/ln"), kOtherUser);
    Link("loop2", P("real/loop1"));
    Link("loop1", P("real/loop2"));
  }
  std::string P(std::string_view name) const { return m_root.Native(name); }

  testsupport::TempFolder m_root;
};

TEST_F(HeldFolderWalk, FollowsWhatNoStrangerControlsAndRefusesTheRest) {
  const struct {
    std::string path;
    bool followLast;
    int error;
    const char* name;  // the last name held, when walked
    // What an EPERM refused, and the path it names: the same code has several causes.
    Cause cause = Cause::None;
    std::string refused = {};
  } cases[] = {
      {P("shared/own/file"), false, 0, "file"},
      {P("real/../real/./file"), false, 0, "file"},
      {P("real/"), false, 0, "."},
      {P("shared/last"), false, 0, "last"},  // the link itself, not followed
      {P("shared/theirs/secret"), false, EPERM, nullptr, Cause::StrangersLinkInSticky,
       P("shared/theirs")},
      {P("shared/last"), true, EPERM, nullptr, Cause::StrangersLinkInSticky, P("shared/last")},
      {P("open/sub/x"), false, EPERM, nullptr, Cause::FolderOthersMayExchange, P("open/sub")},
      {P("open/ln/file"), false, EPERM, nullptr, Cause::LinkInFolderOthersControl, P("open/ln")},
      {P("home/ln/file"), false, EPERM, nullptr, Cause::LinkInFolderOthersControl, P("home/ln")},
      {P("real/file/x"), false, ENOTDIR, nullptr},
      {P("real/missing/x"), false, ENOENT, nullptr},
      {P("real/loop1"), true, ELOOP, nullptr},
      {"/proc/self/fd/0/x", false, ELOOP, nullptr},
      {"/proc/self/cwd/x", false, 0, "x"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const win::HeldFolder folder(c.path, c.followLast);
    EXPECT_EQ(folder.Error(), c.error) << std::strerror(folder.Error());
    EXPECT_EQ(folder.IsOpen(), c.error == 0);
    if (c.name != nullptr) {
      EXPECT_EQ(folder.Name(), c.name);
    }
    EXPECT_EQ(folder.Refused().cause, c.cause);
    EXPECT_EQ(folder.Refused().where, c.refused);
  }
  // The other user follows its own links where root would not.
  EXPECT_EQ(testsupport::AsOtherUser([&] { return win::HeldFolder(P("home/ln/file")).Error(); }),
            0);
}

TEST_F(HeldFolderWalk, AReplacedFileIsNeverHandedToAStranger) {
  Put(P("shared/theirs.html"), "b", 0666, kOtherUser);
  Put(P("shared/mine.html"), "a", 0600);
  Put(P("real/theirs.html"), "b", 0666, kOtherUser);
  const mode_t mask = ::umask(022);
  const struct {
    std::string path;
    int error;
    uid_t user;
    mode_t mode;
  } cases[] = {
      {P("shared/theirs.html"), EPERM, kOtherUser, 0666},
      {P("shared/mine.html"), 0, 0, 0600},
      {P("real/theirs.html"), 0, 0, 0644},
      {P("shared/new.html"), 0, 0, 0644},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const Seen before = See(c.path);
    EXPECT_EQ(win::ReplaceWhole(c.path, "new"), c.error) << std::strerror(c.error);
    const Seen after = See(c.path);
    EXPECT_EQ(after.text, c.error == 0 ? "new" : before.text);
    EXPECT_EQ(after.user, c.user);
    EXPECT_EQ(after.mode, c.mode);
  }
  ::umask(mask);
  // The refusal names its cause and the file, apart from the walk's refusals of links.
  const win::HeldFolder shared(P("shared/theirs.html"));
  const win::Replacement refused(shared, shared.Name(), ".part");
  EXPECT_EQ(refused.Error(), EPERM);
  EXPECT_EQ(refused.Refused().cause, Cause::StrangersFileInSticky);
  EXPECT_EQ(refused.Refused().where, P("shared/theirs.html"));
  // No scratch stays beside any of them.
  for (const char* folder : {"shared", "real"})
    for (const auto& entry : fs::directory_iterator(P(folder)))
      EXPECT_EQ(entry.path().filename().string().rfind(".parlora-scratch", 0), std::string::npos)
          << entry.path();
}

TEST(HeldFolderRemoval, RemovesOnlyTheFileItMadeWhileItsNameNamesIt) {
  const testsupport::TempFolder root;
  const win::HeldFolder folder(root.Native("x"));
  ASSERT_TRUE(folder.IsOpen());
  std::string made;
  const win::Descriptor file = folder.CreateScratch("x", ".part", made);
  ASSERT_TRUE(file);
  // Another file takes the scratch's name: it is not ours, and stays.
  Put(root.Native("other"), "person's");
  ASSERT_EQ(::rename(root.Native("other").c_str(), root.Native(made).c_str()), 0);
  EXPECT_EQ(folder.RemoveMade(made, file.Get()), ESTALE);
  EXPECT_EQ(Read(root.Native(made)), "person's");
  // Our own goes.
  std::string second;
  const win::Descriptor ours = folder.CreateScratch("x", ".part", second);
  EXPECT_EQ(folder.RemoveMade(second, ours.Get()), 0);
  EXPECT_FALSE(fs::exists(root.Native(second)));
}

// Another user moves names in a loop while root writes through the path, round after round:
// nothing outside the target ever changes.
TEST_F(HeldFolderWalk, NamesMovedMeanwhileNeverLeadTheWriteElsewhere) {
  Put(P("shared/bfile"), "b", 0666, kOtherUser);
  Folder(P("open/ok"), 0755);
  Link(P("open/ok"), P("open/l"));
  Link(P("vault"), P("open/m"));
  const std::string secret = P("vault/secret");
  const Seen secretBefore = See(secret);
  const Seen bBefore = See(P("shared/bfile"));
  const struct {
    const char* name;
    std::function<void()> move;
    std::string target;
  } cases[] = {
      {"a link flipped in a sticky folder",
       [&] {
         const std::string a = P("shared/.a"), b = P("shared/.b"), at = P("shared/out.html");
         ::symlink(P("shared/bfile").c_str(), a.c_str());
         ::rename(a.c_str(), at.c_str());
         ::symlink(secret.c_str(), b.c_str());
         ::rename(b.c_str(), at.c_str());
       },
       P("shared/out.html")},
      {"root's links exchanged in an open folder",
       [&] {
         ::renameat2(AT_FDCWD, P("open/l").c_str(), AT_FDCWD, P("open/m").c_str(), RENAME_EXCHANGE);
       },
       P("open/l/secret")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const testsupport::Mover mover(c.move);
    ASSERT_TRUE(mover.Started());
    for (int round = 0; round < Rounds(); ++round) {
      const int error = win::ReplaceWhole(c.target, "page");
      ASSERT_EQ(error, EPERM) << std::strerror(error) << " in round " << round;
    }
    EXPECT_GT(mover.Moves(), 0);
  }
  EXPECT_EQ(See(secret), secretBefore);
  EXPECT_EQ(See(P("shared/bfile")), bBefore);
}

}  // namespace

namespace {

// What another user puts at the name after a replacement began stays theirs: the rename
// judges again what it replaces, and refuses with the cause. A writer of this user's own
// that put its file there meanwhile gives way, as the last writer's file wins.
TEST_F(HeldFolderWalk, WhatAppearsAtTheNameAfterTheStartIsNeverReplaced) {
  Folder(P("home/sub"), 0755, kOtherUser);
  Put(P("home/sub/page.html"), "b", 0644, kOtherUser);
  const struct {
    const char* name;
    std::string path;
    std::function<int()> meanwhile;  // 0 once done
    bool asOther;
    int error;
    std::string text;  // at the name afterwards
  } cases[] = {
      {"the other user's file made at a free name in a sticky folder", P("shared/new.html"),
       [&] {
         std::ofstream(P("shared/new.html")) << "planted";
         return 0;
       },
       true, EPERM, "planted"},
      {"the other user's file put in place of the one judged", P("home/sub/page.html"),
       [&] {
         std::ofstream(P("home/sub/other")) << "replaced";
         return ::rename(P("home/sub/other").c_str(), P("home/sub/page.html").c_str());
       },
       true, EPERM, "replaced"},
      {"a second name of root's file made at a free name", P("real/second.html"),
       [&] { return ::link(P("vault/secret").c_str(), P("real/second.html").c_str()); }, false,
       EPERM, "secret"},
      {"root's own writer's file made at a free name", P("real/own.html"),
       [&] {
         std::ofstream(P("real/own.html")) << "other writer";
         return 0;
       },
       false, 0, "new"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const win::HeldFolder folder(c.path);
    ASSERT_TRUE(folder.IsOpen());
    win::Replacement file(folder, folder.Name(), ".part");
    ASSERT_TRUE(file.IsOpen()) << std::strerror(file.Error());
    ASSERT_EQ(::write(file.Fd(), "new", 3), 3);
    ASSERT_EQ(c.asOther ? testsupport::AsOtherUser(c.meanwhile) : c.meanwhile(), 0);
    EXPECT_EQ(file.Commit(), c.error);
    EXPECT_EQ(Read(c.path), c.text);
    if (c.error == EPERM) {
      EXPECT_EQ(file.Refused().cause, Cause::TargetChangedMeanwhile);
      EXPECT_EQ(file.Refused().where, c.path);
    }
  }
  EXPECT_EQ(Read(P("vault/secret")), "secret");
  for (const char* folder : {"shared", "real", "home/sub"})
    for (const auto& entry : fs::directory_iterator(P(folder)))
      EXPECT_EQ(entry.path().filename().string().rfind(".parlora-scratch", 0), std::string::npos)
          << entry.path();
}

}  // namespace

namespace {

// What a writer makes has its mode whatever the umask and a folder's default ACL would give:
// a fresh file 0644 and folders 0755 (the last one asked 0700) under umask 000; below a default
// ACL giving another user write, neither a fresh file nor one that keeps a replaced file's
// 0664 lets that user write (a kept file takes no ACL from the folder's default, as the
// replaced file had none).
TEST(HeldFolderMade, ModesHoldUnderAnyUmaskAndDefaultAcl) {
  if (!testsupport::CanActAsOtherUser()) GTEST_SKIP() << "needs root to act as a second user";
  const testsupport::TempFolder tmp("made_modes");
  ::chmod(tmp.Native().c_str(), 0755);
  const auto strangerWrites = [](const std::string& path) {
    return testsupport::AsOtherUser([&] {
             const int fd = ::open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
             if (fd >= 0) ::close(fd);
             return fd >= 0 ? 1 : 0;
           }) == 1;
  };
  const auto modeOf = [](const std::string& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
  };
  const mode_t before = ::umask(0);
  EXPECT_EQ(win::ReplaceWhole(tmp.Native("fresh.txt"), "fresh"), 0);
  EXPECT_EQ(win::MakeFolders(tmp.Native("a/b/settings"), 0700), 0);
  ::umask(before);
  EXPECT_EQ(modeOf(tmp.Native("fresh.txt")), 0644u);
  EXPECT_EQ(modeOf(tmp.Native("a")), 0755u);
  EXPECT_EQ(modeOf(tmp.Native("a/b")), 0755u);
  EXPECT_EQ(modeOf(tmp.Native("a/b/settings")), 0700u);
  EXPECT_FALSE(strangerWrites(tmp.Native("fresh.txt")));

  const std::string shared = tmp.Native("acl");
  ASSERT_EQ(::mkdir(shared.c_str(), 0755), 0);
  Put(shared + "/kept.txt", "old", 0664);
  const std::string acl =
      testsupport::AclBytes({{testsupport::kAclUserObj, 7, testsupport::kAclNoId},
                             {testsupport::kAclUser, 7, kOtherUser},
                             {testsupport::kAclGroupObj, 5, testsupport::kAclNoId},
                             {testsupport::kAclMask, 7, testsupport::kAclNoId},
                             {testsupport::kAclOther, 5, testsupport::kAclNoId}});
  if (::setxattr(shared.c_str(), "system.posix_acl_default", acl.data(), acl.size(), 0) != 0)
    GTEST_SKIP() << "no default ACL here: " << std::strerror(errno);
  EXPECT_EQ(win::ReplaceWhole(shared + "/fresh.txt", "fresh"), 0);
  EXPECT_EQ(win::ReplaceWhole(shared + "/kept.txt", "new"), 0);
  EXPECT_EQ(Read(shared + "/kept.txt"), "new");
  EXPECT_EQ(modeOf(shared + "/kept.txt"), 0664u);
  EXPECT_FALSE(strangerWrites(shared + "/fresh.txt"));
  EXPECT_FALSE(strangerWrites(shared + "/kept.txt"));
}

}  // namespace
