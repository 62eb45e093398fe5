// TWideRegistry and the shell-folder utilities in this process, over a registry root and
// a folder per test.
#include "setupserver/wideregistry.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdlib>

#include <filesystem>
#include <fstream>

#include "platform/win/shellfolders.h"
#include "platform/win/volumes.h"
#include "setupserver/fileops.h"
#include "setupserver/wideshellutils.h"
#include "tests/support/other_user.h"
#include "tests/support/process_churn.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using namespace win;

class WideRegistryTest : public testing::Test {
 protected:
  void SetUp() override {
    root_ = temp_.path();
    fs::create_directories(root_ / "tree");
    SetRegistryRoot((root_ / "registry").string());
  }
  void TearDown() override {
    SetRegistryRoot(std::nullopt);
    ResetShellFolders();
  }
  std::u16string W(const fs::path& path) const { return WindowsFileName(path.string()); }

  testsupport::TempFolder temp_{"widereg"};
  fs::path root_;
};

TEST_F(WideRegistryTest, RelativeAndAbsoluteNamesAndTheirPaths) {
  TWideRegistry registry;
  ASSERT_TRUE(registry.OpenKey(u"P", true));
  EXPECT_EQ(registry.CurrentPath(), u"P");
  ASSERT_TRUE(registry.OpenKey(u"N", true));
  EXPECT_EQ(registry.CurrentPath(), u"P\\N");
  EXPECT_TRUE(registry.KeyExists(u"\\P\\N"));
  ASSERT_TRUE(registry.OpenKey(u"\\N", true));  // directly below the root
  EXPECT_EQ(registry.CurrentPath(), u"N");
  EXPECT_FALSE(registry.KeyExists(u"N"));  // relative: N below N
  registry.CloseKey();
  EXPECT_EQ(registry.CurrentKey(), 0u);
  EXPECT_EQ(registry.CurrentPath(), u"");
  EXPECT_FALSE(registry.OpenKey(u"Missing", false));
  EXPECT_FALSE(registry.HasSubKeys());  // no key open
}

// A name that names no key must not take the root with it: with no key open, the base of a
// relative name is the root itself.
TEST_F(WideRegistryTest, DeleteKeyRefusesANameWithoutKeyAtTheRoot) {
  {
    TWideRegistry writer;
    ASSERT_TRUE(writer.CreateKey(u"Software\\Keep"));
    ASSERT_TRUE(writer.CreateKey(u"Other"));
  }
  for (const char16_t* name : {u"", u"\\", u"\\\\", u"\\\\\\"}) {
    SCOPED_TRACE(testing::PrintToString(std::u16string(name).size()));
    TWideRegistry registry;
    EXPECT_FALSE(registry.DeleteKey(name));
    EXPECT_TRUE(registry.KeyExists(u"\\Software\\Keep"));
    EXPECT_TRUE(registry.KeyExists(u"\\Other"));
    // With a key open, an absolute empty name still names the root.
    ASSERT_TRUE(registry.OpenKey(u"Software", false));
    if (name[0] == u'\\') {
      EXPECT_FALSE(registry.DeleteKey(name));
    }
    EXPECT_TRUE(registry.KeyExists(u"\\Software\\Keep"));
  }
  TWideRegistry registry;
  EXPECT_TRUE(registry.DeleteKey(u"Software"));  // a named key still goes with its sub-keys
  EXPECT_FALSE(registry.KeyExists(u"\\Software"));
  EXPECT_TRUE(registry.KeyExists(u"\\Other"));
}

