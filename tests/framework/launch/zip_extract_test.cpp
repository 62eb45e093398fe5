// One item's extraction where the system lacks what the quick way needs. An item is written
// into a file without a name and named once whole; where the file system makes no such file,
// or cannot name one (no /proc), the item goes through a named temporary and a rename, with
// the same result: the item whole and dated under its name, or, when damaged, the old copy
// as it was, and never a temporary left. Each case runs in a child process whose system
// calls refuse what the case takes away.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "folder_state.h"
#include "framework/launch/course_pack.h"
#include "framework/launch/zip_archive.h"
#include "framework/launch/zip_extract.h"
#include "platform/files/unnamedfile.h"
#include "platform/rtl/streams.h"
#include "tests/support/temp_folder.h"

namespace zipextracttest {

namespace fs = std::filesystem;

constexpr int64_t kNewTime = 1700000000;  // even: DOS times count in steps of 2
constexpr int64_t kOldTime = 1600000000;
constexpr int kCannotRefuse = 77;

enum class Refuse { kNothing, kRenames, kSwaps, kUnnamedFiles, kNaming };

#if defined(__x86_64__)
constexpr uint32_t kAuditArch = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
constexpr uint32_t kAuditArch = AUDIT_ARCH_AARCH64;
#else
constexpr uint32_t kAuditArch = 0;
#endif

// From now on this process's system refuses what What names, as one without it would:
// renames (EPERM), renames that swap two names (EINVAL), unnamed files (EOPNOTSUPP, as a file
// system that makes none), naming an open file through /proc (ENOENT, as where /proc is missing).
// False when it cannot.
bool RefuseFromNowOn(Refuse What) {
  if (What == Refuse::kNothing) return true;
  if (kAuditArch == 0) return false;
  std::vector<sock_filter> filter = {
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kAuditArch, 1, 0),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
  };
  const auto refuse = [&filter](uint32_t call, uint32_t error) {
    filter.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, call, 0, 1));
    filter.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | error));
  };
  if (What == Refuse::kRenames) {
#ifdef SYS_rename
    refuse(SYS_rename, EPERM);
#endif
    refuse(SYS_renameat, EPERM);
    refuse(SYS_renameat2, EPERM);
  } else if (What == Refuse::kSwaps) {
    // As a file system that cannot swap two names (nor refuse to replace): plain renames only.
    refuse(SYS_renameat2, EINVAL);
  } else if (What == Refuse::kNaming) {
#ifdef SYS_link
    refuse(SYS_link, ENOENT);
#endif
    refuse(SYS_linkat, ENOENT);
  } else {
    // openat with the unnamed-file flag (the flags' low half on these little-endian systems),
    // all of its bits: it holds the folder flag, which opening a folder sets alone.
    filter.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_openat, 0, 4));
    filter.push_back(BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[2])));
    filter.push_back(BPF_STMT(BPF_ALU | BPF_AND | BPF_K, __O_TMPFILE));
    filter.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __O_TMPFILE, 0, 1));
    filter.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EOPNOTSUPP));
  }
  filter.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
  const sock_fprog program{static_cast<unsigned short>(filter.size()), filter.data()};
  return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
         ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

class LoggingHost : public TExtractHost {
 public:
  void Log(const AnsiString& Line) override { lines.push_back(Line); }
  void ItemProgress(int) override {}
  bool AbortRequested() override { return false; }
  bool Logged(const AnsiString& Start) const {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const AnsiString& line) { return line.rfind(Start, 0) == 0; });
  }
  std::vector<AnsiString> lines;
};

std::string FileText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string Scrambled(size_t size) {
  std::mt19937 random(87);
  std::string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(random());
  return bytes;
}

std::vector<std::string> NamesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

int64_t ModifiedSeconds(const fs::path& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? static_cast<int64_t>(st.st_mtim.tv_sec) : -1;
}

