// The German edit words: what they show beside the headword, the lemma in a requested form,
// compound codes, default complements of translations and comparison forms.

#include <gtest/gtest.h>

#include <cstring>

#include "editing/editsense.h"
#include "editing_german/editgermanadjective.h"
#include "editing_german/editgermannoun.h"
#include "editing_german/editgermanverb.h"
#include "editing_german/germandialogs.h"
#include "germantestsupport.h"
#include "wordclasses/complements/genericslot.h"
#include "wordclasses/german/words/germanverb.h"

namespace {

using germantest::MakeNoun;
using germantest::Str;

// Checks the German edit words against literal expectations. Most tests walk a local table, and
// each case fills a fresh word record, wraps it in its edit word, calls the method under test and
// compares the returned text, code or changed fields. The edit word writes into the record it was
// given, so the record is declared first and must outlive it. SetUp installs the slot factory, the
// language words and their edit words before a test body runs. Out parameters often start as "old"
// or "keep", which tells a cleared text from one the method left alone.
class GermanEditWords : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallGenericSlotFactory();
    InstallLanguageWords();
    InstallLanguageEditWords();
  }
  // As a fixture member it is built before SetUp and destroyed after TearDown, so the resource
  // handle is set for the whole test and back at null afterwards.
  germantest::ResourceScope resources;
};

TEST_F(GermanEditWords, FactoryMakesTheGermanClasses) {
  CGermanNoun noun;
  CGermanProperNoun proper;
  CGermanVerb verb;
  CGermanAdjective adjective;
  CGermanAdverb adverb;
  // The element type is spelled out because the five addresses have five different pointer types,
  // from which a braced list could not deduce a common one.
  for (CWord* word : std::initializer_list<CWord*>{&noun, &proper, &verb, &adjective, &adverb})
    word->m_Language = 0;
  const auto make = [](CWord* word) { return CEditSense::CreateEditWord(word, nullptr, 0, 0); };
  // The order here is the order of the indices checked below. The created edit words belong to the
  // test, which deletes them at its end.
  CEditWord* made[] = {make(&noun), make(&proper), make(&verb), make(&adjective), make(&adverb)};
  // dynamic_cast yields null for an object of another class. EXPECT rather than ASSERT lets the
  // test run on after a mismatch, so that the deletes are still reached.
  EXPECT_NE(dynamic_cast<CEditGermanNoun*>(made[0]), nullptr);
  EXPECT_NE(dynamic_cast<CEditGermanProperNoun*>(made[1]), nullptr);
  EXPECT_NE(dynamic_cast<CEditGermanVerb*>(made[2]), nullptr);
  EXPECT_NE(dynamic_cast<CEditGermanAdjective*>(made[3]), nullptr);
  EXPECT_NE(dynamic_cast<CEditGermanAdverb*>(made[4]), nullptr);
  for (CEditWord* word : made) delete word;
}

// One row of the noun table: the record's gender, class and number, the offset that picks the
// interface language (0 German, 10000 English), and the expected results of GetArticle and
// InflectionText.
struct InflectionCase {
  int gender;
  const char* classCode;
  int number;
  int uiOffset;
  const char* article;
  const char* shown;
};

