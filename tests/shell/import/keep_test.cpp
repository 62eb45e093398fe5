// Lines of one headword in a row: a line takes the entry the line before stored instead of
// loading it, only while that is what the load would give. Every kept entry used is
// compared with a fresh load (the check), and what the runs store is read back.

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "editing/editword.h"
#include "lexicon/records/globals.h"
#include "platform/hostlibs/lexstore/lexstore.h"
#include "shell/import/entrysnapshot.h"
#include "shell/import/keptentry.h"
#include "tests/shell/import/importfixture.h"

namespace importtest {
namespace {

const std::string kStored = "Im W\xf6rterbuch gespeichert-: ";
const std::string kRejected = "***Fehler im Wortlisteneintrag-: ";
const std::string kDuplicate = "***Duplikat gefunden-: ";
const std::string kLocked = "***Eintrag in Bearbeitung durch anderen Anwender-: ";
const std::string kFailed = "***Fehler beim Speichern im W\xf6rterbuch-: ";

// Stores one more translation of a noun under headword through the entry model of the
// engine session behind handle, in a transaction of its own.
void AddNounTranslation(long handle, const char* headword, const char* translation) {
  const auto previous = GetTransHandle();
  SetTransHandle(static_cast<TransHandleType>(handle));
  ASSERT_EQ(DictBeginTransaction(handle, 0), 0);
  int result = 0;
  CEditLemma entry(modeltest::kGermanEnglish, 0, const_cast<char*>(headword), &result);
  ASSERT_EQ(result, 0);
  ASSERT_NE(entry.AddTransferToPos(1, 1, 1, translation), nullptr);
  ASSERT_EQ(entry.SaveChanges(), 0);
  ASSERT_EQ(DictEndTransaction(handle, 0), 0);
  SetTransHandle(previous);
}

class KeptEntryTest : public ImportTest {
 protected:
  void SetUp() override {
    ImportTest::SetUp();
    SetKeptEntryCheckState(&Note, this);
  }
  void TearDown() override {
    SetKeptEntryCheckState(nullptr, nullptr);
    ImportTest::TearDown();
  }
  static void Note(void* context, long line, const std::string& difference) {
    auto* test = static_cast<KeptEntryTest*>(context);
    test->kept_.push_back(line);
    if (!difference.empty()) test->differences_.push_back(std::to_string(line) + " " + difference);
  }

  // Imports the list; before is called before each line with the lines read so far.
  Counts ImportWith(const std::string& list, const std::function<void(long)>& before) {
    WriteList(list);
    Counts c;
    auto importer = MakeImporter();
    importer->SetObserver([&](long read, long) { before(read); });
    c.cancelled = importer->Run(&c.read, &c.imported, &c.duplicates);
    entriesKept_ = importer->EntriesKept();
    return c;
  }