TEST(ItemExtraction, TheSameResultWhereverTheQuickWayIsMissing) {
  struct Case {
    const char* name;
    Refuse refuse;
    bool existing;  // an older copy is there
    bool damaged;
  };
  const Case cases[] = {
      {"new item, renames refused", Refuse::kRenames, false, false},
      {"new item, no unnamed files", Refuse::kUnnamedFiles, false, false},
      {"new item, no naming", Refuse::kNaming, false, false},
      {"existing item", Refuse::kNothing, true, false},
      {"existing item, no unnamed files", Refuse::kUnnamedFiles, true, false},
      {"existing item, no naming", Refuse::kNaming, true, false},
      {"damaged new item", Refuse::kNothing, false, true},
      {"damaged new item, no unnamed files", Refuse::kUnnamedFiles, false, true},
      {"damaged existing item", Refuse::kNothing, true, true},
      {"damaged existing item, no unnamed files", Refuse::kUnnamedFiles, true, true},
  };
  testsupport::TempFolder tmp("zip_extract");
  if (!win::UnnamedFile(tmp.Windows()).Opened())
    GTEST_SKIP() << "this file system makes no unnamed files";
  const std::string data = Scrambled(4000);
  const std::string whole = BuildZipArchive({{"data/f.bin", data, kNewTime}});
  std::string damaged = whole;
  damaged[damaged.size() / 2] ^= 0x55;  // inside the item's bytes
  int round = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string target = "target" + std::to_string(round++);
    const fs::path item = tmp.path() / target / "data" / "f.bin";
    fs::create_directories(item.parent_path());
    if (c.existing) {
      std::ofstream(item, std::ios::binary) << "old";
      const timespec times[2] = {{kOldTime, 0}, {kOldTime, 0}};
      ASSERT_EQ(::utimensat(AT_FDCWD, item.c_str(), times, 0), 0);
    }
    std::ofstream(tmp.Native("update.zip"), std::ios::binary | std::ios::trunc)
        << (c.damaged ? damaged : whole);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      if (!RefuseFromNowOn(c.refuse)) _exit(kCannotRefuse);
      int code = 0;
      try {
        TFileStream stream(tmp.Windows("update.zip"), fmOpenRead);
        TZipArchive archive(stream, u"update.zip");
        LoggingHost host;
        ExtractItem(archive, archive.Items().at(0), tmp.Windows(target) + u"\\", host);
        if (host.Logged("Error extracting data/f.bin") != c.damaged) code = 2;
      } catch (...) {
        code = 1;
      }
      _exit(code);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == kCannotRefuse) GTEST_SKIP() << "system calls cannot be refused";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: raised, 2: the damage not logged as it should be";
    if (c.damaged && !c.existing) {
      EXPECT_TRUE(NamesIn(item.parent_path()).empty());
      continue;
    }
    EXPECT_EQ(NamesIn(item.parent_path()), std::vector<std::string>{"f.bin"});
    EXPECT_TRUE(FileText(item) == (c.damaged ? "old" : data));
    EXPECT_EQ(ModifiedSeconds(item), c.damaged ? kOldTime : kNewTime);
  }
}

