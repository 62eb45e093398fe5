#include "platform/files/wholefile.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "tests/support/other_user.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void Put(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// The names in a folder, so a test sees that no scratch was left.
int Count(const fs::path& folder) {
  int count = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder)) ++count;
  return count;
}

bool WriteWhole(const std::string& target, const std::string& text) {
  win::WholeFile file(target);
  return file.IsOpen() && file.Write(text) && file.Commit();
}

TEST(WholeFile, ANewFileIsWrittenAndNoScratchStays) {
  const testsupport::TempFolder folder;
  const std::string target = folder.Native("out.xml");
  ASSERT_TRUE(WriteWhole(target, "<dict/>"));
  EXPECT_EQ(Read(target), "<dict/>");
  EXPECT_EQ(Count(folder.path()), 1);
}

TEST(WholeFile, WithoutCommitTheOldFileStaysAndTheScratchGoes) {
  const testsupport::TempFolder folder;
  const std::string target = folder.Native("out.xml");
  Put(target, "old");
  {
    win::WholeFile file(target);
    ASSERT_TRUE(file.Write("new"));
    EXPECT_TRUE(fs::exists(file.ScratchPath()));
  }
  EXPECT_EQ(Read(target), "old");
  EXPECT_EQ(Count(folder.path()), 1);
}