// The shown text is the article, then "; " and the number text, with the separator present when
// both parts are. A singular-only noun can be marked by its class or by its number: "a_nsg" with
// number 0 and "e1" with number 1 both end in "nur Sg.".
TEST_F(GermanEditWords, ArticlesAndNumberTextsPerClass) {
  const InflectionCase cases[] = {
      {4, "e1", 0, 0, "das",
       "das; Pl.: H\xE4"
       "user"},
      {4, "e1", 0, 10000, "das",
       "das; pl.: H\xE4"
       "user"},
      {1, "", 0, 0, "der", "der"},  // no class: the article alone
      {2, "a_nsg", 0, 0, "die", "die; nur Sg."},
      {4, "e1", 1, 0, "das", "das; nur Sg."},
      {3, "", 0, 0, "der u. die", "der u. die"},
      {0, "", 0, 0, "", ""},
      {7, "", 0, 0, "", ""},
      {2, "nurpl", 0, 0, "", "nur Pl."},  // plural-only: no article
      {2, "nurpl1", 0, 10000, "", "only pl."},
      {4, "e1", 2, 0, "das", "nur Pl."},  // number code 2 shows the number text alone
  };
  for (const InflectionCase& c : cases) {
    CGermanNoun word;
    MakeNoun(word, "Haus", c.gender, c.classCode, c.number);
    CEditGermanNoun noun(&word, nullptr, 0);
    // Starting from a non-empty text proves that the method clears it: genders 0 and 7 expect an
    // empty article, not "old".
    CString article = "old";
    EXPECT_EQ(Str(noun.GetArticle(article)), c.article) << c.classCode << " " << c.gender;
    CString shown = "old";
    EXPECT_EQ(Str(noun.InflectionText(shown, 1, c.uiOffset)), c.shown)
        << c.classCode << " " << c.gender;
  }
}

// A proper name has no class set here, so its number text follows m_Number: 1 gives "nur Sg."
// after the article, 2 gives "nur Pl." and drops the article, as gender 4 shows without "das".
TEST_F(GermanEditWords, ProperNamesShowArticleAndNumber) {
  struct Case {
    int gender, number;
    const char* shown;
  };
  const Case cases[] = {{1, 0, "der"}, {2, 1, "die; nur Sg."}, {4, 2, "nur Pl."}, {0, 0, ""}};
  for (const Case& c : cases) {
    CGermanProperNoun word;
    word.m_Lemma = word.m_BaseForm = "Rhein";
    word.m_Gender = c.gender;
    word.m_Number = c.number;
    CEditGermanProperNoun proper(&word, nullptr);
    CString shown = "old";
    EXPECT_EQ(Str(proper.InflectionText(shown, 1, 0)), c.shown) << c.gender << " " << c.number;
  }
}

// The plurals the German entry look-up builds itself, for comparison: InflectNoun of the
// base, capitalised; the base when the class gives none or the noun is plural-only.
void LookupPlurals(const CString& base, int gender, const CString& code, int number,
                   std::string& nominative, std::string& dative) {
  CGermanGrammar grammar;
  // Both results start as the base and keep it, apart from capitalisation, when the block below is
  // skipped or a plural comes back empty.
  nominative = dative = base.GetString();
  // rfind with position 0 is a prefix test: "nurpl1" counts as plural-only, while "xnurpl" would
  // not.
  if (std::string(code.GetString()).rfind("nurpl", 0) != 0 && number != 2) {
    // Zeroed buffers make a form that InflectNoun does not write read as empty, which the two
    // checks below rely on.
    char f[4][200] = {};
    grammar.InflectNoun(f[0], f[1], f[2], f[3], base.GetString(), gender, code.GetString(),
                        nullptr);
    // Of the four forms, index 2 is the nominative plural and index 3 the dative plural. Each
    // falls back to the base on its own.
    if (f[2][0]) nominative = f[2];
    if (f[3][0]) dative = f[3];
  }
  char buffer[200] = {};
  // strncpy writes no terminator when the source fills the count. Copying at most 199 bytes into
  // 200 zeroed ones leaves the last byte as the terminator.
  std::strncpy(buffer, nominative.c_str(), 199);
  // The string takes its own copy of the returned text before the buffer is used again for the
  // dative.
  nominative = grammar.CapitalizeNoun(buffer);
  // For a shorter text strncpy pads the rest of the count with zeros, so nothing of the nominative
  // remains behind the dative.
  std::strncpy(buffer, dative.c_str(), 199);
  dative = grammar.CapitalizeNoun(buffer);
}

