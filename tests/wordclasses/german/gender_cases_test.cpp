// Gender and class of a new noun (shape, look-up, segmenter, ending table, tails, default),
// and the case texts and small tests.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "lexicon/records/globals.h"
#include "support.h"
#include "wordclasses/german/gendertables.h"
#include "wordclasses/german/germangrammar.h"

namespace {

// Entries the look-up knows, by headword: gender and class code.
class FakeLookup : public GermanEntryLookup {
 public:
  // Keys are written as in the tests and matched with their case, so "Wald" and "wald" are two
  // different headwords.
  std::map<std::string, std::pair<int, std::string>> nouns;
  std::vector<std::string> asked;
  std::vector<std::pair<int, int>> dictionaries;  // dictionary, pair of each question
  int LookupNounEntry(const char* word, int, int* gender, char* classCode, char* compoundForm,
                      int dictionary, int pair) override {
    // Returns before anything is recorded. Questions to dictionary 63 would otherwise shift the
    // positions in asked that the compound test reads.
    if (dictionary == 63) return 0;  // everything lives in the user dictionary here
    asked.push_back(U(word));
    // Filled together with asked and before the search, so equal indexes belong to the same
    // question, whether it was a hit or a miss.
    dictionaries.emplace_back(dictionary, pair);
    const auto it = nouns.find(U(word));
    if (it == nouns.end()) return 0;
    *gender = it->second.first;
    std::strcpy(classCode, it->second.second.c_str());
    // "0" stands for a noun without a compound form of its own.
    std::strcpy(compoundForm, "0");
    return 1;
  }
};

struct Guess {
  // The result can be 0 while gender and code are still filled with the default, as for "Xqz".
  // Genders are 1 masculine, 2 feminine and 4 neuter.
  int result, gender;
  std::string code;
};

Guess GuessOf(const char* word, int proper = 0) {
  CGermanGrammar g;
  int gender = -1;
  // Not initialised here: code is read back below, so this helper counts on GuessGender to write
  // it even when the guess fails.
  char code[12], compound[200], extra[200];
  const int r = g.GuessGender(W(word).c_str(), &gender, code, compound, proper, extra);
  return {r, gender, code};
}

// German-French (pair 5) through the globals, without a host options object.
class GenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Set anew before each test, because some tests point the folder at a place that does not
    // exist and TearDown leaves it there.
    SetSegmenterDataFolder(WF_SEGDATA_DIR);
    // lookup_ lives only as long as the fixture, so the previous look-up is kept for TearDown to
    // register again.
    before_ = SetGermanEntryLookup(&lookup_);
    saved_ = {SourceLanguageCode, TargetLanguageCode, ReverseLanguagePair};
    SourceLanguageCode = 0;
    TargetLanguageCode = 4;
    // The look-up is asked for the reverse of this pair, which is 5, as the compound test checks.
    ReverseLanguagePair = 7;
  }
  void TearDown() override {
    SetGermanEntryLookup(before_);
    SourceLanguageCode = saved_[0];
    TargetLanguageCode = saved_[1];
    ReverseLanguagePair = saved_[2];
  }
  std::vector<int> saved_;
  FakeLookup lookup_;
  GermanEntryLookup* before_ = nullptr;
};

TEST(GenderTables, Counts) {
  int n = 0;
  while (std::string(GermanGenderEndingTable[n].ending) != "-") ++n;
  // The "-" entry that closes the table is not counted. Code that walks the table needs it to know
  // where to stop.
  EXPECT_EQ(n, 54);
  n = 0;
  while (std::string(GermanSuffixRuleList[n].pattern) != "-") ++n;
  EXPECT_EQ(n, 31);
}

