// The edit-word factory: the class by language and part of speech.

#include <gtest/gtest.h>

#include <memory>
#include <typeinfo>

#include "editing/editadjective.h"
#include "editing/editnoun.h"
#include "editing/editrest.h"
#include "editing/editsense.h"
#include "editing/editverb.h"
#include "editing/editwordrows.h"
#include "editing_german/editgermanadjective.h"
#include "editing_german/editgermannoun.h"
#include "editing_german/editgermanverb.h"
#include "editing_other/english/editenglishadjective.h"
#include "editing_other/english/editenglishnoun.h"
#include "editing_other/english/editenglishverb.h"
#include "editing_other/french/editfrenchadjective.h"
#include "editing_other/french/editfrenchnoun.h"
#include "editing_other/french/editfrenchverb.h"
#include "lexicon/entries/sense.h"
#include "lexicon/entries/wordmaker.h"
#include "tests/editing/languageeditwords.h"
#include "wordclasses/languages/languageword.h"

namespace {

// Checks which edit-word class CEditSense::CreateEditWord picks for a word, and how the rows
// registered for a language steer that choice. Each test makes a plain word with
// CSense::CreateWord, sets its language and asks for the edit word, so both the word maker and the
// rows must be installed first. Both are state shared by the tests: SetUp installs them anew each
// time, and TearDown puts the earlier word maker back.
class EditWordFactory : public ::testing::Test {
 protected:
  void SetUp() override {
    // Read before the install calls, so that TearDown gets the maker that was there earlier and
    // not the one installed here.
    previous_ = GetLanguageWordMaker();
    InstallLanguageWords();
    InstallLanguageEditWords();
  }
  void TearDown() override { SetLanguageWordMaker(previous_); }

 private:
  LanguageWordMaker previous_ = nullptr;
};

TEST_F(EditWordFactory, GermanEnglishAndFrenchWordsGetTheClassOfTheirPartOfSpeech) {
  // The classes of the parts of speech 1 to 5 by language; every other code gets CEditRest.
  struct Row {
    int language;
    // Pointers, because type_info objects cannot be copied. Part of speech n is at index n - 1, so
    // the verb, 3, is types[2].
    const std::type_info* types[5];
  };
  const Row rows[] = {
      {0,
       {&typeid(CEditGermanNoun), &typeid(CEditGermanProperNoun), &typeid(CEditGermanVerb),
        &typeid(CEditGermanAdjective), &typeid(CEditGermanAdverb)}},
      {1,
       {&typeid(CEditEnglishNoun), &typeid(CEditEnglishProperNoun), &typeid(CEditEnglishVerb),
        &typeid(CEditEnglishAdjective), &typeid(CEditEnglishAdverb)}},
      {4,
       {&typeid(CEditFrenchNoun), &typeid(CEditFrenchProperNoun), &typeid(CEditFrenchVerb),
        &typeid(CEditFrenchAdjective), &typeid(CEditFrenchAdverb)}},
  };
  struct Case {
    int code;  // as the word factory takes it
    int pos;   // 1 to 5, or 0 for CEditRest
  };
  // Code 111 shares the noun class with code 1. Code 6, the first past the five, gets CEditRest
  // just as 0, 13 and 24 do.
  const Case cases[] = {{1, 1}, {111, 1}, {2, 2},  {3, 3}, {4, 4},
                        {5, 5}, {0, 0},   {24, 0}, {6, 0}, {13, 0}};
  for (const Row& row : rows) {
    for (const Case& c : cases) {
      const std::unique_ptr<CWord> word(CSense::CreateWord(c.code, row.language, nullptr));
      ASSERT_NE(word, nullptr) << c.code;
      // CreateEditWord has no language parameter, so the word itself has to carry the language.
      word->m_Language = row.language;
      const std::type_info& expected = c.pos == 0 ? typeid(CEditRest) : *row.types[c.pos - 1];
      // The class must not depend on whether the word is a source or a target. The word stays
      // owned out here, so it outlives the edit word of each pass.
      for (const int isTarget : {0, 1}) {
        const std::unique_ptr<CEditWord> edit(
            CEditSense::CreateEditWord(word.get(), nullptr, kStateNew, isTarget));
        ASSERT_NE(edit, nullptr) << c.code << " in " << row.language;
        // Through a reference typeid gives the class of the object itself. The match is exact, so
        // a class derived from the expected one would fail.
        const CEditWord& made = *edit;
        EXPECT_EQ(typeid(made), expected) << c.code << " in " << row.language;
      }
    }
  }
}

TEST_F(EditWordFactory, OtherLanguagesGetNoEditWord) {
  for (const int language : {2, 3, 5, 6, -1}) {
    for (const int code : {0, 1, 2, 3, 4, 5, 24}) {
      const std::unique_ptr<CWord> word(CSense::CreateWord(code, language, nullptr));
      // Some pairs of code and language may yield no word at all; there is nothing to ask about
      // then.
      if (!word) continue;
      word->m_Language = language;
      EXPECT_EQ(CEditSense::CreateEditWord(word.get(), nullptr, kStateLoaded, 0), nullptr)
          << code << " in " << language;
    }
  }
  // A null word is answered with null as well.
  EXPECT_EQ(CEditSense::CreateEditWord(nullptr, nullptr, kStateLoaded, 0), nullptr);
}

}  // namespace

namespace {

// The rows a language registers: whole rows only, languages 0 to 15, and a language whose
// row is removed gets no edit word again.
TEST_F(EditWordFactory, RowsAreRegisteredWholeAndCanBeRemoved) {
  const std::unique_ptr<CWord> word(CSense::CreateWord(1, 1, nullptr));
  ASSERT_NE(word, nullptr);
  word->m_Language = 1;
  // A copy, used below both as the base of the partial row and to put the language's row back.
  const EditWordRow english = GetEditWordRow(1);
  ASSERT_NE(english.byPos[0], nullptr);

  EditWordRow partial = english;
  // One missing entry is enough: the noun asked for next gets no edit word although byPos[0] is
  // still filled.
  partial.byPos[3] = nullptr;
  SetEditWordRow(1, partial);  // a partial row removes the language's row
  EXPECT_EQ(CEditSense::CreateEditWord(word.get(), nullptr, kStateNew, 0), nullptr);

  SetEditWordRow(1, english);
  SetEditWordRow(1, english);  // registering twice changes nothing
  const std::unique_ptr<CEditWord> edit(
      CEditSense::CreateEditWord(word.get(), nullptr, kStateNew, 0));
  // The cast also gives null when no edit word was made, so this covers both a missing and a wrong
  // class.
  EXPECT_NE(dynamic_cast<CEditEnglishNoun*>(edit.get()), nullptr);

  // The numbers just outside 0 to 15 and one far beyond. Setting a full row there returns an empty
  // one, and reading it back finds nothing stored.
  for (const int language : {-1, 16, 1000}) {
    EXPECT_EQ(SetEditWordRow(language, english).byPos[0], nullptr) << language;
    EXPECT_EQ(GetEditWordRow(language).byPos[0], nullptr) << language;
  }
}

}  // namespace