// Each plural is checked twice: against a literal, which pins the form, and against LookupPlurals,
// which pins that both routes agree. A change to one route alone therefore shows up here even if
// its new form looks plausible.
TEST_F(GermanEditWords, LemmaInPluralFormsMatchesTheEntryLookup) {
  struct Case {
    const char* base;
    int gender;
    const char* classCode;
    int number;
    const char* nominative;
    const char* dative;
  };
  const Case cases[] = {
      {"Haus", 4, "e1", 0,
       "H\xE4"
       "user",
       "H\xE4"
       "usern"},
      {"Tisch", 1, "d", 0, "Tische", "Tischen"},
      {"Leute", 0, "nurpl", 0, "Leute", "Leute"},  // plural-only: the base
      {"Haus", 4, "", 0, "Haus", "Haus"},          // no class: the base
      {"haus", 4, "e1", 0,
       "H\xE4"
       "user",
       "H\xE4"
       "usern"},  // capitalised
  };
  for (const Case& c : cases) {
    CGermanNoun word;
    MakeNoun(word, c.base, c.gender, c.classCode, c.number);
    CEditGermanNoun noun(&word, nullptr, 0);
    CString nominative, dative;
    // Flag 1 asks for the nominative plural and flag 8 for the dative plural: "Tisch" with class
    // "d" gives "Tische" and "Tischen".
    noun.MakeLemmaText(c.base, 1, nominative);
    noun.MakeLemmaText(c.base, 8, dative);
    std::string lookupNominative, lookupDative;
    LookupPlurals(c.base, c.gender, c.classCode, c.number, lookupNominative, lookupDative);
    EXPECT_EQ(Str(nominative), c.nominative) << c.base;
    EXPECT_EQ(Str(dative), c.dative) << c.base;
    EXPECT_EQ(Str(nominative), lookupNominative) << c.base;
    EXPECT_EQ(Str(dative), lookupDative) << c.base;
  }
}

// For class "adf" the stored base is a stem, and the lemma adds "er" for gender 1, "e" for 2 and
// "es" for 4: "Jung" with gender 4 becomes "Junges". Flag 4 changes nothing for the masculine.
TEST_F(GermanEditWords, AdjectivalNounsTakeTheEndingOfTheirGender) {
  struct Case {
    const char* base;
    int gender;
    int flags;
    const char* lemma;
  };
  const Case cases[] = {
      {"Beamt", 1, 0, "Beamter"}, {"Beamt", 2, 0, "Beamte"},  {"Jung", 4, 0, "Junges"},
      {"Beamt", 1, 4, "Beamter"}, {"Beamte", 1, 0, "Beamte"},  // ends in "e": nothing added
  };
  for (const Case& c : cases) {
    CGermanNoun word;
    MakeNoun(word, c.base, c.gender, "adf");
    CEditGermanNoun noun(&word, nullptr, 0);
    CString out;
    EXPECT_EQ(Str(noun.MakeLemmaText(c.base, c.flags, out)), c.lemma) << c.base << c.gender;
  }
  // Plural forms get no ending.
  CGermanNoun word;
  MakeNoun(word, "Beamt", 1, "adf");
  CEditGermanNoun noun(&word, nullptr, 0);
  CString plural;
  noun.MakeLemmaText("Beamt", 1, plural);
  // Just the absence of the masculine singular ending is required; the plural form itself is not
  // pinned here.
  EXPECT_FALSE(Str(plural).ends_with("er")) << Str(plural);
}

// One of the two closing hyphens is dropped and the other stays, even with an empty class.
TEST_F(GermanEditWords, FinalDoubleHyphenBecomesOne) {
  CGermanNoun word;
  MakeNoun(word, "Haus--", 4, "");
  CEditGermanNoun noun(&word, nullptr, 0);
  CString out;
  EXPECT_EQ(Str(noun.MakeLemmaText("Haus--", 0, out)), "Haus-");
}

