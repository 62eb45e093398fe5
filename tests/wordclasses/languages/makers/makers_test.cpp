// Which complement objects the word classes ask their language's makers for. This program
// defines the makers itself (so the library's are not linked in) and records each request:
// the word classes decide the language and part of speech, the makers the classes built.

#include <gtest/gtest.h>

#include <new>
#include <vector>

#include "lexicon/conditions/describer.h"
#include "tests/wordclasses/languages/familywords.h"
#include "wordclasses/complements/languagefactory.h"

namespace {

struct Request {
  char kind;  // 's' slot, 'p' syntax part, 'd' describer
  int language;
  int partOfSpeech;
  bool operator==(const Request&) const = default;
};

std::vector<Request> g_requests;
bool g_outOfMemory = false;

}  // namespace

CComplementSlot* NewLanguageComplementSlot(int language, int partOfSpeech) {
  g_requests.push_back({'s', language, partOfSpeech});
  if (g_outOfMemory) throw std::bad_alloc();
  return new CComplementSlot;
}

CSyntaxPart* NewLanguageSyntaxPart(int language) {
  g_requests.push_back({'p', language, 0});
  if (g_outOfMemory) throw std::bad_alloc();
  return new CSyntaxPart;
}

CConditionDescriber* NewLanguageConditionDescriber(int language) {
  g_requests.push_back({'d', language, 0});
  if (g_outOfMemory) throw std::bad_alloc();
  return new CConditionDescriber;
}

namespace {

void AskAll(CWord& word) {
  std::unique_ptr<CComplementSlot> slot(word.CreateComplementSlot());
  std::unique_ptr<CSyntaxPart> part(word.CreateSyntaxPart());
  std::unique_ptr<CConditionDescriber> describer(word.CreateConditionDescriber());
}

TEST(LanguageMakers, AskedForTheClassLanguageAndPartOfSpeech) {
  for (const auto& c : familytest::kFamily) {
    auto word = familytest::Make(c.name);
    word->m_Language = 5;  // the member does not choose the language
    g_requests.clear();
    AskAll(*word);
    if (c.partOfSpeech == 2) {
      EXPECT_TRUE(g_requests.empty()) << c.name;  // a proper noun has no frame
      continue;
    }
    const std::vector<Request> expected = {
        {'s', c.language, c.partOfSpeech}, {'p', c.language, 0}, {'d', c.language, 0}};
    EXPECT_EQ(g_requests, expected) << c.name;
  }
}

TEST(LanguageMakers, FailedAllocationGivesNull) {
  g_outOfMemory = true;
  CGermanVerb verb;
  EXPECT_EQ(verb.CreateComplementSlot(), nullptr);
  EXPECT_EQ(verb.CreateSyntaxPart(), nullptr);
  EXPECT_EQ(verb.CreateConditionDescriber(), nullptr);
  // The word's own operations then make nothing, and say so.
  EXPECT_EQ(verb.AddSlot(2, 0, "", "n", "", "", 0), nullptr);
  EXPECT_EQ(verb.GetSlotCount(), 0);
  g_outOfMemory = false;
}

TEST(LanguageMakers, VerbCopyMakesItsSlotsThroughItsOwnLanguage) {
  CEnglishVerb verb;
  familytest::AddRoleSlot(verb, 2);
  familytest::AddPart(verb, "acc");
  g_requests.clear();
  const CEnglishVerb copy(&verb);
  const std::vector<Request> expected = {{'s', 1, 3}, {'p', 1, 0}};
  EXPECT_EQ(g_requests, expected);
  EXPECT_EQ(copy.GetSlotCount(), 1);
}

}  // namespace