// The root opened as a key under a handle of its own is still the root: a name without a
// key part resolved against it is refused, for the user's hive and the machine's alike, and
// so is one resolved against any open key (the key itself).
TEST_F(WideRegistryTest, DeleteKeyRefusesTheRootReachedThroughAnOpenKey) {
  std::vector<HKEY> roots = {HKEY_CURRENT_USER};
  if (geteuid() == 0) roots.push_back(HKEY_LOCAL_MACHINE);  // only the administrator writes it
  for (const HKEY root : roots) {
    {
      TWideRegistry writer;
      writer.SetRootKey(root);
      ASSERT_TRUE(writer.CreateKey(u"Software\\Keep\\Deep"));
      ASSERT_TRUE(writer.CreateKey(u"Other"));
    }
    struct Case {
      const char16_t* open;
      const char16_t* name;
    };
    for (const Case& c : {Case{u"\\", u""}, Case{u"\\", u"\\"}, Case{u"\\\\", u""}, Case{u"", u""},
                          Case{u"Software", u""}, Case{u"Software\\", u"\\"}}) {
      SCOPED_TRACE(testing::PrintToString(WideToUtf8(c.open)) + " " +
                   testing::PrintToString(WideToUtf8(c.name)));
      TWideRegistry registry;
      registry.SetRootKey(root);
      ASSERT_TRUE(registry.OpenKey(c.open, false));
      EXPECT_FALSE(registry.DeleteKey(c.name));
      EXPECT_TRUE(registry.KeyExists(u"\\Software\\Keep\\Deep"));
      EXPECT_TRUE(registry.KeyExists(u"\\Other"));
    }
    TWideRegistry registry;
    registry.SetRootKey(root);
    ASSERT_TRUE(registry.OpenKey(u"\\", false));
    EXPECT_TRUE(registry.DeleteKey(u"Other"));  // a named key below it still goes
    EXPECT_FALSE(registry.KeyExists(u"\\Other"));
    EXPECT_TRUE(registry.KeyExists(u"\\Software\\Keep\\Deep"));
  }
}

// A key moved into itself, however the two names are spelled, is refused before anything is
// copied (it would copy for ever); the hive keeps its keys.
TEST_F(WideRegistryTest, MoveKeyIntoItselfIsRefusedWhateverTheSpelling) {
  {
    TWideRegistry writer;
    ASSERT_TRUE(writer.OpenKey(u"Software\\App", true));
    writer.WriteString(u"Name", u"value");
    ASSERT_TRUE(writer.CreateKey(u"Sub"));
  }
  struct Case {
    const char16_t* open;  // the key open before the move, or none
    const char16_t* from;
    const char16_t* to;
  };
  for (const Case& c : {
           Case{nullptr, u"Software\\App\\", u"Software\\App\\Sub\\Copy"},
           Case{nullptr, u"\\Software\\App", u"Software\\App\\Copy"},
           Case{nullptr, u"Software\\App", u"Software\\\\App\\Copy"},
           Case{nullptr, u"software\\APP", u"SOFTWARE\\app\\Copy"},
           Case{nullptr, u"", u"Software\\App\\Copy"},
           Case{nullptr, u"\\", u"Copy"},
           Case{u"Software", u"App", u"\\Software\\App\\Copy"},
           Case{u"Software", u"", u"App\\Copy"},
           Case{u"\\", u"", u"Copy"},
       }) {
    SCOPED_TRACE(WideToUtf8(c.from) + " -> " + WideToUtf8(c.to));
    TWideRegistry registry;
    if (c.open != nullptr) {
      ASSERT_TRUE(registry.OpenKey(c.open, false));
    }
    registry.MoveKey(c.from, c.to, false);
    TWideRegistry reader;
    EXPECT_FALSE(reader.KeyExists(u"Software\\App\\Copy"));
    EXPECT_FALSE(reader.KeyExists(u"Software\\App\\Sub\\Copy"));
    EXPECT_FALSE(reader.KeyExists(u"Copy"));
    EXPECT_TRUE(reader.KeyExists(u"Software\\App\\Sub"));
  }
  // A move beside itself still copies.
  TWideRegistry registry;
  registry.MoveKey(u"Software\\App\\", u"Software\\AppCopy", false);
  ASSERT_TRUE(registry.OpenKey(u"Software\\AppCopy", false));
  EXPECT_EQ(registry.ReadString(u"Name"), u"value");
  EXPECT_TRUE(registry.KeyExists(u"Sub"));
}

