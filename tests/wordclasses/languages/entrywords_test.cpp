/*
 * Checks that CSense::CreateWord hands out language-specific word objects once the language word
 * maker is installed, and that a stored entry comes back with the same classes. A scope object
 * installs the maker and restores the previous one, so each test creates it before it makes words.
 * The second test writes one sense and its transfer through one lemma object and reads them back
 * through another.
 */
#include <gtest/gtest.h>

#include <memory>
#include <typeinfo>

#include "lexicon/entries/lemma.h"
#include "lexicon/words/rest.h"
#include "tests/lexicon/entries/entrytestsupport.h"
#include "wordclasses/english/words/englishnoun.h"
#include "wordclasses/french/words/frenchnoun.h"
#include "wordclasses/french/words/frenchverb.h"
#include "wordclasses/german/words/germanadjective.h"
#include "wordclasses/german/words/germannoun.h"
#include "wordclasses/german/words/germanpropernoun.h"
#include "wordclasses/german/words/germanverb.h"
#include "wordclasses/languages/languageword.h"

namespace {

// Puts the language classes into the entry model's factory for one test.
class LanguageWordsScope {
 public:
  // The initializer list runs before the body, so the previous maker is saved before
  // InstallLanguageWords replaces it.
  LanguageWordsScope() : previous_(GetLanguageWordMaker()) { InstallLanguageWords(); }
  ~LanguageWordsScope() { SetLanguageWordMaker(previous_); }
  // A copy would restore the maker a second time from its own destructor, perhaps while the first
  // scope is still in use.
  LanguageWordsScope(const LanguageWordsScope&) = delete;
  LanguageWordsScope& operator=(const LanguageWordsScope&) = delete;

 private:
  LanguageWordMaker previous_;
};

TEST(EntryWords, TheFactoryMakesTheLanguageClasses) {
  const LanguageWordsScope words;
  struct Case {
    int code;
    int language;
    const std::type_info& type;
  };
  // Several codes lead to one class: in German 1, 20 and 111 all give a noun. Languages 2 and 5
  // fall back to the generic CNoun.
  const Case cases[] = {
      {1, 0, typeid(CGermanNoun)},   {20, 0, typeid(CGermanNoun)},
      {111, 0, typeid(CGermanNoun)}, {2, 0, typeid(CGermanProperNoun)},
      {19, 0, typeid(CGermanVerb)},  {21, 0, typeid(CGermanAdjective)},
      {1, 1, typeid(CEnglishNoun)},  {1, 4, typeid(CFrenchNoun)},
      {3, 4, typeid(CFrenchVerb)},   {1, 2, typeid(CNoun)},  // no Spanish case
      {0, 0, typeid(CRest)},         {1, 5, typeid(CNoun)},
  };
  for (const Case& c : cases) {
    const std::unique_ptr<CWord> word(CSense::CreateWord(c.code, c.language, nullptr));
    ASSERT_NE(word, nullptr) << c.code;
    // Dereferencing the pointer makes typeid report the class of the object, not the declared
    // CWord.
    EXPECT_EQ(typeid(*word), c.type) << c.code << " in " << c.language;
  }
  // A copy keeps the class of what it copies.
  CGermanVerb verb;
  verb.m_Lemma = "gehen";
  const std::unique_ptr<CWord> copy(CSense::CreateWord(3, 0, &verb));
  EXPECT_EQ(typeid(*copy), typeid(CGermanVerb));
}

using EntryWordsStore = entrytest::EntryTest;

TEST_F(EntryWordsStore, AStoredEntryReloadsWithTheLanguageClasses) {
  const LanguageWordsScope words;
  {
    // The inner block destroys this lemma before the reload, so the second one cannot share its
    // objects.
    CLemma lemma(entrytest::kGermanFrench, const_cast<char*>("laufen"));
    const int at = lemma.AddSense(0, 0, 4, 3, "courir", "");
    ASSERT_GE(at, 0);
    CSense* sense = lemma.GetSense(at);
    EXPECT_EQ(typeid(*sense->m_pWord), typeid(CGermanVerb));
    EXPECT_EQ(typeid(*sense->Transfer(0)->m_pWord), typeid(CFrenchVerb));
    sense->m_pWord->m_BaseForm = lemma.m_Headword;
    ASSERT_EQ(sense->Store("laufen"), 0);
  }
  CLemma lemma(entrytest::kGermanFrench, const_cast<char*>("laufen"));
  ASSERT_EQ(lemma.Load(0), 0);
  ASSERT_EQ(lemma.m_Senses.GetSize(), 1);
  const CSense* sense = lemma.GetSense(0);
  EXPECT_EQ(typeid(*sense->m_pWord), typeid(CGermanVerb));
  ASSERT_EQ(sense->m_Transfers.GetSize(), 1);
  EXPECT_EQ(typeid(*sense->Transfer(0)->m_pWord), typeid(CFrenchVerb));
}

}  // namespace