// GetCompoundCode turns a written compound form into a short code. A form equal to the singular
// gives "0" and one equal to the plural "pl", both ignoring case, umlauts included. Otherwise the
// part after the singular counts if it is a known ending: "Liebes" less "Liebe" leaves "s". For
// "adf" the ending follows the stem, so "Beamten" beside "Beamter" gives "en". What fits nowhere
// is returned whole, or as nothing when there is no singular.
TEST_F(GermanEditWords, CompoundCodes) {
  struct Case {
    const char* classCode;
    const char* singular;
    const char* plural;
    const char* compound;
    const char* code;
  };
  const Case cases[] = {
      {"adf", "Beamter", "Beamte", "Beamten", "en"},
      {"e1", "Haus",
       "H\xE4"
       "user",
       "Haus", "0"},
      {"e1", "Haus",
       "H\xE4"
       "user",
       "haus", "0"},  // any case
      {"e1", "Haus",
       "H\xE4"
       "user",
       "H\xC4"
       "USER",
       "pl"},                             // equal to the plural
      {"a", "Liebe", "", "Liebes", "s"},  // an ending of the tables
      {"e1", "Haus",
       "H\xE4"
       "user",
       "Geh\xE4"
       "use",
       "Geh\xE4"
       "use"},  // no ending fits: the form itself
      {"nurpl", "", "Leute", "Leute", "pl"},
      {"nurpl", "", "Leute", "Leut", ""},  // no singular, not the plural: nothing
  };
  for (const Case& c : cases) {
    CGermanNoun word;
    // Gender is 4 in each row, "Liebe" included, so no expected code depends on a difference in
    // gender.
    MakeNoun(word, c.singular, 4, c.classCode);
    CEditGermanNoun noun(&word, nullptr, 0);
    CString code = "old";
    EXPECT_EQ(Str(noun.GetCompoundCode(c.classCode, c.singular, c.plural, c.compound, code)),
              c.code)
        << c.compound;
  }
}

// The reverse direction of the compound codes: "pl" selects the plural passed in, while "0" and an
// empty code select the singular. Codes are read in either case, as the rows with "EN" and "Pl"
// show.
TEST_F(GermanEditWords, CompoundFormsFromTheStoredCode) {
  struct Case {
    const char* classCode;
    const char* code;
    const char* form;
  };
  const Case cases[] = {
      {"adf", "en", "Beamtern"}, {"adf", "EN", "Beamtern"}, {"e1", "0", "Beamter"},
      {"e1", "", "Beamter"},     {"e1", "pl", "Beamte"},    {"e1", "Pl", "Beamte"},
  };
  for (const Case& c : cases) {
    CGermanNoun word;
    MakeNoun(word, "Beamter", 1, c.classCode);
    // Despite its name this field holds the compound code; the plural itself is kept in
    // m_PluralForm.
    word.m_PluralText = c.code;
    CEditGermanNoun noun(&word, nullptr, 0);
    CString form;
    EXPECT_EQ(Str(noun.GetCompoundForm("Beamter", "Beamte", form)), c.form) << c.code;
  }
}

TEST_F(GermanEditWords, StoringLowerCasesCodeAndPlural) {
  CGermanNoun word;
  MakeNoun(word, "Haus", 0, "");
  CEditGermanNoun noun(&word, nullptr, 0);
  // The fourth argument is the compound code and the fifth the plural. Both are stored in lower
  // case, while the class is stored as given.
  noun.StoreForms("Haus", 4, "e1", "Pl",
                  "H\xE4"
                  "user",
                  0);
  EXPECT_EQ(word.m_Gender, 4);
  EXPECT_EQ(Str(word.m_InflectionClass), "e1");
  EXPECT_EQ(Str(word.m_PluralText), "pl");
  EXPECT_EQ(Str(word.m_PluralForm),
            "h\xE4"
            "user");
  // Empty arguments must overwrite what the first call stored; otherwise an old "pl" would outlive
  // the compound code it stood for.
  noun.StoreForms("Haus", 4, "e1", "", "", 0);
  EXPECT_EQ(Str(word.m_PluralText), "");
  EXPECT_EQ(Str(word.m_PluralForm), "");
}