TEST_F(WideRegistryTest, AccessMaskAfterKeyExistsAndOpenKeyReadOnly) {
  {
    TWideRegistry writer;
    ASSERT_TRUE(writer.CreateKey(u"K"));
  }
  TWideRegistry registry(KEY_WRITE | KEY_WOW64_64KEY);
  EXPECT_TRUE(registry.KeyExists(u"K"));
  EXPECT_FALSE(registry.KeyExists(u"Other"));
  EXPECT_EQ(registry.Access(), KEY_WRITE | KEY_WOW64_64KEY);  // unchanged
  ASSERT_TRUE(registry.OpenKeyReadOnly(u"K"));
  EXPECT_EQ(registry.Access(), KEY_READ | KEY_WOW64_64KEY);
  EXPECT_FALSE(registry.OpenKeyReadOnly(u"Other"));
  EXPECT_EQ(registry.CurrentPath(), u"K");  // nothing changed
}

TEST_F(WideRegistryTest, ErrorsNameTheValueOrKey) {
  TWideRegistry registry;
  ASSERT_TRUE(registry.OpenKey(u"K", true));
  const uint8_t four[4] = {1, 2, 3, 4};
  registry.WriteBinaryData(u"Four", four, 4);
  registry.WriteString(u"S", u"x");
  const auto message = [](auto&& call) -> std::u16string {
    try {
      call();
    } catch (const ERegistryException& e) {
      return e.Message();
    }
    return u"<none>";
  };
  EXPECT_EQ(message([&] { registry.ReadFloat(u"Four"); }), u"Invalid data type for 'Four'");
  EXPECT_EQ(message([&] { registry.ReadInteger(u"S"); }), u"Invalid data type for 'S'");
  uint8_t small[2];
  EXPECT_EQ(message([&] { registry.ReadBinaryData(u"Four", small, 2); }),
            u"Invalid data type for 'Four'");
  EXPECT_EQ(registry.ReadBinaryData(u"Missing", small, 2), 0);
  EXPECT_EQ(registry.GetDataSize(u"Missing"), -1);
  TWideRegistry reader(KEY_READ);
  ASSERT_TRUE(reader.OpenKey(u"K", false));
  EXPECT_EQ(message([&] { reader.WriteInteger(u"I", 1); }), u"Failed to set data for 'I'");
  TWideRegistry machine(KEY_READ);
  machine.SetRootKey(HKEY_LOCAL_MACHINE);
  if (geteuid() != 0) {
    EXPECT_EQ(message([&] { machine.CreateKey(u"Soft"); }), u"Failed to create key Soft");
  }
  // A value without data is not renamed.
  registry.WriteBinaryData(u"Nothing", nullptr, 0);
  registry.RenameValue(u"Nothing", u"Else");
  EXPECT_TRUE(registry.ValueExists(u"Nothing"));
  EXPECT_FALSE(registry.ValueExists(u"Else"));
}

// A move whose tree would reach deeper than 512 levels, or past the longest key path,
// is refused before anything is copied, and the source stays whole; a tree that just fits
// moves.
class MoveKeyBounds : public WideRegistryTest {
 protected:
  static std::u16string Levels(int n, const std::u16string& name) {
    std::u16string path;
    for (int i = 0; i < n; ++i) path += (i == 0 ? u"" : u"\\") + name;
    return path;
  }
  // "Source" and 9 levels below it, a value in the deepest.
  void MakeSource() {
    ASSERT_TRUE(registry_.CreateKey(u"Source\\" + Levels(9, u"s")));
    ASSERT_TRUE(registry_.OpenKey(u"Source\\" + Levels(9, u"s"), false));
    registry_.WriteString(u"Deepest", u"kept");
    registry_.CloseKey();
  }
  void ExpectRefusedAndSourceKept(const std::u16string& target) {
    EXPECT_THROW(registry_.MoveKey(u"Source", target, true), ERegistryException);
    ASSERT_TRUE(registry_.OpenKey(u"\\Source\\" + Levels(9, u"s"), false));
    EXPECT_EQ(registry_.ReadString(u"Deepest"), u"kept");
    registry_.CloseKey();
    EXPECT_FALSE(registry_.KeyExists(target));
  }