// The current-check takes an item's file as current only when it is a plain file (a link
// to one counts) of the item's size, not older than the item; else it names the first
// item that is not, as updated when something is in its place and created when nothing
// or a folder is.
TEST(ItemExtraction, AnItemIsCurrentOnlyAsAPlainFileOfItsSizeNoOlderThanIt) {
  enum class Put { kNothing, kFile, kFolder, kLinkToFile, kFifo };
  struct Case {
    const char* name;
    Put put;
    int64_t time;
    bool sameSize;
    const char* logged;  // empty when current
  };
  const Case cases[] = {
      {"nothing", Put::kNothing, kNewTime, true, "Creating "},
      {"the same file", Put::kFile, kNewTime, true, ""},
      {"a newer file", Put::kFile, kNewTime + 60, true, ""},
      {"an older file", Put::kFile, kOldTime, true, "Updating "},
      {"a file of another size", Put::kFile, kNewTime, false, "Updating "},
      {"a link to the same file", Put::kLinkToFile, kNewTime, true, ""},
      {"a folder of the item's size", Put::kFolder, kNewTime, true, "Creating "},
      {"a pipe", Put::kFifo, kNewTime, true, "Updating "},
  };
  testsupport::TempFolder tmp("zip_current");
  int round = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string target = "target" + std::to_string(round++);
    const fs::path place = tmp.path() / target / "data" / "f.bin";
    fs::create_directories(place.parent_path());
    std::string data = "item";
    const fs::path file = c.put == Put::kLinkToFile ? tmp.path() / (target + ".real") : place;
    if (c.put == Put::kFile || c.put == Put::kLinkToFile)
      std::ofstream(file, std::ios::binary) << (c.sameSize ? data : data + "+");
    if (c.put == Put::kLinkToFile) fs::create_symlink(file, place);
    if (c.put == Put::kFolder) {
      fs::create_directory(place);
      struct stat folder {};
      ASSERT_EQ(::stat(place.c_str(), &folder), 0);
      data.assign(static_cast<size_t>(folder.st_size), 'x');
    }
    if (c.put == Put::kFifo) {
      ASSERT_EQ(::mkfifo(place.c_str(), 0600), 0);
    }
    if (c.put != Put::kNothing && c.put != Put::kFifo) {
      const timespec times[2] = {{c.time, 0}, {c.time, 0}};
      ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
    }
    TStringStream stream(
        BuildZipArchive({{"keep.bin", "", kOldTime}, {"data/f.bin", data, kNewTime}}));
    std::ofstream(tmp.path() / target / "keep.bin");  // a current item before it
    const timespec times[2] = {{kOldTime, 0}, {kOldTime, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, (tmp.path() / target / "keep.bin").c_str(), times, 0), 0);
    TZipArchive archive(stream, u"current.zip");
    LoggingHost host;
    EXPECT_EQ(ArchiveIsCurrent(archive, tmp.Windows(target) + u"\\", host), *c.logged == 0);
    EXPECT_TRUE(host.Logged(c.logged));
    if (*c.logged != 0) {
      ASSERT_EQ(host.lines.size(), 2u);
      EXPECT_NE(host.lines[1].find("f.bin"), std::string::npos) << host.lines[1];
    }
  }
}

// Puts the byte at Offset into the data of the Nth item (from 0) out of true.
void DamageItem(std::string& Zip, int Nth, size_t Offset) {
  size_t at = Zip.find("PK\x03\x04");
  for (int i = 0; i < Nth; ++i) at = Zip.find("PK\x03\x04", at + 4);
  ASSERT_NE(at, std::string::npos);
  const auto word = [&Zip](size_t from) {
    return static_cast<size_t>(static_cast<uint8_t>(Zip[from]) |
                               (static_cast<uint8_t>(Zip[from + 1]) << 8));
  };
  Zip[at + 30 + word(at + 26) + word(at + 28) + Offset] ^= 0x55;
}

