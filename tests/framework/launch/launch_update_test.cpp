// The update path against archives that lie about their items and extractions that die
// half-way, and the end of a started program that never closes when asked.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "course_fixture.h"
#include "framework/launch/launch_messages.h"
#include "framework/launch/zip_archive.h"
#include "framework/launch/zip_extract.h"
#include "platform/files/scratchname.h"
#include "platform/files/unnamedfile.h"
#include "platform/rtl/streams.h"

using launchtest::LaunchFixture;

namespace {

namespace fs = std::filesystem;

// True when the process ignores SIGTERM (the ignored signals' mask in its status).
bool IgnoresTerm(int pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("SigIgn:", 0) != 0) continue;
    const unsigned long long mask = std::stoull(line.substr(7), nullptr, 16);
    return (mask >> (SIGTERM - 1)) & 1u;
  }
  return false;
}

void PutDword(std::string& bytes, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}
uint16_t Word(const std::string& bytes, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(bytes[at]) |
                               (static_cast<uint8_t>(bytes[at + 1]) << 8));
}

// Sets the uncompressed size the archive states for the item Name, in its local header and
// in the central directory, leaving its bytes as they are.
void StateSize(std::string& zip, const std::string& name, uint32_t size) {
  int patched = 0;
  for (size_t at = zip.find("PK"); at != std::string::npos; at = zip.find("PK", at + 1)) {
    if (zip.compare(at, 4, "PK\x03\x04") == 0 && Word(zip, at + 26) == name.size() &&
        zip.compare(at + 30, name.size(), name) == 0) {
      PutDword(zip, at + 22, size);
      ++patched;
    } else if (zip.compare(at, 4, "PK\x01\x02") == 0 && Word(zip, at + 28) == name.size() &&
               zip.compare(at + 46, name.size(), name) == 0) {
      PutDword(zip, at + 24, size);
      ++patched;
    }
  }
  ASSERT_EQ(patched, 2);
}

// Renames an item in place (in its local header and the central directory): To has From's
// length and may hold bytes that an archive writer would not store.
void RenameItem(std::string& zip, const std::string& from, const std::string& to) {
  ASSERT_EQ(from.size(), to.size());
  int renamed = 0;
  for (size_t at = zip.find(from); at != std::string::npos; at = zip.find(from, at + 1)) {
    zip.replace(at, from.size(), to);
    ++renamed;
  }
  ASSERT_EQ(renamed, 2);
}

std::string Incompressible(size_t size) {
  std::string bytes(size, '\0');
  uint32_t x = 2463534242u;
  for (char& c : bytes) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    c = static_cast<char>(x);
  }
  return bytes;
}

class QuietHost : public TExtractHost {
 public:
  void Log(const AnsiString& Line) override { lines.push_back(Line); }
  void ItemProgress(int) override {}
  bool AbortRequested() override { return false; }
  std::vector<AnsiString> lines;
};

class LaunchUpdate : public LaunchFixture {
 protected:
  // Launches a course that ends at once, so that only the update is looked at.
  void LaunchOnce(TLaunchControl& control) {
    Prepare(control);
    control.Params[0] = "/ExitNow";
    control.DontWait = true;
    control.Perform(kLaunchMessage);
    EXPECT_TRUE(PumpUntil([&] { return !control.Running(); }));
  }
  std::vector<std::string> TargetFiles() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(TargetNative()))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
};

