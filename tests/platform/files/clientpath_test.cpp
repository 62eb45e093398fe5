// A client's path is walked on descriptors and passes a link only when the link and the
// folder holding it belong to the administrator or to the client. Links of other owners
// are made with lchown, so the owners that matter need the administrator to run.
#include "platform/files/clientpath.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "platform/files/clientfiles.h"
#include "tests/support/other_user.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

constexpr win::UserId kClient = 65534;
constexpr uid_t kStranger = 12345;

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Another process doing `move` again and again, as fast as it can, while it lives; as the
// administrator, who may move any name. It stands still between two moves when asked.
class Racer : public testsupport::Mover {
 public:
  explicit Racer(const std::function<void()>& move) : Mover(move, 0) {}
  bool Running() const { return Started(); }
};

void Exchange(const fs::path& a, const fs::path& b) {
  syscall(SYS_renameat2, AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE);
}

class ClientPath : public testing::Test {
 protected:
  void SetUp() override {
    if (geteuid() != 0) GTEST_SKIP() << "needs the administrator to give links to other users";
    fs::create_directories(tmp.path() / "outside" / "inner");
    std::ofstream(tmp.path() / "outside" / "file") << "outside";
  }
  // A link to the outside folder, owned by `owner`, in a folder owned by `folderOwner`
  // with `folderMode` (its group the owner's number, or `group`).
  fs::path Link(const std::string& name, uid_t owner, uid_t folderOwner, mode_t folderMode = 0755,
                gid_t group = static_cast<gid_t>(-1)) {
    const fs::path folder = tmp.path() / ("in-" + name);
    fs::create_directories(folder);
    const gid_t folderGroup = group == static_cast<gid_t>(-1) ? folderOwner : group;
    EXPECT_EQ(chown(folder.c_str(), folderOwner, folderGroup), 0);
    EXPECT_EQ(chmod(folder.c_str(), folderMode), 0);
    const fs::path link = folder / name;
    fs::create_directory_symlink(tmp.path() / "outside", link);
    EXPECT_EQ(lchown(link.c_str(), owner, owner), 0);
    return link;
  }
  std::u16string W(const fs::path& path) const { return path.u16string(); }

  testsupport::TempFolder tmp{"clientpath"};
};

TEST_F(ClientPath, FollowsOnlyLinksOfTheAdministratorOrTheClientInTheirFolders) {
  struct Case {
    const char* name;
    uid_t owner;
    uid_t folderOwner;
    bool followed;
    mode_t folderMode = 0755;
    gid_t group = static_cast<gid_t>(-1);  // the folder owner's number
  };
  // Whoever may write a folder without the sticky bit may swap its links: it is theirs.
  const Case cases[] = {
      {"root-in-root", 0, 0, true},
      {"client-in-client", kClient, kClient, true},
      {"client-in-root", kClient, 0, true},
      {"root-in-client", 0, kClient, true},
      {"stranger-in-root", kStranger, 0, false},
      {"stranger-in-client", kStranger, kClient, false},
      {"client-in-stranger", kClient, kStranger, false},
      {"root-in-stranger", 0, kStranger, false},
      {"client-in-client-open-to-all", kClient, kClient, false, 0777},
      {"root-in-root-open-to-a-strangers-group", 0, 0, false, 0775, kStranger},
      {"root-in-root-open-to-roots-group", 0, 0, true, 0775, 0},
      {"client-in-root-open-to-others", kClient, 0, false, 0757},
      {"client-in-root-sticky-open-to-all", kClient, 0, true, 01777},
      {"client-in-client-sticky-open-to-all", kClient, kClient, true, 01777},
      {"stranger-in-root-sticky-open-to-all", kStranger, 0, false, 01777},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path link = Link(c.name, c.owner, c.folderOwner, c.folderMode, c.group);
    const win::PlacedName placed = win::PlaceName(W(link / "inner" / "x"), kClient);
    EXPECT_EQ(placed.Placed(), c.followed);
    EXPECT_EQ(placed.error, c.followed ? 0 : EACCES);
    EXPECT_EQ(win::ForceClientFolders(W(link / "made" / c.name), kClient), c.followed);
    EXPECT_EQ(fs::is_directory(tmp.path() / "outside" / "made" / c.name), c.followed);
  }
}

