// The target-text notation through the path a stored translation takes: every word class
// writes its translation record, a fresh word of the class reads it back. Apostrophes in a
// word, hostile texts and texts too long for the field.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "lexicon/records/partrecords.h"
#include "lexicon/words/adjective.h"
#include "lexicon/words/drivers.h"
#include "lexicon/words/noun.h"
#include "lexicon/words/verb.h"
#include "tests/lexicon/records/engine_fixture.h"
#include "tests/wordclasses/languages/familywords.h"

namespace {

using worddrivers::Field;

transpart Empty() {
  transpart t;
  InitTransferPart(t);
  return t;
}

transpart Stored(const std::string& text, const std::string& number = "") {
  transpart t = Empty();
  worddrivers::Put(t.targetText, text);
  worddrivers::Put(t.targetNumber, number);
  return t;
}

// The family's classes and the generic ones of a language without classes (Italian, 3).
struct WordClass {
  std::string name;
  int language;
  std::function<CWord*()> make;
};

std::vector<WordClass> AllClasses() {
  std::vector<WordClass> all;
  for (const auto& c : familytest::kFamily) all.push_back({c.name, c.language, c.make});
  all.push_back({"CNoun", 3, [] { return new CNoun; }});
  all.push_back({"CProperNoun", 3, [] { return new CProperNoun; }});
  all.push_back({"CVerb", 3, [] { return new CVerb; }});
  all.push_back({"CAdjective", 3, [] { return new CAdjective; }});
  all.push_back({"CAdverb", 3, [] { return new CAdverb; }});
  return all;
}

std::unique_ptr<CWord> Make(const WordClass& c) {
  std::unique_ptr<CWord> word(c.make());
  word->m_Language = c.language;
  return word;
}

class TargetNotation : public EngineTest {};

// Texts a damaged or hostile record may hold: open wrappers, lone quotes and brackets.
TEST_F(TargetNotation, MalformedTextsReadWithoutHarm) {
  const char* const texts[] = {"ui(",   "uif(", "ui('",  "uif('", "ui()",    "uif()",    "'",
                               "''",    "[",    "]",     "[|",    "['",      "(",        ")",
                               "ui(x",  "aj(",  " :: ",  " ::: ", "'a' :: ", " + ",      "[ui(",
                               "['a'|", "ui([", "'ui('", "wk(",   "aux(",    "a ::: ui("};
  for (const WordClass& c : AllClasses()) {
    for (const char* text : texts) {
      SCOPED_TRACE(c.name + " " + text);
      std::unique_ptr<CWord> word = Make(c);
      transpart t = Stored(text);
      word->FillTransfer(&t, 0);
      transpart back = Empty();
      const int written = word->FillTransferPart(&back, 1, "", 0, 0);
      EXPECT_TRUE(written == 0 || written == -1);
      if (written == 0) {
        EXPECT_NE(std::memchr(back.targetText, '\0', sizeof back.targetText), nullptr);
      }
    }
  }
}

// A word holding apostrophes is stored with them doubled inside its quotes and comes back
// the same, in every class.
TEST_F(TargetNotation, ApostrophesSurviveAStore) {
  for (const WordClass& c : AllClasses()) {
    for (const char* word : {"Ku'damm", "O'Higgins", "rock'n'roll", "l''a"}) {
      SCOPED_TRACE(c.name + " " + word);
      std::unique_ptr<CWord> w = Make(c);
      w->m_BaseForm = word;
      transpart t = Empty();
      ASSERT_EQ(w->FillTransferPart(&t, 1, "", 0, 0), 0);
      std::unique_ptr<CWord> back = Make(c);
      back->FillTransfer(&t, 0);
      EXPECT_EQ(back->m_BaseForm.str(), word) << Field(t.targetText);
    }
  }
}

// The English readers once took the last character off an empty text.
TEST_F(TargetNotation, AnOpenUninflectedMarkGivesAnEmptyWord) {
  for (const char* text : {"ui(", "uif("}) {
    CEnglishNoun noun;
    transpart t = Stored(text);
    noun.FillTransfer(&t, 0);
    EXPECT_EQ(noun.m_BaseForm.str(), "") << text;
    EXPECT_EQ(noun.m_Number, 0) << text;
    CEnglishProperNoun proper;
    proper.FillTransfer(&t, 0);
    EXPECT_EQ(proper.m_BaseForm.str(), "") << text;
    EXPECT_EQ(proper.m_Number, 0) << text;
  }
}

// Separately stored plurals keep their apostrophes too.
TEST_F(TargetNotation, PluralsWithApostrophesSurviveAStore) {
  const struct {
    const char* name;
    int language;
    const char* singular;
    const char* plural;
  } cases[] = {
      {"CEnglishNoun", 1, "jack-o'-lantern", "jack-o'-lanterns"},
      {"CEnglishNoun", 1, "chef-d'oeuvre", "chefs-d'oeuvre"},
      {"CFrenchNoun", 4, "chef-d'oeuvre", "chefs-d'oeuvre"},
      {"CSpanishNoun", 2, "O'Higgins", "los O'Higgins"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + c.plural);
    auto noun = std::unique_ptr<CNoun>(static_cast<CNoun*>(familytest::Make(c.name).release()));
    noun->m_Language = c.language;
    noun->m_BaseForm = c.singular;
    noun->m_PluralForm = c.plural;
    noun->m_Number = 5;
    transpart t = Empty();
    ASSERT_EQ(noun->FillTransferPart(&t, 1, "", 0, 0), 0);
    auto back = std::unique_ptr<CNoun>(static_cast<CNoun*>(familytest::Make(c.name).release()));
    back->m_Language = c.language;
    back->FillTransfer(&t, 0);
    EXPECT_EQ(back->m_BaseForm.str(), c.singular) << Field(t.targetText);
    EXPECT_EQ(back->m_PluralForm.str(), c.plural) << Field(t.targetText);
  }
  CGermanNoun german;
  german.m_BaseForm = "Ku'damm";
  german.m_Gender = 1;
  german.m_InflectionClass = "s";
  german.m_PluralText = "Ku'damms";
  transpart t = Empty();
  ASSERT_EQ(german.FillTransferPart(&t, 1, "", 0, 0), 0);
  CGermanNoun back;
  back.FillTransfer(&t, 0);
  EXPECT_EQ(back.m_PluralText.str(), "Ku'damms") << Field(t.targetText);
}

// Texts written before apostrophes were doubled everywhere read as they did wherever they
// could be read at all.
TEST_F(TargetNotation, TextsStoredBeforeReadAsTheyDid) {
  const struct {
    const char* name;
    const char* text;
    const char* base;
  } cases[] = {
      {"CEnglishProperNoun", "'O'Neill'", "O'Neill"},
      {"CEnglishNoun", "['chef-d''oeuvre'|'chefs-d'oeuvre']", "chef-d'oeuvre"},
      {"CGermanProperNoun", "['Karl' + 'Marx'|nt]", "Karl' + 'Marx"},
      {"CGermanAdjective", "'rock'n'roll'", "rock'n'roll"},
      {"CFrenchVerb", "'s'asseoir'", "s'asseoir"},
      {"CEnglishVerb", "'o'erleap'", "o'erleap"},
      {"CNoun", "'l'Ouest'", "l'Ouest"},
      {"CFrenchNoun", "['aujourd''hui'|m]", "aujourd'hui"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + c.text);
    const std::string name = c.name;
    std::unique_ptr<CWord> word;
    for (const WordClass& k : AllClasses())
      if (k.name == name) word = Make(k);
    ASSERT_NE(word, nullptr);
    transpart t = Stored(c.text);
    word->FillTransfer(&t, 0);
    EXPECT_EQ(word->m_BaseForm.str(), c.base);
  }
}

// A target text longer than the field is refused, never stored cut: the store then fails as
// for every other field that does not fit. At the limit it is stored whole.
TEST_F(TargetNotation, ATextTooLongForTheFieldIsRefused) {
  for (const WordClass& c : AllClasses()) {
    SCOPED_TRACE(c.name);
    // The notation around a word of one letter tells how long a word may be.
    std::unique_ptr<CWord> probe = Make(c);
    probe->m_BaseForm = "a";
    transpart t = Empty();
    ASSERT_EQ(probe->FillTransferPart(&t, 1, "", 0, 0), 0);
    const std::size_t around = Field(t.targetText).size() - 1;
    const std::size_t longest = sizeof t.targetText - 1 - around;

    std::unique_ptr<CWord> fits = Make(c);
    fits->m_BaseForm = std::string(longest, 'b').c_str();
    transpart whole = Empty();
    ASSERT_EQ(fits->FillTransferPart(&whole, 1, "", 0, 0), 0);
    EXPECT_EQ(Field(whole.targetText).size(), sizeof whole.targetText - 1);

    std::unique_ptr<CWord> over = Make(c);
    over->m_BaseForm = std::string(longest + 1, 'b').c_str();
    transpart refused = Stored("kept");
    EXPECT_EQ(over->FillTransferPart(&refused, 1, "", 0, 0), -1);
    EXPECT_EQ(Field(refused.targetText), "kept");
  }
}

}  // namespace