// An update of many items either replaces every one or leaves the target folder exactly as
// it was (names, permissions, contents; no temporary, no folder it made), wherever it fails:
// at any item (damaged, a folder in its place, one file under two names) or at any of the
// renames that put the items in place, where the file system swaps names or only renames.
TEST(ItemExtraction, AnUpdateThatFailsAnywhereLeavesTheFolderAsItWas) {
  const std::vector<TPackItem> items = {
      {"data/a.txt", Scrambled(3000), kNewTime},         // replaces a file
      {"data/b.txt", "b, new", kNewTime},                // replaces a file
      {"data/e.txt", "e, new", kNewTime},                // new beside them
      {"data/new/deep/d.txt", "d, new", kNewTime},       // new in folders made for it
      {"data/link.txt", "replaces the link", kNewTime},  // replaces a link, not its file
  };
  const auto with = [&items](size_t At, TPackItem Item) {
    std::vector<TPackItem> more = items;
    Item.TimeStamp = kNewTime;
    more.insert(more.begin() + static_cast<std::ptrdiff_t>(At), std::move(Item));
    return more;
  };
  struct Case {
    std::string name;
    std::vector<TPackItem> items;
    Refuse refuse = Refuse::kNothing;
    int failedRename = -1;
    int damagedItem = -1;
  };
  std::vector<Case> cases;
  for (const Refuse refuse : {Refuse::kNothing, Refuse::kSwaps}) {
    for (int n = 0; n < static_cast<int>(items.size()); ++n) {
      cases.push_back({"rename " + std::to_string(n) + " fails" +
                           (refuse == Refuse::kSwaps ? ", no swaps" : ""),
                       items, refuse, n});
    }
  }
  cases.push_back({"renames refused", items, Refuse::kRenames});
  for (int n = 0; n < static_cast<int>(items.size()); ++n)
    cases.push_back({"item " + std::to_string(n) + " damaged", items, Refuse::kNothing, -1, n});
  for (const size_t at : {size_t{0}, items.size()}) {
    cases.push_back({"a folder at item " + std::to_string(at), with(at, {"data/c", "c"})});
    cases.push_back(
        {"a\\b and a/b, at item " + std::to_string(at), with(at, {"data\\b.txt", "b, again"})});
    cases.push_back(
        {"a//b and a/b, at item " + std::to_string(at), with(at, {"data//a.txt", "a"})});
  }
  testsupport::TempFolder tmp("zip_together");
  int round = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path target = tmp.path() / ("target" + std::to_string(round++));
    fs::create_directories(target / "data" / "c");
    std::ofstream(target / "keep.txt") << "keep";
    std::ofstream(target / "data" / "a.txt") << "a, old";
    std::ofstream(target / "data" / "b.txt") << "b, old";
    std::ofstream(target / "data" / "c" / "inner.txt") << "inner";
    std::ofstream(target / "linked.txt") << "linked, old";
    fs::create_symlink("../linked.txt", target / "data" / "link.txt");
    fs::permissions(target / "data" / "a.txt", fs::perms(0600));
    fs::permissions(target / "data" / "b.txt", fs::perms(0640));
    const std::vector<std::string> before = launchtest::FolderState(target);
    std::string zip = BuildZipArchive(c.items);
    if (c.damagedItem >= 0) DamageItem(zip, c.damagedItem, 2);
    std::ofstream(tmp.Native("update.zip"), std::ios::binary | std::ios::trunc) << zip;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      if (!RefuseFromNowOn(c.refuse)) _exit(kCannotRefuse);
      int code = 0;
      try {
        TFileStream stream(tmp.Windows("update.zip"), fmOpenRead);
        TZipArchive archive(stream, u"update.zip");
        LoggingHost host;
        const int failed = c.failedRename;
        ExtractAllItems(archive, tmp.Windows(target.filename().string()) + u"\\", host,
                        [failed](size_t Nth) { return static_cast<int>(Nth) == failed ? EIO : 0; });
        code = 3;
      } catch (const Exception&) {
      } catch (...) {
        code = 4;
      }
      _exit(code);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == kCannotRefuse) GTEST_SKIP() << "system calls cannot be refused";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "3: did not fail, 4: failed with another exception";
    EXPECT_EQ(launchtest::FolderState(target), before);
  }
  // Unhindered, every item is in place and nothing else is left.
  const fs::path target = tmp.path() / "whole";
  fs::create_directories(target / "data");
  std::ofstream(target / "data" / "a.txt") << "a, old";
  TStringStream stream(BuildZipArchive(items));
  TZipArchive archive(stream, u"update.zip");
  LoggingHost host;
  ExtractAllItems(archive, tmp.Windows("whole") + u"\\", host);
  EXPECT_TRUE(FileText(target / "data" / "a.txt") == items[0].Data);
  EXPECT_EQ(FileText(target / "data" / "new" / "deep" / "d.txt"), "d, new");
  EXPECT_EQ(FileText(target / "data" / "link.txt"), "replaces the link");
  EXPECT_EQ(NamesIn(target / "data"),
            (std::vector<std::string>{"a.txt", "b.txt", "e.txt", "link.txt", "new"}));
}

}  // namespace zipextracttest

