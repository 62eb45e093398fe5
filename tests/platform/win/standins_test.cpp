// The small system stand-ins the launcher framework stands on: directory listing,
// shell folders, modules and the command line, and the recording text device.

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <memory>
#include <system_error>

#include "platform/win/findfile.h"
#include "platform/win/gdi.h"
#include "platform/win/modules.h"
#include "platform/files/ownlocations.h"
#include "platform/win/shellexecute.h"
#include "platform/win/shellfolders.h"
#include "platform/win/volumes.h"

namespace {

// Pins the wildcard rules row by row: letter case is ignored, a star may stand for nothing, and a
// question mark needs exactly one character, so "a?c" takes "abc" but not "ac". "*.*" also takes a
// name without a dot, and an empty pattern does not match "a".
TEST(Wildcard, MatchesLikeTheSystem) {
  struct Case {
    std::u16string pattern, name;
    bool match;
  };
  const Case cases[] = {
      {u"*.*", u"noext", true},        {u"*", u"", true},       {u"*.txt", u"a.TXT", true},
      {u"*.txt", u"a.txt.bak", false}, {u"a?c", u"abc", true},  {u"a?c", u"ac", false},
      {u"*b*", u"abc", true},          {u"*b*", u"acd", false}, {u"a*b*c", u"axxbyyc", true},
      {u"a*b*c", u"axxbyy", false},    {u"ABC", u"abc", true},  {u"", u"a", false},
      {u"**a", u"ba", true},
  };
  for (const Case& c : cases) {
    // The UTF-16 texts are narrowed character by character for the failure message, which loses
    // nothing because the rows are plain ASCII.
    EXPECT_EQ(win::WildcardMatch(c.pattern, c.name), c.match)
        << std::string(c.pattern.begin(), c.pattern.end()) << " / "
        << std::string(c.name.begin(), c.name.end());
  }
}

// The recorded calls outlive a test, so the list is cleared before the first call and again at the
// end. A result above 32 means success; an empty or null file gives 2.
TEST(ShellExecute, RecordsTheFileAsOneArgumentAndRefusesNone) {
  win::ClearShellExecuteCalls();
  const int owner = 0;
  // The blank and the semicolon must come back unchanged in the record below, which shows that the
  // name is not split or read as a command.
  EXPECT_GT(ShellExecuteA(&owner, "open", "/tmp/a b;rm -rf x.xml", nullptr, nullptr, 5), 32);
  EXPECT_GT(ShellExecuteA(nullptr, nullptr, "notepad.exe", "/tmp/it's.dic", "", 5), 32);
  EXPECT_EQ(ShellExecuteA(nullptr, "open", "", nullptr, nullptr, 5), 2);
  EXPECT_EQ(ShellExecuteA(nullptr, "open", nullptr, nullptr, nullptr, 5), 2);
  const auto calls = win::ShellExecuteCalls();
  // Four calls were made and the two refused ones leave no record. The size is asserted because
  // the lines below index both entries.
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].owner, &owner);
  EXPECT_EQ(calls[0].operation, "open");
  EXPECT_EQ(calls[0].file, "/tmp/a b;rm -rf x.xml");
  EXPECT_EQ(calls[0].show, 5);
  EXPECT_EQ(calls[1].file, "notepad.exe");
  EXPECT_EQ(calls[1].parameters, "/tmp/it's.dic");
  win::ClearShellExecuteCalls();
  EXPECT_TRUE(win::ShellExecuteCalls().empty());
}