// The two storing methods read the class differently. StoreForms finds "nurpl" anywhere, so
// "xnurpl" gives 2, and turns "_nsg" into 1. StoreFormsWithGenericTerm accepts "nurpl" at the
// start alone and gives 0 for the rest, "m1_nsg" included.
TEST_F(GermanEditWords, ProperNameNumberFollowsTheClass) {
  struct Case {
    const char* classCode;
    int number;
    int withTerm;
  };
  const Case cases[] = {
      {"nurpl", 2, 2}, {"nurpl1", 2, 2}, {"m1_nsg", 1, 0}, {"xnurpl", 2, 0}, {"m1", 0, 0}};
  for (const Case& c : cases) {
    CGermanProperNoun word;
    word.m_Lemma = word.m_BaseForm = "Alpen";
    CEditGermanProperNoun proper(&word, nullptr);
    proper.StoreForms("Alpen", 2, c.classCode, 0);
    EXPECT_EQ(word.m_Number, c.number) << c.classCode;
    // This runs on the same record, so it must also reset a number left by the first call: for
    // "m1_nsg" the value goes from 1 back to 0.
    proper.StoreFormsWithGenericTerm("Alpen", 2, c.classCode, "Gebirge", 0);
    EXPECT_EQ(word.m_Number, c.withTerm) << c.classCode;
    // Storing twice must leave exactly one entry in m_SemTypes.
    ASSERT_EQ(word.m_SemTypes.GetSize(), 1);
  }
}

// Slots made by hand: role and, for a prepositional one, its preposition and case.
void AddRoleSlot(CWord& word, int role, const char* preposition = "", const char* caseName = "") {
  // ASSERT_NE returns from this helper, not from the calling test: a failure is recorded and the
  // caller carries on.
  ASSERT_NE(word.AddSlot(role, 0, "", "", preposition, caseName, -1), nullptr);
}

// The noun's own complements that are not yet used come first, whatever the source code asks: with
// own role 2, source 16 still yields 2. Without them the source's role is tried, then the other
// one: source 2 with 2 used falls to 16 and "von". When both are used, or for source 4, the result
// is -1. Role 0x4000 passes through unchanged.
TEST_F(GermanEditWords, NounDefaultTargetComplements) {
  struct Case {
    int ownRoles;  // 2 and 16 (with "auf" dat)
    int sourceCode;
    int used;
    int result;
    const char* notation;
  };
  const Case cases[] = {
      {0, 0x4000, 0, 0x4000, "keep"},
      {0, 2, 0, 2, "gen"},
      {0, 2, 2, 16, "pc('von',dat)"},
      {2, 2, 0, 2, "gen"},
      {16, 2, 0, 16, "pc('auf',dat)"},
      {2 | 16, 2, 2, 16, "pc('auf',dat)"},
      {0, 2, 2 | 16, -1, "keep"},
      {16, 16, 0, 16, "pc('auf',dat)"},
      {2, 16, 0, 2, "gen"},
      {0, 16, 0, 16, "x"},
      {0, 16, 16, 2, "gen"},
      {2 | 16, 16, 2 | 16, -1, "keep"},
      {0, 4, 0, -1, "keep"},
  };
  for (const Case& c : cases) {
    CGermanNoun word;
    MakeNoun(word, "Hoffnung", 2, "f");
    // Roles are single bits, so one mask can describe several slots. Role 16 also needs a
    // preposition and case, which its notation repeats.
    if (c.ownRoles & 2) AddRoleSlot(word, 2);
    if (c.ownRoles & 16) AddRoleSlot(word, 16, "auf", "dat");
    CEditGermanNoun noun(&word, nullptr, 0);
    // A remaining "keep" does not by itself mean that no default was found: 0x4000 is returned
    // with the notation untouched, so the result has to be checked too.
    CString notation = "keep";
    EXPECT_EQ(noun.DefaultTargetComplement(c.sourceCode, c.used, notation), c.result)
        << c.ownRoles << " " << c.sourceCode << " " << c.used;
    EXPECT_EQ(Str(notation), c.notation) << c.ownRoles << " " << c.sourceCode << " " << c.used;
  }
}