TEST(WholeFile, TheNewFileKeepsTheOldOnesPermissions) {
  const testsupport::TempFolder folder;
  for (const mode_t mode : {0600, 0640, 0604}) {
    const std::string target = folder.Native("private");
    Put(target, "old");
    ASSERT_EQ(::chmod(target.c_str(), mode), 0);
    ASSERT_TRUE(WriteWhole(target, "new"));
    struct stat status {};
    ASSERT_EQ(::stat(target.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, mode);
    EXPECT_EQ(Read(target), "new");
  }
}

TEST(WholeFile, ALinkStaysALinkAndItsFileTakesTheBytes) {
  const testsupport::TempFolder folder;
  fs::create_directory(folder.path() / "real");
  const std::string file = folder.Native("real/data.xml");
  Put(file, "old");
  // A chain, one of them relative, and a link to a name that does not exist yet.
  fs::create_symlink(file, folder.path() / "first");
  fs::create_symlink("first", folder.path() / "second");
  fs::create_symlink(folder.path() / "real" / "later.xml", folder.path() / "dangling");
  ASSERT_TRUE(WriteWhole(folder.Native("second"), "new"));
  EXPECT_TRUE(fs::is_symlink(folder.path() / "first"));
  EXPECT_TRUE(fs::is_symlink(folder.path() / "second"));
  EXPECT_EQ(Read(file), "new");
  ASSERT_TRUE(WriteWhole(folder.Native("dangling"), "made"));
  EXPECT_TRUE(fs::is_symlink(folder.path() / "dangling"));
  EXPECT_EQ(Read(folder.Native("real/later.xml")), "made");
  EXPECT_EQ(Count(folder.path()), 4);
  EXPECT_EQ(Count(folder.path() / "real"), 2);
}

TEST(WholeFile, APipeIsWrittenStraightAndCopiedIntoFromANamedScratch) {
  const testsupport::TempFolder folder;
  const std::string pipe = folder.Native("pipe");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  for (const bool named : {false, true}) {
    std::string got;
    std::thread reader([&] { got = Read(pipe); });
    win::WholeFile::Options options;
    if (named) options.scratchWhenDirect = folder.Native("beside");
    win::WholeFile file(pipe, options);
    EXPECT_TRUE(file.IsDirect());
    EXPECT_EQ(file.ScratchPath().empty(), !named);
    if (named) Put(file.ScratchPath(), "by name");  // as a writer that opens a name does
    EXPECT_TRUE(named || file.Write("straight"));
    EXPECT_TRUE(file.Commit());
    reader.join();
    EXPECT_EQ(got, named ? "by name" : "straight");
    EXPECT_TRUE(fs::is_fifo(pipe));
    EXPECT_EQ(Count(folder.path()), 1);
  }
}

// Standard output sent to a file while it lives.
class StandardOutputInto {
 public:
  explicit StandardOutputInto(const std::string& path) : m_saved(::dup(STDOUT_FILENO)) {
    std::fflush(stdout);
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(fd, STDOUT_FILENO);
    ::close(fd);
  }
  ~StandardOutputInto() {
    std::fflush(stdout);
    ::dup2(m_saved, STDOUT_FILENO);
    ::close(m_saved);
  }

 private:
  int m_saved;
};

TEST(WholeFile, StandardOutputByAnyNameIsWrittenThroughItsRedirection) {
  const testsupport::TempFolder folder;
  const std::string redirected = folder.Native("redirected");
  for (const char* name : {"/dev/stdout", "/proc/self/fd/1", "/dev/fd/1"}) {
    SCOPED_TRACE(name);
    {
      const StandardOutputInto into(redirected);
      win::WholeFile file(name);
      EXPECT_TRUE(file.IsStandardOutput());
      EXPECT_TRUE(file.ScratchPath().empty());
      EXPECT_TRUE(file.Write("data"));
      EXPECT_TRUE(file.Commit());
    }
    EXPECT_EQ(Read(redirected), "data");
    EXPECT_TRUE(fs::is_symlink("/dev/stdout"));
  }
  // The redirected file named directly is that file too: written through, not replaced.
  const StandardOutputInto into(redirected);
  win::WholeFile file(redirected);
  EXPECT_TRUE(file.IsStandardOutput());
}

// A pipe named through this process's descriptors (/dev/fd/N, /dev/stderr) is written
// straight, as standard output is: the name is the descriptor's, no file's in a folder.
TEST(WholeFile, APipeNamedThroughADescriptorIsWrittenStraight) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  const win::Descriptor read(fds[0]);
  win::Descriptor write(fds[1]);
  const int saved = ::dup(STDERR_FILENO);
  ASSERT_EQ(::dup2(fds[1], STDERR_FILENO), STDERR_FILENO);
  std::string got;
  for (const std::string& name : {"/dev/fd/" + std::to_string(fds[1]),
                                  std::string("/proc/self/fd/2"), std::string("/dev/stderr")}) {
    win::WholeFile file(name);
    if (!file.IsOpen()) got += name + ": " + std::strerror(file.Error()) + "\n";
    got += file.IsDirect() && !file.IsStandardOutput() && file.ScratchPath().empty() ? "" : "?";
    if (file.Write(name) && file.Commit()) got += ">";
  }
  ::dup2(saved, STDERR_FILENO);
  ::close(saved);
  write = win::Descriptor();
  char buffer[256];
  for (ssize_t n; (n = ::read(read.Get(), buffer, sizeof buffer)) > 0;)
    got.append(buffer, static_cast<std::size_t>(n));
  EXPECT_EQ(got, ">>>/dev/fd/" + std::to_string(fds[1]) + "/proc/self/fd/2/dev/stderr");
}

// Standard output is told by what the walk reached: a name whose walk is refused (another
// user's link in a shared folder) is refused whether or not it leads to standard output.
TEST(WholeFile, StandardOutputReachedThroughARefusedLinkIsRefused) {
  if (!testsupport::CanActAsOtherUser()) GTEST_SKIP() << "needs root to act as a second user";
  const testsupport::TempFolder folder;
  const std::string shared = folder.Native("shared");
  ASSERT_EQ(::mkdir(shared.c_str(), 0777), 0);
  ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
  const std::string log = shared + "/log.txt";
  const std::string link = shared + "/out.html";
  ASSERT_EQ(testsupport::AsOtherUser([&] { return ::symlink("log.txt", link.c_str()); }), 0);
  for (const bool intoLog : {true, false}) {
    SCOPED_TRACE(intoLog ? "standard output is the log" : "standard output is elsewhere");
    const StandardOutputInto into(intoLog ? log : folder.Native("elsewhere"));
    win::WholeFile file(link);
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(file.Error(), EPERM);
    EXPECT_EQ(file.Refused().cause, win::Refusal::Cause::StrangersLinkInSticky);
    EXPECT_FALSE(file.Write("<html/>"));
    EXPECT_FALSE(file.Commit());
  }
  EXPECT_EQ(Read(log), "");
}

