// The entry points that take a folder the caller holds: the engine and the options reader act
// in that folder whatever its path names once it was walked, and a dictionary found by the
// caller is the one opened, or none.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>

#include "lexstore_fixture.h"
#include "platform/files/heldfolder.h"
#include "platform/hostlibs/prefdeck/prefdeck.h"

namespace lexstore_test {
namespace {

namespace fs = std::filesystem;

using HeldFolderEntries = LexstoreTest;

std::shared_ptr<const win::HeldFolder> Hold(const std::string& path) {
  auto held = std::make_shared<const win::HeldFolder>(path);
  EXPECT_TRUE(held->IsOpen()) << path << ": " << held->Error();
  return held;
}

// The folder walked is renamed away and another put under its name: the dictionary is made,
// opened and written in the folder walked; the other stays empty.
TEST_F(HeldFolderEntries, CreateAndAttachActInTheFolderHeldWhateverItsPathNamesNow) {
  const std::string folder = Path("mine");
  fs::create_directory(folder);
  const auto held = Hold(folder + "/new.lxd");
  fs::rename(folder, Path("mine.moved"));
  fs::create_directory(folder);
  const std::string shown = folder + "/new.lxd";
  ASSERT_EQ(lexstore::LexCreateDictionaryAt(h_, held, "new.lxd", shown, GetWhichDB(), 0), LEX_OK)
      << LexPlaceRefusal();
  EXPECT_EQ(lexstore::LexCreateDictionaryAt(h_, held, "new.lxd", shown, GetWhichDB(), 0),
            LEX_E_EXISTS);
  ASSERT_EQ(lexstore::LexAttachDictionaryAt(h_, 1, held, "new.lxd", shown, LEX_OPEN_WRITE), LEX_OK)
      << LexPlaceRefusal();
  EXPECT_EQ(PutHeadword(1, "Wort"), LEX_OK);
  EXPECT_TRUE(fs::is_regular_file(Path("mine.moved/new.lxd")));
  EXPECT_TRUE(fs::is_empty(folder));
  int file = 0;
  int record = 0;
  EXPECT_EQ(lexstore::LexGetFormatVersionsAt(held, "new.lxd", &file, &record), LEX_OK);
  EXPECT_EQ(file, LEX_FILE_FORMAT);
}

// No name that leaves the folder, and no folder that is not held.
TEST_F(HeldFolderEntries, ANameOutsideTheFolderOrAFolderNotHeldIsRefused) {
  const auto held = Hold(Path("x.lxd"));
  for (const char* name : {"", "a/b.lxd", "../user.lxd"}) {
    EXPECT_EQ(lexstore::LexCreateDictionaryAt(h_, held, name, name, GetWhichDB(), 0),
              LEX_E_ARGUMENT)
        << name;
    EXPECT_EQ(lexstore::LexAttachDictionaryAt(h_, 1, held, name, name, LEX_OPEN_WRITE),
              LEX_E_ARGUMENT)
        << name;
  }
  const auto missing = std::make_shared<const win::HeldFolder>(Path("none/x.lxd"));
  EXPECT_EQ(lexstore::LexAttachDictionaryAt(h_, 1, missing, "x.lxd", "x", LEX_OPEN_WRITE),
            LEX_E_ARGUMENT);
  EXPECT_EQ(lexstore::LexAttachDictionaryAt(h_, 1, nullptr, "x.lxd", "x", LEX_OPEN_WRITE),
            LEX_E_ARGUMENT);
}

// What may stand at the name once the caller saw its dictionary there: only that file is
// opened, for reading or writing; anything else is refused and left as it is.
TEST_F(HeldFolderEntries, AFileOtherThanTheOneSeenIsNeverOpened) {
  AddDictionary(2, "other.lxd");
  ASSERT_EQ(PutHeadword(2, "Fremd"), LEX_OK);
  struct Case {
    const char* name;
    std::function<void(const std::string& at)> replace;  // nullptr: the file stays
    bool opens;
  };
  const Case cases[] = {
      {"the same file", nullptr, true},
      {"another dictionary renamed over it",
       [&](const std::string& at) {
         fs::copy_file(Path("other.lxd"), at + ".new");
         fs::rename(at + ".new", at);
       },
       false},
      {"a link to another dictionary",
       [&](const std::string& at) {
         fs::remove(at);
         fs::create_symlink(Path("other.lxd"), at);
       },
       false},
      {"nothing", [](const std::string& at) { fs::remove(at); }, false},
  };
  for (const Case& c : cases) {
    for (const int mode : {LEX_OPEN_WRITE, LEX_OPEN_READ}) {
      SCOPED_TRACE(std::string(c.name) + (mode == LEX_OPEN_WRITE ? ", writing" : ", reading"));
      const std::string at = Path("seen.lxd");
      fs::remove(at);
      ASSERT_EQ(DictCreateDB(h_, at.c_str(), GetWhichDB()), LEX_OK);
      struct stat status {};
      ASSERT_EQ(::lstat(at.c_str(), &status), 0);
      const lexstore::LexFileSeen seen{static_cast<unsigned long long>(status.st_dev),
                                       static_cast<unsigned long long>(status.st_ino)};
      const auto held = Hold(at);
      if (c.replace) c.replace(at);
      const int rc = lexstore::LexAttachDictionaryAt(h_, 3, held, "seen.lxd", at, mode, &seen);
      if (c.opens) {
        EXPECT_EQ(rc, LEX_OK) << LexPlaceRefusal();
      } else {
        EXPECT_EQ(rc, LEX_E_PLACE);
        EXPECT_NE(std::string(LexPlaceRefusal()).find("was replaced by another file"),
                  std::string::npos)
            << LexPlaceRefusal();
      }
      DictCloseDBEx(h_, 3);
      fs::remove(at);
    }
  }
}

// The options file is read, and written, in the folder held.
TEST(HeldFolderOptions, TheOptionsAreReadAndWrittenInTheFolderHeld) {
  const testsupport::TempFolder temp{"prefdeckat"};
  const std::string folder = temp.Native("opts");
  fs::create_directory(folder);
  std::ofstream(folder + "/settings.ini", std::ios::binary) << "[Optionen]\nSprachpaar=7\n";
  const auto held = Hold(folder + "/settings.ini");
  fs::rename(folder, temp.Native("opts.moved"));
  fs::create_directory(folder);
  std::ofstream(folder + "/settings.ini", std::ios::binary) << "[Optionen]\nSprachpaar=3\n";
  bool existed = false;
  ASSERT_EQ(PrefdeckLoadAt(held, "settings.ini", &existed), 0);
  EXPECT_TRUE(existed);
  COptionen* options = GetPOptionen();
  ASSERT_NE(options, nullptr);
  EXPECT_EQ(options->m_Sprachpaar, 7);
  options->m_Sprachpaar = 9;
  ASSERT_EQ(options->WriteReg(), 0);
  PrefdeckUnload();
  std::ifstream moved(temp.Native("opts.moved/settings.ini"));
  const std::string text((std::istreambuf_iterator<char>(moved)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("Sprachpaar=9"), std::string::npos) << text;
  std::ifstream other(folder + "/settings.ini");
  const std::string untouched((std::istreambuf_iterator<char>(other)),
                              std::istreambuf_iterator<char>());
  EXPECT_EQ(untouched, "[Optionen]\nSprachpaar=3\n");
  existed = true;
  ASSERT_EQ(PrefdeckLoadAt(held, "none.ini", &existed), 0);
  EXPECT_FALSE(existed);
  PrefdeckUnload();
}

}  // namespace
}  // namespace lexstore_test
