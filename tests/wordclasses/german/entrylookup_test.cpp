#include "wordclasses/german/entrylookup.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "lexicon/records/globals.h"
#include "platform/hostlibs/tonguekit/tonguekit.h"
#include "tests/lexicon/entries/entrytestsupport.h"
#include "tests/platform/hostlibs/lexstore_child.h"
#include "tests/wordclasses/german/support.h"
#include "wordclasses/german/germangrammar.h"

namespace {

using entrytest::kGermanFrench;
using entrytest::Part;

class GermanEntryLookupTest : public entrytest::EntryTest {
 protected:
  void SetUp() override {
    EntryTest::SetUp();
    InstallGermanEntryLookup();
    lookup_ = SetGermanEntryLookup(nullptr);
    SetGermanEntryLookup(lookup_);
  }

  struct Answer {
    int found = 0;
    int gender = 0;
    std::string classCode;
    std::string compound;
  };
  Answer Lookup(const std::string& word, int kind, int dictionary = 0) {
    Answer a;
    char classCode[12] = "";
    char compound[200] = "";
    a.found = lookup_->LookupNounEntry(word.c_str(), kind, &a.gender, classCode, compound,
                                       dictionary, kGermanFrench);
    a.classCode = classCode;
    a.compound = U(compound);
    return a;
  }

