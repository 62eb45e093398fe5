// The merge of a copy of the demo dictionary, the real file the build makes, into the
// active dictionary: every word class it holds (the closed classes too, whose words write
// no records of their own) must arrive with each headword's own senses, descriptions and
// translations, whichever automatic mode runs and however often.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "editing/editsense.h"
#include "editing/edittstruct.h"
#include "lexicon/entries/sense.h"
#include "lexicon/entries/tstruct.h"
#include "lexicon/words/word.h"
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
    source_ = temp_.Native("demo-copy.lxd");
    std::filesystem::copy_file(WF_DEMO_DICTIONARY, source_);
    ASSERT_EQ(LexAttachDictionary(handle_, kScratch, source_.c_str(), LEX_OPEN_READ), 0);
    char index[LEX_MAX_INDEX] = {};
    char word[LEX_MAX_HEADWORD] = {};
    for (int r = DictGetLemmaIndexes(handle_, kScratch, "", LEX_MODE_AT_OR_AFTER, index, word);
         r == 0; r = DictGetNextLemmaIndexes(handle_, kScratch, index, word)) {
      expected_[word] = Portrait(kScratch, word);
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

}  // namespace
