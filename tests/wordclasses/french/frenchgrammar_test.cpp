// French genders and plurals: the ending rules, entries through the registered look-up, the
// plural through the inflection library, and the language globals kept as they were.
#include "wordclasses/french/frenchgrammar.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "lexicon/records/globals.h"
#include "platform/win/codepage.h"

namespace {

// Turns the UTF-8 literals into Windows-1252, where each accented letter is a single byte. The
// vowel test relies on this, since it passes just the first byte of "é" or "œ".
std::string W(const char* utf8) { return win::Utf8ToCp1252(utf8); }

struct Entry {
  // 1 is masculine and 2 feminine, as in the cases for "fromage" and "maison".
  int gender;
  std::string inflection;
  // The value NounTakesElision goes by: "hôtel" is stored with 1 and elides, "haricot" with 0 and
  // does not.
  int option;
};

class FakeLookup : public FrenchEntryLookup {
 public:
  // Matched byte for byte, case included, so a key with an accent has to go through W like the
  // word that is looked up.
  std::map<std::string, Entry> nouns;
  std::vector<std::pair<int, int>> asked;  // dictionary, pair
  int sourceSeen = -1;
  int LookupEntry(const char* word, int, int* gender, char* inflection, char*, int* option,
                  int dictionary, int pair) override {
    // Recorded before the search, so misses are listed too. LookupsKeepTheLanguageGlobals needs
    // that, as it stores no noun at all.
    asked.emplace_back(dictionary, pair);
    sourceSeen = SourceLanguageCode;
    const auto it = nouns.find(word);
    if (it == nouns.end()) return 0;
    // The look-up can be called with null for outputs the caller does not want, so each one is
    // checked before it is written.
    if (gender) *gender = it->second.gender;
    if (inflection) std::strcpy(inflection, it->second.inflection.c_str());
    if (option) *option = it->second.option;
    return 1;
  }
  int LookupVerbEntry(const char*, int*, int*, int, int) override { return 0; }
};

// Pair 7 (French-German) through the globals, without a host options object.
class FrenchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The setter hands back the look-up registered so far. TearDown must put it back, because
    // lookup_ goes away with the fixture.
    before_ = SetFrenchEntryLookup(&lookup_);
    // TearDown reads these by index, so both places have to keep the same order.
    saved_ = {SourceLanguageCode, TargetLanguageCode, ReverseLanguagePair, LookupDictionary};
    SourceLanguageCode = 4;
    TargetLanguageCode = 0;
    ReverseLanguagePair = 5;  // so the current pair is 7
    // Differs from 63, the dictionary asked last for a French source, so a recorded 3 shows that
    // this global was used.
    LookupDictionary = 3;
  }
  void TearDown() override {
    SetFrenchEntryLookup(before_);
    SourceLanguageCode = saved_[0];
    TargetLanguageCode = saved_[1];
    ReverseLanguagePair = saved_[2];
    LookupDictionary = saved_[3];
  }
  FakeLookup lookup_;
  FrenchEntryLookup* before_ = nullptr;
  std::vector<int> saved_;
};

// No noun is stored, so every look-up misses and the endings alone decide gender and class.
TEST_F(FrenchTest, GenderFromEndings) {
  CFrenchGrammar g;
  const struct {
    const char* word;
    int gender;
    const char* plural;
  } cases[] = {
      {"maison", 2, ""},     {"fromage", 1, ""},   {"liberté", 2, ""},  {"table", 2, ""},
      {"vélo", 1, ""},       {"travail", 1, "lx"}, {"cheval", 1, "al"}, {"bateau", 1, "x"},
      {"socialisme", 1, ""}, {"moment", 1, ""},    {"couleur", 2, ""},  {"nation", 2, ""},
      {"MAISON", 2, ""},
  };
  for (const auto& c : cases) {
    int gender = -1;
    // The "?" shows that a regular plural is written as an empty class and not just left alone.
    char inflection[64] = "?";
    EXPECT_EQ(g.GuessNounGender(W(c.word).c_str(), &gender, inflection, nullptr, 0), 1);
    EXPECT_EQ(gender, c.gender) << c.word;
    EXPECT_STREQ(inflection, c.plural) << c.word;
  }
  // All outputs may be null, and the guess still reports success.
  EXPECT_EQ(g.GuessNounGender("table", nullptr, nullptr, nullptr, 0), 1);
}