  std::vector<long> kept_;  // the lines that took a kept entry
  long entriesKept_ = -1;   // the lines that kept their entry, in the last ImportWith
  std::vector<std::string> differences_;
};

// Whatever changes the entry or the dictionary between two lines, the next line sees it.
TEST_F(KeptEntryTest, AChangeBetweenTwoLinesIsSeenByTheNext) {
  long other = 0;
  ASSERT_EQ(LexCreateSession(&other), 0);
  ASSERT_EQ(LexAttachDictionary(other, 0, temp_.Native("user.lxd").c_str(), LEX_OPEN_WRITE), 0);
  const struct {
    const char* name;
    const char* headword;
    long session;
  } cases[] = {
      {"another connection commits a translation", "Haus", other},
      {"this session commits a translation outside the import", "Hof", handle_},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    kept_.clear();
    const std::string h = c.headword;
    const Counts counts =
        ImportWith(h + "@@@house\n" + h + "@@@home\n" + h + "@@@dwelling\n", [&](long read) {
          if (read == 1) AddNounTranslation(c.session, c.headword, "building");
        });
    EXPECT_EQ(counts.imported, 3);
    EXPECT_EQ(SensesWithLemmas(c.headword),
              (std::vector<std::string>{h + " [] house building home dwelling"}));
    // The line after the change loaded the entry; the one after that took the kept one.
    EXPECT_EQ(kept_, (std::vector<long>{3}));
  }
  LexCloseSession(other);
  EXPECT_TRUE(differences_.empty()) << differences_.front();
}

// An entry another session locked between two lines answers locked, as a load does.
TEST_F(KeptEntryTest, AnEntryLockedBetweenTwoLinesIsNotStored) {
  long other = 0;
  ASSERT_EQ(LexCreateSession(&other), 0);
  ASSERT_EQ(LexAttachDictionary(other, 0, temp_.Native("user.lxd").c_str(), LEX_OPEN_WRITE), 0);
  std::string index(LEX_MAX_INDEX, '\0');
  ImportWith("Haus@@@house\nHaus@@@home\nHaus@@@dwelling\n", [&](long read) {
    if (read == 1) {
      ASSERT_EQ(DictBeginTransaction(other, 0), 0);
      ASSERT_EQ(DictGetLemmaIndexes(other, 0, "Haus", LEX_MODE_EXACT, index.data(), nullptr), 0);
    } else if (read == 2) {
      DictAbortTransaction(other, 0);
    }
  });
  LexCloseSession(other);
  EXPECT_EQ(Protocol(), kStored + "Haus@@@house\r\n" + kLocked + "Haus@@@home\r\n" + kStored +
                            "Haus@@@dwelling\r\n");
  EXPECT_EQ(SensesWithLemmas("Haus"), (std::vector<std::string>{"Haus [] house dwelling"}));
  EXPECT_TRUE(kept_.empty());
}

// A line that took the kept entry and then stored nothing leaves nothing kept: the line
// after it loads, and what the line added in memory is nowhere.
TEST_F(KeptEntryTest, ALineThatStoresNothingBetweenTwoLinesKeepsNothing) {
  std::string areas;
  for (int i = 0; i < 40; ++i)
    areas += (i == 0 ? "" : ",") + std::string("Gebiet") + std::to_string(i);
  const struct {
    const char* name;
    const char* headword;
    std::string rest;  // of the middle line, after its headword
    std::string status;
    bool failStore;
    std::vector<long> kept;
  } cases[] = {
      // Refused before its entry is read: the kept entry waits for the next line.
      {"rejected before the load", "Haus", "@@@", kRejected, false, {3}},
      {"a duplicate", "Hof", "@@@house", kDuplicate, false, {2}},
      // The areas it made moved this session's changes: it loaded.
      {"rejected after the load", "Zelt", "@@@home@@@n@@@" + areas, kRejected, false, {}},
      {"the store fails and the user gives up", "Dach", "@@@home", kFailed, true, {2}},
  };
  UiDriver& ui = UiDriver::Current();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    kept_.clear();
    const std::string h = c.headword;
    ImportWith(h + "@@@house\n" + h + c.rest + "\n" + h + "@@@dwelling\n", [&](long read) {
      if (read == 1 && c.failStore) {
        lexstore::FailNextWritesForTesting(1000);
        ui.ExpectMessageBox(IDCANCEL);
      }
      if (read == 2) lexstore::FailNextWritesForTesting(0);
    });
    EXPECT_EQ(Protocol(), kStored + h + "@@@house\r\n" + c.status + h + c.rest + "\r\n" + kStored +
                              h + "@@@dwelling\r\n");
    EXPECT_EQ(SensesWithLemmas(c.headword), (std::vector<std::string>{h + " [] house dwelling"}));
    EXPECT_EQ(kept_, c.kept);
  }
  EXPECT_TRUE(differences_.empty()) << differences_.front();
}

// An entry stored whole (a translation filed under its target lemma, "etc.", takes every
// store of its entry whole) is not kept: the next line loads it.
TEST_F(KeptEntryTest, AnEntryStoredWholeIsNotKept) {
  Import(
      "usw@@@etc.@@@adv@@@@@@eins\nusw@@@etcetera@@@adv@@@@@@zwei\n"
      "usw@@@andsoforth@@@adv@@@@@@zwei\nusw@@@andsoon@@@adv@@@@@@zwei\n");
  EXPECT_EQ(
      SensesWithLemmas("usw"),
      (std::vector<std::string>{"usw [eins] etc.", "usw [zwei] etcetera andsoforth andsoon"}));
  // Line 2 took the new entry of line 1 (its only sense stored), and stored it whole.
  EXPECT_EQ(kept_, (std::vector<long>{2}));
  EXPECT_TRUE(differences_.empty()) << differences_.front();
}

// Verbs with and without the reflexive pronoun under one headword: a line that filed its
// words as a form of the headword keeps nothing, and every kept entry taken is the load's.
TEST_F(KeptEntryTest, ReflexiveLinesTakeOnlyWhatALoadWouldGive) {
  const struct {
    const char* name;
    std::string list;
    const char* headword;
    std::vector<std::string> senses;
    std::vector<long> kept;
  } cases[] = {
      {"the plain verb after the reflexive one",
       "sich anziehen@@@get dressed@@@v\nanziehen@@@put on@@@v\nanziehen@@@dress@@@v\n"
       "anziehen@@@get dressed@@@v\n",
       "anziehen",
       {"sich anziehen [] get dressed", "anziehen [] put on dress get dressed"},
       // Line 2 added a sense beside the reflexive one: it keeps nothing.
       {4}},
      {"the reflexive verb between plain ones",
       "ausziehen@@@take off@@@v\nsich ausziehen@@@get undressed@@@v\n"
       "ausziehen@@@remove@@@v\nsich ausziehen@@@undress@@@v\n",
       "ausziehen",
       {"ausziehen [] take off remove", "sich ausziehen [] get undressed undress"},
       // Line 3 is followed by other words than its own: it keeps nothing, and line 4 loads.
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    kept_.clear();
    Import(c.list);
    EXPECT_EQ(SensesWithLemmas(c.headword), c.senses) << Protocol();
    EXPECT_EQ(kept_, c.kept);
  }
  EXPECT_TRUE(differences_.empty()) << differences_.front();
}

// A line keeps its entry only when the next line may take it: the last line of a run and
// of the list keep nothing, and the next run's first line loads. What is stored is the same.
TEST_F(KeptEntryTest, OnlyALineTheNextMayTakeKeepsItsEntry) {
  const std::string tooLong = "Zaun@@@" + std::string(2100, 'x');
  const struct {
    const char* name;
    std::string list;
    long lines;
    long entriesKept;
    std::vector<long> kept;
    const char* headword;  // one whose senses are checked
    std::vector<std::string> senses;
  } cases[] = {
      {"two runs",
       "Haus@@@house\nHaus@@@home\nHof@@@yard\nHof@@@court\n",
       4,
       2,
       {2, 4},
       "Hof",
       {"Hof [] yard court"}},
      {"the list's last line has no end",
       "Dach@@@roof\nDach@@@top",
       2,
       1,
       {2},
       "Dach",
       {"Dach [] roof top"}},
      {"line ends of two bytes",
       "Berg@@@mountain\r\nBerg@@@mount\r\n",
       2,
       1,
       {2},
       "Berg",
       {"Berg [] mountain mount"}},
      {"a headword that begins the next one",
       "Tal@@@valley\nTalent@@@talent\n",
       2,
       0,
       {},
       "Tal",
       {"Tal [] valley"}},
      // The line refused before it is parsed is of another headword by its bytes: the line
      // before keeps nothing, and the line after loads.
      {"a run split by a line too long",
       "Tor@@@gate\n" + tooLong + "\nTor@@@door\n",
       3,
       0,
       {},
       "Tor",
       {"Tor [] gate door"}},
      {"a run split by a line with a NUL",
       std::string("Zelt@@@tent\nZe\0lt@@@x\nZelt@@@marquee\n", 37),
       3,
       0,
       {},
       "Zelt",
       {"Zelt [] tent marquee"}},
      // One refused after its first field was read keeps the run: the line after it takes
      // the entry the line before kept.
      {"a run split by a line refused with its headword",
       "Wand@@@wall\nWand@@@\nWand@@@partition\n",
       3,
       1,
       {3},
       "Wand",
       {"Wand [] wall partition"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    kept_.clear();
    const Counts counts = ImportWith(c.list, [](long) {});
    EXPECT_EQ(counts.read, c.lines);
    EXPECT_EQ(entriesKept_, c.entriesKept);
    EXPECT_EQ(kept_, c.kept);
    EXPECT_EQ(SensesWithLemmas(c.headword), c.senses);
  }
  EXPECT_TRUE(differences_.empty()) << differences_.front();
}

// A line that adds a sense ahead of the senses its entry had (a verb before an adverb)
// keeps the entry with its senses in the order a load gives them.
TEST_F(KeptEntryTest, ASenseAddedAheadOfOthersIsKeptInTheOrderOfALoad) {
  Import(
      "wort13@@@t3@@@n@@@@@@d0\nwort13@@@t2@@@adv\nwort13@@@t5@@@v@@@@@@@@@z0\n"
      "wort13@@@t1@@@v\n");
  EXPECT_TRUE(differences_.empty()) << differences_.front();
  // Only the entry of one sense, new, was kept.
  EXPECT_EQ(kept_, (std::vector<long>{2}));
  EXPECT_EQ(SensesWithLemmas("wort13").size(), 3u) << Protocol();
}

// A small list of every part of speech, descriptions and subject areas: each kept entry
// taken is, record for record, what a load gives.
TEST_F(KeptEntryTest, EveryKeptEntryOfAMixedListIsWhatALoadGives) {
  Import(
      "Bank@@@bank@@@n@@@Finanzen@@@Geldinstitut\nBank@@@bench@@@n@@@@@@Sitz\n"
      "Bank@@@bank@@@n@@@Recht@@@Geldinstitut\nBank@@@savings bank@@@n@@@@@@Geldinstitut\n"
      "gehen@@@go@@@v\ngehen@@@walk@@@v@@@@@@zu Fu\xdf\ngehen@@@leave@@@v\n"
      "schnell@@@fast@@@adj\nschnell@@@quick@@@adj\nschnell@@@quickly@@@adv\n"
      "Paris@@@Paris@@@propn\nParis@@@Paree@@@propn\n");
  // Line 3 made its area first (a change of this session) and loaded; it was a duplicate.
  // Line 6 added a sense beside that of line 5: line 7 loaded.
  EXPECT_EQ(kept_, (std::vector<long>{2, 6, 9, 10, 12})) << Protocol();
  EXPECT_TRUE(differences_.empty()) << differences_.front();
}

// The check is no formality: an entry changed in memory differs from its load.
TEST_F(KeptEntryTest, TheCheckTellsAChangedEntryFromItsLoad) {
  Import("Haus@@@house\n");
  int result = 0;
  CEditLemma loaded(modeltest::kGermanEnglish, 0, const_cast<char*>("Haus"), &result);
  CEditLemma changed(modeltest::kGermanEnglish, 0, const_cast<char*>("Haus"), &result);
  EXPECT_EQ(
      entrysnapshot::FirstDifference(entrysnapshot::Of(changed, 0), entrysnapshot::Of(loaded, 0)),
      "");
  ASSERT_NE(changed.AddTransferToPos(1, 1, 1, "home"), nullptr);
  EXPECT_NE(
      entrysnapshot::FirstDifference(entrysnapshot::Of(changed, 0), entrysnapshot::Of(loaded, 0)),
      "");
}

}  // namespace
}  // namespace importtest