// An item whose bytes run past (or stop short of) the size the archive states is damaged:
// nothing beyond the stated size is written, and nothing of it stays.
TEST_F(LaunchUpdate, AnItemOfAnotherSizeThanStatedIsDamaged) {
  const std::string program = launchtest::CourseProgramFile();
  // Every launch tries again (the size never matches) and stops at the stated size again.
  struct Case {
    uint32_t stated;
    int launches;
  };
  for (const Case& c : {Case{10, 2}, Case{49999, 1}, Case{60000, 1}}) {
    SCOPED_TRACE(c.stated);
    fs::remove_all(TargetNative());
    Baggage().Clear();
    std::string zip = launchtest::CourseZip(
        program, {{"big.bin", std::string(50000, 'x'), launchtest::kItemTime}});
    StateSize(zip, "big.bin", c.stated);
    OpenCourseBag(zip);
    for (int launch = 0; launch < c.launches; ++launch) {
      TLaunchControl control;
      LaunchOnce(control);
      EXPECT_TRUE(Logged(control, "Error extracting big.bin")) << control.Log().Text();
      EXPECT_EQ(TargetFiles(), std::vector<std::string>{"COURSE.exe"});
    }
  }
  // The true size still unpacks.
  fs::remove_all(TargetNative());
  Baggage().Clear();
  std::string zip =
      launchtest::CourseZip(program, {{"big.bin", std::string(50000, 'x'), launchtest::kItemTime}});
  StateSize(zip, "big.bin", 50000);
  OpenCourseBag(zip);
  TLaunchControl control;
  LaunchOnce(control);
  EXPECT_EQ(fs::file_size(TargetNative("big.bin")), 50000u);
}

// Runs Extract in a child process that is killed once it has written the first bytes;
// answers the child's process id.
pid_t KillWhileWriting(const std::function<void(TExtractHost&)>& Extract) {
  int ready[2];
  EXPECT_EQ(pipe(ready), 0);
  const pid_t extractor = fork();
  EXPECT_GE(extractor, 0);
  if (extractor == 0) {
    // Stops for good once the first bytes are written, to be killed there.
    class StallingHost : public QuietHost {
     public:
      explicit StallingHost(int fd) : fd_(fd) {}
      void ItemProgress(int) override {
        (void)!write(fd_, "x", 1);
        for (;;) pause();
      }
      int fd_;
    } host(ready[1]);
    Extract(host);
    _exit(0);
  }
  close(ready[1]);
  char byte = 0;
  EXPECT_EQ(read(ready[0], &byte, 1), 1);
  close(ready[0]);
  kill(extractor, SIGKILL);
  waitpid(extractor, nullptr, 0);
  return extractor;
}

// The scratch files in Folder (names only), by the one shape scratchname.h gives them.
std::vector<std::string> ScratchesIn(const fs::path& Folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(Folder))
    if (win::IsScratchName(entry.path().filename().string()))
      names.push_back(entry.path().filename().string());
  return names;
}

// Name with the kept part of its scratch name replaced by Kept (the same maker's tag).
std::string WithKeptPart(const std::string& Name, const std::string& Kept) {
  return Name.substr(0, Name.size() - win::KeptPart(Name)->size()) + Kept;
}

