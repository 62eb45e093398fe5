// The walks of one gender guess: a word no dictionary holds is walked for once a guess, in
// any ASCII case; everything else is walked for as often as it is asked.
#include "wordclasses/german/variantwalks.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/wordclasses/german/support.h"

namespace {

// Headwords by dictionary, matched ignoring ASCII case only; each walk is written down.
class FakeDictionaries {
 public:
  VariantWalks::Walk Walk() {
    return [this](long, int dictionary, const char* word, const VariantWalks::Visit& visit) {
      walked.push_back(std::to_string(dictionary) + ":" + U(word));
      for (const std::string& headword : headwords[dictionary])
        if (Lower(headword) == Lower(word) && visit(headword)) return;
    };
  }
  static std::string Lower(std::string s) {
    for (char& c : s)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
  }
  std::map<int, std::vector<std::string>> headwords;
  std::vector<std::string> walked;
};

TEST(VariantWalks, WalkForAnAbsentWordOnceAGuessInEachDictionary) {
  FakeDictionaries dictionaries;
  dictionaries.headwords[0] = {"Haus", W("Tür")};
  VariantWalks walks(dictionaries.Walk());
  struct Case {
    const char* word;  // UTF-8
    int dictionary;
    bool walked;  // the walk is made again
    int visited;  // headwords visited
  };
  const Case cases[] = {
      {"Zimmer", 0, true, 0},   {"zimmer", 0, false, 0},  // only the case differs
      {"ZIMMER", 0, false, 0},  {"zimmer", 63, true, 0},  // another dictionary
      {"zimmer", 63, false, 0}, {"Zimmers", 0, true, 0},  // a longer word
      {"Zimme", 0, true, 0},                              // a shorter one
      {"Haus", 0, true, 1},                               // a word found is walked for each time
      {"haus", 0, true, 1},     {"Tor", 0, true, 0},
      {"tor", 0, false, 0},     {"Ära", 0, true, 0},
      {"ÄRA", 0, false, 0},  // only the case of ASCII letters differs
      {"ära", 0, true, 0},   // Ä and ä are not ASCII: not taken as the same word
      {"äRA", 0, false, 0},     {"Straße", 0, true, 0},
      {"STRASSE", 0, true, 0},  // ß is no ASCII letter either
  };
  walks.BeginGuess();
  for (const Case& c : cases) {
    dictionaries.walked.clear();
    int visited = 0;
    walks.ForEach(0, c.dictionary, W(c.word).c_str(), [&](const std::string&) {
      ++visited;
      return true;
    });
    EXPECT_EQ(!dictionaries.walked.empty(), c.walked) << c.word << " in " << c.dictionary;
    EXPECT_EQ(visited, c.visited) << c.word << " in " << c.dictionary;
  }
  walks.EndGuess();
}

// A visit that answers false keeps the walk going; a word whose walk visited something is
// not absent even when the visit wanted none of it.
TEST(VariantWalks, AWordWithHeadwordsIsNeverTakenAsAbsent) {
  FakeDictionaries dictionaries;
  dictionaries.headwords[0] = {"Essen", "essen"};
  VariantWalks walks(dictionaries.Walk());
  walks.BeginGuess();
  for (int round = 0; round < 2; ++round) {
    std::vector<std::string> visited;
    walks.ForEach(0, 0, "ESSEN", [&](const std::string& headword) {
      visited.push_back(headword);
      return false;
    });
    EXPECT_EQ(visited, (std::vector<std::string>{"Essen", "essen"})) << round;
  }
  EXPECT_EQ(dictionaries.walked.size(), 2u);
  walks.EndGuess();
}

// Outside a guess nothing is kept; what one guess learnt is gone when the outermost guess
// ends, so the next guess (after a line was stored) asks again.
TEST(VariantWalks, WhatAGuessLearntEndsWithTheOutermostGuess) {
  FakeDictionaries dictionaries;
  VariantWalks walks(dictionaries.Walk());
  const auto walkFor = [&](const char* word) {
    dictionaries.walked.clear();
    walks.ForEach(0, 0, word, [](const std::string&) { return true; });
    return dictionaries.walked.size();
  };
  EXPECT_EQ(walkFor("Zimmer"), 1u);
  EXPECT_EQ(walkFor("Zimmer"), 1u);  // no guess: asked each time
  walks.BeginGuess();
  EXPECT_EQ(walkFor("Zimmer"), 1u);
  walks.BeginGuess();  // a guess within a guess
  EXPECT_EQ(walkFor("Zimmer"), 0u);
  walks.EndGuess();
  EXPECT_EQ(walkFor("zimmer"), 0u);  // the outer guess still runs
  walks.EndGuess();
  EXPECT_FALSE(walks.Guessing());
  dictionaries.headwords[0] = {"Zimmer"};  // stored between two guesses
  walks.BeginGuess();
  int visited = 0;
  walks.ForEach(0, 0, "zimmer", [&](const std::string&) { return ++visited > 0; });
  EXPECT_EQ(visited, 1);
  walks.EndGuess();
  walks.EndGuess();  // one end too many changes nothing
  EXPECT_FALSE(walks.Guessing());
  EXPECT_EQ(walkFor("Tor"), 1u);
  EXPECT_EQ(walkFor("Tor"), 1u);
}

}  // namespace
