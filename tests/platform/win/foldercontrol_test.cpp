// Who controls a folder, one rule for the root helper's walk and for the held folder: a
// table over owner, mode, sticky bit and who is in the folder's group.
#include "platform/win/foldercontrol.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/win/clientpath.h"
#include "platform/win/groups.h"
#include "platform/win/heldfolder.h"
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

}  // namespace
