#include "wordclasses/german/entrylookup.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/lexicon/entries/entrytestsupport.h"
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

}  // namespace