TEST(WholeFile, NamesThatCannotBeWrittenSayWhy) {
  const testsupport::TempFolder folder;
  const struct {
    std::string target;
    int error;
  } cases[] = {{folder.Native("missing/out.xml"), ENOENT}, {folder.Native(), EISDIR}, {"", ENOENT}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target);
    win::WholeFile file(c.target);
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(file.Error(), c.error);
    EXPECT_FALSE(file.Commit());
  }
}

TEST(WholeFile, ATargetOfTheLongestNamesIsWrittenThroughAScratchOfOurs) {
  const testsupport::TempFolder folder;
  for (const std::size_t length : {235u, 236u, 240u, 254u, 255u}) {
    SCOPED_TRACE(length);
    const std::string target = folder.Native(std::string(length, 'n'));
    Put(target, "old");
    {
      win::WholeFile file(target);
      ASSERT_TRUE(file.IsOpen()) << std::strerror(file.Error());
      EXPECT_TRUE(win::IsScratchName(fs::path(file.ScratchPath()).filename().string()));
      EXPECT_TRUE(file.Write("new"));
      EXPECT_TRUE(file.Commit()) << std::strerror(file.Error());
    }
    EXPECT_EQ(Read(target), "new");
    EXPECT_EQ(Count(folder.path()), 1);
    fs::remove(target);
  }
}

