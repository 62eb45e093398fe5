// The English rules: noun plurals, vowels, the regular past, the irregular verbs and the
// prefixes split off a verb.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editing_other/english/editenglishverb.h"
#include "editing_other/english/englishgrammar.h"
#include "englishtestsupport.h"
#include "lexicon/words/verb.h"
#include "platform/classlib/controls.h"
#include "wordclasses/english/words/englishverb.h"

namespace {

using englishtest::Str;

// Holds the English word-form rules to tables of inputs and expected texts. The grammar tests call
// CEnglishGrammar directly, while the verb tests go through an edit word that stands on a
// CEnglishVerb. For verbs, the irregular table is asked first and the regular rule is the
// fallback, and both are also tested alone. Splitting a prefix depends on dictionary look-ups, so
// those tests fill small dictionaries first and check that a look-up leaves a running walk
// undisturbed.
struct PluralCase {
  const char* word;
  const char* plural;
  const char* ending;
};

TEST(EnglishPlural, RegularPluralsAndEndings) {
  const PluralCase cases[] = {
      {"church", "churches", "es"},
      {"bath", "baths", "s"},
      {"dish", "dishes", "es"},
      {"box", "boxes", "es"},
      {"waltz", "waltzes", "es"},
      {"bus", "buses", "es"},
      {"crisis", "crises", "ses"},
      {"analysis", "analyses", "ses"},
      {"city", "cities", "ies"},
      {"boy", "boys", "s"},
      {"book", "books", "s"},
      {"day", "days", "s"},
      {"tooth brush", "tooth brushes", "es"},
      // Words too short for the letter before the last.
      {"y", "ys", "s"},
      {"h", "hs", "s"},
      {"x", "xs", "s"},
      {"", "", ""},
  };
  CEnglishGrammar grammar;
  // The last argument selects the result: 0 gives the whole plural, 1 just its ending. For
  // "crisis" these are "crises" and "ses", the text that replaces "sis". Both calls share out, so
  // the second must replace what the first left there.
  for (const PluralCase& c : cases) {
    CString out;
    EXPECT_EQ(Str(grammar.GetPlural(c.word, out, 0)), c.plural) << c.word;
    EXPECT_EQ(Str(grammar.GetPlural(c.word, out, 1)), c.ending) << c.word;
  }
}

TEST(EnglishPlural, LongWordsAreWorkedOnWhole) {
  // Longer than any fixed working buffer the rule might have been given.
  const CString word = CString('a', 400) + "city";
  CEnglishGrammar grammar;
  CString out;
  // Only the end of the word may change: 404 letters go in and 406 come out, with all 400 leading
  // letters kept.
  EXPECT_EQ(Str(grammar.GetPlural(word, out, 0)), Str(CString('a', 400) + "cities"));
}

TEST(EnglishGrammar, VowelsAndTo) {
  CEnglishGrammar grammar;
  // y counts as a vowel, and so do the accented letters, written as byte escapes so that the
  // encoding of the source file has no influence. Capitals do not count, as the next loop shows.
  for (const char c : {'a', 'e', 'i', 'o', 'u', 'y', '\xe4', '\xf6', '\xfc', '\xe9'})
    EXPECT_TRUE(grammar.IsVowel(c)) << c;
  for (const char c : {'b', 'A', 'Y', '#', '\0', '\xc4'}) EXPECT_FALSE(grammar.IsVowel(c)) << c;
  // There is no other vowel in "xyz" than y, so this follows from the rule for y above.
  EXPECT_TRUE(grammar.HasVowel("xyz"));
  EXPECT_FALSE(grammar.HasVowel("brr"));
  EXPECT_FALSE(grammar.HasVowel(""));
  EXPECT_TRUE(grammar.IsTo("to"));
  EXPECT_FALSE(grammar.IsTo("To"));
  EXPECT_FALSE(grammar.IsTo("to "));
}

TEST(EnglishGrammar, PrepositionComboListsOfferedPrepositions) {
  CWnd parent;
  // The combo box needs a living parent window, so a failure here ends the test.
  ASSERT_TRUE(parent.Create("Frame", "p", WS_OVERLAPPED, RECT{0, 0, 200, 200}, nullptr, 0));
  CComboBox combo;
  ASSERT_TRUE(combo.Create(WS_CHILD | CBS_DROPDOWNLIST, RECT{}, &parent, 1));
  CEnglishGrammar grammar;
  grammar.FillPrepositionCombo(&combo, 0);
  // A lower bound only, so prepositions can be added to the list without touching the test.
  EXPECT_GT(combo.GetCount(), 5);
  EXPECT_GE(combo.FindStringExact(-1, "of"), 0);
  EXPECT_GE(combo.FindStringExact(-1, "with"), 0);
  grammar.FillPrepositionCombo(nullptr, 0);  // nothing to fill
  // Destroying the parent takes the child combo window with it, while both C++ objects still
  // exist.
  parent.DestroyWindow();
}

// The verb rules need no word; an English verb stands behind the edit word all the same.
class EnglishVerbRules : public ::testing::Test {
 protected:
  CEnglishVerb word_;
  // verb_ keeps to word_ by address, so word_ has to be declared first: members are built in order
  // of declaration and destroyed in reverse.
  CEditEnglishVerb verb_{&word_, nullptr, 0, 0};
};

// Spelling alone does not decide on doubling: "differ" gives "differed" but "refer" gives
// "referred". This rule does not consult the irregular table either, which is why "forget" is
// expected as "forgetted" and "go" as "goed".
TEST_F(EnglishVerbRules, RegularPast) {
  const std::pair<const char*, const char*> cases[] = {
      {"cry", "cried"},
      {"carry", "carried"},
      {"play", "played"},
      {"offer", "offered"},
      {"differ", "differed"},
      {"equip", "equipped"},
      {"quiz", "quizzed"},
      {"vomit", "vomited"},
      {"limit", "limited"},
      {"refer", "referred"},
      {"prefer", "preferred"},
      {"occur", "occurred"},
      {"commit", "committed"},
      {"admit", "admitted"},
      {"visit", "visited"},
      {"plan", "planned"},
      {"stop", "stopped"},
      {"rob", "robbed"},
      {"develop", "developed"},
      {"fix", "fixed"},
      {"row", "rowed"},
      {"love", "loved"},
      {"bake", "baked"},
      {"free", "freed"},
      {"agree", "agreed"},
      {"open", "opened"},
      {"happen", "happened"},
      {"panic", "panicked"},
      {"worship", "worshipped"},
      {"forget", "forgetted"},
      {"quit", "quitted"},
      {"walk", "walked"},
      // Short verbs: no letter is read in front of the verb.
      {"go", "goed"},
      {"y", "ied"},
      {"e", "eed"},
      {"", "ed"},
  };
  for (const auto& [verb, past] : cases) {
    CString out;
    EXPECT_EQ(Str(verb_.GetRegularPast(verb, out)), past) << verb;
  }
}

// "suffe" and "abets" guard against matching by prefix in either direction: one is shorter than a
// listed verb, the other longer.
TEST_F(EnglishVerbRules, ListsAreExactAndCaseSensitive) {
  EXPECT_TRUE(verb_.IsUnchangedVerb("suffer"));
  EXPECT_FALSE(verb_.IsUnchangedVerb("Suffer"));
  EXPECT_FALSE(verb_.IsUnchangedVerb("suffe"));
  EXPECT_TRUE(verb_.IsDoublingVerb("whiz"));
  EXPECT_TRUE(verb_.IsDoublingVerb("abet"));
  EXPECT_FALSE(verb_.IsDoublingVerb("abets"));
}

TEST_F(EnglishVerbRules, IrregularTable) {
  struct Row {
    const char* verb;
    const char* past;
    const char* participle;
  };
  const Row rows[] = {
      {"abide", "abode", "abode"},
      {"be", "was/were", "been"},
      {"go", "went", "gone"},
      {"swim", "swam", "swum"},
      {"arise", "arose", "arisen"},
      {"lie", "lay", "lain"},
      {"may", "might", "mayed"},
      {"spin", "span", "spun"},
      {"misunderstand", "misunderstood", "misunderstood"},
      {"write", "wrote", "written"},
      {"forget", "forgot", "forgotten"},
      {"quit", "quit", "quit"},
      {"wind", "wound", "wound"},
  };
  for (const Row& r : rows) {
    // Both forms start with a text, so that a look-up which leaves one of them untouched is
    // noticed.
    CString past = "old", participle = "old";
    ASSERT_EQ(verb_.LookupIrregularVerb(r.verb, past, participle), 1) << r.verb;
    EXPECT_EQ(Str(past), r.past);
    EXPECT_EQ(Str(participle), r.participle);
  }
  // Case-sensitive, whole words only; a miss empties both forms.
  for (const char* miss : {"Go", "walk", "goes", "", "writes", "aaa", "zzz"}) {
    CString past = "old", participle = "old";
    EXPECT_EQ(verb_.LookupIrregularVerb(miss, past, participle), 0) << miss;
    EXPECT_EQ(Str(past), "");
    EXPECT_EQ(Str(participle), "");
  }
}

// GetPastForm tries the irregular table before the regular rule: "forget" gives "forgot" here,
// although GetRegularPast alone makes "forgetted" of it. "visit" has no row and falls through to
// "visited".
TEST_F(EnglishVerbRules, TheTableWinsOverTheDoublingList) {
  CString out;
  verb_.GetPastForm("forget", out);
  EXPECT_EQ(Str(out), "forgot");
  verb_.GetPastForm("quit", out);
  EXPECT_EQ(Str(out), "quit");
  verb_.GetPastForm("visit", out);
  EXPECT_EQ(Str(out), "visited");
  // GetIrregularPast has no such fallback. out still holds "visited" from the call before, so the
  // empty result also shows that a miss clears it.
  verb_.GetIrregularPast("visit", out);
  EXPECT_EQ(Str(out), "");
}

// A prefix comes off only if the rest is a known verb. With no dictionary to confirm "come",
// "overcome" stays whole and is itself the base.
TEST_F(EnglishVerbRules, NoPrefixIsSplitWithoutADictionary) {
  CString base, p1, p2;
  EXPECT_EQ(Str(verb_.SplitVerbPrefixes("overcome", base, p1, p2)), "overcome");
  EXPECT_EQ(Str(p1), "");
  EXPECT_EQ(Str(verb_.SplitVerbPrefixes("understand", base, p1, p2)), "understand");
  EXPECT_EQ(Str(verb_.SplitVerbPrefixes("", base, p1, p2)), "");
}

class EnglishVerbPrefixes : public englishtest::EnglishDictionaryTest {
 protected:
  // The test framework builds these members before SetUp runs, so the source language and the
  // dictionaries are not yet in place when the edit word is constructed.
  CEnglishVerb word_;
  CEditEnglishVerb verb_{&word_, nullptr, 0, 0};
};

TEST_F(EnglishVerbPrefixes, AHostWalkThatWorksOnEachEntrySeesEveryHeadwordOnce) {
  Attach(63, "system.lxd");
  PutVerb(63, 11, "come");
  PutVerb(0, 10, "come");
  PutVerb(0, 12, "form");
  PutVerb(0, 13, "overcome");
  PutVerb(0, 14, "reform");
  PutVerb(0, 15, "underform");
  const std::vector<std::string> all = {"come", "form", "overcome", "reform", "underform"};
  std::vector<std::string> seen;
  std::string headword(LEX_MAX_HEADWORD, '\0');
  // The walk starts at the first headword at or after "a", which is "come", and relies on the
  // cursor of dictionary 0 from then on.
  int rc = DictGetLemmaIndexes(handle_, 0, "a", LEX_MODE_AT_OR_AFTER, nullptr, headword.data());
  // The other dictionary's cursor stands somewhere too, and stays there.
  std::string other(LEX_MAX_HEADWORD, '\0');
  // Dictionary 63 holds just this one entry, so its cursor now has no neighbour on either side.
  ASSERT_EQ(DictGetLemmaIndexes(handle_, 63, "come", LEX_MODE_EXACT, nullptr, other.data()), 0);
  while (rc == 0 && seen.size() < 2 * all.size()) {  // a moved cursor could loop for ever
    // headword is a buffer of fixed size, so c_str() is used to cut it at the terminating zero.
    seen.emplace_back(headword.c_str());
    // Splitting the prefixes looks the rest up in both dictionaries, in passing.
    CString base, p1, p2;
    // Splitting "overcome" looks up "come" in the dictionary being walked. If that moved the
    // cursor, the next step would return "form" and then "overcome" again, without end.
    verb_.SplitVerbPrefixes(headword.c_str(), base, p1, p2);
    rc = DictGetNextLemmaIndexes(handle_, 0, nullptr, headword.data());
  }
  EXPECT_EQ(rc, LEX_NOT_FOUND);
  EXPECT_EQ(seen, all);
  // Nothing after and nothing before means the cursor still stands on "come". Had it been reset to
  // the start, the step forward would have found the entry.
  EXPECT_EQ(DictGetNextLemmaIndexes(handle_, 63, nullptr, other.data()), LEX_NOT_FOUND);
  EXPECT_EQ(DictGetPrevLemmaIndexes(handle_, 63, nullptr, other.data()), LEX_NOT_FOUND);
}

TEST_F(EnglishVerbPrefixes, SplitsPrefixesOffKnownVerbs) {
  Attach(63, "system.lxd");
  PutVerb(0, 10, "come");
  PutVerb(63, 11, "Build");  // found ignoring case, in the system dictionary
  PutVerb(0, 12, "form");
  PutVerb(0, 14, "reform");
  PutNoun(0, 13, "pose", "");  // a noun is no verb entry
  EXPECT_TRUE(verb_.HasVerbEntry("come"));
  EXPECT_TRUE(verb_.HasVerbEntry("build"));
  EXPECT_FALSE(verb_.HasVerbEntry("pose"));
  // "go" has a row in the irregular table but no entry here: only the dictionaries count.
  EXPECT_FALSE(verb_.HasVerbEntry("go"));

  struct Case {
    const char* verb;
    const char* base;
    const char* p1;
    const char* p2;
  };
  // For "unreform", "un" comes off first and leaves the entry "reform"; then "re" comes off and
  // leaves the entry "form". That gives base "form", p1 "un" and p2 "re". "reforms" stays whole
  // because "forms" is not an entry.
  const Case cases[] = {
      {"overcome", "come", "over", ""},  // over stands before o
      {"understand", "understand", "", ""},
      {"rebuild", "rebuild", "", ""},  // a row of the irregular table itself
      {"reform", "form", "re", ""},
      {"transform", "form", "trans", ""},
      {"unreform", "form", "un", "re"},  // both parts are known verbs
      {"uncome", "come", "un", ""},
      {"propose", "propose", "", ""},  // pose has no verb entry
      {"ex", "ex", "", ""},            // nothing left after the prefix
      {"upc", "upc", "", ""},
      {"reforms", "reforms", "", ""},
  };
  for (const Case& c : cases) {
    CString base, p1, p2;
    EXPECT_EQ(Str(verb_.SplitVerbPrefixes(c.verb, base, p1, p2)), c.base) << c.verb;
    EXPECT_EQ(Str(p1), c.p1) << c.verb;
    EXPECT_EQ(Str(p2), c.p2) << c.verb;
  }
}

TEST_F(EnglishVerbPrefixes, OtherSourceLanguagesSearchTheLookupDictionary) {
  Attach(5, "other.lxd");
  PutVerb(5, 10, "come");
  PutVerb(0, 11, "form");
  // With a source language other than English, LookupDictionary is searched in place of dictionary
  // 0, so "form" is no longer found. TearDown puts the language code back.
  SourceLanguageCode = 0;
  const int savedLookup = LookupDictionary;
  LookupDictionary = 5;
  EXPECT_TRUE(verb_.HasVerbEntry("come"));
  EXPECT_FALSE(verb_.HasVerbEntry("form"));
  // TearDown does not restore this global. The checks above are EXPECTs, which let the test run on
  // to this line; an ASSERT would return early and leave the value changed for later tests.
  LookupDictionary = savedLookup;
}

}  // namespace