// An extraction of the whole archive killed half-way leaves its scratch file, shaped as every
// scratch is; the next extraction in that folder sweeps a dead run's scratch files, and only
// those: not a live process's, not a link, not a name of another shape.
TEST_F(LaunchUpdate, AKilledExtractionsTemporaryGoesAtTheNextOne) {
  const std::string data = Incompressible(4 << 20);
  bagtest::WriteBytes(tmp.Native("update.zip"),
                      BuildZipArchive({{"f12.bin", data, launchtest::kItemTime}}));
  fs::create_directories(TargetNative());
  const WideString base = tmp.Windows("target") + u"\\";
  const pid_t extractor = KillWhileWriting([&](TExtractHost& host) {
    TFileStream stream(tmp.Windows("update.zip"), fmOpenRead);
    TZipArchive archive(stream, u"update.zip");
    ExtractAllItems(archive, base, host);
  });
  const std::vector<std::string> left = ScratchesIn(TargetNative());
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(*win::KeptPart(left[0]), "f12.bin");
  EXPECT_NE(left[0].find("-" + std::to_string(extractor) + "-"), std::string::npos) << left[0];

  // What goes too: the dead run's scratch of another item. What stays: a live process's
  // scratch, a link of a dead run's name, a name of another shape.
  const std::string other = WithKeptPart(left[0], "other.bin");
  bagtest::WriteBytes(TargetNative(other), "other");
  const std::string live = fs::path(win::ScratchNameBeside(TargetNative("f12.bin"), "")).filename();
  bagtest::WriteBytes(TargetNative(live), "live");
  bagtest::WriteBytes(TargetNative("f12.bin.~99999999.tmp"), "a person's");
  bagtest::WriteBytes(tmp.Native("victim"), "victim");
  const std::string link = WithKeptPart(left[0], "f12.bin.link");
  fs::create_symlink(tmp.Native("victim"), TargetNative(link));

  TFileStream stream(tmp.Windows("update.zip"), fmOpenRead);
  TZipArchive archive(stream, u"update.zip");
  QuietHost host;
  ExtractItem(archive, archive.Items().at(0), base, host);
  EXPECT_FALSE(fs::exists(TargetNative(left[0])));
  EXPECT_FALSE(fs::exists(TargetNative(other)));
  EXPECT_TRUE(launchtest::ReadBytes(TargetNative("f12.bin")) == data);
  EXPECT_TRUE(fs::exists(TargetNative(live)));
  EXPECT_TRUE(fs::exists(TargetNative("f12.bin.~99999999.tmp")));
  EXPECT_TRUE(fs::is_symlink(TargetNative(link)));
  EXPECT_EQ(launchtest::ReadBytes(tmp.Native("victim")), "victim");
}

// One item's extraction killed half-way leaves nothing under any name where the file system
// makes unnamed files: neither the item nor a temporary.
TEST_F(LaunchUpdate, AKilledExtractionOfOneItemLeavesNothing) {
  fs::create_directories(TargetNative());
  const WideString base = tmp.Windows("target") + u"\\";
  if (!win::UnnamedFile(base).Opened()) GTEST_SKIP() << "this file system makes no unnamed files";
  bagtest::WriteBytes(
      tmp.Native("update.zip"),
      BuildZipArchive({{"f12.bin", Incompressible(4 << 20), launchtest::kItemTime}}));
  KillWhileWriting([&](TExtractHost& host) {
    TFileStream stream(tmp.Windows("update.zip"), fmOpenRead);
    TZipArchive archive(stream, u"update.zip");
    ExtractItem(archive, archive.Items().at(0), base, host);
  });
  EXPECT_EQ(TargetFiles(), std::vector<std::string>{});
}

// The stored item names are read from the archive's directory beside libzip's; a damaged
// directory is a damaged archive.
TEST_F(LaunchUpdate, StoredItemNamesComeFromTheDirectory) {
  const std::string zip = BuildZipArchive(
      {{"a.txt", "a", launchtest::kItemTime}, {"dir/b.txt", "bb", launchtest::kItemTime}});
  struct Case {
    std::string bytes;
    bool opens;
  };
  std::string damaged = zip;
  damaged[damaged.rfind("PK\x01\x02")] = 'X';
  for (const Case& c : {Case{zip, true}, Case{damaged, false}}) {
    bagtest::WriteBytes(tmp.Native("names.zip"), c.bytes);
    TFileStream stream(tmp.Windows("names.zip"), fmOpenRead);
    if (!c.opens) {
      EXPECT_THROW(TZipArchive(stream, u"names.zip"), EZipError);
      continue;
    }
    TZipArchive archive(stream, u"names.zip");
    ASSERT_EQ(archive.Items().size(), 2u);
    EXPECT_TRUE(archive.Items()[1].Name == u"dir/b.txt");
    EXPECT_FALSE(archive.Items()[1].NameHasNul);
  }
}