namespace zipextracttest {

// A missing target folder is made for the update, and gone again when the update fails.
TEST(ItemExtraction, AMissingTargetFolderIsMadeAndGoneAgainWhenTheUpdateFails) {
  testsupport::TempFolder tmp("zip_fresh");
  const std::string bytes = Scrambled(4000);
  const std::vector<TPackItem> items = {{"a.txt", "a", kNewTime}, {"data/b.bin", bytes, kNewTime}};
  for (const bool damaged : {true, false}) {
    SCOPED_TRACE(damaged ? "damaged" : "whole");
    std::string zip = BuildZipArchive(items);
    if (damaged) zip[zip.size() / 2] ^= 0x55;  // inside the second item's bytes
    TStringStream stream(zip);
    TZipArchive archive(stream, u"update.zip");
    LoggingHost host;
    const auto update = [&] {
      ExtractAllItems(archive, tmp.Windows("fresh/deeper") + u"\\", host);
    };
    if (damaged) {
      EXPECT_THROW(update(), EZipError);
      EXPECT_FALSE(fs::exists(tmp.path() / "fresh"));
    } else {
      update();
      EXPECT_TRUE(FileText(tmp.path() / "fresh" / "deeper" / "data" / "b.bin") == bytes);
    }
  }
}

}  // namespace zipextracttest

namespace zipextracttest {

// An update of many items in one folder holds that folder once, not once per item: 5,000
// items go in under a limit of 256 open descriptors (set in a child process).
TEST(ItemExtraction, AnUpdateOfManyItemsInOneFolderFitsUnderASmallDescriptorLimit) {
  const int count = std::getenv("WF_MANY_ITEMS") != nullptr
                        ? std::max(5000, std::atoi(std::getenv("WF_MANY_ITEMS")))
                        : 5000;
  testsupport::TempFolder tmp("zip_many");
  std::vector<TPackItem> items;
  items.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i)
    items.push_back({"data/item" + std::to_string(i) + ".bin", std::to_string(i), kNewTime});
  const std::string zip = BuildZipArchive(items);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const rlimit limit{256, 256};
    if (::setrlimit(RLIMIT_NOFILE, &limit) != 0) ::_exit(kCannotRefuse);
    int result = 0;
    try {
      TStringStream stream(zip);
      TZipArchive archive(stream, u"many.zip");
      LoggingHost host;
      ExtractAllItems(archive, tmp.Windows("target") + u"\\", host);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "update failed: %s\n", e.what());
      result = 1;
    }
    ::_exit(result);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == kCannotRefuse) GTEST_SKIP() << "the descriptor limit cannot be set";
  ASSERT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(NamesIn(tmp.path() / "target" / "data").size(), static_cast<size_t>(count));
  const std::string last = std::to_string(count - 1);
  EXPECT_EQ(FileText(tmp.path() / "target" / "data" / ("item" + last + ".bin")), last);
}

}  // namespace zipextracttest