TEST_F(GenderTest, ShapeEndingTableTailsAndDefault) {
  // Without its data files the segmenter finds nothing, and lookup_ is still empty, so the cases
  // below are decided by shape, endings and default. "Xqz" matches none of them: it returns 0 with
  // feminine "f" as a common noun and neuter "m1" as a proper one.
  SetSegmenterDataFolder("/nonexistent-folder");
  const struct {
    const char* word;
    int proper;
    Guess want;
  } cases[] = {
      {"Abk.", 0, {1, 2, "k"}},         {"A4", 0, {1, 2, "k"}},
      {"Hirtenknabe", 0, {1, 1, "f"}},  {"Knabe", 0, {1, 2, "f"}},
      {"Honig", 0, {1, 1, "c"}},        {"Zeugnis", 0, {1, 4, "c1"}},
      {"Nation", 0, {1, 2, "f"}},       {"Organismus", 0, {1, 1, "k_nsg"}},
      {"Neologismus", 0, {1, 1, "x2"}}, {"Wirtschaft", 0, {1, 2, "f"}},
      {"Xqz", 0, {0, 2, "f"}},          {"Xqz", 1, {0, 4, "m1"}},
  };
  for (const auto& c : cases) {
    const Guess g = GuessOf(c.word, c.proper);
    EXPECT_EQ(g.result, c.want.result) << c.word;
    EXPECT_EQ(g.gender, c.want.gender) << c.word;
    EXPECT_EQ(g.code, c.want.code) << c.word;
  }
  lookup_.nouns["Wald"] = {1, "e1"};
  const Guess tail = GuessOf("Xyzwald");
  EXPECT_EQ(tail.result, 0);  // tails are looked up with their own capitals: "yzwald", "zwald"
  // The lower-case headword does match a tail: "Urwald" without its first two letters is "wald".
  lookup_.nouns["wald"] = {1, "e1"};
  const Guess tail2 = GuessOf("Urwald");
  EXPECT_EQ(tail2.gender, 1);
  EXPECT_EQ(tail2.code, "e1");
}

TEST_F(GenderTest, DictionaryThenCompoundHeadThenSuffixRules) {
  // The only entry for now, so "Haustür" has to get its gender from its last part, and the -ung,
  // -heit and -chen words below from the rules.
  lookup_.nouns["Tür"] = {2, "f"};
  const Guess head = GuessOf("Haustür");
  EXPECT_EQ(head.result, 1);
  EXPECT_EQ(head.gender, 2);
  EXPECT_EQ(head.code, "f");
  // Stops the test before the indexes below could run past the end.
  ASSERT_GE(lookup_.asked.size(), 2u);
  EXPECT_EQ(lookup_.asked[0], "Haustür");  // the word itself first, not again as the longest
  EXPECT_EQ(lookup_.asked[1], "Tür");      // remainder of the solution, then the next one
  EXPECT_EQ(lookup_.dictionaries[0], (std::pair<int, int>{0, 5}));
  EXPECT_EQ(SourceLanguageCode, 0);
  EXPECT_EQ(TargetLanguageCode, 4);

  const Guess ung = GuessOf("Heizung");
  EXPECT_EQ(ung.result, 1);
  EXPECT_EQ(ung.gender, 2);
  EXPECT_EQ(ung.code, "f");
  const Guess heit = GuessOf("Freiheit");
  EXPECT_EQ(heit.gender, 2);
  EXPECT_EQ(heit.code, "f");
  const Guess chen = GuessOf("Häuschen");
  EXPECT_EQ(chen.gender, 4);
  EXPECT_EQ(chen.code, "a");

  // Gender 1 and "zz" differ from the 2 and "f" of the head "Tür", so the result shows which entry
  // was used.
  lookup_.nouns["Haustür"] = {1, "zz"};
  EXPECT_EQ(GuessOf("Haustür").gender, 1);  // an existing entry wins
}

TEST_F(GenderTest, NullArgumentsAndEmptyWord) {
  CGermanGrammar g;
  int gender = 7;
  char code[12] = "x", compound[200], extra[200] = "y";
  // A null word returns before any output is touched: gender keeps its 7 and code its "x".
  EXPECT_EQ(g.GuessGender(nullptr, &gender, code, compound, 0, extra), 0);
  EXPECT_EQ(gender, 7);
  EXPECT_STREQ(code, "x");
  // An empty word fails as well, but only after the outputs are reset: code to "" and the compound
  // form to "0".
  EXPECT_EQ(g.GuessGender("", &gender, code, compound, 0, extra), 0);
  EXPECT_STREQ(compound, "0");
  EXPECT_STREQ(code, "");
}