// A launch killed mid-extraction leaves its scratch; the next launch's update sweeps each
// folder once and finds every dead run's scratch there, while a live process's stays.
TEST_F(LaunchUpdate, TheNextLaunchSweepsTheScratchOfAKilledOne) {
  fs::create_directories(TargetNative("data"));
  bagtest::WriteBytes(
      tmp.Native("update.zip"),
      BuildZipArchive({{"data/b.bin", Incompressible(4 << 20), launchtest::kItemTime}}));
  const WideString base = tmp.Windows("target") + u"\\";
  KillWhileWriting([&](TExtractHost& host) {
    TFileStream stream(tmp.Windows("update.zip"), fmOpenRead);
    TZipArchive archive(stream, u"update.zip");
    ExtractAllItems(archive, base, host);
  });
  const std::vector<std::string> left = ScratchesIn(TargetNative("data"));
  ASSERT_EQ(left.size(), 1u);
  const std::string other = WithKeptPart(left[0], "c.bin");
  bagtest::WriteBytes(TargetNative("data/" + other), "left");
  const std::string live =
      fs::path(win::ScratchNameBeside(TargetNative("data/b.bin"), "")).filename();
  bagtest::WriteBytes(TargetNative("data/" + live), "live");
  OpenCourseBag(launchtest::CourseZip(
      launchtest::CourseProgramFile(),
      {{"data/a.bin", "a", launchtest::kItemTime}, {"data/b.bin", "b", launchtest::kItemTime}}));
  TLaunchControl control;
  LaunchOnce(control);
  EXPECT_EQ(ScratchesIn(TargetNative("data")), std::vector<std::string>{live});
  EXPECT_EQ(launchtest::ReadBytes(TargetNative("data/b.bin")), "b");
}

// An item without a name is skipped, as folders are; the rest of the archive unpacks.
TEST_F(LaunchUpdate, AnItemWithoutANameIsSkipped) {
  const std::string program = launchtest::CourseProgramFile();
  OpenCourseBag(
      launchtest::CourseZip(program, {{"", "nameless", launchtest::kItemTime},
                                      {"data/notes.txt", "notes", launchtest::kItemTime}}));
  TLaunchControl control;
  LaunchOnce(control);
  EXPECT_FALSE(LoggedStart(control, "Refused")) << control.Log().Text();
  EXPECT_TRUE(launchtest::ReadBytes(TargetNative("COURSE.exe")) == program);
  EXPECT_EQ(launchtest::ReadBytes(TargetNative("data/notes.txt")), "notes");
}

