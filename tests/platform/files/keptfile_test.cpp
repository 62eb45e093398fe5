// Every reader of a kept file asks one question of the file it holds: may another user write
// its bytes? A table of kept files (the launcher's settings, program and data files, an
// append's note) × who may write them (another user owns it; a default ACL, a mode, a group or
// an ACL entry lets them write) says each is read back only when no stranger may write it.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "platform/files/appendnote.h"
#include "platform/files/folderbelow.h"
#include "platform/files/heldfolder.h"
#include "platform/files/keptfile.h"
#include "platform/files/wholefile.h"
#include "platform/win/filetimes.h"
#include "tests/support/acl_bytes.h"
#include "tests/support/other_user.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using testsupport::kOtherGroup;
using testsupport::kOtherUser;
using Cause = win::KeptFileTrust::Cause;

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void Put(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// Who may write a kept file besides root, its maker: set on the file made in `made`, a
// folder of its own, before it is moved to its name. False when the file system cannot.
struct Writers {
  const char* name;
  std::function<bool(const fs::path& made, const std::string& file)> set;
  Cause cause;
};

bool SetAcl(const std::string& path, const char* which, const std::string& acl) {
  return ::setxattr(path.c_str(), which, acl.data(), acl.size(), 0) == 0;
}

std::vector<Writers> AllWriters() {
  const std::string letWrite = testsupport::AclLettingWrite(kOtherUser);
  return {
      {"root's own, 0644", [](const fs::path&, const std::string&) { return true; }, Cause::None},
      {"owned by another user",
       [](const fs::path&, const std::string& file) {
         return ::chown(file.c_str(), kOtherUser, kOtherGroup) == 0;
       },
       Cause::StrangersFile},
      {"made 0666 below a default ACL that lets another user write",
       [letWrite](const fs::path& made, const std::string& file) {
         // Made anew in the folder, the file takes the default ACL as its own, its mask the
         // group bits of the mode it was made with.
         const std::string bytes = Read(file);
         fs::remove(file);
         if (!SetAcl(made.string(), "system.posix_acl_default", letWrite)) return false;
         const mode_t was = ::umask(0);
         const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
         ::umask(was);
         if (fd < 0) return false;
         const bool whole =
             ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
         ::close(fd);
         return whole;
       },
       Cause::OthersMayWrite},
      {"mode 0666",
       [](const fs::path&, const std::string& file) { return ::chmod(file.c_str(), 0666) == 0; },
       Cause::OthersMayWrite},
      {"mode 0664 of another user's group",
       [](const fs::path&, const std::string& file) {
         return ::chown(file.c_str(), 0, kOtherGroup) == 0 && ::chmod(file.c_str(), 0664) == 0;
       },
       Cause::OthersMayWrite},
      {"an ACL entry that lets another user write",
       [letWrite](const fs::path&, const std::string& file) {
         return SetAcl(file, "system.posix_acl_access", letWrite);
       },
       Cause::OthersMayWrite},
  };
}

// A kept file and its reader: bytes put at a name in a folder of root's, and what the
// reader made of them (true: read back and obeyed).
struct Kept {
  const char* name;
  std::string file;                                                   // its name in the folder
  std::function<void(const testsupport::TempFolder& folder)> before;  // besides the file
  std::function<std::string(const testsupport::TempFolder& folder)> bytes;
  std::function<bool(const testsupport::TempFolder& folder, const Writers& writers)> read;
};

std::vector<Kept> AllKept() {
  const std::string first(4092, 'f');
  const std::string begun = "half" + std::string(10, 'k');
  return {
      {"the launcher's settings",
       "hvLaunch.ini",
       {},
       [](const testsupport::TempFolder&) {
         return std::string("[Launcher]\nTargetDir=/srv/course\n");
       },
       [](const testsupport::TempFolder& folder, const Writers& writers) {
         std::string text;
         std::string why;
         const win::KeptFileRead read =
             win::ReadKeptFile(folder.Wide("hvLaunch.ini"), 1 << 20, text, why);
         if (read == win::KeptFileRead::Read) return text == "[Launcher]\nTargetDir=/srv/course\n";
         const std::string said = win::KeptFileTrust{writers.cause, kOtherUser, 0}.Words();
         EXPECT_NE(why.find(said), std::string::npos) << why;
         return false;
       }},
      {"the launcher's program",
       "COURSE.exe",
       {},
       [](const testsupport::TempFolder&) { return std::string("MZ program"); },
       [](const testsupport::TempFolder& folder, const Writers&) {
         const win::HeldFolder held(folder.Native() + "/");
         EXPECT_TRUE(held.IsOpen());
         const bool plain = win::LookAtFile(held, "COURSE.exe").plain;
         int error = 0;
         const win::Descriptor opened = win::OpenOwnFile(held, "COURSE.exe", error);
         EXPECT_EQ(static_cast<bool>(opened), plain);
         if (!opened) {
           EXPECT_EQ(error, EPERM);
         }
         return plain;
       }},
      {"an append's note", "",
       [first](const testsupport::TempFolder& folder) {
         Put(folder.Native("log.xml"), first + "half");
       },
       [begun, first](const testsupport::TempFolder& folder) {
         struct stat file {};
         EXPECT_EQ(::stat(folder.Native("log.xml").c_str(), &file), 0);
         return win::AppendNoteLine(file, static_cast<off_t>(first.size()), begun);
       },
       [first](const testsupport::TempFolder& folder, const Writers&) {
         win::WholeFile::Options options;
         options.append = true;
         win::WholeFile file(folder.Native("log.xml"), options);
         EXPECT_TRUE(file.IsOpen() && file.Write("next\n") && file.Commit()) << file.Error();
         const std::string now = Read(folder.Native("log.xml"));
         EXPECT_TRUE(now == first + "next\n" || now == first + "halfnext\n");
         return now == first + "next\n";  // the note obeyed: the half cut off
       }},
  };
}

// The one answer, on any descriptor of the file (O_PATH too), and what each reader makes of
// a kept file by who may write it.
TEST(KeptFileTrust, EachKeptFileIsReadBackOnlyWhenNoStrangerMayWriteIt) {
  if (!testsupport::CanActAsOtherUser()) GTEST_SKIP() << "needs root to act as a second user";
  for (const Kept& kept : AllKept()) {
    for (const Writers& writers : AllWriters()) {
      SCOPED_TRACE(std::string(kept.name) + ", " + writers.name);
      const testsupport::TempFolder folder("keptfile");
      ASSERT_EQ(::chmod(folder.path().c_str(), 0755), 0);
      if (kept.before) kept.before(folder);
      const std::string name = kept.file.empty() ? win::AppendNoteName("log.xml") : kept.file;
      const fs::path made = folder.path() / "made";
      fs::create_directory(made);
      const std::string file = (made / name).string();
      Put(file, kept.bytes(folder));
      ASSERT_EQ(::chmod(file.c_str(), 0644), 0);
      if (!writers.set(made, file)) GTEST_SKIP() << "the file system keeps no ACLs here";
      ASSERT_EQ(::rename(file.c_str(), folder.Native(name).c_str()), 0);
      for (const int flags : {O_RDONLY, O_PATH}) {
        const int fd = ::open(folder.Native(name).c_str(), flags | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        const win::KeptFileTrust trust = win::TrustKeptFile(fd, ::geteuid());
        ::close(fd);
        EXPECT_EQ(trust.cause, writers.cause) << trust.Words();
      }
      EXPECT_EQ(kept.read(folder, writers), writers.cause == Cause::None);
    }
  }
}

// The person is who the bytes are read for: another user's own file is theirs to trust, and
// root's too; a file the person cannot look at says why.
TEST(KeptFileTrust, ThePersonActedForIsNoStranger) {
  const testsupport::TempFolder folder("keptperson");
  const std::string path = folder.Native("kept");
  Put(path, "kept");
  ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  struct stat status {};
  ASSERT_EQ(::fstat(fd, &status), 0);
  EXPECT_TRUE(win::TrustKeptFile(fd, status, status.st_uid).Trusted());
  EXPECT_TRUE(win::TrustKeptFile(fd, status, status.st_uid + 1).Trusted() == (status.st_uid == 0));
  ::close(fd);
  const win::KeptFileTrust closed = win::TrustKeptFile(fd, ::geteuid());
  EXPECT_EQ(closed.cause, Cause::Unreadable);
  EXPECT_NE(closed.Words().find(std::strerror(EBADF)), std::string::npos) << closed.Words();
}

}  // namespace