  entrytest::MakerScope maker_;
  GermanEntryLookup* lookup_ = nullptr;
};

TEST_F(GermanEntryLookupTest, NounsOfExistingEntries) {
  PutParts(0, "Haus", {Part(10, "Haus", 3, "", "4|e1|Haus")});
  PutParts(0, "Bank", {Part(20, "Bank", 3, "", W("2|f|Bänk").c_str())});
  PutParts(0, "Paris", {Part(30, "Paris", 9)});
  struct Case {
    const char* word;
    int kind;
    int found;
    int gender;
    const char* classCode;
    const char* compound;
  };
  const Case cases[] = {
      {"haus", 1, 1, 4, "e1", "0"},    // any case; a compound form equal to the base says nothing
      {"Bank", 1, 1, 2, "f", "Bänk"},  // a compound form of its own
      {"Hund", 1, 0, 0, "", ""},       // no entry
      {"Haus", 2, 0, 0, "", ""},       // no proper-noun sense
  };
  for (const Case& c : cases) {
    const Answer a = Lookup(c.word, c.kind);
    EXPECT_EQ(a.found, c.found) << c.word;
    EXPECT_EQ(a.gender, c.gender) << c.word;
    EXPECT_EQ(a.classCode, c.classCode) << c.word;
    EXPECT_EQ(a.compound, c.compound) << c.word;
  }
}

TEST_F(GermanEntryLookupTest, AVerbEntryMakesANeuterNounUnlessANounFollows) {
  PutParts(0, "laufen", {Part(10, "laufen", 1)});
  Answer a = Lookup("Laufen", 1);
  EXPECT_EQ(a.found, 1);
  EXPECT_EQ(a.gender, 4);
  EXPECT_EQ(a.classCode, "a_nsg");
  EXPECT_EQ(a.compound, "0");

  // "Essen" (a noun) follows "essen" (a verb) among the headwords equal ignoring case.
  PutParts(0, "essen", {Part(20, "essen", 1)});
  PutParts(0, "Essen", {Part(21, "Essen", 3, "", "4|s|0")});
  a = Lookup("essen", 1);
  EXPECT_EQ(a.found, 1);
  EXPECT_EQ(a.classCode, "s");
}

TEST_F(GermanEntryLookupTest, APluralOfAKnownNounIsFoundThroughItsBaseForm) {
  PutParts(0, "Haus", {Part(10, "Haus", 3, "", "4|e1|0")});
  ASSERT_EQ(LexAddWordForm(handle_, 0, W("Häuser").c_str(), "Haus"), 0);
  const Answer a = Lookup(W("Häuser"), 1);
  EXPECT_EQ(a.found, 1);
  EXPECT_EQ(a.gender, 4);
  EXPECT_EQ(a.classCode, "nurpl1");  // nominative and dative plural differ
  EXPECT_EQ(a.compound, "0");
  EXPECT_EQ(Lookup(W("Häusern"), 1).found, 0);  // no base form known for it
  // A proper noun has no plural to be matched by, even where a noun's base form is known.
  PutParts(0, "Meier", {Part(20, "Meier", 9)});
  ASSERT_EQ(LexAddWordForm(handle_, 0, "Meiers", "Meier"), 0);
  const Answer proper = Lookup(W("Häuser"), 2);
  EXPECT_EQ(proper.found, 0);
  EXPECT_EQ(proper.classCode, "");
  EXPECT_EQ(Lookup("Meiers", 2).found, 0);
}

TEST_F(GermanEntryLookupTest, SetsSearchEveryPresentDictionary) {
  Attach(40, "forty.lxd");
  PutParts(40, "Tisch", {Part(10, "Tisch", 3, "", "1|d|0")});
  EXPECT_EQ(Lookup("Tisch", 1, 67).gender, 1);
  EXPECT_EQ(Lookup("Tisch", 1, 0).found, 0);
}

// The user dictionary answers first; the system one only for what the user's lacks, its
// plurals found through the base form that either dictionary knows.
TEST_F(GermanEntryLookupTest, TheUserDictionaryAnswersBeforeTheSystemOne) {
  Attach(63, "system.lxd");
  PutParts(63, "Tisch", {Part(10, "Tisch", 3, "", "1|d|0")});
  PutParts(0, "Tisch", {Part(11, "Tisch", 3, "", "2|f|0")});
  PutParts(63, "Haus", {Part(12, "Haus", 3, "", "4|e1|0")});
  ASSERT_EQ(LexAddWordForm(handle_, 0, W("Häuser").c_str(), "Haus"), 0);
  const auto userThenSystem = [&](const std::string& word) {
    Answer a;
    char classCode[12] = "";
    char compound[200] = "";
    a.found = lookup_->LookupNounEntryUserThenSystem(word.c_str(), 1, &a.gender, classCode,
                                                     compound, kGermanFrench);
    a.classCode = classCode;
    return a;
  };
  EXPECT_EQ(userThenSystem("Tisch").gender, 2);
  const Answer plural = userThenSystem(W("Häuser"));
  EXPECT_EQ(plural.found, 1);
  EXPECT_EQ(plural.gender, 4);
  EXPECT_EQ(plural.classCode, "nurpl1");
  EXPECT_EQ(userThenSystem("Hund").found, 0);
}

// The guesses of an import, a line at a time, each line in a transaction of its own: what
// changed since the line before is seen by the next guess, whoever changed it.
TEST_F(GermanEntryLookupTest, AGuessSeesWhatChangedSinceTheLineBefore) {
  SetSegmenterDataFolder(WF_SEGDATA_DIR);
  const int saved[] = {SourceLanguageCode, TargetLanguageCode, ReverseLanguagePair};
  SourceLanguageCode = 0;  // German source: the user's dictionary is asked for the pair below
  TargetLanguageCode = 4;
  ReverseLanguagePair = GetReverseLanguagePair(kGermanFrench);
  struct Guess {
    int gender = 0;
    std::string classCode;
    bool operator==(const Guess&) const = default;
  };
  const auto guessIn = [&](const char* word) {
    CGermanGrammar grammar;
    Guess g;
    char code[12] = "", compound[200] = "", extra[200] = "";
    EXPECT_EQ(LexBeginReads(handle_), 0);
    grammar.GuessGender(W(word).c_str(), &g.gender, code, compound, 0, extra);
    EXPECT_EQ(LexEndReads(handle_), 0);
    g.classCode = code;
    return g;
  };
  const auto line = [&](const char* word) {
    EXPECT_EQ(DictBeginTransaction(handle_, 0), 0);
    const Guess g = guessIn(word);
    EXPECT_EQ(DictEndTransaction(handle_, 0), 0);
    return g;
  };
  const Guess tuer{4, "zz"};
  const Guess zimmer{1, "yy"};
  const Guess baum{2, "xx"};
  // Before each change: the guess the endings give, asked twice so that it is known.
  for (const char* word : {"Haustür", "Kinderzimmer", "Apfelbaum"}) {
    const Guess before = line(word);
    EXPECT_NE(before, tuer) << word;
    EXPECT_NE(before, zimmer) << word;
    EXPECT_NE(before, baum) << word;
    EXPECT_EQ(line(word), before) << word;
  }

  // Another process stores the head of a compound.
  std::ofstream(temp_.path() / "noun") << "Zimmer\n";
  const pid_t child =
      lexstore_test::StartChild(temp_.path(), "GermanLookupChild.DISABLED_StoreNoun");
  ASSERT_GT(child, 0);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(line("Kinderzimmer"), zimmer);

  // This session stores one.
  ASSERT_EQ(DictBeginTransaction(handle_, 0), 0);
  PutParts(0, W("Tür").c_str(), {Part(10, W("Tür").c_str(), 3, "", "4|zz|0")});
  ASSERT_EQ(DictEndTransaction(handle_, 0), 0);
  EXPECT_EQ(line("Haustür"), tuer);

  // A transaction that stored one is aborted after a guess saw it.
  const Guess before = line("Apfelbaum");
  ASSERT_EQ(DictBeginTransaction(handle_, 0), 0);
  PutParts(0, "Baum", {Part(30, "Baum", 3, "", "2|xx|0")});
  EXPECT_EQ(guessIn("Apfelbaum"), baum);
  ASSERT_EQ(DictAbortTransaction(handle_, 0), 0);
  EXPECT_EQ(line("Apfelbaum"), before);

  SourceLanguageCode = saved[0];
  TargetLanguageCode = saved[1];
  ReverseLanguagePair = saved[2];
}

// Forwards the look-ups but not the guess around them: each look-up then walks the
// dictionaries as if it were the only one.
class LookupsAlone : public GermanEntryLookup {
 public:
  explicit LookupsAlone(GermanEntryLookup& real) : real_(real) {}
  int LookupNounEntry(const char* word, int kind, int* gender, char* classCode, char* compoundForm,
                      int dictionary, int pair) override {
    return real_.LookupNounEntry(word, kind, gender, classCode, compoundForm, dictionary, pair);
  }
  int LookupNounEntryUserThenSystem(const char* word, int kind, int* gender, char* classCode,
                                    char* compoundForm, int pair) override {
    return real_.LookupNounEntryUserThenSystem(word, kind, gender, classCode, compoundForm, pair);
  }