// Runs work as a second user (nobody, with the given extra group) in a child; its answer
// is the child's exit status.
int AsSecondUser(gid_t group, const std::function<int()>& work) {
  const pid_t child = ::fork();
  if (child == 0) {
    if (::setgroups(1, &group) != 0 || ::setresgid(65534, 65534, 65534) != 0 ||
        ::setresuid(65534, 65534, 65534) != 0)
      ::_exit(120);
    ::_exit(work());
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct Owner {
  uid_t user;
  gid_t group;
};

Owner OwnerOf(const std::string& path) {
  struct stat status {};
  ::stat(path.c_str(), &status);
  return {status.st_uid, status.st_gid};
}

// What a plain write refuses is refused, and a file is never handed to another owner: a
// member of a group-writable folder may not take over another user's file by replacing it.
TEST(WholeFile, AFileTheUserMayNotWriteOrWhoseOwnerCannotBeKeptIsRefused) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as a second user";
  const testsupport::TempFolder folder;
  constexpr gid_t kShared = 4242;
  ASSERT_EQ(::chmod(folder.Native().c_str(), 0755), 0);
  const struct {
    const char* name;
    uid_t user;
    gid_t group;
    mode_t mode;
    int error;  // 0: written
  } cases[] = {
      {"own read-only", 65534, 65534, 0444, EACCES},
      {"another's, group-writable", 0, kShared, 0664, EPERM},
      {"another's, the group's too", 0, 0, 0666, EPERM},
      {"another's, not writable", 0, kShared, 0644, EACCES},
      {"own", 65534, 65534, 0640, 0},
      {"own, the shared group's", 65534, kShared, 0660, 0},
      // The group cannot be given to a new file: written in place, as a plain write does.
      {"own, a group the caller is not in", 65534, 0, 0640, 0},
      {"own, private, a group the caller is not in", 65534, 4244, 0600, 0},
  };
  // A folder any member of the group may write, without the sticky bit.
  const std::string shared = folder.Native("shared");
  ASSERT_EQ(::mkdir(shared.c_str(), 0775), 0);
  ASSERT_EQ(::chown(shared.c_str(), 0, kShared), 0);
  ASSERT_EQ(::chmod(shared.c_str(), 0775), 0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string target = shared + "/" + c.name;
    const std::string old = "old, longer than the new";
    Put(target, old);
    ASSERT_EQ(::chown(target.c_str(), c.user, c.group), 0);
    ASSERT_EQ(::chmod(target.c_str(), c.mode), 0);
    const int error = AsSecondUser(kShared, [&] {
      win::WholeFile file(target);
      if (!file.IsOpen()) return file.Error();
      if (!file.Write("new") || !file.Commit()) return 100 + file.Error();
      return 0;
    });
    EXPECT_EQ(error, c.error) << std::strerror(error);
    EXPECT_EQ(Read(target), c.error == 0 ? "new" : old);
    const Owner owner = OwnerOf(target);
    EXPECT_EQ(owner.user, c.user);
    EXPECT_EQ(owner.group, c.group);
    struct stat status {};
    ::stat(target.c_str(), &status);
    EXPECT_EQ(status.st_mode & 07777, c.mode);
  }
  EXPECT_EQ(Count(shared), static_cast<int>(std::size(cases)));  // no scratch stays
}

// An append goes into the file where it stands, as a plain append would, when the caller
// may write it and no stranger could exchange it meanwhile (a folder no stranger controls,
// or one only the file's own owner does); the file keeps its owner. Elsewhere another's file
// is refused, never replaced by a copy of the caller's.
TEST(WholeFile, AnAppendToAFileTheCallerMayWriteButDoesNotOwnGoesInPlace) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as a second user";
  const testsupport::TempFolder folder;
  ASSERT_EQ(::chmod(folder.Native().c_str(), 0755), 0);
  constexpr gid_t kShared = 4242;
  constexpr uid_t kColleague = 4243;
  const struct {
    const char* name;
    uid_t folderOwner;
    gid_t folderGroup;
    mode_t folderMode;
    uid_t fileOwner;
    mode_t fileMode;
    int error;  // 0: appended in place
  } cases[] = {
      {"root's file in the caller's own folder", 65534, 65534, 0755, 0, 0664, 0},
      {"a colleague's log in the colleague's folder", kColleague, kColleague, 0755, kColleague,
       0664, 0},
      {"a colleague's log the caller may not write", kColleague, kColleague, 0755, kColleague, 0644,
       EACCES},
      {"a colleague's log in a folder the group may write", 0, kShared, 0775, kColleague, 0664,
       EPERM},
      {"a colleague's file in a shared folder with the sticky bit", 0, 0, 01777, kColleague, 0666,
       EPERM},
  };
  int index = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string place = folder.Native("place" + std::to_string(++index));
    ASSERT_EQ(::mkdir(place.c_str(), 0700), 0);
    const std::string target = place + "/log.txt";
    Put(target, "old\n");
    ASSERT_EQ(::chown(target.c_str(), c.fileOwner, kShared), 0);
    ASSERT_EQ(::chmod(target.c_str(), c.fileMode), 0);
    ASSERT_EQ(::chown(place.c_str(), c.folderOwner, c.folderGroup), 0);
    ASSERT_EQ(::chmod(place.c_str(), c.folderMode), 0);
    const win::Descriptor held(::open(target.c_str(), O_RDONLY | O_CLOEXEC));
    const int error = AsSecondUser(kShared, [&] {
      win::WholeFile::Options options;
      options.append = true;
      win::WholeFile file(target, options);
      if (!file.IsOpen()) return file.Error();
      if (!file.Write("new\n") || !file.Commit()) return 100 + file.Error();
      return 0;
    });
    EXPECT_EQ(error, c.error) << std::strerror(error);
    EXPECT_EQ(Read(target), c.error == 0 ? "old\nnew\n" : "old\n");
    struct stat status {};
    ASSERT_EQ(::fstat(held.Get(), &status), 0);
    EXPECT_EQ(status.st_nlink, 1u);  // the file held is the file at the name, not replaced
    EXPECT_EQ(status.st_uid, c.fileOwner);
    EXPECT_EQ(status.st_mode & 07777, c.fileMode);
    EXPECT_EQ(Count(place), 1);
  }
}