TEST(ShellFolders, LengthFirstProtocolAndOverrides) {
  win::SetShellFolder(win::CSIDL_WINDOWS, u"C:\\Windows");
  // "C:\Windows" has 10 characters. A missing or short buffer gives 11, the room needed with the
  // terminator; a call that fits gives 10, the length without it.
  EXPECT_EQ(win::GetWindowsDirectoryW(nullptr, 0), 11u);
  char16_t small[5] = {};
  EXPECT_EQ(win::GetWindowsDirectoryW(small, 5), 11u);
  char16_t buffer[32] = {};
  EXPECT_EQ(win::GetWindowsDirectoryW(buffer, 32), 10u);
  EXPECT_EQ(std::u16string(buffer), u"C:\\Windows");
  win::SetShellFolder(win::CSIDL_WINDOWS, std::nullopt);
  // Setting a folder to nullopt takes it away, and a folder that is not there reads as length 0.
  EXPECT_EQ(win::GetWindowsDirectoryW(buffer, 32), 0u);

  win::SetTempFolder(u"C:\\Temp");
  // The stored "C:\Temp" has 7 characters; the call adds the closing backslash, which makes 8
  // without the terminator.
  EXPECT_EQ(win::GetTempPathW(32, buffer), 8u);
  EXPECT_EQ(std::u16string(buffer), u"C:\\Temp\\");

  win::LPITEMIDLIST pidl = nullptr;
  // A folder number that is not known is refused, and the output pointer stays null, so there is
  // nothing to free.
  EXPECT_EQ(win::SHGetSpecialFolderLocation(nullptr, 0x7F, &pidl), win::E_INVALIDARG);
  EXPECT_EQ(pidl, nullptr);
  win::SetShellFolder(win::CSIDL_APPDATA, u"C:\\Roaming");
  ASSERT_EQ(win::SHGetSpecialFolderLocation(nullptr, win::CSIDL_APPDATA, &pidl), win::S_OK);
  win::IMalloc* malloc = nullptr;
  ASSERT_EQ(win::SHGetMalloc(&malloc), win::S_OK);
  // The shell allocator can tell its own live blocks from other addresses: 1 for the list just
  // handed out, 0 for a stack variable, and 0 again once the block is freed.
  EXPECT_EQ(malloc->DidAlloc(pidl), 1);
  int local = 0;
  EXPECT_EQ(malloc->DidAlloc(&local), 0);
  malloc->Free(pidl);
  EXPECT_EQ(malloc->DidAlloc(pidl), 0);
  // Drops the folders set here, so that they do not carry over into a later test.
  win::ResetShellFolders();
}

TEST(ShellFolders, DefaultsLieOnADrive) {
  win::ResetShellFolders();
  for (int csidl : {win::CSIDL_APPDATA, win::CSIDL_PROGRAMS, win::CSIDL_WINDOWS, win::CSIDL_SYSTEM,
                    win::CSIDL_PROGRAM_FILES, win::CSIDL_COMMON_APPDATA}) {
    const auto path = win::ShellFolderPath(csidl);
    ASSERT_TRUE(path.has_value()) << csidl;
    // The shortest path on a drive is a letter, a colon and a backslash, so this check also makes
    // the index 1 below valid.
    ASSERT_GE(path->size(), 3u);
    EXPECT_EQ((*path)[1], u':') << csidl;
    EXPECT_FALSE(win::NativeFileName(*path).empty()) << csidl;
  }
}

