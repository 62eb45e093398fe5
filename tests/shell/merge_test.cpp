// The merge of dictionaries as a host runs it: StartMergeDlg over an engine session with
// an active and a system dictionary, the source a dictionary file of its own, the person
// played by the UiDriver. What matters most: a merge never loses an entry.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "platform/classlib/msgbox.h"
#include "platform/classlib/uidriver.h"
#include "platform/win/codepage.h"
#include "shell/merge/mergedlg.h"
#include "shell/merge/mergeentrydlg.h"
#include "shell/merge/mergeexports.h"
#include "tests/shell/mergefixture.h"

namespace {

using namespace exportfixture;
using namespace mergefixture;

TEST_F(MergeTest, WithoutActiveDictionaryReports399) {
  ASSERT_EQ(LexAttachDictionary(handle_, kActive, "", LEX_OPEN_WRITE) != 0, true);
  std::array<DictListEntry, LEX_DICT_COUNT> list{};
  ASSERT_EQ(DictGetDictList(handle_, list.data()), 0);
  list[0] = DictListEntry{};
  ASSERT_EQ(DictSetDictList(handle_, list.data()), 0);
  UiDriver::Current().ExpectMessageBox(IDOK,
                                       Ansi("Sie müssen zunächst ein aktives Wörterbuch angeben."));
  EXPECT_EQ(StartMergeDlg(Handle(), nullptr), 0);
}

TEST_F(MergeTest, ModeTwelveReplacesExistingAndCopiesNewEntries) {
  Store(kActive, "Haus", kNoun, {"house"});
  Store(kActive, "Baum", kNoun, {"tree"});
  Store(kSystem, "Haus", kNoun, {"building"});
  const std::string source =
      MakeSource("source.lxd", {{"Haus", kNoun, {"home", "dwelling"}}, {"Katze", kNoun, {"cat"}}});
  const auto systemBefore = Snapshot(kSystem, {"Haus"});
  ExpectMerge(source, CMergeDlg::kNoEntries, CMergeDlg::kAlwaysTakeSource);
  UiDriver::Current().ExpectMessageBox(IDOK, kCompleted);
  EXPECT_EQ(StartMergeDlg(Handle(), nullptr), 0);
  EXPECT_EQ(Fingerprint(kActive, "Haus"), "1:dwelling;home; ");
  EXPECT_EQ(Fingerprint(kActive, "Katze"), "1:cat; ");
  EXPECT_EQ(Fingerprint(kActive, "Baum"), "1:tree; ");
  EXPECT_EQ(Snapshot(kSystem, {"Haus"}), systemBefore);
}

// A source headword whose index names a key that holds nothing, while its part is stored
// under its own key, is damaged (the index hides the part): taking it would leave your entry
// empty. It is skipped and named as damaged; the walk goes on.
TEST_F(MergeTest, ASourceEntryThatDoesNotLoadLeavesYoursAsItWas) {
  Store(kActive, "Haus", kNoun, {"house"});
  const std::string source = MakeSource(
      "source.lxd",
      {{"Abend", kNoun, {"evening"}}, {"Haus", kNoun, {"home"}}, {"Katze", kNoun, {"cat"}}});
  ASSERT_EQ(LexAttachDictionary(handle_, kScratch, source.c_str(), LEX_OPEN_WRITE), 0);
  ASSERT_EQ(DictUpdateLemmaIndexes(handle_, kScratch, "Haus",
                                   "nirgends\x01"
                                   "1"),
            0);
  ASSERT_EQ(DictCloseDBEx(handle_, kScratch), 0);
  std::vector<SkippedHeadword> skipped;
  UiDriver::Current().ExpectDialog(CMergeDlg::kTemplate, [&](DialogPlayer& p) {
    auto* merge = dynamic_cast<CMergeDlg*>(CWnd::FromHandlePermanent(p.Hwnd()));
    p.Type(CMergeDlg::kSourceEdit, source);
    p.Check(CMergeDlg::kNoEntries);
    p.Check(CMergeDlg::kAlwaysTakeSource);
    p.Click(IDOK);
    if (merge != nullptr) skipped = merge->SkippedHeadwords();
  });
  UiDriver::Current().ExpectMessageBox(IDOK, kCompleted);
  EXPECT_EQ(StartMergeDlg(Handle(), nullptr), 0);
  EXPECT_EQ(Fingerprint(kActive, "Haus"), "1:house; ");
  EXPECT_EQ(Fingerprint(kActive, "Katze"), "1:cat; ");
  EXPECT_EQ(
      skipped,
      (std::vector<SkippedHeadword>{{CString("Haus"), SkippedHeadword::Reason::SourceDamaged}}));
}

// A source entry with a sense whose translations cannot be read whole (a line feed with
// records behind it, written past the engine) is not taken: yours stays and the
// headword is named, whether the damaged sense was its only one or not.
TEST_F(MergeTest, ASourceEntryNotReadWholeLeavesYoursAsItWas) {
  struct Case {
    const char* file;
    std::vector<Sense> source;
  };
  const Case cases[] = {
      {"only.lxd", {{"Haus", kNoun, {"home"}}, {"Katze", kNoun, {"cat"}}}},
      {"twosenses.lxd",
       {{"Haus", kNoun, {"home"}}, {"Haus", kVerb, {"dwell"}}, {"Katze", kNoun, {"cat"}}}},
  };
  Store(kActive, "Haus", kNoun, {"house"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string source = MakeSource(c.file, c.source);
    {
      sqlite3* db = nullptr;
      ASSERT_EQ(sqlite3_open(source.c_str(), &db), SQLITE_OK);
      ASSERT_EQ(sqlite3_exec(db,
                             "UPDATE transfer SET parts=CAST(replace(CAST(parts AS TEXT),'home',"
                             "'home'||char(10)||'x') AS BLOB) WHERE CAST(parts AS TEXT) "
                             "LIKE '%home%'",
                             nullptr, nullptr, nullptr),
                SQLITE_OK);
      EXPECT_EQ(sqlite3_changes(db), 1);
      sqlite3_close(db);
    }
    std::vector<SkippedHeadword> skipped;
    UiDriver::Current().ExpectDialog(CMergeDlg::kTemplate, [&](DialogPlayer& p) {
      auto* merge = dynamic_cast<CMergeDlg*>(CWnd::FromHandlePermanent(p.Hwnd()));
      p.Type(CMergeDlg::kSourceEdit, source);
      p.Check(CMergeDlg::kNoEntries);
      p.Check(CMergeDlg::kAlwaysTakeSource);
      p.Click(IDOK);
      if (merge != nullptr) skipped = merge->SkippedHeadwords();
    });
    UiDriver::Current().ExpectMessageBox(IDOK, kCompleted);
    EXPECT_EQ(StartMergeDlg(Handle(), nullptr), 0);
    EXPECT_EQ(Fingerprint(kActive, "Haus"), "1:house; ");
    EXPECT_EQ(Fingerprint(kActive, "Katze"), "1:cat; ");
    EXPECT_EQ(
        skipped,
        (std::vector<SkippedHeadword>{{CString("Haus"), SkippedHeadword::Reason::SourceDamaged}}));
  }
}

// Answers every box as a person who gives up stores: Cancel on Retry/Cancel, No on
// questions, OK otherwise; counts them by text.
class GivingUp : public UiResponder {
 public:
  void PlayDialog(UINT id, DialogPlayer&) override { ADD_FAILURE() << "dialog " << id; }
  int AnswerMessageBox(const MessageBoxRecord& box) override {
    texts.push_back(box.text);
    const UINT buttons = box.type & MB_TYPEMASK;
    if (buttons == MB_RETRYCANCEL) return IDCANCEL;
    if (buttons == MB_YESNO) return IDNO;
    return IDOK;
  }
  std::optional<std::string> AnswerFileDialog(bool, const std::string&) override { return {}; }
  UINT AnswerPopupMenu(const std::vector<std::pair<UINT, std::string>>&) override { return 0; }
  std::vector<std::string> texts;
};

// Generated pairs: overlapping headwords with case and accent variants, other parts of
// speech, several senses and translations.
struct Pair {
  std::vector<Sense> active, system, source;
  std::vector<std::string> words;
};

Pair Generate(unsigned seed, bool oneTranslation) {
  static const char* const kWords[] = {"Bank", "bank",   "Bänk", "Haus", "Hause", "Tür",   "tür",
                                       "Zug",  "ziehen", "Öl",   "Ol",   "Abend", "abend", "Weg"};
  static const char* const kTranslations[] = {"bench", "bank",    "house", "door", "train", "pull",
                                              "oil",   "evening", "way",   "path", "it's",  "<&>"};
  std::mt19937 random(seed);
  const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  Pair pair;
  for (const char* word : kWords) {
    pair.words.push_back(word);
    for (auto* side : {&pair.active, &pair.source, &pair.system}) {
      if (pick(side == &pair.system ? 5 : 2) != 0) continue;
      const int senses = 1 + pick(2);
      for (int k = 0; k < senses; ++k) {
        Sense sense{word, pick(2) == 0 ? kNoun : kVerb, {}};
        const int count = oneTranslation ? 1 : 1 + pick(3);
        for (int t = 0; t < count; ++t) {
          const char* text = kTranslations[pick(std::size(kTranslations))];
          if (std::find(sense.translations.begin(), sense.translations.end(), text) ==
              sense.translations.end())
            sense.translations.push_back(text);
        }
        side->push_back(sense);
      }
    }
  }
  return pair;
}

class MergeProperties : public MergeTest {
 protected:
  // Fills the dictionaries and the source; answers the expected state after the merge is
  // worked out by the caller from these snapshots.
  void Fill(const Pair& pair) {
    for (const Sense& s : pair.active) Store(kActive, s.headword.c_str(), s.pos, s.translations);
    for (const Sense& s : pair.system) Store(kSystem, s.headword.c_str(), s.pos, s.translations);
    source_ = MakeSource("source.lxd", pair.source);
    ASSERT_EQ(LexAttachDictionary(handle_, kScratch, source_.c_str(), LEX_OPEN_READ), 0);
    sourceState_ = Snapshot(kScratch, pair.words);
    sourceOrder_.clear();
    char index[LEX_MAX_INDEX] = {};
    char word[LEX_MAX_HEADWORD] = {};
    for (int r = DictGetLemmaIndexes(handle_, kScratch, "", LEX_MODE_AT_OR_AFTER, index, word);
         r == 0; r = DictGetNextLemmaIndexes(handle_, kScratch, index, word))
      sourceOrder_.push_back(word);
    ASSERT_EQ(DictCloseDBEx(handle_, kScratch), 0);
    activeBefore_ = Snapshot(kActive, pair.words);
    systemBefore_ = Snapshot(kSystem, pair.words);
    for (const auto& w : pair.words)
      exists_[w] = DoesLemmaExist(handle_, LEX_SET_ALL, w.c_str()) != 0;
  }
  bool InSource(const std::string& w) const { return sourceState_.at(w) != "-"; }

  std::string source_;
  std::vector<std::string> sourceOrder_;  // the source's headwords in the engine's order
  std::map<std::string, std::string> sourceState_, activeBefore_, systemBefore_;
  std::map<std::string, bool> exists_;
};

TEST_F(MergeProperties, AutomaticModesNeverLoseAnEntry) {
  for (const int subMode : {CMergeDlg::kAlwaysTakeSource, CMergeDlg::kNeverOverwrite}) {
    for (unsigned seed = 1; seed <= 6; ++seed) {
      SCOPED_TRACE("mode button " + std::to_string(subMode) + " seed " + std::to_string(seed));
      TearDown();
      temp_.~TempFolder();
      new (&temp_) testsupport::TempFolder("shell_merge");
      SetUp();
      const Pair pair = Generate(seed, false);
      Fill(pair);
      ExpectMerge(source_, CMergeDlg::kNoEntries, subMode);
      UiDriver::Current().ExpectMessageBox(IDOK, kCompleted);
      EXPECT_EQ(StartMergeDlg(Handle(), nullptr), 0);
      for (const auto& w : pair.words) {
        SCOPED_TRACE(w);
        std::string expected = activeBefore_[w];
        if (InSource(w) && (!exists_[w] || subMode == CMergeDlg::kAlwaysTakeSource))
          expected = sourceState_[w];
        EXPECT_EQ(Fingerprint(kActive, w), expected);
      }
      EXPECT_EQ(Snapshot(kSystem, pair.words), systemBefore_);
    }
  }
}

// Mode 12 with a store that fails at every point of its way, given up on Retry: the
// headword keeps the senses it had; nothing of the source is half taken.
TEST_F(MergeProperties, AGivenUpStoreLeavesTheOldSenses) {
  GivingUp person;
  UiResponder* previous = UiDriver::Current().SetResponder(&person);
  int gaveUpCount = 0;
  for (int passing = 0; passing < 40; ++passing) {
    SCOPED_TRACE(passing);
    TearDown();
    temp_.~TempFolder();
    new (&temp_) testsupport::TempFolder("shell_merge");
    SetUp();
    UiDriver::Current().SetResponder(&person);
    Store(kActive, "Haus", kNoun, {"house"});
    Store(kActive, "Haus", kVerb, {"shelter"});
    source_ = MakeSource("source.lxd",
                         {{"Haus", kNoun, {"home", "dwelling"}}, {"Haus", kVerb, {"accommodate"}}});
    const std::string before = Fingerprint(kActive, "Haus");
    person.texts.clear();
    ExpectMerge(source_, CMergeDlg::kNoEntries, CMergeDlg::kAlwaysTakeSource);
    lexstore::FailWritesAfterForTesting(passing, 1000);
    EXPECT_EQ(StartMergeDlg(Handle(), nullptr), 0);
    lexstore::FailNextWritesForTesting(0);
    const bool gaveUp = std::count(person.texts.begin(), person.texts.end(),
                                   "Fehler beim Speichern des Eintrags") > 0;
    gaveUpCount += gaveUp ? 1 : 0;
    EXPECT_EQ(Fingerprint(kActive, "Haus"), gaveUp ? before : "1:dwelling;home; 3:accommodate; ");
  }
  EXPECT_GT(gaveUpCount, 3);  // the failure struck before, within and after the deletion
  UiDriver::Current().SetResponder(previous);
}

// Every entry shown (mode 1): the person takes the whole source entry (Add or Replace on
// the headword) and saves, or ignores it, by turns.
TEST_F(MergeProperties, ManualRunTakesOrKeepsEachHeadword) {
  for (unsigned seed = 1; seed <= 4; ++seed) {
    SCOPED_TRACE(seed);
    TearDown();
    temp_.~TempFolder();
    new (&temp_) testsupport::TempFolder("shell_merge");
    SetUp();
    const Pair pair = Generate(seed, true);
    Fill(pair);
    std::map<std::string, std::string> expected = activeBefore_;
    for (std::size_t k = 0; k < sourceOrder_.size(); ++k)
      if (k % 3 != 2) expected[sourceOrder_[k]] = sourceState_[sourceOrder_[k]];
    std::vector<std::string> shown;
    ExpectMerge(source_, CMergeDlg::kAllEntries);
    UiDriver::Current().ExpectDialog(CMergeEntryDlg::kTemplate, [&](DialogPlayer& p) {
      for (int turn = 0; p.IsOpen(); ++turn) {
        shown.push_back(p.Text(CMergeEntryDlg::kCounter));
        EXPECT_FALSE(p.IsEnabled(IDOK));  // nothing to save before a change
        if (turn % 3 == 2) {
          p.Click(CMergeEntryDlg::kIgnore);
        } else {
          // The source's headword field is selected: Add without senses of the active
          // dictionary on the right, Replace with them.
          const bool empty = activeBefore_[sourceOrder_[static_cast<std::size_t>(turn)]] == "-" ||
                             activeBefore_[sourceOrder_[static_cast<std::size_t>(turn)]].empty();
          EXPECT_EQ(p.IsEnabled(CMergeEntryDlg::kAdd), empty);
          EXPECT_EQ(p.IsEnabled(CMergeEntryDlg::kReplace), !empty);
          p.Click(empty ? CMergeEntryDlg::kAdd : CMergeEntryDlg::kReplace);
          p.Click(IDOK);
        }
        p.Pump();
      }
    });
    UiDriver::Current().ExpectMessageBox(IDOK, kCompleted);
    EXPECT_EQ(StartMergeDlg(Handle(), nullptr), 0);
    ASSERT_EQ(shown.size(), sourceOrder_.size());
    for (std::size_t k = 0; k < shown.size(); ++k)
      EXPECT_EQ(shown[k], "(Eintrag " + std::to_string(k + 1) + " von " +
                              std::to_string(sourceOrder_.size()) + ")");
    for (const auto& w : pair.words) EXPECT_EQ(Fingerprint(kActive, w), expected[w]) << w;
    EXPECT_EQ(Snapshot(kSystem, pair.words), systemBefore_);
  }
}

// A sense read from the source carries the source's part numbers; in the active
// dictionary they belong to other senses (here the case variant's), which must survive.
TEST_F(MergeTest, MovedSensesTakeNumbersOfTheTarget) {
  Store(kActive, "bank", kNoun, {"bench"});
  const std::string source =
      MakeSource("source.lxd", {{"Bank", kVerb, {"it's", "train"}}, {"Bank", kNoun, {"oil"}}});
  ASSERT_EQ(LexAttachDictionary(handle_, kScratch, source.c_str(), LEX_OPEN_READ), 0);
  char w[] = "Bank";
  int r = -1;
  CEditLemma e(kGermanEnglish, kScratch, w, &r);
  ASSERT_EQ(DictBeginTransaction(handle_, 0), 0);
  EXPECT_EQ(e.MoveAndSaveSenses(kScratch, 0), 0);
  ASSERT_EQ(DictEndTransaction(handle_, 0), 0);
  EXPECT_EQ(Fingerprint(kActive, "bank"), "1:bench; ");
  EXPECT_EQ(Fingerprint(kActive, "Bank"), "1:oil; 3:it's;train; ");
  EXPECT_EQ(DictCloseDBEx(handle_, kScratch), 0);
}

}  // namespace