// Names that cannot be unpacked as they stand are refused before anything is written, even
// where an item before them could be: the folder itself, a name with a NUL (which would
// otherwise pass as another name), our own temporary's form (taken for a leftover), one
// file twice under any names that become its path (one would be unpacked over the other).
TEST_F(LaunchUpdate, NamesThatCannotBeUnpackedAreRefusedBeforeAnythingIsWritten) {
  const std::string program = launchtest::CourseProgramFile();
  struct Case {
    std::vector<TPackItem> items;
    std::string from, to;  // a rename in the archive's bytes
    std::string refused;
  };
  // A name the sweep would take for a dead run's scratch file.
  const std::string scratch = win::ScratchNameBeside("data.bin", "");
  const Case cases[] = {
      {{{".", "dot"}}, "", "", "Refused archive item . (name of the folder itself)"},
      {{{"./COURSE.exe", "dot"}}, "", "", "Refused archive item ./COURSE.exe (name of the folder"},
      {{{"data/./", ""}, {"data/.", "dot"}}, "", "", "Refused archive item data/. (name of"},
      {{{"COURSE.exe_txt", "nul"}},
       "COURSE.exe_txt",
       std::string("COURSE.exe\0txt", 14),
       "Refused archive item COURSE.exe txt (name with a NUL)"},
      {{{scratch, "tmp"}}, "", "", "Refused archive item " + scratch + " (name of a temp"},
      {{{"sub\\" + scratch, "tmp"}},
       "",
       "",
       "Refused archive item sub\\" + scratch + " (name of a temp"},
      {{{"data/a.bin", "x"}, {"data/b.bin", "xy"}},
       "data/b.bin",
       "data/a.bin",
       "Refused archive item data/a.bin (held twice)"},
      {{{"data/a.bin", "x"}, {"data/b.bin", "y"}},
       "data/b.bin",
       "data/a.bin",
       "Refused archive item data/a.bin (held twice)"},
      {{{"data/a.bin", "x"}, {"data\\a.bin", "xy"}},
       "",
       "",
       "Refused archive item data\\a.bin (held twice)"},
      {{{"data/a.bin", "x"}, {"data\\a.bin", "y"}},
       "",
       "",
       "Refused archive item data\\a.bin (held twice)"},
      {{{"data/a.bin", "x"}, {"data//a.bin", "y"}},
       "",
       "",
       "Refused archive item data//a.bin (held twice)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.refused);
    fs::remove_all(TargetNative());
    Baggage().Clear();
    std::vector<TPackItem> items = {{"first.txt", "first", launchtest::kItemTime}};
    for (TPackItem item : c.items) {
      item.TimeStamp = launchtest::kItemTime;
      items.push_back(item);
    }
    std::string zip = launchtest::CourseZip(program, items);
    if (!c.from.empty()) RenameItem(zip, c.from, c.to);
    OpenCourseBag(zip);
    TLaunchControl control;
    Prepare(control);
    EXPECT_EQ(control.Perform(kLaunchMessage), 0);
    EXPECT_TRUE(LoggedStart(control, c.refused)) << control.Log().Text();
    EXPECT_TRUE(!fs::exists(TargetNative()) || fs::is_empty(TargetNative()));
  }
  // Names that only look alike unpack.
  fs::remove_all(TargetNative());
  Baggage().Clear();
  const std::string zip =
      launchtest::CourseZip(program, {{"data/a.bin", "x", launchtest::kItemTime},
                                      {"data/A.bin", "y", launchtest::kItemTime},
                                      {"notes.~draft.tmp", "draft", launchtest::kItemTime},
                                      {"data.bin.~99999999.tmp", "tmp", launchtest::kItemTime},
                                      {".parlora-scratch.x.bin", "x", launchtest::kItemTime},
                                      {"./", "", launchtest::kItemTime}});
  OpenCourseBag(zip);
  TLaunchControl control;
  LaunchOnce(control);
  EXPECT_FALSE(LoggedStart(control, "Refused")) << control.Log().Text();
  EXPECT_EQ(launchtest::ReadBytes(TargetNative("data/a.bin")), "x");
  EXPECT_EQ(launchtest::ReadBytes(TargetNative("data/A.bin")), "y");
  EXPECT_EQ(launchtest::ReadBytes(TargetNative("notes.~draft.tmp")), "draft");
}

// A program that never announces a window and never ends: ending the launch ends it, with
// SIGTERM, or SIGKILL when it ignores that, and says so. It never held our output.
TEST_F(LaunchUpdate, EndingTheLaunchEndsAProgramThatDoesNotClose) {
  OpenCourseBag(launchtest::CourseZip(launchtest::CourseProgramFile()));
  struct Case {
    const char* second;
    const char* logged;
  };
  for (const Case& c : {Case{"", "Ended the course program (SIGTERM)."},
                        Case{"/IgnoreTerm", "Ended the course program (SIGKILL)."}}) {
    SCOPED_TRACE(c.logged);
    TLaunchControl control;
    Prepare(control);
    control.Params[0] = "/Silent";
    control.Params[1] = c.second;
    bool executed = false;
    control.OnExecuted = [&](TObject*) { executed = true; };
    ASSERT_EQ(control.Perform(kLaunchMessage), 1) << control.Log().Text();
    ASSERT_TRUE(PumpUntil([&] { return executed; }));
    const int pid = control.ProgramProcessId();
    ASSERT_GT(pid, 0);
    // The program ended with SIGKILL must first have set SIGTERM aside; wait until it has.
    if (std::strcmp(c.second, "/IgnoreTerm") == 0) {
      ASSERT_TRUE(PumpUntil([&] { return IgnoresTerm(pid); }));
    }
    std::error_code error;
    EXPECT_EQ(fs::read_symlink("/proc/" + std::to_string(pid) + "/fd/1", error), "/dev/null");
    control.EndLaunch();
    ASSERT_TRUE(PumpUntil([&] { return Logged(control, "Terminated."); }));
    EXPECT_TRUE(Logged(control, c.logged)) << control.Log().Text();
    EXPECT_TRUE(control.ProgramWasEnded());
    EXPECT_NE(kill(pid, 0), 0);  // gone, and reaped
  }
  // A program that closes when asked is not ended.
  TLaunchControl control;
  Prepare(control);
  ASSERT_EQ(control.Perform(kLaunchMessage), 1) << control.Log().Text();
  ASSERT_TRUE(PumpUntil([&] { return control.ProgramWindow() != 0; }));
  control.EndLaunch();
  ASSERT_TRUE(PumpUntil([&] { return Logged(control, "Terminated."); }));
  EXPECT_FALSE(control.ProgramWasEnded()) << control.Log().Text();
}

}  // namespace

