/*
 * Runs the folder, volume, percent-decoding, placeholder and item-ID-list helpers against a
 * simulated Windows machine, so the results don't depend on the real one. The fixture fills
 * process-wide tables in the win namespace with drives, shell folders, a temp folder and a module
 * path. Each fixture test then calls the helpers directly, often after replacing one of those
 * entries to play a missing or odd folder. ExpandPathPlaceholders is tested last among the text
 * helpers because it draws on the others: folder lookup, volume search and percent decoding all
 * feed its result.
 */
#include "framework/base/paths.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/rtl/exceptions.h"
#include "platform/win/modules.h"
#include "platform/win/volumes.h"
#include "tests/support/expect_error.h"

namespace {

// The win tables outlive a single test, so SetUp installs the full set again for each one and a
// test may overwrite entries freely.
class PathsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Four drives carry the label "Mobile" in varying case, but just G and H are of an accepted
    // type. G stands before H, so it is the expected hit while it is ready.
    win::SetVolumes({{u'C', "/srv/c", win::DriveType::Fixed, u"System"},
                     {u'D', "/srv/d", win::DriveType::CdRom, u"Mobile"},
                     {u'E', "/srv/e", win::DriveType::Removable, u"Other"},
                     {u'F', "/srv/f", win::DriveType::Remote, u"MOBILE"},
                     {u'G', "/srv/g", win::DriveType::Removable, u"mobile"},
                     {u'H', "/srv/h", win::DriveType::Fixed, u"Mobile"},
                     {u'Z', "/", win::DriveType::Fixed, u""}});
    win::SetShellFolder(win::CSIDL_APPDATA, u"C:\\Users\\jo\\AppData\\Roaming");
    // This folder is given with a trailing backslash and the others here without, so that the
    // trimming shows in the results.
    win::SetShellFolder(win::CSIDL_PROGRAMS, u"C:\\Users\\jo\\Start Menu\\Programs\\");
    win::SetShellFolder(win::CSIDL_WINDOWS, u"C:\\Windows");
    win::SetTempFolder(u"C:\\Temp Files");
    win::SetModuleFileNameOverride(u"C:\\Apps\\Lodestar\\lodestar.exe");
  }
  void TearDown() override {
    win::ResetVolumes();
    win::ResetShellFolders();
    win::SetModuleFileNameOverride(std::nullopt);
  }
};

TEST_F(PathsTest, FoldersAndTheirTrailingBackslashes) {
  EXPECT_EQ(GetAppDataFolder(), u"C:\\Users\\jo\\AppData\\Roaming");
  EXPECT_EQ(GetProgramsFolder(), u"C:\\Users\\jo\\Start Menu\\Programs");
  EXPECT_EQ(GetWindowsFolder(), u"C:\\Windows");
  EXPECT_EQ(GetTempFolder(), u"C:\\Temp Files");  // the system gives it with a backslash
  // Two conventions meet here: this folder and GetWytLmsFolder end in a backslash, the others come
  // without one. Callers that append a file name depend on which kind they get.
  EXPECT_EQ(GetCompanyDataFolder(u"Co", u"Prod"), u"C:\\Users\\jo\\AppData\\Roaming\\Co\\Prod\\");
  EXPECT_EQ(GetAppWytLmsFolder(), u"C:\\Users\\jo\\AppData\\Roaming\\Halvern\\wytlms");
  EXPECT_EQ(GetWytLmsFolder(), u"C:\\wytlms\\");
  EXPECT_EQ(GetModuleFolder(), u"C:\\Apps\\Lodestar");
  // No folder is registered under this number, and the answer is an empty text, not an exception.
  EXPECT_EQ(GetSpecialFolder(0x7777), u"");
}

