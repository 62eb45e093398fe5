// The merge of a copy of the demo dictionary, the real file the build makes, into the
// active dictionary: every word class it holds (the closed classes too, whose words write
// no records of their own) must arrive with each headword's own senses, descriptions and
// translations, whichever automatic mode runs and however often.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "editing/editsense.h"
#include "editing/edittstruct.h"
#include "lexicon/entries/sense.h"
#include "lexicon/entries/tstruct.h"
#include "lexicon/words/word.h"
#include "platform/hostlibs/lexstore/lexstore.h"
#include "shell/merge/mergeentrydlg.h"
#include "shell/merge/mergeexports.h"
#include "tests/shell/mergefixture.h"

namespace {

using namespace exportfixture;
using namespace mergefixture;

// Everything a headword shows of one dictionary: per sense its part of speech, its
// description and its translations with their descriptions, regions and subject areas;
// the senses sorted (their order is the engine's business).
std::string Portrait(int dictionary, const std::string& headword) {
  std::string word = headword;
  int result = 0;
  CEditLemma entry(kGermanEnglish, dictionary, word.data(), &result);
  std::vector<std::string> senses;
  for (int i = 0; i < entry.m_Senses.GetSize(); ++i) {
    auto* sense = static_cast<CEditSense*>(entry.m_Senses.GetAt(i));
    std::string text = std::to_string(sense->m_pSense->m_pWord->get_pos()) + " [" +
                       sense->GetDescription().str() + "]";
    for (int t = 0; t < sense->m_Translations.GetSize(); ++t) {
      auto* view = static_cast<CEditTStruct*>(sense->m_Translations.GetAt(t));
      CString line;
      view->getTranslation(line);
      const CWord& target = *view->m_pTransfer->m_pWord;
      text += " " + line.str() + " [" + target.m_Description.str() + "] r" +
              std::to_string(target.m_Region);
      for (int a = 0; a < target.m_SubjectAreas.GetSize(); ++a)
        text += std::string(" #") +
                static_cast<const CWordSubjectArea*>(target.m_SubjectAreas.GetAt(a))->m_Key;
      text += ";";
    }
    senses.push_back(text);
  }
  std::sort(senses.begin(), senses.end());
  std::string all;
  for (const auto& s : senses) all += s + " | ";
  return all;
}

// Part-of-speech codes of the demo's word classes.
struct WordClass {
  const char* name;
  int code;
};
constexpr WordClass kClasses[] = {
    {"noun", 1},         {"proper noun", 2}, {"verb", 3},      {"adjective", 4},
    {"adverb", 5},       {"article", 6},     {"pronoun", 7},   {"preposition", 8},
    {"conjunction", 11}, {"numeral", 18},    {"particle", 23},
};

class DemoMerge : public MergeTest {
 protected:
  void SetUp() override {
    MergeTest::SetUp();
    order_.clear();
    expected_.clear();
    byClass_.clear();
    source_ = temp_.Native("demo-copy.lxd");
    std::filesystem::copy_file(WF_DEMO_DICTIONARY, source_);
    ASSERT_EQ(LexAttachDictionary(handle_, kScratch, source_.c_str(), LEX_OPEN_READ), 0);
    char index[LEX_MAX_INDEX] = {};
    char word[LEX_MAX_HEADWORD] = {};
    for (int r = DictGetLemmaIndexes(handle_, kScratch, "", LEX_MODE_AT_OR_AFTER, index, word);
         r == 0; r = DictGetNextLemmaIndexes(handle_, kScratch, index, word)) {
      expected_[word] = Portrait(kScratch, word);
      order_.push_back(word);
      std::string headword = word;
      int result = 0;
      CEditLemma entry(kGermanEnglish, kScratch, headword.data(), &result);
      for (int i = 0; i < entry.m_Senses.GetSize(); ++i) {
        const int pos =
            static_cast<CEditSense*>(entry.m_Senses.GetAt(i))->m_pSense->m_pWord->get_pos();
        byClass_[pos].insert(word);
      }
    }
    ASSERT_EQ(DictCloseDBEx(handle_, kScratch), 0);
  }