// Only the nouns whose plural is -aux get the classes "al" and "lx"; the others in -al and
// -ail take -s and keep the regular class.
TEST_F(FrenchTest, AuxClassesOnlyForNounsThatFormAux) {
  // The capitalised words show that neither the -aux nouns nor the regular ones depend on the case
  // of the first letter.
  CFrenchGrammar g;
  const struct {
    const char* word;
    const char* cls;
  } cases[] = {
      {"cheval", "al"}, {"journal", "al"}, {"Canal", "al"},  {"festival", ""},  {"bal", ""},
      {"carnaval", ""}, {"Festival", ""},  {"récital", ""},  {"travail", "lx"}, {"vitrail", "lx"},
      {"émail", "lx"},  {"détail", ""},    {"éventail", ""},
  };
  for (const auto& c : cases) {
    int gender = 0;
    char inflection[64] = "?";
    g.GuessNounGender(W(c.word).c_str(), &gender, inflection, nullptr, 0);
    EXPECT_STREQ(inflection, c.cls) << c.word;
  }
}

TEST_F(FrenchTest, DictionaryGenderStaysUnlessAison) {
  CFrenchGrammar g;
  lookup_.nouns["livre"] = {1, "", 0};
  // Stored as masculine on purpose: the ending -aison overrides the entry and makes it 2, while
  // "livre" keeps its 1.
  lookup_.nouns["raison"] = {1, "", 0};
  int gender = 0;
  char inflection[64];
  g.GuessNounGender("livre", &gender, inflection, nullptr, 0);
  EXPECT_EQ(gender, 1);
  g.GuessNounGender("raison", &gender, inflection, nullptr, 0);
  EXPECT_EQ(gender, 2);
  // An empty word fails, yet the gender is still reset, here from the 2 of "raison" to 0.
  EXPECT_EQ(g.GuessNounGender("", &gender, inflection, nullptr, 0), 0);
  EXPECT_EQ(gender, 0);
  // French source: the user dictionary first, then the system dictionary, pair 7.
  ASSERT_GE(lookup_.asked.size(), 2u);
  EXPECT_EQ(lookup_.asked.back(), (std::pair<int, int>{63, 7}));
}

TEST_F(FrenchTest, PluralsThroughTheInflectionLibrary) {
  CFrenchGrammar g;
  // The class "al" is what turns "cheval" into "chevaux"; "table", with an empty class, takes a
  // plain -s.
  lookup_.nouns["cheval"] = {1, "al", 0};
  lookup_.nouns["oeil"] = {1, "", 0};
  lookup_.nouns["table"] = {2, "", 0};
  char plural[128] = "untouched";
  EXPECT_EQ(g.GetNounPlural("cheval", plural), 1);
  EXPECT_STREQ(plural, "chevaux");
  EXPECT_EQ(g.GetNounPlural("table", plural), 1);
  EXPECT_STREQ(plural, "tables");
  // The buffer holds "tables" by now, so it is refilled to show that a failed call writes nothing.
  std::strcpy(plural, "untouched");
  EXPECT_EQ(g.GetNounPlural("inconnu", plural), 0);  // no entry: a failure, not a success
  EXPECT_STREQ(plural, "untouched");
  ReverseLanguagePair = 1;  // current pair 0 (German-English)
  // "table" has an entry and worked above, so this failure comes from the pair alone.
  EXPECT_EQ(g.GetNounPlural("table", plural), 0);
  EXPECT_STREQ(plural, "untouched");
}

TEST_F(FrenchTest, ElisionAndVowels) {
  CFrenchGrammar g;
  lookup_.nouns[W("hôtel")] = {1, "", 1};
  lookup_.nouns["haricot"] = {1, "", 0};
  EXPECT_EQ(g.NounTakesElision(W("hôtel").c_str()), 1);
  EXPECT_EQ(g.NounTakesElision("haricot"), 0);
  EXPECT_EQ(g.NounTakesElision("absent"), 0);
  // The cast keeps codes above 127 positive where char is signed.
  for (const char* v : {"é", "ï", "y", "œ", "a"})
    EXPECT_EQ(g.IsVowel(static_cast<unsigned char>(W(v)[0])), 1) << v;
  EXPECT_EQ(g.IsVowel('h'), 0);
  // A zero byte, which is what an empty word starts with, is no vowel.
  EXPECT_EQ(g.IsVowel(0), 0);
}

TEST_F(FrenchTest, LookupsKeepTheLanguageGlobals) {
  CFrenchGrammar g;
  SourceLanguageCode = 0;  // German source: the reverse pair and LookupDictionary are used
  TargetLanguageCode = 4;
  ReverseLanguagePair = 7;
  int gender = 0;
  g.FindNounEntryForPair("table", 1, &gender, nullptr, nullptr);
  ASSERT_FALSE(lookup_.asked.empty());
  // 3 is the LookupDictionary of SetUp and 7 the reverse pair set above.
  EXPECT_EQ(lookup_.asked.back(), (std::pair<int, int>{3, 7}));
  EXPECT_EQ(SourceLanguageCode, 0);
  EXPECT_EQ(TargetLanguageCode, 4);
  EXPECT_EQ(g.FindNounEntryForPair("table", 1, nullptr, nullptr, nullptr), 0);
}

}  // namespace