TEST_F(PathsTest, MissingFoldersGiveEmptyTextsAndNoWindowsFolderFailsClearly) {
  win::SetShellFolder(win::CSIDL_APPDATA, std::nullopt);
  EXPECT_EQ(GetAppDataFolder(), u"");
  // The fixed tail is appended even to an empty app data folder, so an empty result is not the
  // sign of a missing folder here.
  EXPECT_EQ(GetAppWytLmsFolder(), u"\\Halvern\\wytlms");
  win::SetTempFolder(std::nullopt);
  EXPECT_EQ(GetTempFolder(), u"");
  win::SetShellFolder(win::CSIDL_WINDOWS, std::nullopt);
  EXPECT_EQ(GetWindowsFolder(), u"");
  EXPECT_EQ(testsupport::ErrorMessage<EInOutError>([] { GetWytLmsFolder(); }),
            "GetWytLmsFolder: no Windows folder!");
  // The Windows folder is looked up only when its placeholder occurs, so plain text still expands
  // on a machine without one.
  EXPECT_EQ(ExpandPathPlaceholders(u"x"), u"x");
  EXPECT_THROW(ExpandPathPlaceholders(u"<wytlmsdir>x"), EInOutError);
}

TEST_F(PathsTest, WindowsFolderAtDriveRootComesBackAsDriveOnly) {
  // The root loses its backslash like other folders, giving "D:". GetWytLmsFolder keeps just the
  // drive of the Windows folder and adds "\wytlms\" to it.
  win::SetShellFolder(win::CSIDL_WINDOWS, u"D:\\");
  EXPECT_EQ(GetWindowsFolder(), u"D:");
  EXPECT_EQ(GetWytLmsFolder(), u"D:\\wytlms\\");
}

TEST_F(PathsTest, FindVolumeByLabelTakesOnlyFixedOrRemovableDrives) {
  EXPECT_EQ(FindVolumeByLabel(u"Mobile"), u"G:\\");  // D is a CD-ROM, F a network drive
  EXPECT_EQ(FindVolumeByLabel(u"other"), u"E:\\");
  EXPECT_EQ(FindVolumeByLabel(u"None"), u"");
  auto volumes = win::Volumes();
  // Index 4 is G in the order of SetUp. The list is a copy, so the change takes effect only once
  // SetVolumes installs it.
  volumes[4].ready = false;  // G: without a medium
  win::SetVolumes(volumes);
  EXPECT_EQ(FindVolumeByLabel(u"Mobile"), u"H:\\");
  // The search must leave the error mode at 0, also after meeting a drive that is not ready.
  EXPECT_EQ(win::GetErrorMode(), 0u);
}

TEST(Percent, UnescapeCases) {
  struct Case {
    std::u16string in, out;
  };
  // A '%' without a valid hex digit after it stays as it is. In "%%41" the first '%' is followed
  // by another '%' and is kept, then "%41" becomes 'A'. A single digit counts only at the end of
  // the text: "x%4" gives character 4, while "%4g" is unchanged.
  const Case cases[] = {
      {u"a%20b", u"a b"},   {u"100%", u"100%"},  {u"%zz", u"%zz"},
      {u"%%41", u"%A"},     {u"%2541", u"%41"},   // a decoded '%' is not decoded again
      {u"x%4", u"x\u0004"}, {u"%80", u"\u20AC"},  // the byte is read as Windows-1252
      {u"%4g", u"%4g"},     {u"", u""},
  };
  for (const Case& c : cases) EXPECT_EQ(UnescapePercent(c.in), c.out);
  // The narrow variant yields the raw byte 0x80 where the wide one converts it to the euro sign.
  EXPECT_EQ(UnescapePercentA("a%20b%80%%41%"), "a b\x80%A%");
}