  TWideRegistry registry_;
};

TEST_F(MoveKeyBounds, ATreeThatWouldReachDeeperThan512LevelsIsRefused) {
  MakeSource();
  ASSERT_TRUE(registry_.CreateKey(Levels(502, u"d")));
  for (const int depth : {504, 506}) {
    SCOPED_TRACE(depth);
    ExpectRefusedAndSourceKept(Levels(depth, u"d"));
  }
  // 503 levels to the moved key and the 9 below it: 512.
  registry_.MoveKey(u"Source", Levels(503, u"d"), true);
  EXPECT_FALSE(registry_.KeyExists(u"Source"));
  ASSERT_TRUE(registry_.OpenKey(Levels(503, u"d") + u"\\" + Levels(9, u"s"), false));
  EXPECT_EQ(registry_.ReadString(u"Deepest"), u"kept");
}

TEST_F(MoveKeyBounds, ATreeThatWouldPassTheLongestKeyPathIsRefused) {
  MakeSource();
  // 127 names of 255 characters: 32511 of the 32767 characters a key path may have. The
  // target itself fits; the 18 characters of the tree below it do not.
  const std::u16string longPath = Levels(127, std::u16string(255, u'x'));
  ASSERT_TRUE(registry_.CreateKey(longPath));
  ExpectRefusedAndSourceKept(longPath + u"\\" + std::u16string(240, u't'));
}

TEST_F(WideRegistryTest, RemoveEmptyDirTree) {
  const fs::path tree = root_ / "tree";
  fs::create_directories(tree / "a" / "b" / "c");
  fs::create_directories(tree / "d");
  EXPECT_TRUE(RemoveEmptyDirTree(W(tree)));
  EXPECT_FALSE(fs::exists(tree));

  fs::create_directories(tree / "a");
  std::ofstream(tree / "a" / ".hidden") << "x";
  EXPECT_FALSE(RemoveEmptyDirTree(W(tree)));
  EXPECT_TRUE(fs::exists(tree / "a" / ".hidden"));
  EXPECT_FALSE(RemoveEmptyDirTree(W(root_ / "missing")));
  EXPECT_FALSE(RemoveEmptyDirTree(u""));
}

// The clean-up walk goes up while folders hold no files, but never takes a folder of the
// native file system's root with it, not even an empty one ("/srv"). Needs the right to
// make such a folder.
TEST_F(WideRegistryTest, CleanupNeverRemovesATopLevelFolderOfTheNativeRoot) {
  if (geteuid() != 0) GTEST_SKIP() << "needs the administrator to make a folder in /";
  const fs::path top = fs::path("/") / ("wf-cleanup-" + std::to_string(getpid()));
  fs::create_directories(top / "inner" / "deeper");
  CleanupDirTreeW(W(top / "inner" / "deeper" / "missing"));
  const bool kept = fs::is_directory(top);
  EXPECT_FALSE(fs::exists(top / "inner"));
  CleanupDirTreeW(W(top));
  EXPECT_TRUE(fs::is_directory(top));
  std::error_code ignored;
  fs::remove_all(top, ignored);
  EXPECT_TRUE(kept);
}