// A process elevated with another user's environment finds its folders from its own
// account: no variable of that environment places one of them.
TEST(ShellFolders, OwnAccountLocationsTakeNoFolderFromTheEnvironment) {
  // The body runs in a child process, so neither the changed environment nor the switch to own
  // account locations reaches the other tests. The child reports by exit code, 0 only if no folder
  // came from the planted values.
  EXPECT_EXIT(
      {
        for (const char* name : {"WF_WIN_ROOT", "XDG_CONFIG_HOME", "XDG_DATA_HOME",
                                 "XDG_DESKTOP_DIR", "XDG_DOCUMENTS_DIR", "TMPDIR"})
          setenv(name, "/planted", 1);
        win::UseOwnAccountLocations();
        int planted = 0;
        for (const int csidl :
             {win::CSIDL_DESKTOP, win::CSIDL_DESKTOPDIRECTORY, win::CSIDL_PERSONAL,
              win::CSIDL_APPDATA, win::CSIDL_LOCAL_APPDATA}) {
          const auto path = win::ShellFolderPath(csidl);
          // A folder without a path is not counted as planted. Each hit sets the bit numbered by
          // its CSIDL, and a single set bit is enough to make the child exit with 1.
          if (path && path->find(u"planted") != std::u16string::npos) planted |= 1 << csidl;
        }
        char16_t temp[win::MAX_PATH + 1] = {};
        win::GetTempPathW(win::MAX_PATH, temp);
        if (std::u16string(temp).find(u"planted") != std::u16string::npos) planted |= 1;
        std::exit(planted == 0 ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

TEST(Modules, FileNameIsCutToTheBuffer) {
  win::SetModuleFileNameOverride(u"C:\\Apps\\prog.exe");
  char16_t buffer[8] = {};
  // A name that is too long is cut and still terminated: of the 16 characters, 7 and the
  // terminator fit into 8 places, and the result is the buffer size instead of a length.
  EXPECT_EQ(win::GetModuleFileNameW(nullptr, buffer, 8), 8u);
  EXPECT_EQ(std::u16string(buffer), u"C:\\Apps");
  char16_t full[64] = {};
  EXPECT_EQ(win::GetModuleFileNameW(nullptr, full, 64), 16u);
  win::SetModuleFileNameOverride(std::nullopt);
  // With the override gone the call names the running program, whose path differs between
  // machines, so only its presence is checked.
  EXPECT_GT(win::GetModuleFileNameW(nullptr, full, 64), 0u);
}

// The file the system's own look-up (dladdr) names for an address, in the same form.
std::u16string FileDladdrNames(const void* address) {
  Dl_info info{};
  // An address that belongs to no loaded file gives an empty name, the same answer the test
  // expects from ModuleFileNameOf.
  if (::dladdr(address, &info) == 0 || info.dli_fname == nullptr) return {};
  std::error_code error;
  // Links and relative parts are resolved, because the loader may report the path as it was used
  // to load the file. The error_code form returns a failure instead of throwing.
  const std::filesystem::path path = std::filesystem::canonical(info.dli_fname, error);
  return error ? std::u16string() : win::WindowsFileName(path.string());
}

// Only its address is used, as a sample of code that lies in this program.
int InThisProgram() { return 1; }

TEST(Modules, TheFileOfAnAddressIsTheOneTheSystemNames) {
  // Static, so that it lies in the program's data and not on the stack like the variable below it.
  static int programData = 0;
  const int onTheStack = 0;
  const auto onTheHeap = std::make_unique<int>(0);
  struct Case {
    const char* what;
    const void* address;
    bool named;  // a file is named at all
  };
  const Case cases[] = {
      {"code of the C library", reinterpret_cast<const void*>(&::getpid), true},
      {"data of the C++ library", &std::cout, true},
      {"code of this program", reinterpret_cast<const void*>(&InThisProgram), true},
      {"data of this program", &programData, true},
      {"the stack", &onTheStack, false},
      {"the heap", onTheHeap.get(), false},
      {"no address", nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::u16string name = win::ModuleFileNameOf(c.address);
    EXPECT_EQ(name, FileDladdrNames(c.address));
    // Two empty names would also compare equal above, so each row states separately whether a file
    // must be named.
    EXPECT_EQ(name.empty(), !c.named);
  }
  EXPECT_EQ(win::ModuleFileNameOf(reinterpret_cast<const void*>(&InThisProgram)),
            win::ProgramFileName());
  EXPECT_NE(win::ModuleFileNameOf(reinterpret_cast<const void*>(&::getpid)),
            win::ProgramFileName());
}

TEST(Modules, SystemLibrariesAreCountedAndUnknownOnesFail) {
  // Static, because the module table keeps this address and the test does not take the
  // registration back.
  static int marker = 0;
  win::RegisterSystemModule(u"example.dll", {{"Proc", &marker}});
  // The folder and the letter case do not matter for a registered module, so both spellings give
  // the same handle and raise one shared count to 2.
  win::HMODULE a = win::LoadLibraryW(u"C:\\Windows\\System32\\EXAMPLE.DLL");
  win::HMODULE b = win::LoadLibraryW(u"example.dll");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a, b);
  EXPECT_EQ(win::LoadedModuleCount(u"example.dll"), 2);
  EXPECT_EQ(win::GetProcAddress(a, "Proc"), &marker);
  EXPECT_EQ(win::GetProcAddress(a, "Other"), nullptr);
  // Each load needs its own release; the count falls from 2 to 0 only after both.
  win::FreeLibrary(a);
  win::FreeLibrary(b);
  EXPECT_EQ(win::LoadedModuleCount(u"example.dll"), 0);
  EXPECT_EQ(win::LoadLibraryW(u"Z:\\no\\such.so"), nullptr);
}

TEST(Modules, OwnCommandLineQuotesArgumentsWithBlanks) {
  win::SetCommandLineOverride(std::nullopt);
  const std::u16string line = win::GetCommandLineW();
  EXPECT_FALSE(line.empty());
  // An override is handed back exactly as given, quotes included, with no second round of quoting.
  win::SetCommandLineOverride(u"x \"a b\"");
  EXPECT_EQ(win::GetCommandLineW(), u"x \"a b\"");
  win::SetCommandLineOverride(std::nullopt);
}

TEST(Volumes, DriveStringsTypesAndLabels) {
  // The last field of the E entry marks a drive without a medium: it is still listed, but its
  // volume information cannot be read.
  win::SetVolumes({{u'C', "/srv/c", win::DriveType::Fixed, u"System"},
                   {u'E', "/srv/e", win::DriveType::Removable, u"Stick", false}});
  char16_t drives[16] = {};
  // Each root takes 4 places, three characters and a null, so two drives make 8. The extra null
  // that ends the list is not counted.
  EXPECT_EQ(win::GetLogicalDriveStringsW(16, drives), 8u);
  // The length 9 is given on both sides because the text holds nulls, and a string built without a
  // length would stop after the first root.
  EXPECT_EQ(std::u16string(drives, 9), std::u16string(u"C:\\\0E:\\\0", 9));
  // When the buffer is too small the result is the room needed, this time with the closing null: 8
  // + 1 = 9.
  EXPECT_EQ(win::GetLogicalDriveStringsW(4, drives), 9u);
  EXPECT_EQ(win::GetDriveTypeW(u"c:\\"), 3u);
  EXPECT_EQ(win::GetDriveTypeW(u"Q:\\"), win::DRIVE_NO_ROOT_DIR);
  char16_t label[8] = {};
  EXPECT_TRUE(win::GetVolumeInformationW(u"C:\\", label, 8));
  EXPECT_EQ(std::u16string(label), u"System");
  // "System" needs 7 places with its terminator, so 8 were enough above and 6 are not.
  EXPECT_FALSE(win::GetVolumeInformationW(u"C:\\", label, 6));  // label does not fit
  EXPECT_FALSE(win::GetVolumeInformationW(u"E:\\", label, 8));  // no medium
  win::ResetVolumes();
}

TEST(Gdi, SavedStatesAndFontLifetime) {
  win::HDC dc = win::CreateRecordingDC();
  win::LOGFONTW log;
  log.lfHeight = -20;
  win::SetFaceName(log, u"Arial");
  win::HFONT font = win::CreateFontIndirectW(&log);
  // The state is saved before the font, alignment and clip change, so one restore undoes all
  // three.
  const int saved = win::SaveDC(dc);
  const win::HGDIOBJ old = win::SelectObject(dc, font);
  win::SetTextAlign(dc, win::TA_RIGHT);
  win::IntersectClipRect(dc, 0, 0, 10, 10);
  EXPECT_FALSE(win::DeleteObject(font)) << "a selected font stays";
  win::ExtTextOutW(dc, 1, 2, 0, nullptr, u"ab", 2, nullptr);
  win::SIZE size{};
  win::GetTextExtentPoint32W(dc, u"a\u4E00", 2, &size);
  // At a font height of 20 the Latin letter counts as half the height, 10, and the ideograph as
  // the full 20.
  EXPECT_EQ(size.cx, 10 + 20);
  EXPECT_EQ(size.cy, 20);
  EXPECT_TRUE(win::RestoreDC(dc, saved));
  EXPECT_EQ(win::GetCurrentObject(dc, win::OBJ_FONT), old);
  EXPECT_EQ(win::GetTextAlign(dc), win::TA_LEFT);
  // The restore put the old font back, so this one is no longer selected and the deletion that was
  // refused above now succeeds.
  EXPECT_TRUE(win::DeleteObject(font));
  // The record holds the face, alignment and clip as they were when the text was drawn, although
  // the state has been restored and the font deleted since.
  const auto records = win::Recorded(dc);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].face, u"Arial");
  EXPECT_EQ(records[0].align, win::TA_RIGHT);
  ASSERT_TRUE(records[0].clip.has_value());
  EXPECT_EQ(*records[0].clip, (win::RECT{0, 0, 10, 10}));
  // The restore above used up the only saved state, so there is none left to go back to.
  EXPECT_FALSE(win::RestoreDC(dc, 1));
  win::DeleteDC(dc);
}

TEST(Gdi, InstalledFontsIgnoreCase) {
  // A given list replaces the default answer completely: Gulim is missing while the list is set,
  // and counts as installed once nullopt removes it.
  win::SetInstalledFonts(std::vector<std::u16string>{u"Meiryo"});
  EXPECT_TRUE(win::IsFontFamilyInstalled(u"MEIRYO"));
  EXPECT_FALSE(win::IsFontFamilyInstalled(u"Gulim"));
  win::SetInstalledFonts(std::nullopt);
  EXPECT_TRUE(win::IsFontFamilyInstalled(u"Gulim"));
}

}  // namespace
