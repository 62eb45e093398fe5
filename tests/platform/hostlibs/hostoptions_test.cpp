#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "lexstore_fixture.h"
#include "platform/hostlibs/prefdeck/prefdeck.h"
#include "platform/hostlibs/tonguekit/tonguekit.h"
#include "tests/support/acl_bytes.h"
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

// In a process of its own (a fork) for work that loads the settings file as another program
// does: work's answer as the exit status, -1 when it did not end normally.
int AsOtherProgram(const std::function<int()>& work) {
  const pid_t child = ::fork();
  if (child == 0) {
    PrefdeckUnload();
    ::_exit(work());
  }
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// One setting a program changes, how it reads back, and the value the file holds without.
struct Change {
  const char* name;
  std::function<void()> make;       // on the loaded options
  std::function<bool()> holds;      // the options loaded hold this change
  std::function<bool()> untouched;  // ... hold this setting as the file first had it
};

const std::vector<Change>& Changes() {
  static const std::vector<Change> changes = {
      {"language", [] { GetPOptionen()->SetGuiLang(1); },
       [] { return GetPOptionen()->GetGuiLang() == 1; },
       [] { return GetPOptionen()->GetGuiLang() == 4; }},
      {"pair", [] { GetPOptionen()->m_Sprachpaar = 8; },
       [] { return GetPOptionen()->m_Sprachpaar == 8; },
       [] { return GetPOptionen()->m_Sprachpaar == 5; }},
      {"edition", [] { GetPOptionen()->SetVersion(9); },
       [] { return GetPOptionen()->Version() == 9; },
       [] { return GetPOptionen()->Version() == 2; }},
      {"component", [] { GetPOptionen()->m_pRunTime->m_Komponente = "neu"; },
       [] { return std::string(GetPOptionen()->m_pRunTime->Komponente().GetString()) == "neu"; },
       [] { return std::string(GetPOptionen()->m_pRunTime->Komponente().GetString()) == "alt"; }},
      {"window placement",
       [] {
         GetPWoerterbuecher()->SetWindowPlacement({0, 1, -1, -1, -1, -1, 5, 6, 70, 80});
       },
       [] {
         PrefPlacement p;
         return GetPWoerterbuecher()->GetWindowPlacement(&p) == 1 && p.left == 5;
       },
       [] {
         PrefPlacement p;
         return GetPWoerterbuecher()->GetWindowPlacement(&p) == 1 && p.left == 10;
       }},
      {"merge record",
       [] {
         GetPWoerterbuecher()->MergeFileName("neu.de");
         GetPWoerterbuecher()->MergeNextWord("Zug");
       },
       [] {
         return std::string(GetPWoerterbuecher()->MergeFileName().GetString()) == "neu.de" &&
                std::string(GetPWoerterbuecher()->MergeNextWord().GetString()) == "Zug";
       },
       [] {
         return std::string(GetPWoerterbuecher()->MergeFileName().GetString()) == "alt.de" &&
                std::string(GetPWoerterbuecher()->MergeNextWord().GetString()) == "Haus";
       }},
      {"merge record ended", [] { GetPWoerterbuecher()->Clear(); },
       [] { return std::string(GetPWoerterbuecher()->MergeFileName().GetString()).empty(); },
       [] { return std::string(GetPWoerterbuecher()->MergeFileName().GetString()) == "alt.de"; }},
  };
  return changes;
}

constexpr char kFirstFile[] =
    "[Optionen]\nSprachpaar=5\nGuiLang=4\nVersion=2\nSprache=0\nKomponente=alt\n"
    "[Woerterbuecher]\nPlacement=0,1,-1,-1,-1,-1,10,20,300,200\nMergeFileName=alt.de\n"
    "MergeNextWord=Haus\n";

// A program that read the file before another stored a change writes only its own change:
// the other's stays, whichever settings the two change (every pair of them), and whichever
// object's WriteReg writes.
TEST_F(Prefdeck, AWriteKeepsWhatAnotherProgramStoredSinceTheFileWasRead) {
  const std::vector<Change>& changes = Changes();
  for (const Change& mine : changes) {
    for (const Change& theirs : changes) {
      if (&mine == &theirs ||
          std::string(mine.name).substr(0, 5) == std::string(theirs.name).substr(0, 5))
        continue;
      SCOPED_TRACE(std::string(mine.name) + " after another program's " + theirs.name);
      { std::ofstream(Settings()) << kFirstFile; }
      ASSERT_EQ(PrefdeckLoad(Settings().c_str()), 0);
      ASSERT_EQ(AsOtherProgram([&] {
                  if (PrefdeckLoad(Settings().c_str()) != 0) return 2;
                  theirs.make();
                  return GetPOptionen()->WriteReg();
                }),
                0);
      mine.make();
      ASSERT_EQ(static_cast<CWBMergeOptionen*>(GetPWoerterbuecher())->WriteReg(), 0);
      PrefdeckUnload();
      ASSERT_EQ(PrefdeckLoad(Settings().c_str()), 0);
      EXPECT_TRUE(mine.holds());
      EXPECT_TRUE(theirs.holds());
      for (const Change& other : changes) {
        if (std::string(other.name).substr(0, 5) == std::string(mine.name).substr(0, 5) ||
            std::string(other.name).substr(0, 5) == std::string(theirs.name).substr(0, 5))
          continue;
        EXPECT_TRUE(other.untouched()) << other.name;
      }
      PrefdeckUnload();
    }
  }
}

// Saving a setting stores it even when it is the value this program read: another program
// may have stored another since, and the one saved last is meant. Ending a merge record
// that this program never held leaves the record another program saved meanwhile.
TEST_F(Prefdeck, ASettingSavedIsStoredEvenAsTheValueFirstRead) {
  { std::ofstream(Settings()) << "[Optionen]\nGuiLang=0\n"; }
  ASSERT_EQ(PrefdeckLoad(Settings().c_str()), 0);
  ASSERT_EQ(AsOtherProgram([&] {
              if (PrefdeckLoad(Settings().c_str()) != 0) return 2;
              GetPOptionen()->SetGuiLang(1);
              GetPWoerterbuecher()->MergeFileName("quelle.de");
              GetPWoerterbuecher()->MergeNextWord("Tag");
              return GetPOptionen()->WriteReg();
            }),
            0);
  GetPOptionen()->SetGuiLang(0);
  GetPWoerterbuecher()->Clear();
  ASSERT_EQ(GetPOptionen()->WriteReg(), 0);
  PrefdeckUnload();
  ASSERT_EQ(PrefdeckLoad(Settings().c_str()), 0);
  EXPECT_EQ(GetPOptionen()->GetGuiLang(), 0);
  EXPECT_STREQ(GetPWoerterbuecher()->MergeFileName().GetString(), "quelle.de");
  EXPECT_STREQ(GetPWoerterbuecher()->MergeNextWord().GetString(), "Tag");
}

// Lines this program does not know (a later version's settings, a comment) stay as they
// are when it writes its own; a write that changes nothing leaves the file alone.
TEST_F(Prefdeck, LinesOfOtherSettingsStayAndAWriteOfNothingWritesNothing) {
  const std::string text =
      "; kept by hand\n[Optionen]\nSprachpaar=5\nZukunft=ja\n\n[Eigenes]\nA=b\n";
  { std::ofstream(Settings()) << text; }
  ASSERT_EQ(PrefdeckLoad(Settings().c_str()), 0);
  const auto past = std::filesystem::last_write_time(Settings()) - std::chrono::hours(24);
  std::filesystem::last_write_time(Settings(), past);
  ASSERT_EQ(GetPWoerterbuecher()->WriteReg(), 0);
  EXPECT_EQ(std::filesystem::last_write_time(Settings()), past);
  GetPOptionen()->SetGuiLang(1);
  ASSERT_EQ(GetPOptionen()->WriteReg(), 0);
  std::ifstream in(Settings());
  const std::string now((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(now,
            "; kept by hand\n[Optionen]\nSprachpaar=5\nZukunft=ja\nGuiLang=1\n\n[Eigenes]\nA=b\n");
}

// The rounds a race runs: a few in CI, more by hand (WF_RACE_ROUNDS).
int Rounds(int few) {
  const char* text = std::getenv("WF_RACE_ROUNDS");
  return text != nullptr && std::atoi(text) > 0 ? std::atoi(text) : few;
}

// Programs at once, each storing its own setting again and again, a fresh load each time:
// once they are done every setting holds the last value its program stored.
TEST_F(Prefdeck, ProgramsWritingDifferentSettingsAtOnceKeepEachOnes) {
  const int rounds = Rounds(40);
  const std::vector<std::function<void(int)>> writers = {
      [](int round) { GetPOptionen()->SetVersion(round); },
      [](int round) { GetPOptionen()->m_Sprachpaar = round; },
      [](int round) {
        GetPOptionen()->m_pRunTime->m_Komponente = ("k" + std::to_string(round)).c_str();
      },
      [](int round) { GetPWoerterbuecher()->MergeNextWord(("w" + std::to_string(round)).c_str()); },
  };
  std::vector<pid_t> children;
  for (const auto& write : writers) {
    const pid_t child = ::fork();
    if (child == 0) {
      PrefdeckUnload();
      for (int round = 1; round <= rounds; ++round) {
        if (PrefdeckLoad(Settings().c_str()) != 0) ::_exit(2);
        write(round);
        if (GetPOptionen()->WriteReg() != 0) ::_exit(3);
        PrefdeckUnload();
      }
      ::_exit(0);
    }
    ASSERT_GT(child, 0);
    children.push_back(child);
  }
  for (const pid_t child : children) {
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }
  ASSERT_EQ(PrefdeckLoad(Settings().c_str()), 0);
  EXPECT_EQ(GetPOptionen()->Version(), rounds);
  EXPECT_EQ(GetPOptionen()->m_Sprachpaar, rounds);
  EXPECT_EQ(std::string(GetPOptionen()->m_pRunTime->Komponente().GetString()),
            "k" + std::to_string(rounds));
  EXPECT_EQ(std::string(GetPWoerterbuecher()->MergeNextWord().GetString()),
            "w" + std::to_string(rounds));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_),
                          std::filesystem::directory_iterator()),
            1)
      << "nothing beside the file";
}

