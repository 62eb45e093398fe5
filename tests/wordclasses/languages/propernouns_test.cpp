// The proper nouns of the four languages: inflection brackets and number fields read and
// written back, target texts read into a word and written again, and the last-name rule of
// the French and Spanish readers.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "lexicon/records/collections.h"
#include "lexicon/records/partrecords.h"
#include "lexicon/words/drivers.h"
#include "platform/hostlibs/prefdeck/prefdeck.h"
#include "tests/support/temp_folder.h"
#include "wordclasses/english/words/englishpropernoun.h"
#include "wordclasses/french/words/frenchnoun.h"
#include "wordclasses/french/words/frenchpropernoun.h"
#include "wordclasses/german/words/germanpropernoun.h"
#include "wordclasses/spanish/words/spanishpropernoun.h"

namespace {

using worddrivers::Field;

// Uses the same codes as the tables below: 0 German, 1 English, 2 Spanish, and 4 for French
// through the default branch, which also takes any other code.
std::unique_ptr<CProperNoun> MakeProperNoun(int language) {
  switch (language) {
    case 0:
      return std::make_unique<CGermanProperNoun>();
    case 1:
      return std::make_unique<CEnglishProperNoun>();
    case 2:
      return std::make_unique<CSpanishProperNoun>();
    default:
      return std::make_unique<CFrenchProperNoun>();
  }
}

transpart Target(const std::string& text, const std::string& number = "") {
  transpart t;
  InitTransferPart(t);
  worddrivers::Put(t.targetText, text);
  worddrivers::Put(t.targetNumber, number);
  return t;
}

// The return value is checked with EXPECT because gtest's ASSERT macros need a function returning
// void. After a failed check the text is still returned, so the caller's comparison reports as
// well.
std::string WriteTarget(CProperNoun& noun) {
  transpart t = Target("");
  EXPECT_EQ(noun.FillTargetText(&t), 0);
  return Field(t.targetText);
}

// One string stands for the whole segment list, flags in decimal, with 1 marking the head and 2 a
// plain segment.
std::string Segments(const CWord& word) {
  std::string out;
  for (int i = 0; i < word.m_Segments.GetSize(); ++i) {
    const auto* s = static_cast<const CMultiwordPart*>(word.m_Segments[i]);
    out += "<" + s->m_Text.str() + "/" + std::to_string(s->m_Flags) + ">";
  }
  return out;
}

// --- Record -> word -> record.

struct BracketCase {
  int language;
  const char* inflection;  // @557
  const char* number;      // @905
  // Gender is 1 for m, 2 for f, 3 for mf and 4 for nt. Number is 1 for singular only, 2 for plural
  // only, 3 for ui or "sgpl", 4 for a French gender without a number word, and 0 for a German
  // class that implies none.
  int gender, wordNumber;
  const char* cls;
};

class ProperNounBracket : public ::testing::TestWithParam<BracketCase> {};

// A single FillInflection call has to fill both the bracket and the number field, as the English
// rows show: their bracket stays empty and "sg" or "sgpl" comes back in kind.
TEST_P(ProperNounBracket, ReadsAndWritesTheSameFields) {
  const BracketCase& c = GetParam();
  std::unique_ptr<CProperNoun> noun = MakeProperNoun(c.language);
  noun->ParseInflection(c.inflection, c.number, "");
  EXPECT_EQ(noun->m_Gender, c.gender);
  EXPECT_EQ(noun->m_Number, c.wordNumber);
  EXPECT_EQ(noun->m_InflectionClass.str(), c.cls);
  sourcepart r;
  ClearSourcePart(r);
  noun->FillInflection(&r);
  EXPECT_EQ(Field(r.inflection), c.inflection);
  EXPECT_EQ(Field(r.kind), c.number);
}

// The German proper noun takes a number from its class and still keeps the class whole: "m5_nsg"
// gives 1 and "nurpl1" gives 2, while "n1" gives 0. French "nsg" sets the number and leaves no
// class behind.
INSTANTIATE_TEST_SUITE_P(Languages, ProperNounBracket,
                         ::testing::Values(BracketCase{0, "[m|m5_nsg]", "", 1, 1, "m5_nsg"},
                                           BracketCase{0, "[f|nurpl1]", "", 2, 2, "nurpl1"},
                                           BracketCase{0, "[nt|n1]", "", 4, 0, "n1"},
                                           BracketCase{4, "[m|ui]", "", 1, 3, ""},
                                           BracketCase{4, "[f|nsg]", "", 2, 1, ""},
                                           BracketCase{4, "mf", "", 3, 4, ""},
                                           BracketCase{2, "[m|npl]", "", 1, 2, ""},
                                           BracketCase{1, "", "sg", 0, 1, ""},
                                           BracketCase{1, "", "sgpl", 0, 3, ""}));

// No gender is set, and both writers fall back to f, so the source bracket and the target term
// cannot disagree. Without a class the gender moves behind the bar: "['Ruhr',f|K]" becomes
// "['Ruhr'|f]".
TEST(GermanProperNoun, WithoutGenderBracketAndTermAgree) {
  CGermanProperNoun noun;
  noun.m_InflectionClass = "K";
  sourcepart r;
  ClearSourcePart(r);
  noun.FillInflection(&r);
  EXPECT_EQ(Field(r.inflection), "[f|K]");
  EXPECT_EQ(noun.BuildTargetTerm("Ruhr").str(), "['Ruhr',f|K]");
  noun.m_InflectionClass.Empty();
  EXPECT_EQ(noun.BuildTargetTerm("Ruhr").str(), "['Ruhr'|f]");
}

TEST(GermanProperNoun, NaturalGender) {
  CGermanProperNoun noun;
  sourcepart r;
  ClearSourcePart(r);
  // The order matters because one record is reused: gender 0 comes last, right after "male&fem",
  // and so proves that the field is emptied rather than left as it was.
  const std::pair<int, const char*> cases[] = {{1, "male"}, {2, "fem"}, {3, "male&fem"}, {0, ""}};
  for (const auto& [gender, text] : cases) {
    noun.m_Gender = gender;
    noun.FillNaturalGender(&r);
    EXPECT_EQ(Field(r.features), text);
  }
}

// As with the common noun, writing the bracket also rewrites the key without its accent, so the
// key must be put in first. With just a gender to write, the inflection is a bare "m".
TEST(SpanishProperNoun, WritingTheBracketStoresThePlainKey) {
  CSpanishProperNoun noun;
  noun.m_Gender = 1;
  sourcepart r;
  ClearSourcePart(r);
  worddrivers::Put(r.key, "M\xE1laga");
  noun.FillInflection(&r);
  EXPECT_EQ(Field(r.key), "Malaga");
  EXPECT_EQ(Field(r.inflection), "m");
}

// --- Target text -> word -> target text.

struct TargetCase {
  int language;
  const char* text;
  const char* number;
  const char* base;
  int gender, wordNumber;
  const char* written;  // nullptr: the text read
};

class ProperNounTarget : public ::testing::TestWithParam<TargetCase> {};

// Calls ParseTargetText directly, then writes the same noun back. Rows with a written text of
// their own are those whose notation changes on the way.
TEST_P(ProperNounTarget, ReadsAndWritesTheSameText) {
  const TargetCase& c = GetParam();
  std::unique_ptr<CProperNoun> noun = MakeProperNoun(c.language);
  transpart t = Target(c.text, c.number);
  noun->ParseTargetText(&t);
  EXPECT_EQ(noun->m_BaseForm.str(), c.base);
  EXPECT_EQ(noun->m_Gender, c.gender);
  EXPECT_EQ(noun->m_Number, c.wordNumber);
  EXPECT_EQ(WriteTarget(*noun), c.written != nullptr ? c.written : c.text);
}

// Without a bracket, 'Karl' + 'Marx' is one word from the first quote to the last, so its inner
// quotes are doubled on writing, and the German gender defaults to 4. A bare French 'Dupont' gets
// gender 1 but number 0, unlike the bracketed form with 4. English reads the f of 'Anna' as gender
// 2 but writes no gender.
INSTANTIATE_TEST_SUITE_P(
    Languages, ProperNounTarget,
    ::testing::Values(
        TargetCase{0, "['M\xFCnchen',nt|n1]", "", "M\xFCnchen", 4, 0, nullptr},
        TargetCase{0, "['Anna'|f]", "", "Anna", 2, 0, nullptr},
        TargetCase{0, "['Alpen',f|nurpl]", "", "Alpen", 2, 2, nullptr},
        TargetCase{0, "'Karl' + 'Marx'", "", "Karl' + 'Marx", 4, 0, "['Karl'' + ''Marx'|nt]"},
        TargetCase{4, "['Jean'|m]", "", "Jean", 1, 4, nullptr},
        TargetCase{4, "['Dupont'|]", "", "Dupont", 0, 4, nullptr},
        TargetCase{4, "['Pays-Bas',m|npl]", "", "Pays-Bas", 1, 2, nullptr},
        TargetCase{4, "['Val d''Is\xE8re''s'|m]", "", "Val d'Is\xE8re's", 1, 4, nullptr},
        TargetCase{4, "'Dupont'", "", "Dupont", 1, 0, "['Dupont'|m]"},
        TargetCase{2,
                   "['C\xE1"
                   "diz'|m]",
                   "",
                   "C\xE1"
                   "diz",
                   1, 4, nullptr},
        TargetCase{1, "['Anna'|f]", "", "Anna", 2, 4, "'Anna'"},
        TargetCase{1, "'O''Neill'", "sg", "O'Neill", 0, 1, nullptr}));

// Inside a bracket the plus does split the words, unlike in the unbracketed row above: the quoted
// Karl becomes the head and base form, and the unquoted Marx a plain segment. Gender and class
// come from the end of the same bracket.
TEST(GermanProperNoun, ReadsListHeadWithPlus) {
  CGermanProperNoun noun;
  transpart t = Target("['Karl' + Marx,m|K]");
  noun.ParseTargetText(&t);
  EXPECT_EQ(noun.m_BaseForm.str(), "Karl");
  EXPECT_EQ(noun.m_Gender, 1);
  EXPECT_EQ(noun.m_InflectionClass.str(), "K");
  EXPECT_EQ(Segments(noun), "<Karl/1><Marx/2>");
}

// Neighbouring plain segments share one pair of quotes, so a and b are written as 'a b' and read
// back as a single segment. The list goes from four entries to three, but the text no longer
// changes after that first write.
TEST(GermanProperNoun, PlainSegmentsRunTogether) {
  CGermanProperNoun noun;
  noun.m_BaseForm = "c";
  noun.m_Gender = 1;
  noun.m_Segments.Add(new CMultiwordPart("a", 2));
  noun.m_Segments.Add(new CMultiwordPart("b", 2));
  noun.m_Segments.Add(new CMultiwordPart("c", 1));
  noun.m_Segments.Add(new CMultiwordPart("am Main", 2));
  EXPECT_EQ(WriteTarget(noun), "'a b' :: ['c'|m] ::: 'am Main'");
  CGermanProperNoun read;
  transpart t = Target("'a b' :: ['c'|m] ::: 'am Main'");
  read.ParseTargetText(&t);
  EXPECT_EQ(Segments(read), "<a b/2><c/1><am Main/2>");
  EXPECT_EQ(WriteTarget(read), "'a b' :: ['c'|m] ::: 'am Main'");
}

// The head may stand without quotes. The base form takes the head alone, not the trailing segment.
TEST(EnglishProperNoun, ReadsTrailingSegment) {
  CEnglishProperNoun noun;
  transpart t = Target("Anna ::: 'Smith'");
  noun.ParseTargetText(&t);
  EXPECT_EQ(Segments(noun), "<Anna/1><Smith/2>");
  EXPECT_EQ(noun.m_BaseForm.str(), "Anna");
}

// The base form is never set, so the head's text has to come from the segment with flag 1. Flag
// 0x40 without the 2 is enough for the aj() wrapper.
TEST(FrenchProperNoun, WritesAdjectiveSegmentsAroundTheHead) {
  CFrenchProperNoun noun;
  noun.m_Gender = 2;
  noun.m_Segments.Add(new CMultiwordPart("Nouvelle", 0x40));
  // The literal is split because a hex escape takes in all hex digits that follow, and the a after
  // \xE9 is one.
  noun.m_Segments.Add(
      new CMultiwordPart("Orl\xE9"
                         "ans",
                         1));
  noun.m_Segments.Add(new CMultiwordPart("du Sud", 2));
  EXPECT_EQ(WriteTarget(noun),
            "aj('Nouvelle') :: ['Orl\xE9"
            "ans'|f] ::: 'du Sud'");
}

// The last-name rule reads the host options, which the fixture loads and drops.
class LastName : public ::testing::Test {
 protected:
  // Runs after a failed check too, so options loaded by one test do not reach the next. The test
  // without options further down depends on none being loaded.
  void TearDown() override { PrefdeckUnload(); }
  // The language is set after loading, on the run-time object the load provides. The ASSERT checks
  // stop this helper before a null pointer is used, but they return from the helper only, not from
  // the calling test.
  void Language(int value) {
    ASSERT_EQ(PrefdeckLoad((dir.path() / "options.ini").string().c_str()), 0);
    ASSERT_NE(GetPOptionen(), nullptr);
    ASSERT_NE(GetPOptionen()->m_pRunTime, nullptr);
    GetPOptionen()->m_pRunTime->m_Sprache = value;
  }
  // Returns the gender read from a plain 'Dupont' whose owner carries the given label; a null
  // label leaves the owner without a semantic type. The owner must be set before the text is
  // parsed, as the rule looks at its labels.
  int ReadGender(std::unique_ptr<CProperNoun> noun, const char* label) {
    CFrenchNoun source;
    if (label != nullptr) source.m_SemTypes.Add(new CStringElement(label));
    noun->m_pOwner = &source;
    transpart t = Target("'Dupont'");
    noun->ParseTargetText(&t);
    return noun->m_Gender;
  }
  testsupport::TempFolder dir{"lastname"};
};

// Gender 0 means the rule applied, and 1 is the usual default of a bare French name. The option
// decides which label counts: with 1 it is "lastname" in either case of letters, with 0 it is
// "Nachname", and the other language's label has no effect.
TEST_F(LastName, PlainWordOfALastNameHasNoGender) {
  Language(1);
  EXPECT_EQ(ReadGender(std::make_unique<CFrenchProperNoun>(), "LastName"), 0);
  EXPECT_EQ(ReadGender(std::make_unique<CSpanishProperNoun>(), "lastname"), 0);
  EXPECT_EQ(ReadGender(std::make_unique<CFrenchProperNoun>(), "Nachname"), 1);
  Language(0);
  EXPECT_EQ(ReadGender(std::make_unique<CFrenchProperNoun>(), "lastname"), 1);
  EXPECT_EQ(ReadGender(std::make_unique<CFrenchProperNoun>(), "Nachname"), 0);
  EXPECT_EQ(ReadGender(std::make_unique<CFrenchProperNoun>(), nullptr), 1);
}

// Uses no fixture, so nothing is loaded here. Even a fitting label then leaves the default gender
// 1, and parsing has to cope without the options.
TEST(LastNameWithoutOptions, CountsAsNotFound) {
  CFrenchNoun source;
  source.m_SemTypes.Add(new CStringElement("lastname"));
  CFrenchProperNoun noun;
  noun.m_pOwner = &source;
  transpart t = Target("'Dupont'");
  noun.ParseTargetText(&t);
  EXPECT_EQ(noun.m_Gender, 1);
}

}  // namespace