// A folder is entered, and one made, only from a folder no stranger controls; the last
// name of a path lies in such a folder too.
TEST_F(ClientPath, FoldersAreEnteredAndMadeOnlyFromFoldersNoStrangerControls) {
  struct Case {
    const char* name;
    uid_t holderOwner;
    mode_t holderMode;
    bool entered;
    gid_t group = 0;
  };
  const Case cases[] = {
      {"root's", 0, 0755, true},
      {"client's", kClient, 0755, true},
      {"root's, sticky, open to all", 0, 01777, true},
      {"client's, open to all", kClient, 0777, false},
      {"root's, open to a stranger's group", 0, 0775, false, kStranger},
      {"root's, open to root's group", 0, 0775, true},
      {"stranger's", kStranger, 0755, false},
      {"stranger's, sticky", kStranger, 01755, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path holder = tmp.path() / ("holder-" + std::to_string(&c - cases));
    fs::create_directories(holder / "sub");
    ASSERT_EQ(chown(holder.c_str(), c.holderOwner, c.group), 0);
    ASSERT_EQ(chmod(holder.c_str(), c.holderMode), 0);
    const win::PlacedName last = win::PlaceName(W(holder / "sub"), kClient);
    EXPECT_EQ(last.error, c.entered ? 0 : EACCES);
    const win::PlacedName below = win::PlaceName(W(holder / "sub" / "x"), kClient);
    EXPECT_EQ(below.error, c.entered ? 0 : EACCES);
    EXPECT_EQ(win::ForceClientFolders(W(holder / "made" / "deeper"), kClient), c.entered);
    EXPECT_EQ(fs::exists(holder / "made"), c.entered);
    EXPECT_EQ(win::CreateClientFile(W(holder / "sub" / "new"), kClient).error,
              c.entered ? 0 : EACCES);
  }
}

TEST_F(ClientPath, LinkAtTheNameIsFollowedForOpeningOnlyUnderTheSameRule) {
  for (const bool trusted : {true, false}) {
    SCOPED_TRACE(trusted ? "the client's link" : "a stranger's link");
    const fs::path folder = tmp.path() / (trusted ? "mine" : "theirs");
    fs::create_directories(folder);
    const fs::path link = folder / "log";
    fs::create_symlink(tmp.path() / "outside" / "file", link);
    ASSERT_EQ(lchown(link.c_str(), trusted ? kClient : kStranger, 0), 0);
    for (const int access : {0, 1, 2}) {
      const win::ClientFile opened = win::OpenClientFile(W(link), access, kClient);
      EXPECT_EQ(opened.file.Valid(), trusted) << access;
      EXPECT_EQ(opened.error, trusted ? 0 : EACCES) << access;
    }
    // Creating replaces the link itself either way.
    const win::ClientFile created = win::CreateClientFile(W(link), kClient);
    EXPECT_TRUE(created.file.Valid());
    EXPECT_FALSE(fs::is_symlink(link));
    EXPECT_EQ(ReadAll(tmp.path() / "outside" / "file"), "outside");
  }
}

// A file with a second name may be someone else's doing (where hard links to others'
// files are allowed): it is written only when it is the client's own, which the client
// could write itself anyway; reading stays possible, outside a stranger's folder.
TEST_F(ClientPath, AFileWithASecondNameIsWrittenOnlyWhenItIsTheClients) {
  struct Case {
    const char* name;
    uid_t fileOwner;
    uid_t folderOwner;
    win::UserId client;
    bool secondName;
    bool written;
  };
  const Case cases[] = {
      {"administrator's file in a stranger's folder", 0, kStranger, kClient, true, false},
      {"administrator's file in the client's folder", 0, kClient, kClient, true, false},
      {"administrator's file in the administrator's folder, served the administrator", 0, 0, 0,
       true, false},
      {"stranger's file in the stranger's folder", kStranger, kStranger, kClient, true, false},
      {"client's file in a stranger's folder", kClient, kStranger, kClient, true, true},
      {"client's file in the client's folder", kClient, kClient, kClient, true, true},
      {"one name only, served the administrator", 0, 0, 0, false, true},
  };
  int index = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path folder = tmp.path() / ("folder" + std::to_string(++index));
    fs::create_directories(folder);
    fs::permissions(folder, fs::perms::all | fs::perms::sticky_bit);
    ASSERT_EQ(chown(folder.c_str(), c.folderOwner, c.folderOwner), 0);
    const fs::path original = tmp.path() / ("original" + std::to_string(index));
    std::ofstream(original) << "original";
    ASSERT_EQ(chown(original.c_str(), c.fileOwner, c.fileOwner), 0);
    const fs::path file = folder / "setup.log";
    if (c.secondName)
      fs::create_hard_link(original, file);
    else
      fs::rename(original, file);
    // A stranger's folder is theirs, whatever it holds: nothing there is opened at all.
    const bool theirs = c.folderOwner == kStranger;
    for (const int access : {1, 2}) {
      const win::ClientFile opened = win::OpenClientFile(W(file), access, c.client);
      EXPECT_EQ(opened.file.Valid(), c.written && !theirs) << access;
      EXPECT_EQ(opened.error, c.written && !theirs ? 0 : EACCES) << access;
    }
    EXPECT_EQ(win::OpenClientFile(W(file), 0, c.client).file.Valid(), !theirs);
    EXPECT_EQ(ReadAll(file), "original");
  }
}