// A protected folder stays whatever spelling of it the walk is given.
TEST_F(WideRegistryTest, CleanupKnowsAProtectedFolderByAnySpelling) {
  const fs::path programs = root_ / "Programs";
  fs::create_directories(root_ / "sibling" / "deeper");
  // The walk takes ".." in the text: "missing\..", and the link's "..", are root_ itself.
  fs::create_directory_symlink(root_ / "sibling" / "deeper", root_ / "jump");
  SetShellFolder(CSIDL_PROGRAM_FILES, W(programs));
  for (const std::u16string& spelling :
       {W(programs) + u"\\\\", W(root_) + u"\\\\Programs", W(root_) + u"/Programs",
        W(root_ / "sibling") + u"\\..\\Programs", W(programs) + u"\\inner\\..\\.",
        W(root_) + u"\\missing\\..\\Programs", W(root_ / "jump") + u"\\..\\Programs"}) {
    SCOPED_TRACE(WideToUtf8(spelling));
    fs::create_directories(programs / "inner");
    CleanupDirTreeW(spelling);
    EXPECT_TRUE(fs::is_directory(programs / "inner"));
  }
}

// The folder judged is the folder removed: while another process exchanges a folder on
// the path for a link to where the protected folder lies, the clean-up may remove the
// decoy of that name, never the protected folder. Now and then that process stands still
// with the decoys' folder in its place: that clean-up removes the decoy.
TEST_F(WideRegistryTest, CleanupJudgesTheFolderItRemoves) {
  const fs::path programs = root_ / "system" / "Programs";
  fs::create_directories(programs);
  SetShellFolder(CSIDL_PROGRAM_FILES, W(programs));
  const fs::path decoys = root_ / "x";
  const fs::path link = root_ / "x.link";
  fs::create_directories(decoys);
  std::ofstream(decoys / "keep") << "keeps the decoys' folder";
  fs::create_directory_symlink(root_ / "system", link);
  const int held = open(decoys.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(held, 0);
  const int rounds = testsupport::RoundsFromEnvironment("CLEANUP_RACE_ROUNDS", 300);
  int removed = 0;
  // Whether this round's decoy went.
  const auto cleanup = [&] {
    mkdirat(held, "Programs", 0755);
    CleanupDirTreeW(W(decoys / "Programs"));
    struct stat st {};
    const bool gone = fstatat(held, "Programs", &st, 0) != 0;
    removed += gone ? 1 : 0;
    return gone;
  };
  {
    // There and back in one move: between two moves the decoys' folder is in its place.
    testsupport::Mover racer(
        [&] {
          for (int twice = 0; twice < 2; ++twice)
            syscall(SYS_renameat2, AT_FDCWD, decoys.c_str(), AT_FDCWD, link.c_str(),
                    RENAME_EXCHANGE);
        },
        0);
    ASSERT_TRUE(racer.Started());
    for (int round = 0; round < rounds && fs::is_directory(programs); ++round) {
      cleanup();
      if (round % 50 != 49) continue;
      ASSERT_TRUE(racer.WhileStill([&] { EXPECT_TRUE(cleanup()) << "round " << round; }));
    }
  }
  close(held);
  EXPECT_TRUE(fs::is_directory(programs));
  EXPECT_GT(removed, 0);
}

TEST_F(WideRegistryTest, ProgramFilesFallsBackToTheRegistry) {
  if (geteuid() != 0) GTEST_SKIP() << "writing the machine hive needs the administrator";
  SetShellFolder(CSIDL_PROGRAM_FILES, std::nullopt);
  SetShellFolder(CSIDL_PROGRAM_FILES_COMMON, std::nullopt);
  EXPECT_EQ(GetProgramFilesFolder(), u"");
  TWideRegistry registry;
  registry.SetRootKey(HKEY_LOCAL_MACHINE);
  ASSERT_TRUE(registry.OpenKey(u"Software\\Microsoft\\Windows\\CurrentVersion", true));
  registry.WriteString(u"ProgramFilesDir", u"D:\\Programs\\");
  registry.WriteString(u"CommonFilesDir", u"D:\\Programs\\Common");
  EXPECT_EQ(GetProgramFilesFolder(), u"D:\\Programs");
  EXPECT_EQ(GetCommonFilesFolder(), u"D:\\Programs\\Common");
}

}  // namespace