// This user's own file of a group the user is not in, under a second name: an append would
// replace it by a copy, which cannot keep its group; the bytes go where it stands instead,
// after its own, as a plain append puts them.
TEST(WholeFile, AnAppendToAnOwnFileOfAnotherGroupUnderTwoNamesGoesWhereItStands) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as a second user";
  const testsupport::TempFolder folder;
  ASSERT_EQ(::chmod(folder.Native().c_str(), 0755), 0);
  const std::string place = folder.Native("place");
  ASSERT_EQ(::mkdir(place.c_str(), 0755), 0);
  ASSERT_EQ(::chown(place.c_str(), 65534, 65534), 0);
  const std::string target = place + "/log.txt", second = place + "/second.txt";
  Put(target, "old\n");
  ASSERT_EQ(::chown(target.c_str(), 65534, 0), 0);
  ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
  ASSERT_EQ(::link(target.c_str(), second.c_str()), 0);
  const int error = AsSecondUser(4242, [&] {
    win::WholeFile::Options options;
    options.append = true;
    win::WholeFile file(target, options);
    if (!file.IsOpen()) return file.Error();
    if (!file.Write("new\n") || !file.Commit()) return 100 + file.Error();
    return 0;
  });
  EXPECT_EQ(error, 0) << std::strerror(error);
  EXPECT_EQ(Read(target), "old\nnew\n");
  EXPECT_EQ(Read(second), "old\nnew\n");  // the same file, where it stood
  const Owner owner = OwnerOf(target);
  EXPECT_EQ(owner.user, 65534u);
  EXPECT_EQ(owner.group, 0u);
  EXPECT_EQ(Count(place), 2);  // no scratch stays
}

}  // namespace

namespace {

// An unnamed scratch: written and read back at any place, while its folder shows no name of
// it; in a folder that is not there, none.
TEST(UnnamedScratch, IsReadAndWrittenWhileItsFolderShowsNoName) {
  const testsupport::TempFolder folder;
  const std::string beside = folder.Native("list.txt");
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(
      win::OpenUnnamedScratchBeside(beside, ".lines.part"), &std::fclose);
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(Count(folder.path()), 0);
  ASSERT_EQ(std::fwrite("abcdef", 1, 6, file.get()), 6u);
  ASSERT_EQ(std::fseek(file.get(), 2, SEEK_SET), 0);
  char got[3] = {};
  ASSERT_EQ(std::fread(got, 1, 3, file.get()), 3u);
  EXPECT_EQ(std::string(got, 3), "cde");
  EXPECT_EQ(Count(folder.path()), 0);

  errno = 0;
  EXPECT_EQ(win::OpenUnnamedScratchBeside(folder.Native("missing/list.txt"), ".part"), nullptr);
  EXPECT_EQ(errno, ENOENT);
}

}  // namespace

namespace {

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

int RaceRounds() {
  const char* text = std::getenv("WF_RACE_ROUNDS");
  return text != nullptr && std::atoi(text) > 0 ? std::atoi(text) : 200;
}

// root writes into a shared sticky folder where another user's link points at root's
// private file, plainly or flipped in a loop with a link to the other user's own file:
// neither file changes its owner, mode or bytes, and every write is refused by name.
TEST(WholeFile, AnotherUsersLinkInASharedFolderNeverLeadsRootsBytesElsewhere) {
  if (!testsupport::CanActAsOtherUser()) GTEST_SKIP() << "needs root to act as a second user";
  const testsupport::TempFolder folder;
  ASSERT_EQ(::chmod(folder.Native().c_str(), 0755), 0);
  const std::string shared = folder.Native("S"), vault = folder.Native("R");
  ASSERT_EQ(::mkdir(shared.c_str(), 01777), 0);
  ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
  ASSERT_EQ(::mkdir(vault.c_str(), 0700), 0);
  const std::string secret = vault + "/secret", theirs = shared + "/bfile";
  Put(secret, "secret");
  ASSERT_EQ(::chmod(secret.c_str(), 0600), 0);
  ASSERT_EQ(testsupport::AsOtherUser([&] {
              ::umask(0);
              Put(theirs, "b");
              return ::symlink(secret.c_str(), (shared + "/plain.html").c_str());
            }),
            0);
  const Seen secretBefore = See(secret), theirsBefore = See(theirs);
  {
    win::WholeFile file(shared + "/plain.html");
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(file.Error(), EPERM);
  }
  const std::string out = shared + "/out.html";
  const testsupport::Mover mover([&] {
    const std::string a = shared + "/.a", b = shared + "/.b";
    ::symlink(theirs.c_str(), a.c_str());
    ::rename(a.c_str(), out.c_str());
    ::symlink(secret.c_str(), b.c_str());
    ::rename(b.c_str(), out.c_str());
  });
  ASSERT_TRUE(mover.Started());
  for (int round = 0; round < RaceRounds(); ++round) {
    win::WholeFile file(out);
    ASSERT_FALSE(file.IsOpen() && file.Write("<html/>") && file.Commit()) << "round " << round;
    ASSERT_EQ(file.Error(), EPERM) << std::strerror(file.Error());
  }
  EXPECT_EQ(See(secret), secretBefore);
  EXPECT_EQ(See(theirs), theirsBefore);
}

}  // namespace