TEST_F(GenderTest, NounFormsFromAGuessOrTheFallback) {
  CGermanGrammar g;
  CString a, b, c, d;
  SetSegmenterDataFolder("/nonexistent-folder");
  // The return value is the gender the forms were built with. Here 0 goes in without a class, and
  // the guess supplies the 2 of the ending -ung.
  EXPECT_EQ(g.GetNounForms(CString("Zeitung"), 0, "", a, b, c, d, 0), 2);
  EXPECT_EQ(U(c), "Zeitungen");
  // No class: the guess decides (here the default, feminine f).
  EXPECT_EQ(g.GetNounForms(CString("Tisch"), 1, "", a, b, c, d, 0), 2);
  // The guessed feminine replaces the masculine 1 that was passed in, hence the -en plural and the
  // returned 2.
  EXPECT_EQ(U(c), "Tischen");
  // A class the table does not know: the default class of the gender.
  EXPECT_EQ(g.GetNounForms(CString("Tisch"), 1, "zz", a, b, c, d, 0), 1);
  // b is the genitive singular and c the plural. The gender passed in stays 1 here, since a class
  // was given, even if an unknown one.
  EXPECT_EQ(U(b) + "|" + U(c), "Tisch(e)s|Tische");
}

TEST(CaseTexts, FormsPlaceholdersEndingsAndTests) {
  CGermanGrammar g;
  CString out;
  // 101 is the accusative and 102 the dative, as "ihn" and "jemandem/etwas" show. For 103 "er" has
  // no form, and the text comes back empty.
  EXPECT_EQ(U(g.GetCaseForm(out, "er", 101, 0)), "ihn");
  EXPECT_EQ(U(g.GetCaseForm(out, "er", 103, 0)), "");
  // The capital of "Sie" carries over to "Ihr".
  EXPECT_EQ(U(g.GetCaseForm(out, "Sie", 102, 0)), "Ihr");
  EXPECT_EQ(U(g.GetCaseForm(out, "haus", 100, 0)), "Haus");
  EXPECT_EQ(U(g.GetCasePlaceholder(102, out)), "jemandem/etwas");
  // Filled first to show that an unknown case number leaves the text as it was.
  out = "keep";
  EXPECT_EQ(U(g.GetCasePlaceholder(7, out)), "keep");
  // "hoch" loses its c before an ending.
  EXPECT_EQ(U(g.GetAttributiveEnding("hoch", 1, 1, -1, out)), "hoher");
  EXPECT_EQ(U(g.GetAttributiveEnding("gut", 4, 1, -1, out)), "gutes");
  EXPECT_EQ(U(g.GetAttributiveEnding("gut", 1, 2, 102, out)), "guten");
  // In the accusative the gender tells: masculine 1 gives "guten", feminine 2 gives "gute".
  EXPECT_EQ(U(g.GetAttributiveEnding("gut", 1, 1, 101, out)), "guten");
  EXPECT_EQ(U(g.GetAttributiveEnding("gut", 2, 1, 101, out)), "gute");
  // Table A takes a form apart into its ending, and table B puts base and ending together again.
  // Text that is no ending, such as "Damen", comes back as a whole word.
  EXPECT_EQ(U(g.MatchEndingTableA("Frau", "Frauen", out)), "en");
  EXPECT_EQ(U(g.MatchEndingTableA("Frau", "Frau", out)), "");
  EXPECT_EQ(U(g.MatchEndingTableB("Frau", "en", out)), "Frauen");
  EXPECT_EQ(U(g.MatchEndingTableB("Frau", "Damen", out)), "Damen");
  EXPECT_EQ(g.GenderFromLetter("nt"), 4);
  EXPECT_EQ(g.GenderFromLetter("m"), 1);
  EXPECT_EQ(g.GenderFromLetter(""), 0);
  EXPECT_EQ(g.HasTripleLetter("ifffa"), 1);
  EXPECT_EQ(g.HasTripleLetter("iffa"), 0);
  // Three equal letters are not enough: "fff" counts after the vowel i but not after the consonant
  // x.
  EXPECT_EQ(g.HasTripleLetter("xfffa"), 0);
  EXPECT_EQ(U(g.GetCaseName("mit", "xyz", 0, out)), "mit ()");
  EXPECT_EQ(U(g.GetLabel(0, 0, out)), "");
  EXPECT_EQ(g.LemmaExists(nullptr), 0);
  EXPECT_EQ(g.LemmaExists("Haus"), 0);  // no engine session: nothing exists
}

}  // namespace