  void Merge(int subMode) {
    ExpectMerge(source_, CMergeDlg::kNoEntries, subMode);
    UiDriver::Current().ExpectMessageBox(IDOK, kCompleted);
    EXPECT_EQ(StartMergeDlg(Handle(), nullptr), 0);
  }

  // Every headword of every class holds in the active dictionary what the demo holds.
  void ExpectEveryClassKept() {
    for (const WordClass& c : kClasses) {
      SCOPED_TRACE(c.name);
      ASSERT_FALSE(byClass_[c.code].empty()) << "the demo holds no word of the class";
      for (const std::string& w : byClass_[c.code])
        EXPECT_EQ(Portrait(kActive, w), expected_[w]) << w;
    }
  }

  std::string source_;
  std::vector<std::string> order_;  // the source's headwords in the walk's order
  std::map<std::string, std::string> expected_;
  std::map<int, std::set<std::string>> byClass_;
};

// Into an empty dictionary, then once more over the entries the first run left: take the
// source (12), never overwrite (20), and the automatic part of "existing only" (2), where
// every headword is new.
TEST_F(DemoMerge, EveryWordClassKeepsItsOwnTranslations) {
  struct Run {
    const char* name;
    int first, second;  // the mode buttons of the two runs; 0: no second run
  };
  const Run runs[] = {
      {"take the source, twice", CMergeDlg::kAlwaysTakeSource, CMergeDlg::kAlwaysTakeSource},
      {"never overwrite, twice", CMergeDlg::kNeverOverwrite, CMergeDlg::kNeverOverwrite},
      {"never overwrite, then take the source", CMergeDlg::kNeverOverwrite,
       CMergeDlg::kAlwaysTakeSource},
  };
  for (const Run& run : runs) {
    SCOPED_TRACE(run.name);
    TearDown();
    temp_.~TempFolder();
    new (&temp_) testsupport::TempFolder("shell_merge_demo");
    SetUp();
    Merge(run.first);
    ExpectEveryClassKept();
    Merge(run.second);
    ExpectEveryClassKept();
  }
}

TEST_F(DemoMerge, ExistingOnlyCopiesEveryNewWordOfEachClass) {
  ExpectMerge(source_, CMergeDlg::kExistingOnly);
  UiDriver::Current().ExpectMessageBox(IDOK, kCompleted);
  EXPECT_EQ(StartMergeDlg(Handle(), nullptr), 0);
  ExpectEveryClassKept();
}

// Answers Yes to the question the save of an entry asks about several translations
// without subject areas (and Retry, unless told, to a failed store), and keeps every text
// it was shown.
class SaysYes : public UiResponder {
 public:
  void PlayDialog(UINT id, DialogPlayer&) override { ADD_FAILURE() << "dialog " << id; }
  int AnswerMessageBox(const MessageBoxRecord& box) override {
    texts.push_back(box.text);
    const UINT buttons = box.type & MB_TYPEMASK;
    if (buttons == MB_RETRYCANCEL) return retry ? IDRETRY : IDCANCEL;
    return buttons == MB_YESNO ? IDYES : IDOK;
  }
  std::optional<std::string> AnswerFileDialog(bool, const std::string&) override { return {}; }
  UINT AnswerPopupMenu(const std::vector<std::pair<UINT, std::string>>&) override { return 0; }
  std::vector<std::string> texts;
  bool retry = true;
};

// The entries dialog: the person takes the whole source entry of each closed-class headword
// and saves it, and ignores the rest; the copies are stored with their own records. With
// Replace over the entries of a first merge (mode 2 shows every headword that exists), and
// with Add into an empty dictionary (mode 1 shows them all).
TEST_F(DemoMerge, ClosedClassEntriesTakenInTheEntriesDialogKeepTheirTranslations) {
  struct Run {
    const char* name;
    bool mergedBefore;
    int modeButton;
    int take;
  };
  const Run runs[] = {
      {"replace", true, CMergeDlg::kExistingOnly, CMergeEntryDlg::kReplace},
      {"add", false, CMergeDlg::kAllEntries, CMergeEntryDlg::kAdd},
  };
  for (const Run& run : runs) {
    SCOPED_TRACE(run.name);
    TearDown();
    temp_.~TempFolder();
    new (&temp_) testsupport::TempFolder("shell_merge_demo");
    SetUp();
    if (run.mergedBefore) Merge(CMergeDlg::kAlwaysTakeSource);
    std::set<std::string> closed;
    for (const WordClass& c : kClasses)
      if (c.code > 5) closed.insert(byClass_[c.code].begin(), byClass_[c.code].end());
    SaysYes person;
    UiResponder* previous = UiDriver::Current().SetResponder(&person);
    std::size_t turn = 0;
    ExpectMerge(source_, run.modeButton);
    UiDriver::Current().ExpectDialog(CMergeEntryDlg::kTemplate, [&](DialogPlayer& p) {
      for (; p.IsOpen() && turn < order_.size(); ++turn) {
        if (closed.count(order_[turn]) != 0) {
          ASSERT_TRUE(p.IsEnabled(run.take)) << order_[turn];
          p.Click(run.take);
          p.Click(IDOK);
        } else {
          p.Click(CMergeEntryDlg::kIgnore);
        }
        p.Pump();
      }
    });
    EXPECT_EQ(StartMergeDlg(Handle(), nullptr), 0);
    UiDriver::Current().SetResponder(previous);
    EXPECT_EQ(turn, order_.size()) << (turn < order_.size() ? order_[turn] : "");
    // Besides the end, the only boxes are questions: "ein" and "wenn" hold several
    // translations without subject areas.
    ASSERT_FALSE(person.texts.empty());
    EXPECT_EQ(person.texts.back(), kCompleted);
    EXPECT_EQ(person.texts.size(), 3u);
    for (const std::string& w : order_) {
      if (closed.count(w) != 0) {
        EXPECT_EQ(Portrait(kActive, w), expected_[w]) << w;
      } else if (!run.mergedBefore) {
        EXPECT_EQ(Portrait(kActive, w), "") << w;
      }
    }
  }
}

// Writes that fail from some point of the walk on (a full disk), each store given up: every
// headword of every class is in the active dictionary whole or not at all.
TEST_F(DemoMerge, AFailingDiskLeavesEachHeadwordWholeOrAbsent) {
  for (const int passing : {0, 3, 40, 400, 2000}) {
    SCOPED_TRACE("changes before the failure: " + std::to_string(passing));
    TearDown();
    temp_.~TempFolder();
    new (&temp_) testsupport::TempFolder("shell_merge_demo");
    SetUp();
    SaysYes person;  // OK to every error box, which gives the store up (Retry/Cancel: Cancel)
    person.retry = false;
    UiResponder* previous = UiDriver::Current().SetResponder(&person);
    ExpectMerge(source_, CMergeDlg::kNoEntries, CMergeDlg::kAlwaysTakeSource);
    lexstore::FailWritesAfterForTesting(passing, 1 << 20);
    StartMergeDlg(Handle(), nullptr);
    lexstore::FailNextWritesForTesting(0);
    UiDriver::Current().SetResponder(previous);
    int whole = 0;
    for (const std::string& w : order_) {
      const std::string held = Portrait(kActive, w);
      if (held.empty()) continue;
      EXPECT_EQ(held, expected_[w]) << w;
      ++whole;
    }
    if (passing >= 400) {
      EXPECT_GT(whole, 0);
    }  // the failure struck within the walk
    EXPECT_LT(whole, static_cast<int>(order_.size()));
  }
}

}  // namespace