// Unused own complements win here as well. With none left the order is 2, 4, 16, 8, then -1: used
// 2|4 gives 16 with "x", and adding 16 to the used ones gives 8 with "gen". Role 2 reads "acc" for
// an adjective, where the noun has "gen".
TEST_F(GermanEditWords, AdjectiveDefaultTargetComplements) {
  struct Case {
    int ownRoles;
    int used;
    int result;
    const char* notation;
  };
  const Case cases[] = {
      {2, 0, 2, "acc"},        {4, 0, 4, "dat"},          {16, 0, 16, "pc('auf',acc)"},
      {8, 0, 8, "gen"},        {0, 0, 2, "acc"},          {0, 2, 4, "dat"},
      {0, 2 | 4, 16, "x"},     {0, 2 | 4 | 16, 8, "gen"}, {0, 2 | 4 | 8 | 16, -1, "keep"},
      {2 | 4, 2 | 4, 16, "x"},
  };
  for (const Case& c : cases) {
    CGermanAdjective word;
    word.m_Lemma = word.m_BaseForm = "stolz";
    if (c.ownRoles & 2) AddRoleSlot(word, 2);
    if (c.ownRoles & 4) AddRoleSlot(word, 4);
    if (c.ownRoles & 8) AddRoleSlot(word, 8);
    if (c.ownRoles & 16) AddRoleSlot(word, 16, "auf", "acc");
    CEditGermanAdjective adjective(&word, nullptr, 0);
    CString notation = "keep";
    EXPECT_EQ(adjective.DefaultTargetComplement(0, c.used, notation), c.result)
        << c.ownRoles << " " << c.used;
    EXPECT_EQ(Str(notation), c.notation) << c.ownRoles << " " << c.used;
  }
}

// A superlative stem gets "am" and "en", while one that already starts with "am" is left alone. A
// ui wrapper is cut off with or without quotes, and a missing form beside a present one becomes
// "-". Nothing is shown when both are empty, or when the comparative equals the base form and the
// superlative is empty.
TEST_F(GermanEditWords, ComparisonForms) {
  struct Case {
    const char* comparative;
    const char* superlative;
    const char* adjective;
  };
  // The literals are split after each escape because a hex escape takes in all hex digits that
  // follow: \xDF directly before "er" would swallow the "e".
  const Case cases[] = {
      {"gr\xF6"
       "\xDF"
       "er",
       "gr\xF6"
       "\xDF"
       "t",
       " (gr\xF6"
       "\xDF"
       "er, am gr\xF6"
       "\xDF"
       "ten) "},
      {"besser", "am besten", " (besser, am besten) "},
      {"", "", ""},
      {"gro\xDF"
       "",
       "", ""},  // equal to the base form, and empty
      {"ui('h\xF6"
       "her')",
       "ui(h\xF6"
       "chst)",
       " (h\xF6"
       "her, h\xF6"
       "chst) "},
      {"ui(", "ui('", " (ui(, ui(') "},  // too short for the cut: shown as stored
      {"ui('x", "", " (ui('x, -) "},
      {"",
       "am gr\xF6"
       "\xDF"
       "ten",
       " (-, am gr\xF6"
       "\xDF"
       "ten) "},
  };
  for (const Case& c : cases) {
    CGermanAdjective adjectiveWord;
    adjectiveWord.m_BaseForm =
        "gro\xDF"
        "";
    adjectiveWord.m_Comparative = c.comparative;
    adjectiveWord.m_Superlative = c.superlative;
    CEditGermanAdjective adjective(&adjectiveWord, nullptr, 0);
    CString out = "old";
    EXPECT_EQ(Str(adjective.InflectionText(out)), c.adjective) << c.comparative;

    CGermanAdverb adverbWord;
    adverbWord.m_BaseForm =
        "gro\xDF"
        "";
    adverbWord.m_Comparative = c.comparative;
    adverbWord.m_Superlative = c.superlative;
    CEditGermanAdverb adverb(&adverbWord, nullptr);
    std::string expected = c.adjective;
    // The adjective's text ends in a blank that the adverb's lacks. The guard is needed because
    // pop_back on an empty string is undefined.
    if (!expected.empty()) expected.pop_back();  // the adverb closes with ")"
    EXPECT_EQ(Str(adverb.InflectionText(out)), expected) << c.comparative;
  }
}