// The folders on an item's way below the target, as an extraction finds them: each item
// lands in its folder, made where missing, and a link or a file on the way stops it with
// nothing written through or beside it.
TEST_F(LaunchUpdate, AnItemsFoldersAreMadeOrRefusedAsFound) {
  enum class Put { kNothing, kFolder, kLink, kFile };
  struct Case {
    const char* name;
    const char* item;
    Put put;
    const char* at;  // what is put there beforehand, below the target
    bool extracted;
  };
  const Case cases[] = {
      {"beside the target", "f.bin", Put::kNothing, "", true},
      {"folder missing", "a/f.bin", Put::kNothing, "", true},
      {"folders missing", "a/b/c/f.bin", Put::kNothing, "", true},
      {"folder there", "a/f.bin", Put::kFolder, "a", true},
      {"outer there, inner missing", "a/b/f.bin", Put::kFolder, "a", true},
      {"folder a link", "a/f.bin", Put::kLink, "a", false},
      {"inner folder a link", "a/b/f.bin", Put::kLink, "a/b", false},
      {"folder a file", "a/f.bin", Put::kFile, "a", false},
      {"inner folder a file", "a/b/f.bin", Put::kFile, "a/b", false},
  };
  const std::string elsewhere = tmp.Native("elsewhere");
  for (const Case& c : cases) {
    fs::remove_all(TargetNative());
    fs::remove_all(elsewhere);
    fs::create_directories(TargetNative());
    fs::create_directories(elsewhere);
    const fs::path at = TargetNative(c.at);
    if (c.put != Put::kNothing) fs::create_directories(at.parent_path());
    if (c.put == Put::kFolder) fs::create_directories(at);
    if (c.put == Put::kLink) fs::create_directory_symlink(elsewhere, at);
    if (c.put == Put::kFile) bagtest::WriteBytes(at.string(), "file");
    bagtest::WriteBytes(tmp.Native("update.zip"),
                        BuildZipArchive({{c.item, "data", launchtest::kItemTime}}));
    TFileStream stream(tmp.Windows("update.zip"), fmOpenRead);
    TZipArchive archive(stream, u"update.zip");
    QuietHost host;
    bool threw = false;
    try {
      ExtractItem(archive, archive.Items().at(0), tmp.Windows("target") + u"\\", host);
    } catch (const Exception&) {
      threw = true;
    }
    EXPECT_EQ(threw, !c.extracted) << c.name;
    if (c.extracted) {
      EXPECT_EQ(launchtest::ReadBytes(TargetNative(c.item)), "data") << c.name;
    }
    EXPECT_TRUE(fs::is_empty(elsewhere)) << c.name;
    const fs::path where = fs::path(TargetNative(c.item)).parent_path();
    if (!fs::is_directory(fs::symlink_status(where))) continue;
    for (const auto& entry : fs::directory_iterator(where))
      EXPECT_FALSE(win::IsScratchName(entry.path().filename().string())) << c.name;
  }
}
