/*
 * Checks the small helpers for text, files and system information, mostly through tables of inputs
 * and expected results. File tests work in a temporary folder, while system facts such as the
 * Windows version, user names and computer name are replaced by overrides. Overrides and
 * process-wide settings like the current folder and the error mode outlive a test, so each test
 * that changes them puts them back at its end.
 */
#include "framework/base/fileutils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>

#include "platform/rtl/exceptions.h"
#include "platform/win/sysinfo.h"
#include "platform/win/volumes.h"
#include "tests/support/temp_folder.h"

namespace {

// Sorting makes the comparisons independent of the order in which the folder search delivers
// names.
std::vector<std::u16string> Sorted(const TWideStringList& list) {
  std::vector<std::u16string> items;
  for (int i = 0; i < list.Count(); ++i) items.push_back(list[i]);
  std::sort(items.begin(), items.end());
  return items;
}

TEST(FileUtils, PluralSuffix) {
  struct Case {
    int count;
    bool yWord;
    const char* suffix;
  };
  // Only a count of exactly 1 is singular; 0 and -1 take the plural.
  for (const Case& c :
       {Case{0, true, "ies"}, Case{1, true, "y"}, Case{2, true, "ies"}, Case{0, false, "s"},
        Case{1, false, ""}, Case{2, false, "s"}, Case{-1, false, "s"}}) {
    EXPECT_EQ(PluralSuffix(c.count, c.yWord), c.suffix) << c.count << c.yWord;
  }
}

TEST(FileUtils, IsStarPunctuation) {
  struct Case {
    std::u16string text;
    bool result;
  };
  // The text must start with a star, and whatever follows must be punctuation. A second star or a
  // space does not count as such, but the inverted Spanish marks do.
  for (const Case& c :
       {Case{u"*", true}, Case{u"", false}, Case{u"*!?.", true}, Case{u"*\u00A1\u00BF", true},
        Case{u"!?", false}, Case{u"*a", false}, Case{u"* ", false}, Case{u"**", false}}) {
    EXPECT_EQ(IsStarPunctuation(c.text), c.result);
  }
}

TEST(FileUtils, HexLineLayout) {
  const unsigned char bytes[] = {0x41, 0x20};
  // Each byte gives two hex digits and a space, then one more space parts the columns, then each
  // character is followed by a space. The blank 0x20 appears as a dot.
  EXPECT_EQ(HexLine(bytes, 2), "41 20  A . ");
  const unsigned char edges[] = {0x21, 0x7F, 0x80, 0xFF, 0x00};
  // 0x7F is still shown as itself; the dots begin at 0x80, and 0x00 is a dot too.
  EXPECT_EQ(HexLine(edges, 5), "21 7F 80 FF 00  ! \x7F . . . ");
  EXPECT_EQ(HexLine(bytes, 0), " ");
}

TEST(FileUtils, HexDumpLayouts) {
  std::vector<unsigned char> data(40);
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<unsigned char>('a' + i % 26);
  const std::string line0 = HexLine(data.data(), 16);
  const std::string line1 = HexLine(data.data() + 16, 16);
  const std::string line2 = HexLine(data.data() + 32, 8);
  struct Case {
    int size, maxBytes;
    bool multi;
    int perLine;
    std::string expected;
  };
  // The size in brackets is the full size even when fewer bytes are shown: a limit of 20 gives
  // lines of 16 and 4 bytes but still reports 40. Without the multi-line flag only the first line
  // appears. A size of zero or less gives an empty text without the bracket.
  const Case cases[] = {
      {40, 64, false, 16, line0 + " (40 bytes)"},
      {40, 64, true, 16, line0 + "\r\n" + line1 + "\r\n" + line2 + "\r\n(40 bytes)"},
      {40, 20, true, 16, line0 + "\r\n" + HexLine(data.data() + 16, 4) + "\r\n(40 bytes)"},
      {40, 0, true, 16, "\r\n(40 bytes)"},
      {0, 64, true, 16, ""},
      {-5, 64, true, 16, ""},
      {3, 64, true, 0, HexLine(data.data(), 3) + "\r\n(3 bytes)"},  // no endless loop
      {40, 64, true, INT_MAX, HexLine(data.data(), 40) + "\r\n(40 bytes)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HexDump(data.data(), c.size, c.maxBytes, c.multi, c.perLine), c.expected)
        << c.size << "/" << c.maxBytes << "/" << c.multi << "/" << c.perLine;
  }
}

TEST(FileUtils, LanguageFromCommaText) {
  EXPECT_EQ(LanguageFromCommaText(""), NoLanguage);
  EXPECT_EQ(LanguageFromCommaText("  "), NoLanguage);
  // Only the first item counts. Blanks separate items as commas do, and quotes around an item are
  // removed.
  EXPECT_EQ(LanguageFromCommaText("8,2"), 8);
  EXPECT_EQ(LanguageFromCommaText("\"5\" 1"), 5);
  EXPECT_EQ(LanguageFromCommaText("22"), 22);
  EXPECT_THROW(LanguageFromCommaText("en,de"), EConvertError);
  // A number too large for a language code raises the same error as text that is not a number.
  EXPECT_THROW(LanguageFromCommaText("300"), EConvertError);
}

TEST(FileUtils, PosTextExIgnoresCaseFromTheStart) {
  struct Case {
    const char* sub;
    const char* text;
    int start;
    int result;
  };
  // Positions count from 1 and 0 means not found. From 4 on, the match at 3 is passed over and the
  // one at 6 is found; from 7 on, none is left. A start below 1 searches from the beginning.
  const Case cases[] = {
      {"ab", "xxABxab", 1, 3}, {"ab", "xxABxab", 4, 6},
      {"ab", "xxABxab", 7, 0}, {"\xE4", "B\xC4R", 1, 2},  // ä finds Ä
      {"", "abc", 1, 0},       {"abcd", "abc", 1, 0},
      {"c", "abc", -4, 3},     {"abc", "abc", 1, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PosTextEx(c.sub, c.text, c.start), c.result) << c.sub << " in " << c.text;
  }
}

TEST(FileUtils, DeleteCharsInSet) {
  AnsiString s = "a-b_c--d\x80";
  // Removes every byte that is in the set, wherever it stands, including the one above 0x7F.
  DeleteCharsInSet(s, MakeCharSet("-\x80"));
  EXPECT_EQ(s, "ab_cd");
}

TEST(FileUtils, IfHelpers) {
  EXPECT_EQ(IfEmpty(u"", u"b"), u"b");
  EXPECT_EQ(IfEmpty(u"a", u"b"), u"a");
  EXPECT_EQ(IfThenInt(true, 1, 2), 1);
  EXPECT_EQ(IfThenInt(false, 1, 2), 2);
}

TEST(FileUtils, ListFilesAddsMatchesWithOrWithoutFolder) {
  testsupport::TempFolder dir;
  for (const char* name : {"a.txt", "b.TXT", "c.dat"}) std::ofstream(dir.path() / name) << "x";
  std::filesystem::create_directory(dir.path() / "sub.txt");
  const std::u16string folder = dir.Windows();

  TWideStringList list;
  // This entry must survive, which shows that ListFiles adds to the list and does not clear it.
  list.Add(u"kept");
  ListFiles(folder + u"\\*.txt", list, true);
  // The match ignores case, and the folder sub.txt is listed like a file.
  EXPECT_EQ(Sorted(list), (std::vector<std::u16string>{folder + u"\\a.txt", folder + u"\\b.TXT",
                                                       folder + u"\\sub.txt", u"kept"}));
  list.Clear();
  ListFiles(folder + u"\\*", list, false);
  EXPECT_EQ(Sorted(list),
            (std::vector<std::u16string>{u".", u"..", u"a.txt", u"b.TXT", u"c.dat", u"sub.txt"}));

  // Without a folder part the names stay bare even with the path flag.
  const auto cwd = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  list.Clear();
  ListFiles(u"*.dat", list, true);
  // Put back before the check and before the temporary folder is removed, since the current folder
  // belongs to the whole process.
  std::filesystem::current_path(cwd);
  EXPECT_EQ(Sorted(list), (std::vector<std::u16string>{u"c.dat"}));
}

TEST(FileUtils, FileSizeIsSixtyFourBitAndMissingIsMinusOne) {
  testsupport::TempFolder dir;
  std::ofstream(dir.path() / "small.bin") << "12345";
  { std::ofstream big(dir.path() / "big.bin"); }
  // Gives the file its length without writing the data. A size cut to 32 bits would come out as 3.
  std::filesystem::resize_file(dir.path() / "big.bin", (uint64_t{1} << 32) + 3);
  const std::u16string folder = dir.Windows();
  EXPECT_EQ(GetFileSizeByName(folder + u"\\small.bin"), 5);
  EXPECT_EQ(GetFileSizeByName(folder + u"\\big.bin"), (int64_t{1} << 32) + 3);
  EXPECT_EQ(GetFileSizeByName(folder + u"\\missing.bin"), -1);
  // The name may hold wildcards; small.bin is the only file that matches here.
  EXPECT_EQ(GetFileSizeByName(folder + u"\\sm*.bin"), 5);
}

TEST(FileUtils, VersionFlags) {
  struct Case {
    uint32_t platform, major, minor;
    bool nt, w2k, xp, s2003, vista;
  };
  const Case cases[] = {
      {win::VER_PLATFORM_WIN32_WINDOWS, 4, 10, false, false, false, false, false},
      {win::VER_PLATFORM_WIN32_NT, 5, 0, true, true, false, false, false},
      {win::VER_PLATFORM_WIN32_NT, 5, 1, true, true, true, false, false},
      {win::VER_PLATFORM_WIN32_NT, 5, 2, true, true, true, true, false},
      {win::VER_PLATFORM_WIN32_NT, 6, 0, true, true, true, false, true},
      {win::VER_PLATFORM_WIN32_NT, 10, 0, true, true, true, false, true},
  };
  for (const Case& c : cases) {
    win::SetVersionInfo(win::VersionInfo{c.platform, c.major, c.minor});
    // The flags are globals worked out from the version, so they must be computed anew after each
    // change of it.
    InitWindowsVersionFlags();
    EXPECT_EQ(IsWinNT, c.nt) << c.major << "." << c.minor;
    EXPECT_EQ(IsWin2000OrLater, c.w2k) << c.major << "." << c.minor;
    EXPECT_EQ(IsWinXPOrLater, c.xp) << c.major << "." << c.minor;
    // This flag stands for 5.2 alone, whereas the "OrLater" flags stay set for higher versions.
    EXPECT_EQ(IsWinServer2003, c.s2003) << c.major << "." << c.minor;
    EXPECT_EQ(IsWinVistaOrLater, c.vista) << c.major << "." << c.minor;
    EXPECT_EQ(GetImageListColorFlags(), c.nt ? 0x21u : 0x11u);
  }
  win::SetVersionInfo(std::nullopt);
  InitWindowsVersionFlags();
}

TEST(FileUtils, UserDisplayNameFallsBackToLogonName) {
  struct Case {
    std::optional<std::u16string> logon, display;
    std::u16string expected;
  };
  // A display name is used only if it fits together with its terminator: 50 characters plus one
  // fill the buffer of 51, while 51 characters fall back to the logon name. With neither name the
  // result is empty.
  const Case cases[] = {
      {u"jdoe", u"Jane Doe", u"Jane Doe"},
      {u"jdoe", std::nullopt, u"jdoe"},
      {u"jdoe", std::u16string(51, u'x'), u"jdoe"},  // does not fit the 51-character buffer
      {u"jdoe", std::u16string(50, u'x'), std::u16string(50, u'x')},
      {std::nullopt, std::nullopt, u""},
  };
  for (const Case& c : cases) {
    win::SetUserNamesOverride(win::UserNames{c.logon, c.display});
    EXPECT_EQ(GetUserDisplayName(), c.expected);
  }
  win::SetUserNamesOverride(std::nullopt);
  EXPECT_EQ(win::LoadedModuleCount(u"secur32.dll"), 0) << "the library is unloaded again";
}

TEST(FileUtils, ComputerNameFitsSixteenCharacters) {
  win::SetComputerNameOverride(u"WORKSTATION7");
  EXPECT_EQ(GetComputerNameString(), u"WORKSTATION7");
  // Sixteen characters are one too many once the terminator is counted, and the result is then
  // empty, not a shortened name.
  win::SetComputerNameOverride(std::u16string(16, u'N'));
  EXPECT_EQ(GetComputerNameString(), u"");
  win::SetComputerNameOverride(std::nullopt);
  EXPECT_FALSE(GetComputerNameString().empty());
}

TEST(FileUtils, SafeLoadLibraryRestoresErrorMode) {
  // A mode other than 0 is set first, so that a mode left changed by the failed load would be
  // noticed.
  win::SetErrorMode(win::SEM_FAILCRITICALERRORS);
  EXPECT_EQ(SafeLoadLibraryW(u"C:\\no\\such\\library.dll"), nullptr);
  EXPECT_EQ(win::GetErrorMode(), win::SEM_FAILCRITICALERRORS);
  win::HMODULE secur = SafeLoadLibraryW(u"SECUR32.DLL");
  ASSERT_NE(secur, nullptr);
  EXPECT_NE(win::GetProcAddress(secur, "GetUserNameExW"), nullptr);
  // Balances the load above; the user name test expects to find this library unloaded.
  win::FreeLibrary(secur);
  win::SetErrorMode(0);
}

TEST(FileUtils, NotifyProcDefaultSetsFlag) {
  // The flag is global and may already be set, so it is cleared before the call that should set
  // it.
  FrameworkNotifyCalled = false;
  EXPECT_EQ(FrameworkNotifyProc(1, 2, 3, 4), 0);
  EXPECT_TRUE(FrameworkNotifyCalled);
}

}  // namespace