TEST_F(GermanEditWords, JenStandsForItsThreeForms) {
  CGermanAdjective word;
  word.m_Lemma = word.m_BaseForm = "jen";
  CEditGermanAdjective adjective(&word, nullptr, 0);
  CString out;
  // The stem alone is no German word form, so all three gender forms are shown, although neither a
  // gender nor a flag is given.
  EXPECT_EQ(Str(adjective.MakeLemmaText("jen", 0, out)), "jener/jene/jenes");
}

// A keyword with a preposition becomes role 16. Without one it maps to the word's own case roles:
// a noun takes "gen" as 2 and ignores "acc", while an adjective takes "acc" as 2, "dat" as 4 and
// "gen" as 8 and ignores "nom".
TEST_F(GermanEditWords, PlaceholdersBecomeComplements) {
  CGermanNoun nounWord;
  MakeNoun(nounWord, "Hoffnung", 2, "f");
  CEditGermanNoun noun(&nounWord, nullptr, 0);
  noun.AddPlaceholderComplement("gen", "", 0);
  noun.AddPlaceholderComplement("dat", "auf", 0);
  noun.AddPlaceholderComplement("acc", "", 0);  // nothing
  EXPECT_EQ(nounWord.GetSlotMask(), 2 | 16);

  CGermanAdjective adjectiveWord;
  adjectiveWord.m_Lemma = adjectiveWord.m_BaseForm = "dankbar";
  CEditGermanAdjective adjective(&adjectiveWord, nullptr, 0);
  for (const char* keyword : {"acc", "dat", "gen", "nom"})
    adjective.AddPlaceholderComplement(keyword, "", 0);
  adjective.AddPlaceholderComplement("acc",
                                     "f\xFC"
                                     "r",
                                     0);
  EXPECT_EQ(adjectiveWord.GetSlotMask(), 2 | 4 | 8 | 16);
  // The mask would hide a role added twice. Five calls with "nom" ignored must leave four slots.
  EXPECT_EQ(adjectiveWord.GetSlotCount(), 4);
}

// The choice depends on its four arguments alone, so no fixture is needed. A marked noun and word
// class 2 share templates 526 and 527 in mode 2, and 526 is taken just for an extended source.
// Elsewhere source and target have separate templates, except for the plain noun's 450. An
// adjective has no dialog unless extended.
TEST(GermanDialogChoice, TemplatePerCase) {
  struct Case {
    int pos, mark, isTarget, extended;
    GermanDialog dialog;
    int templateId, nounMode;
  };
  const Case cases[] = {
      {1, 0, 0, 0, GermanDialog::Noun, 450, 1},
      {1, 0, 1, 0, GermanDialog::Noun, 450, 1},
      {1, 0, 0, 2, GermanDialog::NounComplements, 460, 0},
      {1, 0, 1, 2, GermanDialog::NounComplements, 482, 0},
      {1, 1, 0, 2, GermanDialog::Noun, 526, 2},
      {1, 1, 1, 2, GermanDialog::Noun, 527, 2},  // marked, target, extended: 527
      {1, 1, 0, 0, GermanDialog::Noun, 527, 2},
      {2, 0, 0, 1, GermanDialog::Noun, 526, 2},
      {2, 0, 1, 0, GermanDialog::Noun, 527, 2},
      {3, 0, 0, 0, GermanDialog::Verb, 451, 0},
      {3, 0, 1, 0, GermanDialog::Verb, 485, 0},
      {3, 0, 0, 1, GermanDialog::VerbComplements, 458, 0},
      {3, 0, 1, 1, GermanDialog::VerbComplements, 478, 0},
      {4, 0, 0, 1, GermanDialog::Adjective, 462, 0},
      {4, 0, 1, 1, GermanDialog::Adjective, 480, 0},
      {4, 0, 0, 0, GermanDialog::None, 0, 0},
      {5, 0, 0, 1, GermanDialog::None, 0, 0},
  };
  for (const Case& c : cases) {
    const GermanDialogChoice choice = ChooseGermanDialog(c.pos, c.mark, c.isTarget, c.extended);
    EXPECT_EQ(choice.dialog, c.dialog) << c.pos << c.mark << c.isTarget << c.extended;
    EXPECT_EQ(choice.templateId, c.templateId) << c.pos << c.mark << c.isTarget << c.extended;
    EXPECT_EQ(choice.nounMode, c.nounMode) << c.pos << c.mark << c.isTarget << c.extended;
  }
}