TEST_F(PathsTest, PlaceholderExpansion) {
  win::SetVolumes({{u'C', "/srv/c", win::DriveType::Fixed, u""},
                   {u'M', "/srv/m", win::DriveType::Removable, u"Mobile"}});
  struct Case {
    std::u16string in, out;
  };
  // Placeholders match in any case and no separator is added after them. Quotes go around the part
  // after the first "=" when it holds a blank after expansion and decoding, so "a=b=c d" becomes
  // a="b=c d". A value already in quotes does not get a second pair.
  const Case cases[] = {
      {u"<tempdir>\\log.txt", u"C:\\Temp Files\\log.txt"},
      {u"<TempDir>log.txt", u"C:\\Temp Fileslog.txt"},
      {u"<WytLmsDir>hvLaunch.ini", u"C:\\wytlms\\hvLaunch.ini"},
      {u"<MOBILEDIR>data", u"M:\\data"},
      {u"<AppWytLmsDir>", u"C:\\Users\\jo\\AppData\\Roaming\\Halvern\\wytlms"},
      {u"<ProgDir>|<SameDir>", u"C:\\Users\\jo\\Start Menu\\Programs|C:\\Apps\\Lodestar"},
      {u"/log=<TempDir>\\a.log", u"/log=\"C:\\Temp Files\\a.log\""},
      {u"/log=\"<TempDir>\"", u"/log=\"C:\\Temp Files\""},
      {u"a=b=c d", u"a=\"b=c d\""},
      {u"/opt=<SameDir>", u"/opt=C:\\Apps\\Lodestar"},  // no blank: unquoted
      {u"<TempDir>\\x y", u"C:\\Temp Files\\x y"},      // no "=": unquoted
      {u"/x=a%20b", u"/x=\"a b\""},
      {u"<SameDir><SameDir>", u"C:\\Apps\\LodestarC:\\Apps\\Lodestar"},
  };
  for (const Case& c : cases) EXPECT_EQ(ExpandPathPlaceholders(c.in), c.out);

  win::SetVolumes({{u'C', "/srv/c", win::DriveType::Fixed, u""}});
  // Without a matching volume the placeholder becomes empty and leaves a relative name.
  EXPECT_EQ(ExpandPathPlaceholders(u"<MobileDir>file"), u"file");
}

TEST_F(PathsTest, ReplacementValuesAreNotExpandedAgain) {
  // A folder name may itself look like a placeholder. Expansion must pass over inserted values, or
  // this one would turn into the module folder.
  win::SetTempFolder(u"C:\\<SameDir>");
  EXPECT_EQ(ExpandPathPlaceholders(u"<TempDir>"), u"C:\\<SameDir>");
}

TEST_F(PathsTest, FolderHoldingAQuoteCannotBreakOutOfTheQuoting) {
  win::SetTempFolder(u"C:\\t\" /evil x");
  // The quote inside the folder name would end the quoted value early and make the rest a separate
  // parameter, so the expansion refuses with an exception. Quotes written in the text itself, here
  // as %22, are accepted.
  EXPECT_THROW(ExpandPathPlaceholders(u"/log=<TempDir>\\a.log"), EConvertError);
  EXPECT_EQ(ExpandPathPlaceholders(u"/log=%22quoted by the author%22"),
            u"/log=\"quoted by the author\"");
}

TEST(Pidl, FreePidlClearsAndOnlyFreesShellBlocks) {
  win::LPITEMIDLIST pidl = win::ILCreateFromPathW(u"C:\\x");
  ASSERT_NE(pidl, nullptr);
  EXPECT_EQ(GetPathFromPidl(pidl), u"C:\\x");
  EXPECT_TRUE(FreePidl(pidl));
  EXPECT_EQ(pidl, nullptr);
  // The first call set the pointer to null, and freeing null again counts as success.
  EXPECT_TRUE(FreePidl(pidl));
  win::LPITEMIDLIST root = win::ILCreateFromPathW(u"C:\\");
  EXPECT_EQ(GetPathFromPidl(root), u"C:");
  FreePidl(root);
  // The path has 303 characters, more than the 260 of MAX_PATH, and comes back as an empty text,
  // not a shortened one.
  win::LPITEMIDLIST longPath = win::ILCreateFromPathW(u"C:\\" + std::u16string(300, u'a'));
  EXPECT_EQ(GetPathFromPidl(longPath), u"");
  FreePidl(longPath);
  // A block from elsewhere is not the shell's to free: cleared, reported as not freed.
  auto foreign = std::make_unique<char[]>(16);
  // The memory stays with foreign, which releases it at the end of the test; FreePidl may only
  // clear this second pointer.
  auto* stranger = reinterpret_cast<win::LPITEMIDLIST>(foreign.get());
  EXPECT_FALSE(FreePidl(stranger));
  EXPECT_EQ(stranger, nullptr);
}

}  // namespace