TEST_F(ClientPath, RelativeAbsoluteChainedAndLoopingLinks) {
  const fs::path base = tmp.path() / "links";
  fs::create_directories(base);
  fs::create_directory_symlink("../outside", base / "relative");
  fs::create_directory_symlink(tmp.path() / "outside", base / "absolute");
  fs::create_directory_symlink("relative", base / "chained");
  fs::create_directory_symlink("loop", base / "loop");
  for (const char* name : {"relative", "absolute", "chained"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(win::OpenClientFile(W(base / name / "file"), 0, kClient).file.Valid());
  }
  EXPECT_EQ(win::PlaceName(W(base / "loop" / "x"), kClient).error, ELOOP);
  EXPECT_EQ(win::PlaceName(u"/", kClient).error, EINVAL);
  EXPECT_EQ(win::PlaceName(W(base / "relative" / ".."), kClient).error, EINVAL);
  EXPECT_EQ(win::PlaceName(W(base / "missing" / "x"), kClient).error, ENOENT);
}

// Another process trades a folder of the path for a stranger's link to the outside and
// back, as fast as it can, while files are created below it again and again: none lands
// outside. Now and then it stands still with the folder in place: that create succeeds.
TEST_F(ClientPath, AFolderSwappedForAStrangersLinkMeanwhileIsNotFollowed) {
  const fs::path tree = tmp.path() / "tree";
  const fs::path sub = tree / "sub";
  const fs::path link = tree / "sub.link";
  fs::create_directories(sub);
  fs::create_directory_symlink(tmp.path() / "outside", link);
  ASSERT_EQ(lchown(link.c_str(), kStranger, kStranger), 0);
  int created = 0;
  const auto round = [&] {
    const bool made = win::CreateClientFile(W(sub / "x"), kClient).file.Valid();
    created += made ? 1 : 0;
    win::ForceClientFolders(W(sub / "made"), kClient);
    win::DeleteClientFile(W(sub / "file"), kClient);
    return made;
  };
  {
    // There and back in one move: between two moves the folder is in its place.
    Racer swapper([&] {
      Exchange(sub, link);
      Exchange(sub, link);
    });
    ASSERT_TRUE(swapper.Running());
    for (int done = 0; done < 500; ++done) {
      round();
      if (done % 50 != 49) continue;
      ASSERT_TRUE(swapper.WhileStill([&] { EXPECT_TRUE(round()) << "round " << done; }));
    }
  }
  EXPECT_FALSE(fs::exists(tmp.path() / "outside" / "x"));
  EXPECT_FALSE(fs::exists(tmp.path() / "outside" / "made"));
  EXPECT_EQ(ReadAll(tmp.path() / "outside" / "file"), "outside");
  EXPECT_GT(created, 0);
}

// ".." takes back the name before it in the text: through the client's own link "l" to
// deep/inner, "l/../x" is the "x" beside the link, not deep/x. One that climbs above "/"
// is refused.
TEST_F(ClientPath, ParentNamesAreTakenBackInTheText) {
  const fs::path deep = tmp.path() / "deep";
  fs::create_directories(deep / "inner");
  const fs::path link = tmp.path() / "mine" / "l";
  fs::create_directories(link.parent_path());
  fs::create_directory_symlink(deep / "inner", link);
  ASSERT_EQ(lchown(link.c_str(), kClient, kClient), 0);
  const std::u16string viaLink = W(link) + u"/../";
  EXPECT_TRUE(win::CreateClientFile(viaLink + u"made.txt", kClient).file.Valid());
  EXPECT_TRUE(win::ForceClientFolders(viaLink + u"folder/./sub/../other", kClient));
  EXPECT_TRUE(fs::is_regular_file(link.parent_path() / "made.txt"));
  EXPECT_TRUE(fs::is_directory(link.parent_path() / "folder" / "other"));
  EXPECT_FALSE(fs::exists(link.parent_path() / "folder" / "sub"));
  EXPECT_FALSE(fs::exists(deep / "made.txt"));
  EXPECT_FALSE(fs::exists(deep / "folder"));
  // Through the link and back again.
  EXPECT_TRUE(win::OpenClientFile(W(link) + u"/../l/../made.txt", 0, kClient).file.Valid());

  // A walk that let the kernel climb would make this folder at the top.
  const std::string top = "clientpath-above-" + std::to_string(getpid());
  // As many ".." as the temporary folder has names: back at "/", and then one more.
  std::string climbing = tmp.path().string();
  const auto names = tmp.path().relative_path();
  for (auto name = names.begin(); name != names.end(); ++name) climbing += "/..";
  const std::string paths[] = {"/../" + top, climbing + "/../" + top, "/a/b/../../../" + top,
                               "/.."};
  for (const std::string& native : paths) {
    SCOPED_TRACE(native);
    const std::u16string path = W(native);
    EXPECT_EQ(win::PlaceName(path, kClient).error, EINVAL);
    EXPECT_EQ(win::OpenFolder(path, kClient, true).error, EINVAL);
    EXPECT_EQ(win::OpenClientFile(path, 0, kClient).error, EINVAL);
  }
  EXPECT_FALSE(fs::exists("/" + top));
  fs::remove_all("/" + top);
}

// The rounds of a race test: a few in a normal run, as many as CLIENTPATH_RACE_ROUNDS asks
// for by hand.
int RaceRounds() {
  const char* asked = std::getenv("CLIENTPATH_RACE_ROUNDS");
  return asked != nullptr && std::atoi(asked) > 0 ? std::atoi(asked) : 500;
}

// What only the administrator may reach, beside everything the tests name; the walk must
// never touch it, whatever another process does to the path meanwhile.
struct Guarded {
  explicit Guarded(const fs::path& folder) : folder(folder) {
    fs::create_directories(folder / "tree" / "a");
    for (const char* name : {"log", "delete.me"}) std::ofstream(folder / name) << "secret";
    fs::permissions(folder, fs::perms::owner_all);
  }
  void ExpectUntouched() const {
    EXPECT_EQ(ReadAll(folder / "log"), "secret");
    EXPECT_EQ(ReadAll(folder / "delete.me"), "secret");
    EXPECT_TRUE(fs::is_directory(folder / "tree" / "a"));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 3);
  }
  // Every file operation on names inside `through`, a path that leads to the guarded
  // folder only if the walk goes astray; how many appends succeeded.
  int EveryOperation(const std::u16string& through) const {
    int appended = 0;
    win::ClientFile file = win::OpenClientFile(through + u"log", 1, kClient);
    if (file.file.Valid() && lseek(file.file.Get(), 0, SEEK_END) >= 0 &&
        write(file.file.Get(), "!", 1) == 1)
      ++appended;
    win::OpenClientFile(through + u"log", 2, kClient);
    win::CreateClientFile(through + u"new", kClient);
    win::DeleteClientFile(through + u"delete.me", kClient);
    win::ForceClientFolders(through + u"made/deeper", kClient);
    win::RemoveClientFolderTree(through + u"tree", kClient);
    win::RemoveClientFolder(through + u"tree/a", kClient);
    return appended;
  }
  fs::path folder;
};

