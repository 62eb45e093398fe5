#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "lexstore_fixture.h"
#include "platform/hostlibs/prefdeck/prefdeck.h"
#include "platform/hostlibs/tonguekit/tonguekit.h"
#include "tests/support/other_user.h"

namespace {

TEST(Tonguekit, PairsGiveTheirLanguageCodesAndTheirReverse) {
  struct Case {
    int pair, source, target, reverse;
  } cases[] = {{0, 0, 1, 1}, {1, 1, 0, 0}, {4, 1, 4, 8},  {5, 0, 4, 7},
               {7, 4, 0, 5}, {8, 4, 1, 4}, {9, 0, 2, 10}, {10, 2, 0, 9}};
  for (const Case& c : cases) {
    int source = -1;
    int target = -1;
    ASSERT_EQ(GetLanguageCodes(c.pair, &source, &target), 0) << c.pair;
    EXPECT_EQ(source, c.source) << c.pair;
    EXPECT_EQ(target, c.target) << c.pair;
    EXPECT_EQ(GetReverseLanguagePair(c.pair), c.reverse) << c.pair;
  }
}

TEST(Tonguekit, UnknownPairsLeaveTheCodesAlone) {
  for (const int pair : {-1, 2, 3, 6, 11, 66}) {
    int source = 42;
    int target = 43;
    EXPECT_EQ(GetLanguageCodes(pair, &source, &target), -1) << pair;
    EXPECT_EQ(source, 42);
    EXPECT_EQ(target, 43);
    EXPECT_EQ(GetReverseLanguagePair(pair), -1) << pair;
  }
}

TEST(Tonguekit, OrthographyLabelsGiveTheirSpellingOption) {
  struct Case {
    const char* text;
    int option;
  } cases[] = {{"ar", 0x10000},  {"nr", 0x20000}, {"nr0", 1},   {"nr3", 8},
               {"nr15", 0x8000}, {"nr16", -1},    {"nr03", -1}, {"nrx", -1},
               {"AR", -1},       {"tech", -1},    {"", -1},     {"nr123", -1}};
  for (const Case& c : cases) EXPECT_EQ(IsValidStringOrtOption(c.text), c.option) << c.text;
  EXPECT_LT(IsValidStringOrtOption(nullptr), 0);
}

class Prefdeck : public ::testing::Test {
 protected:
  void TearDown() override { PrefdeckUnload(); }
  std::string Settings() const { return (folder_ / "settings.ini").string(); }
  testsupport::TempFolder temp_{"prefdeck"};
  std::filesystem::path folder_ = temp_.path();
};

TEST_F(Prefdeck, WithoutASettingsFileThereIsNoOptionsObject) {
  EXPECT_EQ(GetPOptionen(), nullptr);
  EXPECT_EQ(GetPWoerterbuecher(), nullptr);
}

// A language of one run is answered, but whichever writer writes the file (the options, the
// window placement, the merge's settings) keeps the stored one; storing one ends it.
TEST_F(Prefdeck, ALanguageOfOneRunIsAnsweredButNeverWritten) {
  ASSERT_EQ(PrefdeckLoad(Settings().c_str()), 0);
  COptionen* options = GetPOptionen();
  CWoerterbuecher* dicts = GetPWoerterbuecher();
  options->SetGuiLang(4);
  ASSERT_EQ(options->WriteReg(), 0);
  options->SetGuiLangForRun(1);
  EXPECT_EQ(options->GetGuiLang(), 1);
  dicts->SetWindowPlacement(PrefPlacement{0, 1, -1, -1, -1, -1, 10, 20, 300, 200});
  ASSERT_EQ(dicts->WriteReg(), 0);
  dicts->MergeFileName("quelle.de");
  ASSERT_EQ(static_cast<CWBMergeOptionen*>(dicts)->WriteReg(), 0);
  ASSERT_EQ(options->WriteReg(), 0);
  EXPECT_EQ(options->GetGuiLang(), 1);
  ASSERT_EQ(PrefdeckLoad(Settings().c_str()), 0);  // a reload keeps the run's language
  EXPECT_EQ(options->GetGuiLang(), 1);
  PrefdeckUnload();
  ASSERT_EQ(PrefdeckLoad(Settings().c_str()), 0);
  options = GetPOptionen();
  EXPECT_EQ(options->GetGuiLang(), 4);
  EXPECT_STREQ(GetPWoerterbuecher()->MergeFileName().GetString(), "quelle.de");

  options->SetGuiLangForRun(1);
  options->SetGuiLang(0);  // saving a language: the run takes it too
  EXPECT_EQ(options->GetGuiLang(), 0);
  ASSERT_EQ(options->WriteReg(), 0);
  PrefdeckUnload();
  ASSERT_EQ(PrefdeckLoad(Settings().c_str()), 0);
  EXPECT_EQ(GetPOptionen()->GetGuiLang(), 0);
}

TEST_F(Prefdeck, SettingsSurviveWriteAndReload) {
  ASSERT_EQ(PrefdeckLoad(Settings().c_str()), 0);
  COptionen* options = GetPOptionen();
  ASSERT_NE(options, nullptr);
  EXPECT_EQ(options->m_Sprachpaar, 0);
  EXPECT_EQ(options->GetGuiLang(), 0);
  ASSERT_NE(options->m_pRunTime, nullptr);
  CWoerterbuecher* dicts = GetPWoerterbuecher();
  PrefPlacement placement;
  EXPECT_EQ(dicts->GetWindowPlacement(&placement), 0) << "nothing stored yet";

  options->m_Sprachpaar = 7;
  options->SetGuiLang(4);
  options->SetVersion(3);
  options->m_pRunTime->m_Sprache = 1;
  options->m_pRunTime->m_Komponente = "pmailaddin";
  const PrefPlacement stored{2, 1, -1, -1, -8, -8, 10, 20, 610, 420};
  dicts->SetWindowPlacement(stored);
  dicts->MergeFileName("C:\\W\xF6rter\\quelle.de");
  dicts->MergeNextWord("line\nbreak\\slash");
  ASSERT_EQ(dicts->WriteReg(), 0);

  PrefdeckUnload();
  ASSERT_EQ(PrefdeckLoad(Settings().c_str()), 0);
  options = GetPOptionen();
  dicts = GetPWoerterbuecher();
  EXPECT_EQ(options->m_Sprachpaar, 7);
  EXPECT_EQ(options->GetGuiLang(), 4);
  EXPECT_EQ(options->Version(), 3);
  EXPECT_EQ(options->m_pRunTime->m_Sprache, 1);
  EXPECT_STREQ(options->m_pRunTime->Komponente().GetString(), "pmailaddin");
  ASSERT_EQ(dicts->GetWindowPlacement(&placement), 1);
  EXPECT_EQ(placement, stored);
  EXPECT_STREQ(dicts->MergeFileName().GetString(), "C:\\W\xF6rter\\quelle.de");
  EXPECT_STREQ(dicts->MergeNextWord().GetString(), "line\nbreak\\slash");

  dicts->Clear();
  ASSERT_EQ(options->WriteReg(), 0);
  ASSERT_EQ(PrefdeckLoad(Settings().c_str()), 0);
  EXPECT_EQ(GetPWoerterbuecher(), dicts) << "objects handed out stay valid";
  EXPECT_STREQ(dicts->MergeFileName().GetString(), "");
  EXPECT_EQ(GetPOptionen()->m_Sprachpaar, 7);
}

TEST_F(Prefdeck, InterfaceLanguagesWithoutResourcesReadAsGerman) {
  const struct {
    const char* stored;
    int expected;
  } cases[] = {{"0", 0}, {"1", 1}, {"4", 4}, {"2", 0}, {"3", 0}, {"-1", 0}, {"10000", 0}};
  for (const auto& c : cases) {
    { std::ofstream(Settings()) << "[Optionen]\nGuiLang=" << c.stored << "\n"; }
    ASSERT_EQ(PrefdeckLoad(Settings().c_str()), 0);
    EXPECT_EQ(GetPOptionen()->GetGuiLang(), c.expected) << c.stored;
    PrefdeckUnload();
  }
}

TEST_F(Prefdeck, AFailedWriteKeepsTheOldFile) {
  { std::ofstream(Settings()) << "[Optionen]\nSprachpaar=5\nGuiLang=junk\n"; }
  // A folder where nothing may be made makes the write fail: as the other user when the
  // test runs as root, who may make anything.
  const bool root = testsupport::CanActAsOtherUser();
  if (root) {
    ASSERT_EQ(::chown(Settings().c_str(), testsupport::kOtherUser, testsupport::kOtherGroup), 0);
    ASSERT_EQ(::chown(folder_.c_str(), testsupport::kOtherUser, testsupport::kOtherGroup), 0);
  }
  ASSERT_EQ(::chmod(folder_.c_str(), 0555), 0);
  const auto write = [&] {
    if (PrefdeckLoad(Settings().c_str()) != 0 || GetPOptionen()->m_Sprachpaar != 5 ||
        GetPOptionen()->GetGuiLang() != 0)  // a bad number falls back
      return 2;
    GetPOptionen()->m_Sprachpaar = 1;
    return GetPOptionen()->WriteReg() != 0 ? 0 : 1;
  };
  EXPECT_EQ(root ? testsupport::AsOtherUser(write) : write(), 0);
  ::chmod(folder_.c_str(), 0755);
  std::ifstream in(Settings());
  std::string first, second;
  std::getline(in, first);
  std::getline(in, second);
  EXPECT_EQ(second, "Sprachpaar=5");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_),
                          std::filesystem::directory_iterator()),
            1);
}

// A settings file kept elsewhere through a link is written there, whole, and stays private;
// the link stays a link.
TEST_F(Prefdeck, ALinkedSettingsFileIsWrittenWhereItPoints) {
  std::filesystem::create_directory(folder_ / "dot");
  const std::string kept = (folder_ / "dot" / "settings.ini").string();
  { std::ofstream(kept) << "[Optionen]\nSprachpaar=5\n"; }
  ASSERT_EQ(::chmod(kept.c_str(), 0600), 0);
  std::filesystem::create_symlink(kept, Settings());
  ASSERT_EQ(PrefdeckLoad(Settings().c_str()), 0);
  GetPOptionen()->m_Sprachpaar = 1;
  ASSERT_EQ(GetPOptionen()->WriteReg(), 0);
  EXPECT_TRUE(std::filesystem::is_symlink(Settings()));
  std::ifstream in(kept);
  std::string first, second;
  std::getline(in, first);
  std::getline(in, second);
  EXPECT_EQ(second, "Sprachpaar=1");
  struct stat status {};
  ASSERT_EQ(::stat(kept.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0600u);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_ / "dot"),
                          std::filesystem::directory_iterator()),
            1);
}

}  // namespace