namespace zipextracttest {

// An update of more folders than are held at once (each folder let go once its items are
// staged, and reached again for the renames): wherever a rename fails, every target is put
// back through its folder reached again, and the folder is as it was.
TEST(ItemExtraction, AnUpdateOfManyFoldersThatFailsAtAnyRenameLeavesTheFolderAsItWas) {
  constexpr int kFolders = 70;
  std::vector<TPackItem> items;
  for (int i = 0; i < kFolders; ++i)
    items.push_back({"d" + std::to_string(i) + "/item.txt", "new " + std::to_string(i), kNewTime});
  const std::string zip = BuildZipArchive(items);
  testsupport::TempFolder tmp("zip_many_folders");
  for (const int failed : {0, kFolders / 2, kFolders - 1}) {
    SCOPED_TRACE("rename " + std::to_string(failed) + " fails");
    const std::string name = "target" + std::to_string(failed);
    const fs::path target = tmp.path() / name;
    // Half the folders stand, holding the item's earlier file; the others are made.
    for (int i = 0; i < kFolders; i += 2) {
      fs::create_directories(target / ("d" + std::to_string(i)));
      std::ofstream(target / ("d" + std::to_string(i)) / "item.txt") << "old " << i;
    }
    const std::vector<std::string> before = launchtest::FolderState(target);
    TStringStream stream(zip);
    TZipArchive archive(stream, u"update.zip");
    LoggingHost host;
    EXPECT_THROW(
        ExtractAllItems(archive, tmp.Windows(name) + u"\\", host,
                        [failed](size_t Nth) { return static_cast<int>(Nth) == failed ? EIO : 0; }),
        Exception);
    EXPECT_EQ(launchtest::FolderState(target), before);
  }
  TStringStream stream(zip);
  TZipArchive archive(stream, u"update.zip");
  LoggingHost host;
  ExtractAllItems(archive, tmp.Windows("target0") + u"\\", host);
  for (int i = 0; i < kFolders; ++i)
    EXPECT_EQ(FileText(tmp.path() / "target0" / ("d" + std::to_string(i)) / "item.txt"),
              "new " + std::to_string(i));
}

// A folder let go after its item was staged, exchanged before the renames for another folder
// or for a link (even to the very folder, moved aside): the update is refused, naming the
// item's file as the person knows it, and nothing is written into what stands at the name.
TEST(ItemExtraction, AFolderExchangedAfterItsItemWasStagedRefusesTheUpdate) {
  constexpr int kFolders = 70;
  std::vector<TPackItem> items;
  for (int i = 0; i < kFolders; ++i)
    items.push_back({"d" + std::to_string(i) + "/item.txt", "new " + std::to_string(i), kNewTime});
  const std::string zip = BuildZipArchive(items);
  struct Case {
    const char* name;
    bool link;
  };
  testsupport::TempFolder tmp("zip_exchanged");
  for (const Case& c : {Case{"another folder", false}, Case{"a link to the folder", true}}) {
    SCOPED_TRACE(c.name);
    const std::string name = c.link ? "linked" : "exchanged";
    const fs::path target = tmp.path() / name;
    fs::create_directories(target / "d0");
    std::ofstream(target / "d0" / "item.txt") << "old";
    TStringStream stream(zip);
    TZipArchive archive(stream, u"update.zip");
    LoggingHost host;
    const auto exchange = [&](size_t Nth) {
      if (Nth != 0) return 0;
      fs::rename(target / "d0", target / "d0.moved");
      if (c.link)
        fs::create_directory_symlink("d0.moved", target / "d0");
      else
        fs::create_directory(target / "d0");
      return 0;
    };
    EXPECT_THROW(ExtractAllItems(archive, tmp.Windows(name) + u"\\", host, exchange), EZipError);
    const std::string logged = host.lines.empty() ? "" : host.lines.back();
    EXPECT_NE(logged.find("Cannot replace " + WideToAnsi(tmp.Windows(name)) + "\\d0\\item.txt ("),
              std::string::npos)
        << logged;
    EXPECT_NE(logged.find("moved, removed or exchanged"), std::string::npos) << logged;
    EXPECT_EQ(logged.find("/proc/"), std::string::npos) << logged;
    for (const AnsiString& line : host.lines) EXPECT_EQ(line.find("/proc/"), std::string::npos);
    EXPECT_EQ(FileText(target / "d0.moved" / "item.txt"), "old");
    if (!c.link) {
      EXPECT_TRUE(NamesIn(target / "d0").empty());
    }
    EXPECT_FALSE(fs::exists(target / "d1"));
  }
}

}  // namespace zipextracttest
