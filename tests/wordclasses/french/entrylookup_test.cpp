/*
 * Checks the French dictionary look-up for nouns and verbs against entries the tests put in
 * themselves. The fixture installs the look-up and keeps a pointer to it, which the first two
 * tests call directly. The last test goes through the grammar class instead, which takes the
 * language pair from global variables.
 */
#include "wordclasses/french/entrylookup.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/lexicon/entries/entrytestsupport.h"
#include "wordclasses/french/frenchgrammar.h"

namespace {

using entrytest::Part;

// French source, German target.
constexpr int kFrenchGerman = 7;

// French nouns carry gender, inflection and second text in the inflection field (the test
// noun class); verbs read their class from the generic verb's rules.
class FrenchEntryLookupTest : public entrytest::EntryTest {
 protected:
  void SetUp() override {
    EntryTest::SetUp();
    InstallFrenchEntryLookup();
    // The setter returns the previous look-up, so setting null and putting the result back is a
    // way to read the installed one.
    lookup_ = SetFrenchEntryLookup(nullptr);
    SetFrenchEntryLookup(lookup_);
  }

  entrytest::MakerScope maker_;
  FrenchEntryLookup* lookup_ = nullptr;
};

TEST_F(FrenchEntryLookupTest, NounEntries) {
  // The last field is split at "|": gender 1, inflection "al", then the second text. The look-up
  // below also shows that the capital in "Cheval" does not matter.
  PutParts(0, "cheval", {Part(10, "cheval", 3, "", "1|al|chevaux")});
  int gender = 0;
  int option = -1;
  char inflection[1024] = "";
  char second[1024] = "";
  ASSERT_EQ(
      lookup_->LookupEntry("Cheval", 1, &gender, inflection, second, &option, 0, kFrenchGerman), 1);
  EXPECT_EQ(gender, 1);
  EXPECT_STREQ(inflection, "al");
  EXPECT_EQ(option, 0);
  // Null outputs are left alone; no entry, or no sense of the kind, finds nothing.
  EXPECT_EQ(lookup_->LookupEntry("cheval", 1, nullptr, nullptr, nullptr, nullptr, 0, kFrenchGerman),
            1);
  EXPECT_EQ(
      lookup_->LookupEntry("chien", 1, &gender, inflection, second, &option, 0, kFrenchGerman), 0);
  EXPECT_EQ(
      lookup_->LookupEntry("cheval", 2, &gender, inflection, second, &option, 0, kFrenchGerman), 0);
}

TEST_F(FrenchEntryLookupTest, VerbEntries) {
  sourcepart strong = Part(20, "aller", 1);
  CopyField(strong.kind, "irr");
  PutParts(0, "aller", {strong});
  sourcepart weak = Part(21, "aimer", 1);
  CopyField(weak.inflection, "wk");
  PutParts(0, "aimer", {weak});
  // Both start at -1, so the checks prove that the call wrote them.
  int inflectionClass = -1;
  int etre = -1;
  ASSERT_EQ(lookup_->LookupVerbEntry("aller", &inflectionClass, &etre, 0, kFrenchGerman), 1);
  EXPECT_EQ(inflectionClass, 2);
  EXPECT_EQ(etre, 0);
  ASSERT_EQ(lookup_->LookupVerbEntry("aimer", &inflectionClass, &etre, 0, kFrenchGerman), 1);
  EXPECT_EQ(inflectionClass, 3);
  EXPECT_EQ(lookup_->LookupVerbEntry("cheval", &inflectionClass, &etre, 0, kFrenchGerman), 0);
}

TEST_F(FrenchEntryLookupTest, TheGrammarRoutinesReachTheDictionary) {
  // The grammar call names no dictionary, so the entry goes into one attached for it.
  Attach(63, "system.lxd");
  PutParts(63, "cheval", {Part(10, "cheval", 3, "", "1|al|chevaux")});
  // These globals outlive the test. The checks below are non-fatal, so a failed one still reaches
  // the restoring lines.
  const int savedSource = SourceLanguageCode;
  const int savedReverse = ReverseLanguagePair;
  SourceLanguageCode = 4;
  ReverseLanguagePair = 5;  // the current pair is French-German
  CFrenchGrammar grammar;
  int gender = 0;
  char inflection[1024] = "";
  EXPECT_EQ(grammar.FindNounEntryForPair("cheval", 1, &gender, inflection, nullptr), 1);
  EXPECT_EQ(gender, 1);
  EXPECT_STREQ(inflection, "al");
  SourceLanguageCode = savedSource;
  ReverseLanguagePair = savedReverse;
}

}  // namespace
