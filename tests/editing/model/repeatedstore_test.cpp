// Storing an unchanged entry again writes the same records: the store joins what the model
// keeps apart (a verb's inseparable prefixes and its base form, an English verb's particle
// and its complements) for the records only, never into the model.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "editing/editlemma.h"
#include "editing/editsense.h"
#include "editing/edittstruct.h"
#include "lexicon/entries/sense.h"
#include "lexicon/entries/tstruct.h"
#include "lexicon/records/lemmaindex.h"
#include "lexicon/words/verb.h"
#include "modeltestsupport.h"
#include "platform/hostlibs/tonguekit/tonguekit.h"

namespace {

using modeltest::ViewAt;

constexpr int kEnglishGerman = 1;
constexpr int kFrenchGerman = 7;

struct Case {
  const char* name;
  int pair;
  const char* headword;
  int pos;
  const char* translation;
  // What an edit dialog would have set on the new sense before its first store.
  std::function<void(CEditSense&)> edit = nullptr;
};

void SetPrefixes(CWord* word, std::initializer_list<const char*> prefixes, const char* base) {
  auto* verb = dynamic_cast<CVerb*>(word);
  ASSERT_NE(verb, nullptr);
  verb->DeleteAllPrefs();
  for (const char* p : prefixes) verb->m_Prefixes.Add(new CStringElement(p));
  verb->m_BaseForm = base;
}

class RepeatedStore : public modeltest::ModelTest {
 protected:
  // Every record of the headword in the active dictionary: its index, the source parts of
  // each key and the transfer parts of each part. The part numbers read as their order in
  // the index; a translation's own number, which every store gives anew, as "<number>".
  std::string Records(const char* headword) {
    std::string out = "index: " + Index(0, headword) + "\n";
    std::vector<std::string> numbers;
    const auto list = ParseLemmaIndex(Index(0, headword).c_str());
    for (int i = 0; list && i < list->GetSize(); ++i) {
      const CLemmaIndex* record = list->Record(i);
      out += std::string("source ") + record->key + ": " + SourceText(0, record->key) + "\n";
      for (int n = 0; n < record->count; ++n) {
        numbers.push_back(std::to_string(record->numbers[n]));
        out += "transfers " + numbers.back() + ": " + TransferText(0, record->numbers[n]) + "\n";
      }
    }
    out = std::regex_replace(out, std::regex("\x01[0-9]+#"), "\x01<number>#");
    for (std::size_t k = 0; k < numbers.size(); ++k) {
      const std::string ordinal = "<part " + std::to_string(k) + ">";
      for (std::size_t at = out.find(numbers[k]); at != std::string::npos;
           at = out.find(numbers[k], at + ordinal.size()))
        out.replace(at, numbers[k].size(), ordinal);
    }
    return out;
  }
};

TEST_F(RepeatedStore, StoringAnUnchangedEntryAgainWritesTheSameRecords) {
  const Case cases[] = {
      {"German noun, English target", modeltest::kGermanEnglish, "Haus", 1, "house"},
      {"German noun, French target", modeltest::kGermanFrench, "Hof", 1, "maison"},
      {"German proper noun", modeltest::kGermanEnglish, "Berlin", 2, "Berlin"},
      {"German adjective", modeltest::kGermanFrench, "schnell", 4, "rapide"},
      {"German adjective, English target", modeltest::kGermanEnglish, "langsam", 4, "slow"},
      {"German verb, English particle verb", modeltest::kGermanEnglish, "aufgeben", 3, "give up"},
      {"German verb, English prefixed verb", modeltest::kGermanEnglish, "überwinden", 3,
       "overcome"},
      {"German verb with prefix", modeltest::kGermanEnglish, "bekommen", 3, "get",
       [](CEditSense& view) { SetPrefixes(view.m_pSense->m_pWord, {"be"}, "komm"); }},
      {"German verb, French verb", modeltest::kGermanFrench, "schenken", 3, "donner"},
      {"English noun", kEnglishGerman, "home", 1, "Heim"},
      {"English proper noun", kEnglishGerman, "London", 2, "London"},
      {"English adjective", kEnglishGerman, "quick", 4, "flink"},
      {"English particle verb", kEnglishGerman, "give up", 3, "aufgeben"},
      {"English verb with prefixes", kEnglishGerman, "overcome", 3, "überwinden",
       [](CEditSense& view) { SetPrefixes(view.m_pSense->m_pWord, {"over"}, "come"); }},
      {"French noun", kFrenchGerman, "cour", 1, "Hof"},
      {"French proper noun", kFrenchGerman, "Paris", 2, "Paris"},
      {"French adjective", kFrenchGerman, "lent", 4, "langsam"},
      {"French verb", kFrenchGerman, "offrir", 3, "geben"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int source = 0;
    int target = 0;
    GetLanguageCodes(c.pair, &source, &target);
    int result = -1;
    CEditLemma draft(c.pair, 0, const_cast<char*>(c.headword), &result);
    CEditSense* view = draft.AddSense(0, source, target, c.pos, c.translation, "", "", 0, "", "");
    ASSERT_NE(view, nullptr);
    if (c.edit) c.edit(*view);
    std::string name = draft.m_pLemma->m_Headword.str();
    ASSERT_EQ(view->Store(name.data()), 0);
    const std::string first = Records(c.headword);
    ASSERT_NE(first.find("source"), std::string::npos) << first;
    for (int again = 0; again < 2; ++again) {
      ASSERT_EQ(view->Store(name.data()), 0);
      EXPECT_EQ(Records(c.headword), first);
    }
    // The entry loaded again and stored unchanged writes the same records too.
    for (int again = 0; again < 3; ++again) {
      auto loaded = std::make_unique<CEditLemma>(c.pair, 0, const_cast<char*>(c.headword), &result);
      ASSERT_EQ(result, 0);
      ASSERT_EQ(loaded->SaveInDB(0), 0);
      EXPECT_EQ(Records(c.headword), first);
    }
  }
}

}  // namespace

namespace {

// Texts whose blanks the word classes must keep: an English possessive ending in an
// apostrophe before the next word, and a German verb whose placeholder and separable prefix
// are taken out of its headword.
TEST_F(RepeatedStore, BlanksOfHeadwordsAndTranslationsSurviveAStore) {
  {
    int result = -1;
    CEditLemma draft(modeltest::kGermanEnglish, 0, const_cast<char*>("Steuerverschwendung"),
                     &result);
    CEditSense* view = draft.AddSense(0, 0, 1, 1, "waste of taxpayers' money", "", "", 0, "", "");
    ASSERT_NE(view, nullptr);
    std::string name = draft.m_pLemma->m_Headword.str();
    ASSERT_EQ(view->Store(name.data()), 0);
    CEditLemma loaded(modeltest::kGermanEnglish, 0, const_cast<char*>("Steuerverschwendung"),
                      &result);
    ASSERT_EQ(result, 0);
    ASSERT_GT(loaded.m_Senses.GetSize(), 0);
    CEditSense* sense = ViewAt(loaded, 0);
    ASSERT_GT(sense->m_Translations.GetSize(), 0);
    CString text;
    static_cast<CEditTStruct*>(sense->m_Translations.GetAt(0))->getTranslation(text);
    EXPECT_EQ(text.str(), "waste of taxpayers' money");
  }
  {
    int result = -1;
    CEditLemma draft(modeltest::kGermanEnglish, 0, const_cast<char*>("etw. abdichten"), &result);
    CEditSense* view = draft.AddSense(0, 0, 1, 3, "seal up", "", "", 0, "", "");
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(draft.SaveInDB(0), 0);
    EXPECT_FALSE(Index(0, "abdichten").empty()) << "the verb is filed under its own words";
    EXPECT_TRUE(Index(0, " abdichten").empty());
  }
}

}  // namespace
