// Who controls a folder, one rule for the root helper's walk and for the held folder: a
// table over owner, mode, sticky bit and who is in the folder's group.
#include "platform/files/foldercontrol.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "platform/files/clientpath.h"
#include "platform/files/groups.h"
#include "platform/files/heldfolder.h"
#include "platform/win/filetimes.h"
#include "tests/support/acl_bytes.h"
#include "tests/support/other_user.h"
#include "tests/support/temp_folder.h"

namespace {

using win::GroupMembers;

constexpr win::UserId kTrustedUser = 1000;
constexpr win::UserId kStrangerUser = 1001;

TEST(FolderControl, OwnerWriteBitsStickyBitAndGroupDecide) {
  const struct {
    const char* name;
    win::UserId owner;
    unsigned mode;
    GroupMembers group;
    bool strangers;
  } cases[] = {
      {"client's 0755", kTrustedUser, 0755, GroupMembers::Strangers, false},
      {"root's 0755", 0, 0755, GroupMembers::Strangers, false},
      {"stranger's 0700", kStrangerUser, 0700, GroupMembers::OnlyTrusted, true},
      {"stranger's sticky 01777", kStrangerUser, 01777, GroupMembers::OnlyTrusted, true},
      {"client's 0777", kTrustedUser, 0777, GroupMembers::OnlyTrusted, true},
      {"client's 0757", kTrustedUser, 0757, GroupMembers::OnlyTrusted, true},
      {"root's sticky 01777", 0, 01777, GroupMembers::Strangers, false},
      {"client's sticky 01777", kTrustedUser, 01777, GroupMembers::Strangers, false},
      {"client's 0775, group of the client alone", kTrustedUser, 0775, GroupMembers::OnlyTrusted,
       false},
      {"client's 0775, group shared with others", kTrustedUser, 0775, GroupMembers::Strangers,
       true},
      {"root's 0770, group shared with others", 0, 0770, GroupMembers::Strangers, true},
      {"root's 0775, group of root and the client", 0, 0775, GroupMembers::OnlyTrusted, false},
      {"client's sticky 01775, group shared with others", kTrustedUser, 01775,
       GroupMembers::Strangers, false},
      {"client's 0755, group shared with others", kTrustedUser, 0755, GroupMembers::Strangers,
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(win::StrangerControls(c.owner, c.mode, c.group, kTrustedUser), c.strangers);
  }
}

TEST(FolderControl, TheGroupDatabaseSaysWhoIsInAGroup) {
  // root's own group holds nobody but root on any system this runs on.
  EXPECT_EQ(win::MembersOf(0, kTrustedUser), GroupMembers::OnlyTrusted);
  // The other user's group holds the other user, a stranger to root.
  EXPECT_EQ(win::MembersOf(testsupport::kOtherGroup, 0), GroupMembers::Strangers);
  EXPECT_EQ(win::MembersOf(testsupport::kOtherGroup, testsupport::kOtherUser) ==
                GroupMembers::OnlyTrusted,
            win::GroupMemberIds(testsupport::kOtherGroup)->size() == 1);
  // A number without a group may be handed to anyone.
  gid_t unknown = 40000;
  while (::getgrgid(unknown) != nullptr) ++unknown;
  EXPECT_EQ(win::MembersOf(unknown, 0), GroupMembers::Strangers);
}

// The one group asked, its listed members, the account list only when they do not answer:
// the same answer as the whole list gives, for every group on the system and every pair of
// root and one of its members or a stranger, asked twice (the second from what was kept).
TEST(FolderControl, AskingForOneGroupAnswersAsTheWholeAccountListDoes) {
  std::vector<gid_t> groups = {0, testsupport::kOtherGroup, 40000};
  ::setgrent();
  while (const struct group* entry = ::getgrent()) groups.push_back(entry->gr_gid);
  ::endgrent();
  for (int round = 0; round < 2; ++round)
    for (const gid_t group : groups) {
      SCOPED_TRACE(group);
      const std::optional<std::vector<uid_t>> all = win::GroupMemberIds(group);
      std::vector<uid_t> trusted = {0, kTrustedUser, testsupport::kOtherUser};
      if (all) trusted.insert(trusted.end(), all->begin(), all->end());
      for (const uid_t user : trusted) {
        const std::optional<bool> others = win::GroupHoldsOthers(group, 0, user);
        ASSERT_EQ(others.has_value(), all.has_value());
        if (!all) continue;
        bool expected = false;
        for (const uid_t member : *all) expected = expected || (member != 0 && member != user);
        EXPECT_EQ(*others, expected) << "trusted " << user;
      }
    }
}

// The root helper's walk and the held folder judge a real folder the same way: root's
// folder open to root's own group is entered, one open to the other user's group is not.
TEST(FolderControl, BothWalksAskTheOneRule) {
  if (!testsupport::CanActAsOtherUser()) GTEST_SKIP() << "needs root to give folders away";
  const testsupport::TempFolder root("control");
  const struct {
    const char* name;
    gid_t group;
    bool entered;
  } cases[] = {
      {"roots", 0, true},
      {"others", testsupport::kOtherGroup, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string open = root.Native(c.name);
    ASSERT_EQ(::mkdir(open.c_str(), 0700), 0);
    ASSERT_EQ(::mkdir((open + "/sub").c_str(), 0755), 0);
    ASSERT_EQ(::chown(open.c_str(), 0, c.group), 0);
    ASSERT_EQ(::chmod(open.c_str(), 0775), 0);
    const win::HeldFolder held(open + "/sub/x");
    EXPECT_EQ(held.Error(), c.entered ? 0 : EPERM);
    const std::u16string wide(root.Wide(std::string(c.name) + "/sub/x"));
    EXPECT_EQ(win::PlaceName(wide, 0).error, c.entered ? 0 : EACCES);
  }
}

// The caller's own group gives no shelter when others are in it too: they may exchange a
// link the caller left in a folder that group may write.
TEST(FolderControl, ALinkInAFolderOfAGroupSharedWithOthersIsNotFollowed) {
  if (!testsupport::CanActAsOtherUser()) GTEST_SKIP() << "needs root to act as a second user";
  const std::optional<std::vector<uid_t>> members = win::GroupMemberIds(testsupport::kOtherGroup);
  if (!members || members->size() < 2) GTEST_SKIP() << "the other user's group holds it alone";
  const testsupport::TempFolder root("control");
  ASSERT_EQ(::chmod(root.Native().c_str(), 0755), 0);
  const std::string shared = root.Native("shared");
  ASSERT_EQ(::mkdir(shared.c_str(), 0775), 0);
  ASSERT_EQ(::mkdir(root.Native("target").c_str(), 0777), 0);
  ASSERT_EQ(::symlink(root.Native("target").c_str(), (shared + "/ln").c_str()), 0);
  ASSERT_EQ(::lchown((shared + "/ln").c_str(), testsupport::kOtherUser, testsupport::kOtherGroup),
            0);
  ASSERT_EQ(::chown(shared.c_str(), testsupport::kOtherUser, testsupport::kOtherGroup), 0);
  ASSERT_EQ(::chmod(shared.c_str(), 0775), 0);
  EXPECT_EQ(testsupport::AsOtherUser([&] { return win::HeldFolder(shared + "/ln/x").Error(); }),
            EPERM);
}

using testsupport::AclBytes;
using testsupport::AclEntry;
constexpr unsigned kUserObj = testsupport::kAclUserObj, kUser = testsupport::kAclUser,
                   kGroupObj = testsupport::kAclGroupObj, kGroup = testsupport::kAclGroup,
                   kMask = testsupport::kAclMask, kOther = testsupport::kAclOther;
constexpr std::uint32_t kNoId = testsupport::kAclNoId;

// With an extended ACL the mode's group bits are its mask: what its entries grant decides.
TEST(FolderControl, AnExtendedAclSaysWhoElseMayWrite) {
  using win::AclWriters;
  const auto with = [](std::vector<AclEntry> more) {
    std::vector<AclEntry> all = {{kUserObj, 7, kNoId}, {kGroupObj, 5, kNoId}, {kOther, 5, kNoId}};
    all.insert(all.end(), more.begin(), more.end());
    return AclBytes(all);
  };
  const struct {
    const char* name;
    std::string acl;
    AclWriters writers;
  } cases[] = {
      {"no named entry", with({}), AclWriters::None},
      {"a stranger may write", with({{kUser, 7, kStrangerUser}, {kMask, 7, kNoId}}),
       AclWriters::Strangers},
      {"a stranger may write, but the mask says no",
       with({{kUser, 7, kStrangerUser}, {kMask, 5, kNoId}}), AclWriters::NoStranger},
      {"a stranger may read", with({{kUser, 5, kStrangerUser}, {kMask, 7, kNoId}}),
       AclWriters::NoStranger},
      {"the trusted user and root may write",
       with({{kUser, 7, kTrustedUser}, {kUser, 7, 0}, {kMask, 7, kNoId}}), AclWriters::NoStranger},
      {"root's group may write", with({{kGroup, 7, 0}, {kMask, 7, kNoId}}), AclWriters::NoStranger},
      {"the other user's group may write",
       with({{kGroup, 7, testsupport::kOtherGroup}, {kMask, 7, kNoId}}), AclWriters::Strangers},
      {"a version not known", AclBytes({{kUser, 7, kStrangerUser}}, 1), AclWriters::Strangers},
      {"cut short", with({{kUser, 7, kStrangerUser}}).substr(0, 30), AclWriters::Strangers},
      {"an entry of a kind not known", with({{kUser, 5, kTrustedUser}, {0x40, 7, kNoId}}),
       AclWriters::Strangers},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(win::AclWritersOf(c.acl.data(), c.acl.size(), 0, kTrustedUser), c.writers);
  }
}

// A default ACL is what a new entry gets in place of the umask: every entry of it counts,
// a minimal one's too, the named ones and the owning group's under its mask.
TEST(FolderControl, ADefaultAclSaysWhoMayWriteWhatIsMadeThere) {
  using win::AclWriters;
  const auto acl = [](unsigned group, unsigned other, std::vector<AclEntry> more) {
    std::vector<AclEntry> all = {
        {kUserObj, 7, kNoId}, {kGroupObj, group, kNoId}, {kOther, other, kNoId}};
    all.insert(all.end(), more.begin(), more.end());
    return AclBytes(all);
  };
  const struct {
    const char* name;
    std::string acl;
    gid_t group;
    AclWriters writers;
  } cases[] = {
      {"minimal, read for the others", acl(5, 5, {}), 0, AclWriters::NoStranger},
      {"minimal, write for the others", acl(5, 7, {}), 0, AclWriters::Strangers},
      {"minimal, write for root's group", acl(7, 5, {}), 0, AclWriters::NoStranger},
      {"minimal, write for the other user's group", acl(7, 5, {}), testsupport::kOtherGroup,
       AclWriters::Strangers},
      {"a stranger may write", acl(5, 5, {{kUser, 6, kStrangerUser}, {kMask, 7, kNoId}}), 0,
       AclWriters::Strangers},
      {"a stranger may write, but the mask says no",
       acl(5, 5, {{kUser, 6, kStrangerUser}, {kMask, 5, kNoId}}), 0, AclWriters::NoStranger},
      {"the trusted user may write", acl(5, 5, {{kUser, 6, kTrustedUser}, {kMask, 7, kNoId}}), 0,
       AclWriters::NoStranger},
      {"the other user's group may write",
       acl(5, 5, {{kGroup, 7, testsupport::kOtherGroup}, {kMask, 7, kNoId}}), 0,
       AclWriters::Strangers},
      {"cut short", acl(5, 5, {}).substr(0, 10), 0, AclWriters::Strangers},
      {"an entry of a kind not known", acl(5, 5, {{0x40, 0, kNoId}}), 0, AclWriters::Strangers},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(win::DefaultAclWritersOf(c.acl.data(), c.acl.size(), c.group, kTrustedUser),
              c.writers);
  }
}

// What may write a file's bytes, on real files of root's: the owner, the mode's others' and
// group's bits (a group with a stranger in it), an access ACL's entries.
TEST(FolderControl, AFileIsTheStrangersWhenOneMayWriteIt) {
  if (!testsupport::CanActAsOtherUser()) GTEST_SKIP() << "needs root to give files away";
  const testsupport::TempFolder root("control");
  const std::string rwUser = AclBytes({{kUserObj, 6, kNoId},
                                       {kUser, 6, testsupport::kOtherUser},
                                       {kGroupObj, 4, kNoId},
                                       {kMask, 6, kNoId},
                                       {kOther, 4, kNoId}});
  const std::string maskedUser = AclBytes({{kUserObj, 6, kNoId},
                                           {kUser, 6, testsupport::kOtherUser},
                                           {kGroupObj, 4, kNoId},
                                           {kMask, 4, kNoId},
                                           {kOther, 4, kNoId}});
  const struct {
    const char* name;
    uid_t owner;
    gid_t group;
    mode_t mode;
    const std::string* acl;
    bool strangers;
  } cases[] = {
      {"root's 0644", 0, 0, 0644, nullptr, false},
      {"root's 0666", 0, 0, 0666, nullptr, true},
      {"root's 0646", 0, 0, 0646, nullptr, true},
      {"root's 0664 of root's group", 0, 0, 0664, nullptr, false},
      {"root's 0664 of the other user's group", 0, testsupport::kOtherGroup, 0664, nullptr, true},
      {"the other user's 0600", testsupport::kOtherUser, 0, 0600, nullptr, true},
      {"root's 0644, an ACL lets the other user write", 0, 0, 0644, &rwUser, true},
      {"root's 0644, an ACL the mask keeps from writing", 0, 0, 0644, &maskedUser, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = root.Native(c.name);
    const int made = ::open(path.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600);
    ASSERT_GE(made, 0);
    ::close(made);
    ASSERT_EQ(::chown(path.c_str(), c.owner, c.group), 0);
    ASSERT_EQ(::chmod(path.c_str(), c.mode), 0);
    if (c.acl != nullptr &&
        ::setxattr(path.c_str(), "system.posix_acl_access", c.acl->data(), c.acl->size(), 0) != 0)
      GTEST_SKIP() << "the file system keeps no ACLs: " << std::strerror(errno);
    for (const int flags : {O_RDONLY, O_PATH}) {
      const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
      ASSERT_GE(fd, 0);
      struct stat status {};
      ASSERT_EQ(::fstat(fd, &status), 0);
      EXPECT_EQ(win::StrangerMayWriteFile(fd, status, 0), c.strangers) << "flags " << flags;
      ::close(fd);
    }
  }
}

// A folder of root's, 0755, whose default ACL gives the other user write on what is made in
// it: no walk goes through it, and it is no private folder; without the default ACL it is
// root's alone again.
TEST(FolderControl, AFolderADefaultAclOpensToAStrangerIsTheStrangers) {
  if (!testsupport::CanActAsOtherUser()) GTEST_SKIP() << "needs root to act as a second user";
  const testsupport::TempFolder root("control");
  ASSERT_EQ(::chmod(root.Native().c_str(), 0755), 0);
  const std::string acl = AclBytes({{kUserObj, 7, kNoId},
                                    {kUser, 6, testsupport::kOtherUser},
                                    {kGroupObj, 5, kNoId},
                                    {kMask, 7, kNoId},
                                    {kOther, 5, kNoId}});
  const std::string shared = root.Native("shared");
  ASSERT_EQ(::mkdir(shared.c_str(), 0755), 0);
  ASSERT_EQ(::mkdir((shared + "/sub").c_str(), 0755), 0);
  if (::setxattr(shared.c_str(), "system.posix_acl_default", acl.data(), acl.size(), 0) != 0)
    GTEST_SKIP() << "the file system keeps no ACLs: " << std::strerror(errno);
  const int fd = ::open(shared.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  struct stat status {};
  ASSERT_EQ(::fstat(fd, &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0755u) << "a default ACL leaves the mode as it was";
  EXPECT_TRUE(win::StrangersMayWrite(fd, status, 0));
  EXPECT_TRUE(win::StrangerControls(fd, status, 0));
  ::close(fd);
  EXPECT_EQ(win::HeldFolder(shared + "/sub/x").Refused().cause,
            win::Refusal::Cause::FolderOthersMayExchange);
  EXPECT_EQ(win::PlaceName(root.Wide("shared/sub/x"), 0).error, EACCES);
  std::string why;
  EXPECT_FALSE(win::IsPrivateFolder(root.Wide("shared"), why));
  ASSERT_EQ(::removexattr(shared.c_str(), "system.posix_acl_default"), 0);
  EXPECT_EQ(win::HeldFolder(shared + "/sub/x").Error(), 0);
  EXPECT_EQ(win::PlaceName(root.Wide("shared/sub/x"), 0).error, 0);
  EXPECT_TRUE(win::IsPrivateFolder(root.Wide("shared"), why)) << why;
}

// A folder of root's, 0755, that an ACL lets the other user write: every walk refuses to
// go through it or follow a link in it, as for a folder its mode opens to them, and a folder
// below it is no private one; the folder one above the last or the last one itself.
TEST(FolderControl, AFolderAnAclOpensToAStrangerIsTheStrangers) {
  if (!testsupport::CanActAsOtherUser()) GTEST_SKIP() << "needs root to act as a second user";
  const testsupport::TempFolder root("control");
  ASSERT_EQ(::chmod(root.Native().c_str(), 0755), 0);
  const std::string acl = AclBytes({{kUserObj, 7, kNoId},
                                    {kUser, 7, testsupport::kOtherUser},
                                    {kGroupObj, 5, kNoId},
                                    {kMask, 7, kNoId},
                                    {kOther, 5, kNoId}});
  const std::string above = root.Native("above"), last = root.Native("last");
  for (const std::string& folder : {above, above + "/sub", last, root.Native("target")})
    ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
  ASSERT_EQ(::symlink(root.Native("target").c_str(), (last + "/ln").c_str()), 0);
  for (const std::string& folder : {above, last}) {
    if (::setxattr(folder.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0) != 0)
      GTEST_SKIP() << "the file system keeps no ACLs: " << std::strerror(errno);
  }
  struct stat status {};
  ASSERT_EQ(::stat(above.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0775u) << "the mask shows as the group's bits";
  // Root enters no folder whose name sits in it, and follows no link there.
  EXPECT_EQ(win::HeldFolder(above + "/sub/x").Error(), EPERM);
  EXPECT_EQ(win::HeldFolder(above + "/sub/x").Refused().cause,
            win::Refusal::Cause::FolderOthersMayExchange);
  EXPECT_EQ(win::HeldFolder(last + "/ln/x").Refused().cause,
            win::Refusal::Cause::LinkInFolderOthersControl);
  EXPECT_EQ(win::PlaceName(root.Wide("above/sub/x"), 0).error, EACCES);
  EXPECT_EQ(win::PlaceTarget(root.Wide("last/ln"), 0).error, EACCES);
  std::string why;
  EXPECT_FALSE(win::IsPrivateFolder(root.Wide("above/sub"), why));
  EXPECT_FALSE(win::IsPrivateFolder(root.Wide("last"), why));
  EXPECT_NE(why.find("can be written by other users"), std::string::npos) << why;
  // The same folders without the ACL are root's alone.
  for (const std::string& folder : {above, last})
    ASSERT_EQ(::removexattr(folder.c_str(), "system.posix_acl_access"), 0);
  ASSERT_EQ(::chmod(above.c_str(), 0755), 0);
  ASSERT_EQ(::chmod(last.c_str(), 0755), 0);
  EXPECT_EQ(win::HeldFolder(above + "/sub/x").Error(), 0);
  EXPECT_EQ(win::HeldFolder(last + "/ln/x").Error(), 0);
  EXPECT_EQ(win::PlaceName(root.Wide("above/sub/x"), 0).error, 0);
  EXPECT_TRUE(win::IsPrivateFolder(root.Wide("above/sub"), why)) << why;
}

}  // namespace