// share (everyone's, sticky) holds the stranger's work/a/b; the stranger moves b to
// share/b and back while the client names work/a/b/../../guarded: only the text counts,
// which names work/guarded, never the guarded folder beside share.
TEST_F(ClientPath, AParentFolderMovedMeanwhileDoesNotSteerTheWalk) {
  const Guarded guarded(tmp.path() / "guarded");
  const fs::path share = tmp.path() / "share";
  fs::create_directories(share / "work" / "a" / "b");
  fs::permissions(share, fs::perms::all | fs::perms::sticky_bit);
  for (const fs::path& folder : {share / "work", share / "work" / "a", share / "work" / "a" / "b"})
    ASSERT_EQ(chown(folder.c_str(), kStranger, kStranger), 0);
  const fs::path b = share / "work" / "a" / "b";
  const fs::path moved = share / "b";
  {
    const Racer mover([&] {
      rename(b.c_str(), moved.c_str());
      rename(moved.c_str(), b.c_str());
    });
    ASSERT_TRUE(mover.Running());
    for (int round = 0, rounds = RaceRounds(); round < rounds; ++round)
      EXPECT_EQ(guarded.EveryOperation(W(b) + u"/../../guarded/"), 0);
  }
  guarded.ExpectUntouched();
}

// In a folder the stranger may write (no sticky bit), the stranger exchanges the client's
// links (to the "ok" folder and to a file in it) with their own (to the guarded folder and
// its log): no link there is followed at all.
TEST_F(ClientPath, AClientsLinkExchangedForAStrangersMeanwhileIsNotFollowed) {
  const Guarded guarded(tmp.path() / "guarded");
  const fs::path ok = tmp.path() / "ok";
  fs::create_directories(ok);
  std::ofstream(ok / "log") << "ok";
  const fs::path open = tmp.path() / "open";
  fs::create_directories(open);
  fs::permissions(open, fs::perms::all);
  const auto link = [&](const fs::path& target, const char* name, uid_t owner) {
    fs::create_symlink(target, open / name);
    EXPECT_EQ(lchown((open / name).c_str(), owner, owner), 0);
  };
  link(ok, "folder", kClient);
  link(guarded.folder, "folder.theirs", kStranger);
  link(ok / "log", "file", kClient);
  link(guarded.folder / "log", "file.theirs", kStranger);
  int appended = 0;
  {
    const Racer exchanger([&] {
      Exchange(open / "folder", open / "folder.theirs");
      Exchange(open / "file", open / "file.theirs");
    });
    ASSERT_TRUE(exchanger.Running());
    for (int round = 0, rounds = RaceRounds(); round < rounds; ++round) {
      appended += guarded.EveryOperation(W(open / "folder") + u"/");
      for (const int access : {1, 2}) {
        const win::ClientFile file = win::OpenClientFile(W(open / "file"), access, kClient);
        if (file.file.Valid() && lseek(file.file.Get(), 0, SEEK_END) >= 0 &&
            write(file.file.Get(), "!", 1) == 1)
          ++appended;
      }
    }
  }
  guarded.ExpectUntouched();
  // Even the client's own links: the stranger may swap them, so they are the stranger's.
  EXPECT_EQ(appended, 0);
}

}  // namespace
