// The edit-word factory: the class by language and part of speech.

#include <gtest/gtest.h>

#include <memory>
#include <typeinfo>

#include "editing/editadjective.h"
#include "editing/editnoun.h"
#include "editing/editrest.h"
#include "editing/editsense.h"
#include "editing/editverb.h"
#include "lexicon/entries/sense.h"
#include "lexicon/entries/wordmaker.h"
#include "wordclasses/languages/languageword.h"

namespace {

class EditWordFactory : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = GetLanguageWordMaker();
    InstallLanguageWords();
  }
  void TearDown() override { SetLanguageWordMaker(previous_); }

 private:
  LanguageWordMaker previous_ = nullptr;
};

TEST_F(EditWordFactory, GermanEnglishAndFrenchWordsGetTheClassOfTheirPartOfSpeech) {
  struct Case {
    int code;  // as the word factory takes it
    const std::type_info& type;
  };
  const Case cases[] = {
      {1, typeid(CEditNoun)},  {111, typeid(CEditNoun)},    {2, typeid(CEditProperNoun)},
      {3, typeid(CEditVerb)},  {4, typeid(CEditAdjective)}, {5, typeid(CEditAdverb)},
      {0, typeid(CEditRest)},  {24, typeid(CEditRest)},     {6, typeid(CEditRest)},
      {13, typeid(CEditRest)},
  };
  for (const int language : {0, 1, 4}) {
    for (const Case& c : cases) {
      const std::unique_ptr<CWord> word(CSense::CreateWord(c.code, language, nullptr));
      ASSERT_NE(word, nullptr) << c.code;
      word->m_Language = language;
      for (const int isTarget : {0, 1}) {
        const std::unique_ptr<CEditWord> edit(
            CEditSense::CreateEditWord(word.get(), nullptr, kStateNew, isTarget));
        ASSERT_NE(edit, nullptr) << c.code << " in " << language;
        EXPECT_EQ(typeid(*edit), c.type) << c.code << " in " << language;
      }
    }
  }
}

TEST_F(EditWordFactory, OtherLanguagesGetNoEditWord) {
  for (const int language : {2, 3, 5, 6, -1}) {
    for (const int code : {0, 1, 2, 3, 4, 5, 24}) {
      const std::unique_ptr<CWord> word(CSense::CreateWord(code, language, nullptr));
      if (!word) continue;
      word->m_Language = language;
      EXPECT_EQ(CEditSense::CreateEditWord(word.get(), nullptr, kStateLoaded, 0), nullptr)
          << code << " in " << language;
    }
  }
  EXPECT_EQ(CEditSense::CreateEditWord(nullptr, nullptr, kStateLoaded, 0), nullptr);
}

}  // namespace