namespace {

// Files committed together: when the second cannot take its name (another user made a file
// there after the writing began), the first, already in its place, goes back to what it
// was; when both can, both change. Either way no scratch is left.
TEST(WholeFileTogether, BothChangeOrNeither) {
  if (!testsupport::CanActAsOtherUser()) GTEST_SKIP() << "needs root to act as a second user";
  const testsupport::TempFolder folder("together");
  ::chmod(folder.Native().c_str(), 0755);
  const std::string shared = folder.Native("shared");
  ::mkdir(shared.c_str(), 01777);
  ::chmod(shared.c_str(), 01777);
  const std::string entries = folder.Native("entries.xml"), links = shared + "/links.xml";
  const struct {
    bool blocked;  // another user makes a file at the second's name meanwhile
    bool before;   // the first's target stood before
  } cases[] = {{true, true}, {true, false}, {false, true}};
  for (const auto [blocked, before] : cases) {
    SCOPED_TRACE(std::string(blocked ? "the second blocked" : "both free") +
                 (before ? ", the first replacing a file" : ", the first new"));
    ::unlink(entries.c_str());
    if (before) Put(entries, "old entries");
    ::unlink(links.c_str());
    win::WholeFile first(entries), second(links);
    ASSERT_TRUE(first.IsOpen() && second.IsOpen());
    ASSERT_TRUE(first.Write("new entries") && second.Write("new links"));
    if (blocked) {
      ASSERT_EQ(testsupport::AsOtherUser([&] {
                  std::ofstream(links) << "theirs";
                  return 0;
                }),
                0);
    }
    EXPECT_EQ(win::CommitTogether({&first, &second}), !blocked);
    if (blocked && !before) {
      EXPECT_FALSE(fs::exists(entries));
    } else {
      EXPECT_EQ(Read(entries), blocked ? "old entries" : "new entries");
    }
    EXPECT_EQ(Read(links), blocked ? "theirs" : "new links");
    if (blocked) {
      EXPECT_EQ(second.Error(), EPERM);
      EXPECT_EQ(second.Refused().cause, win::Refusal::Cause::TargetChangedMeanwhile);
    }
    EXPECT_EQ(Count(folder.path()), blocked && !before ? 1 : 2);  // entries.xml and shared/
    EXPECT_EQ(Count(shared), 1);
  }
}

// A write into the stream that fails is told by its own reason, read when it failed, not
// by whatever errno holds at Commit: a full device is "No space left on device".
TEST(WholeFileTogether, AFullDiskIsNamedAsSuch) {
  win::WholeFile full("/dev/full");
  ASSERT_TRUE(full.IsOpen());
  std::fprintf(full.Stream(), "%s", std::string(100000, 'x').c_str());
  errno = EIO;  // what a later call might leave
  EXPECT_FALSE(full.Commit());
  EXPECT_EQ(full.Error(), ENOSPC) << std::strerror(full.Error());
}

}  // namespace
