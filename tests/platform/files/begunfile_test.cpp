// A file begun anew for someone (a log): what stands at its name is judged before anything is
// made, and the new file takes the name whole, leaving whoever holds the old one with it.
#include "platform/files/begunfile.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/files/wholefile.h"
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

std::string ReadHeld(int fd) {
  std::string text(4096, '\0');
  const ssize_t got = ::pread(fd, text.data(), text.size(), 0);
  text.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
  return text;
}

bool Written(const win::Descriptor& fd, const std::string& text) {
  return ::write(fd.Get(), text.data(), text.size()) == static_cast<ssize_t>(text.size());
}

// What stands at the name and what BeginFile answers: refusals leave it as it was (and
// never wait on a pipe); what may be begun is begun with the permissions given.
TEST(BegunFile, WhatStandsAtTheNameIsJudgedBeforeAnythingIsMade) {
  const testsupport::TempFolder folder("begun");
  const std::string kept = folder.Native("kept");
  std::ofstream(kept) << "kept";
  const struct {
    const char* name;
    void (*plant)(const std::string& at, const std::string& kept);
    int error;
  } cases[] = {
      {"nothing", [](const std::string&, const std::string&) {}, 0},
      {"a file of this user's",
       [](const std::string& at, const std::string&) { std::ofstream(at) << "old"; }, 0},
      {"a link", [](const std::string& at, const std::string& k) { fs::create_symlink(k, at); },
       ELOOP},
      {"a dangling link",
       [](const std::string& at, const std::string& k) { fs::create_symlink(k + ".none", at); },
       ELOOP},
      {"a pipe without a reader",
       [](const std::string& at, const std::string&) { ::mkfifo(at.c_str(), 0666); }, ENXIO},
      {"a second name",
       [](const std::string& at, const std::string& k) { fs::create_hard_link(k, at); }, EMLINK},
      {"a folder", [](const std::string& at, const std::string&) { fs::create_directory(at); },
       EISDIR},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string at = folder.Native("log");
    fs::remove_all(at);
    c.plant(at, kept);
    const fs::file_status before = fs::symlink_status(at);
    EXPECT_EQ(win::BeginFileRefusal(at), c.error);
    win::Descriptor log;
    EXPECT_EQ(win::BeginFile(at, 0640, log), c.error);
    if (c.error != 0) {
      EXPECT_FALSE(log);
      EXPECT_EQ(fs::symlink_status(at).type(), before.type());
    } else {
      ASSERT_TRUE(log);
      EXPECT_TRUE(Written(log, "new"));
      EXPECT_EQ(Read(at), "new");
      EXPECT_EQ(fs::status(at).permissions() & fs::perms::all,
                fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    }
    EXPECT_EQ(Read(kept), "kept");
    for (const auto& entry : fs::directory_iterator(folder.Native()))
      EXPECT_EQ(entry.path().filename().string().find(".parlora-scratch."), std::string::npos);
  }
}

// A process holding the old file open keeps it as it was; a device of root's or this user's
// is written straight, as nothing can take its place.
TEST(BegunFile, TheOldFileStaysWithWhoeverHoldsItAndADeviceIsWrittenStraight) {
  const testsupport::TempFolder folder("begun");
  const std::string at = folder.Native("log");
  std::ofstream(at) << "theirs";
  const win::Descriptor held(::open(at.c_str(), O_RDWR | O_CLOEXEC));
  ASSERT_TRUE(held);
  win::Descriptor log;
  ASSERT_EQ(win::BeginFile(at, 0600, log), 0);
  EXPECT_TRUE(Written(log, "ours"));
  EXPECT_EQ(ReadHeld(held.Get()), "theirs");
  EXPECT_EQ(Read(at), "ours");

  win::Descriptor null;
  ASSERT_EQ(win::BeginFile("/dev/null", 0600, null), 0);
  EXPECT_TRUE(Written(null, "nothing"));
  struct stat status {};
  ASSERT_EQ(::stat("/dev/null", &status), 0);
  EXPECT_TRUE(S_ISCHR(status.st_mode));
}

// Another user's file in a sticky folder is theirs: root begins no log over it.
TEST(BegunFile, AnotherUsersFileInASharedFolderIsRefused) {
  if (!testsupport::CanActAsOtherUser()) GTEST_SKIP() << "needs root to act as a second user";
  const testsupport::TempFolder folder("begun");
  ::chmod(folder.Native().c_str(), 01777);
  const std::string at = folder.Native("log");
  ASSERT_EQ(testsupport::AsOtherUser([&] {
              std::ofstream(at) << "theirs";
              return ::chmod(at.c_str(), 0666);
            }),
            0);
  win::Descriptor log;
  EXPECT_EQ(win::BeginFile(at, 0644, log), EPERM);
  EXPECT_EQ(Read(at), "theirs");
  struct stat status {};
  ASSERT_EQ(::stat(at.c_str(), &status), 0);
  EXPECT_EQ(status.st_uid, testsupport::kOtherUser);
  EXPECT_EQ(status.st_mode & 07777, 0666u);
}

// Folders are made each in the one held before it; a file in the way is named as such.
TEST(HeldFolders, MakesMissingFoldersAndRefusesAFileInTheWay) {
  const testsupport::TempFolder folder("made");
  EXPECT_EQ(win::MakeFolders(folder.Native("a/b/c")), 0);
  EXPECT_TRUE(fs::is_directory(folder.Native("a/b/c")));
  EXPECT_EQ(win::MakeFolders(folder.Native("a/b/c")), 0);
  std::ofstream(folder.Native("file")) << "x";
  EXPECT_EQ(win::MakeFolders(folder.Native("file/d")), ENOTDIR);
  EXPECT_EQ(Read(folder.Native("file")), "x");
}

// Only a regular file of this user's goes by RemoveOwnFile; a link stays (and what it names).
TEST(HeldFolders, RemovesOnlyARegularFileOfThisUser) {
  const testsupport::TempFolder folder("own");
  std::ofstream(folder.Native("mine")) << "x";
  std::ofstream(folder.Native("target")) << "kept";
  fs::create_symlink(folder.Native("target"), folder.Native("link"));
  const win::HeldFolder held(folder.Native() + "/");
  EXPECT_EQ(held.RemoveOwnFile("mine"), 0);
  EXPECT_FALSE(fs::exists(folder.Native("mine")));
  EXPECT_EQ(held.RemoveOwnFile("link"), EPERM);
  EXPECT_TRUE(fs::is_symlink(folder.Native("link")));
  EXPECT_EQ(Read(folder.Native("target")), "kept");
}

// An append lands in the file itself, after its own bytes, on the file judged: whoever
// holds it sees them too, and it keeps its owner and mode; so does another user's file in a
// folder no stranger controls (root's append leaves no copy of root's). Where the writer
// must not write through (a second name) the file is replaced whole with its own bytes
// first, and whoever holds the old one sees it unchanged.
TEST(WholeFileAppend, TheOldBytesComeFirstInPlaceOrInAFileReplacingIt) {
  const testsupport::TempFolder folder("append");
  const struct {
    const char* name;
    uid_t owner;      // of the file appended to
    bool secondName;  // the file has one elsewhere
    bool inPlace;
  } cases[] = {
      {"this user's own file", ::geteuid(), false, true},
      {"this user's file with a second name", ::geteuid(), true, false},
      {"another user's file", 65534, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.owner != ::geteuid() && ::geteuid() != 0) continue;  // only root gives files away
    const std::string at = folder.Native(std::string(c.name) + ".xml");
    std::ofstream(at) << "first\n";
    ::chmod(at.c_str(), 0600);
    ASSERT_EQ(::chown(at.c_str(), c.owner, static_cast<gid_t>(-1)), 0);
    if (c.secondName) {
      ASSERT_EQ(::link(at.c_str(), (at + ".second").c_str()), 0);
    }
    const win::Descriptor held(::open(at.c_str(), O_RDONLY | O_CLOEXEC));
    win::WholeFile::Options options;
    options.append = true;
    win::WholeFile file(at, options);
    ASSERT_TRUE(file.IsOpen());
    ASSERT_TRUE(file.Write("second\n"));
    ASSERT_TRUE(file.Commit());
    EXPECT_EQ(Read(at), "first\nsecond\n");
    EXPECT_EQ(ReadHeld(held.Get()), c.inPlace ? "first\nsecond\n" : "first\n");
    if (c.secondName) {
      EXPECT_EQ(Read(at + ".second"), "first\n");
    }
    EXPECT_EQ(fs::status(at).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    struct stat status {};
    ASSERT_EQ(::stat(at.c_str(), &status), 0);
    EXPECT_EQ(status.st_uid, c.owner);
  }
  // A file made where none stood.
  const std::string made = folder.Native("made.xml");
  win::WholeFile::Options options;
  options.append = true;
  win::WholeFile file(made, options);
  ASSERT_TRUE(file.Write("first\n"));
  ASSERT_TRUE(file.Commit());
  EXPECT_EQ(Read(made), "first\n");
  for (const auto& entry : fs::directory_iterator(folder.Native()))
    EXPECT_EQ(entry.path().filename().string().find("scratch"), std::string::npos) << entry.path();
}

}  // namespace

namespace {

// A log begun anew keeps the permissions of the log it replaces; a new one gets what the
// umask leaves; neither more than the limit given (the list it copies lines of). A list any
// user may write gives no log any user may write.
TEST(BegunFile, ALogKeepsItsModeOrTakesTheUmasksNeverMoreThanTheLimit) {
  const testsupport::TempFolder folder("begunmode");
  const mode_t mask = ::umask(022);
  const struct {
    const char* name;
    int before;  // the log's mode before, -1 for none
    mode_t limit;
    mode_t after;
  } cases[] = {
      {"a new log beside a list open to all", -1, 0666, 0644},
      {"a new log beside a private list", -1, 0600, 0600},
      {"a private log beside a list open to all", 0600, 0666, 0600},
      {"a log others may write, kept", 0666, 0666, 0666},
      {"a log others may read beside a private list", 0644, 0600, 0600},
  };
  int index = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string log = folder.Native("log" + std::to_string(++index));
    if (c.before >= 0) {
      std::ofstream(log) << "old";
      ASSERT_EQ(::chmod(log.c_str(), static_cast<mode_t>(c.before)), 0);
    }
    win::Descriptor file;
    ASSERT_EQ(win::BeginFile(log, c.limit, file), 0);
    struct stat status {};
    ASSERT_EQ(::stat(log.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, c.after) << std::oct << (status.st_mode & 07777);
    EXPECT_EQ(status.st_size, 0);
  }
  ::umask(mask);
}

}  // namespace