// Another user's settings file (beside, or reached through a link) is not obeyed: the
// defaults stand, it is said whose it was, and a write that changes nothing leaves it as it
// is. root's own and this user's are obeyed.
TEST_F(Prefdeck, AnotherUsersSettingsFileIsNotObeyed) {
  if (!testsupport::CanActAsOtherUser()) GTEST_SKIP() << "needs root to act as a second user";
  const std::string text = "[Optionen]\nGuiLang=1\n[Woerterbuecher]\nMergeNextWord=Tag\n";
  std::filesystem::create_directory(folder_ / "theirs");
  const std::string elsewhere = (folder_ / "theirs" / "settings.ini").string();
  const struct {
    const char* name;
    std::function<void()> place;
    std::string file;
  } cases[] = {
      {"beside",
       [&] {
         std::ofstream(Settings()) << text;
         ASSERT_EQ(::chown(Settings().c_str(), testsupport::kOtherUser, testsupport::kOtherGroup),
                   0);
       },
       Settings()},
      {"through a link",
       [&] {
         std::ofstream(elsewhere) << text;
         ASSERT_EQ(::chown(elsewhere.c_str(), testsupport::kOtherUser, testsupport::kOtherGroup),
                   0);
         std::filesystem::create_symlink(elsewhere, Settings());
       },
       elsewhere},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(Settings());
    c.place();
    ASSERT_EQ(PrefdeckLoad(Settings().c_str()), 0);
    EXPECT_EQ(GetPOptionen()->GetGuiLang(), 0);
    EXPECT_STREQ(GetPWoerterbuecher()->MergeNextWord().GetString(), "");
    std::string where;
    unsigned owner = 0;
    EXPECT_EQ(PrefdeckNotObeyed(&where, &owner), 1);
    EXPECT_EQ(owner, testsupport::kOtherUser);
    EXPECT_EQ(where, c.file);
    GetPWoerterbuecher()->Clear();  // a merge ending, with no record of this program's
    EXPECT_EQ(GetPWoerterbuecher()->WriteReg(), 0);
    std::ifstream in(c.file);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()),
              text);
    struct stat status {};
    ASSERT_EQ(::stat(c.file.c_str(), &status), 0);
    EXPECT_EQ(status.st_uid, testsupport::kOtherUser);
    PrefdeckUnload();
  }
  // root's own file is obeyed.
  std::filesystem::remove(Settings());
  { std::ofstream(Settings()) << text; }
  ASSERT_EQ(PrefdeckLoad(Settings().c_str()), 0);
  EXPECT_EQ(GetPOptionen()->GetGuiLang(), 1);
  EXPECT_EQ(PrefdeckNotObeyed(nullptr, nullptr), 0);
}