TEST_F(GermanEditWords, DefaultsOfAbbreviationsTruncationsAndHyphenatedNouns) {
  struct Case {
    const char* base;
    const char* classCode;
  };
  // A final hyphen adds "_nsg" and outranks the full stop: "Abt." gets "k", but "Ges.-" gets
  // "k_nsg".
  const Case cases[] = {{"Hausmeister-", "k_nsg"}, {"Abt.", "k"}, {"Ges.-", "k_nsg"}};
  for (const Case& c : cases) {
    CGermanNoun word;
    MakeNoun(word, c.base, 0, "");
    CEditGermanNoun noun(&word, nullptr, 0);
    noun.SetDefaults(0);
    EXPECT_EQ(Str(word.m_InflectionClass), c.classCode) << c.base;
  }
  // A hyphenated noun takes gender, class and compound code of its last part.
  CGermanNoun haus, autoHaus;
  MakeNoun(haus, "Haus", 0, "");
  MakeNoun(autoHaus, "Auto-Haus", 0, "");
  CEditGermanNoun hausEdit(&haus, nullptr, 0);
  CEditGermanNoun autoHausEdit(&autoHaus, nullptr, 0);
  hausEdit.SetDefaults(0);
  autoHausEdit.SetDefaults(0);
  // Checked before the comparisons because two nouns both left at gender 0 would also be equal.
  EXPECT_NE(haus.m_Gender, 0);
  EXPECT_EQ(autoHaus.m_Gender, haus.m_Gender);
  EXPECT_EQ(Str(autoHaus.m_InflectionClass), Str(haus.m_InflectionClass));
  EXPECT_EQ(Str(autoHaus.m_PluralText), Str(haus.m_PluralText));
}

TEST_F(GermanEditWords, OnlyProperNamesKeepAStoredPluralOnlyClass) {
  CGermanNoun nounWord;
  // The stored class is the value that must not leak into the forms computed below with an empty
  // class argument.
  MakeNoun(nounWord, "Leute", 0, "nurpl");
  CEditGermanNoun noun(&nounWord, nullptr, 0);
  CGermanProperNoun properWord;
  properWord.m_Lemma = properWord.m_BaseForm = "Alpen";
  properWord.m_InflectionClass = "nurpl";
  CEditGermanProperNoun proper(&properWord, nullptr);
  // The noun computes the forms from the given class only: plural-only ones are never
  // taken over, so an empty class falls back to a guess.
  CString forms[4];
  noun.ComputeForms("Leute", 0, "", forms[0], forms[1], forms[2], forms[3]);
  CString guessed[4];
  CGermanGrammar grammar;
  grammar.GetNounForms("Leute", 0, "", guessed[0], guessed[1], guessed[2], guessed[3], 0);
  // Comparing with the grammar's own result for an empty class, not with literals, keeps the test
  // independent of what the guess is.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Str(forms[i]), Str(guessed[i])) << i;
  // The proper name keeps it: one form for all four.
  CString properForms[4];
  proper.ComputeForms("Alpen", 0, "", properForms[0], properForms[1], properForms[2],
                      properForms[3]);
  CString plural[4];
  // The class is passed explicitly here, so equal forms show that the stored class stood in for
  // the empty argument above.
  grammar.GetNounForms("Alpen", 0, "nurpl", plural[0], plural[1], plural[2], plural[3], 0);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Str(properForms[i]), Str(plural[i])) << i;
}

}  // namespace