 private:
  GermanEntryLookup& real_;
};

// What one guess keeps (the words no dictionary holds, in any ASCII case) changes no answer:
// compound heads in another case than the dictionary's, umlauts and sharp s, plurals found
// through their base form, verbs used as nouns, proper nouns, words found nowhere.
TEST_F(GermanEntryLookupTest, AGuessAnswersAsItsLookUpsOneByOne) {
  SetSegmenterDataFolder(WF_SEGDATA_DIR);
  const int saved[] = {SourceLanguageCode, TargetLanguageCode, ReverseLanguagePair};
  SourceLanguageCode = 0;
  TargetLanguageCode = 4;
  ReverseLanguagePair = GetReverseLanguagePair(kGermanFrench);
  Attach(63, "system.lxd");
  PutParts(0, "zimmer", {Part(10, "zimmer", 3, "", "4|a|0")});
  PutParts(0, W("Tür").c_str(), {Part(11, W("Tür").c_str(), 3, "", "2|f|0")});
  PutParts(0, W("Ähre").c_str(), {Part(12, W("Ähre").c_str(), 3, "", "2|f|0")});
  PutParts(63, W("Straße").c_str(), {Part(13, W("Straße").c_str(), 3, "", "2|f|0")});
  PutParts(63, "Haus", {Part(14, "Haus", 3, "", "4|e1|0")});
  PutParts(0, "laufen", {Part(15, "laufen", 1)});
  PutParts(0, "Paris", {Part(16, "Paris", 9, "", "4|m1|0")});
  ASSERT_EQ(LexAddWordForm(handle_, 0, W("Häuser").c_str(), "Haus"), 0);
  struct Guess {
    int found = 0;
    int gender = 0;
    std::string classCode, compound;
    bool operator==(const Guess&) const = default;
  };
  const auto guess = [](const std::string& word, int proper) {
    CGermanGrammar grammar;
    Guess g;
    char code[12] = "", compound[200] = "", extra[200] = "";
    g.found = grammar.GuessGender(word.c_str(), &g.gender, code, compound, proper, extra);
    g.classCode = code;
    g.compound = compound;
    return g;
  };
  LookupsAlone alone(*lookup_);
  // Words at the segmenter's length limit and one past the guess's: parts of a long compound
  // repeat, so its heads and tails repeat too.
  std::string longest;
  while (longest.size() + 6 <= 199) longest += "Zimmer";
  longest.resize(199, 'r');
  std::vector<std::string> words = {longest, longest.substr(0, 198), longest + "r"};
  for (const char* word :
       {"Kinderzimmer", "KINDERZIMMER", "Arbeitszimmerzimmer", "Haustür", "HAUSTÜR", "Kornähre",
        "KORNÄHRE", "Hauptstraße", "HAUPTSTRASSE", "Häuser", "Bahnhofshäuser", "Dauerlaufen",
        "Parisreise", "Reiseparis", "Xyzzyzimmer", "Xyzzy", "Zimmer-Tür", "zzz"})
    words.push_back(W(word));
  for (const std::string& word : words) {
    for (const int proper : {0, 1}) {
      SetGermanEntryLookup(lookup_);
      const Guess kept = guess(word, proper);
      SetGermanEntryLookup(&alone);
      const Guess oneByOne = guess(word, proper);
      EXPECT_EQ(kept, oneByOne) << U(word.c_str()) << " proper " << proper << ": " << kept.gender
                                << "/" << kept.classCode << " against " << oneByOne.gender << "/"
                                << oneByOne.classCode;
    }
  }
  SetGermanEntryLookup(lookup_);
  // The answers come from the dictionaries, whatever the case of the word guessed.
  EXPECT_EQ(guess("KINDERZIMMER", 0), (Guess{1, 4, "a", "0"}));
  EXPECT_EQ(guess(W("Haustür"), 0).classCode, "f");
  SourceLanguageCode = saved[0];
  TargetLanguageCode = saved[1];
  ReverseLanguagePair = saved[2];
}

// A second process: stores the noun named in the folder's "noun" file (gender 1, class
// "yy") in its user.lxd.
TEST(GermanLookupChild, DISABLED_StoreNoun) {
  const char* folder = std::getenv("LEXSTORE_CHILD_FOLDER");
  if (folder == nullptr) GTEST_SKIP();
  std::string noun;
  std::getline(std::ifstream(std::filesystem::path(folder) / "noun"), noun);
  long h = 0;
  ASSERT_EQ(LexCreateSession(&h), 0);
  const std::string path = (std::filesystem::path(folder) / "user.lxd").string();
  ASSERT_EQ(LexAttachDictionary(h, 0, path.c_str(), LEX_OPEN_WRITE), 0);
  const sourcepart part = Part(20, noun.c_str(), 3, "", "1|yy|0");
  std::string text(kSourcePartsTextSize, '\0');
  int length = 0;
  ASSERT_EQ(WriteSourceParts(&part, 1, text.data(), length, 0), 0);
  ASSERT_EQ(DictUpdateSourcePartsChar(h, 0, text.c_str()), 0);
  std::string index;
  AppendIndexEntry(index, LemmaIndexEntry(noun.c_str(), 20));
  ASSERT_EQ(DictUpdateLemmaIndexes(h, 0, noun.c_str(), index.c_str()), 0);
  ASSERT_EQ(LexCloseSession(h), 0);
}

}  // namespace