// A settings file of root's that another user may write (its mode, an ACL entry) is not
// obeyed either, and said so; a change of the options replaces it with one only root may
// write, and a new one is made 0644 whatever the umask.
TEST_F(Prefdeck, ASettingsFileOthersMayWriteIsNotObeyed) {
  if (!testsupport::CanActAsOtherUser()) GTEST_SKIP() << "needs root to act as a second user";
  const std::string text = "[Optionen]\nGuiLang=1\n[Woerterbuecher]\nMergeNextWord=Tag\n";
  const std::string acl = testsupport::AclLettingWrite(testsupport::kOtherUser);
  const struct {
    const char* name;
    std::function<bool()> open;
  } cases[] = {
      {"writable for all", [&] { return ::chmod(Settings().c_str(), 0666) == 0; }},
      {"an ACL entry lets them write",
       [&] {
         return ::setxattr(Settings().c_str(), "system.posix_acl_access", acl.data(), acl.size(),
                           0) == 0;
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(Settings());
    { std::ofstream(Settings()) << text; }
    if (!c.open()) GTEST_SKIP() << "the file system keeps no ACLs";
    ASSERT_EQ(PrefdeckLoad(Settings().c_str()), 0);
    EXPECT_EQ(GetPOptionen()->GetGuiLang(), 0);
    EXPECT_STREQ(GetPWoerterbuecher()->MergeNextWord().GetString(), "");
    std::string where;
    unsigned owner = 1;
    EXPECT_EQ(PrefdeckNotObeyed(&where, &owner), 2);
    EXPECT_EQ(owner, 0u);
    EXPECT_EQ(where, Settings());
    GetPOptionen()->SetGuiLang(1);
    ASSERT_EQ(GetPOptionen()->WriteReg(), 0);
    struct stat status {};
    ASSERT_EQ(::stat(Settings().c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0644u);
    char bytes[256];
    EXPECT_LT(::getxattr(Settings().c_str(), "system.posix_acl_access", bytes, sizeof bytes), 0);
    PrefdeckUnload();
    ASSERT_EQ(PrefdeckLoad(Settings().c_str()), 0);
    EXPECT_EQ(GetPOptionen()->GetGuiLang(), 1);
    EXPECT_EQ(PrefdeckNotObeyed(nullptr, nullptr), 0);
    PrefdeckUnload();
  }
  // None yet, made under umask 000: 0644.
  std::filesystem::remove(Settings());
  const mode_t was = ::umask(0);
  ASSERT_EQ(PrefdeckLoad(Settings().c_str()), 0);
  GetPOptionen()->SetGuiLang(1);
  const int written = GetPOptionen()->WriteReg();
  ::umask(was);
  ASSERT_EQ(written, 0);
  struct stat status {};
  ASSERT_EQ(::stat(Settings().c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0644u);
  PrefdeckUnload();
}

}  // namespace
