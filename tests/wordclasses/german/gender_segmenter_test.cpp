// The gender guess of new nouns on the segmenter's data made from the German word list:
// nouns the dictionary knows, compounds whose last part it knows, and derivations that only
// the suffix rules decide.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "lexicon/records/globals.h"
#include "support.h"
#include "tests/support/temp_folder.h"
#include "wordclasses/german/germangrammar.h"

namespace {

// A few simple nouns in the user dictionary.
class SimpleNouns : public GermanEntryLookup {
 public:
  int LookupNounEntry(const char* word, int, int* gender, char* classCode, char* compoundForm,
                      int dictionary, int) override {
    static const std::map<std::string, std::pair<int, const char*>> nouns = {
        {"Tür", {2, "f"}},   {"Zimmer", {4, "a"}}, {"Haus", {4, "e1"}},  {"Baum", {1, "e1"}},
        {"Tisch", {1, "c"}}, {"Hof", {1, "e1"}},   {"Schein", {1, "c"}}, {"Buch", {4, "e1"}},
        {"Schuh", {1, "c"}}, {"Regal", {4, "c"}},
    };
    if (dictionary != 0) return 0;
    const auto it = nouns.find(U(word));
    if (it == nouns.end()) return 0;
    *gender = it->second.first;
    std::strcpy(classCode, it->second.second);
    std::strcpy(compoundForm, "0");
    return 1;
  }
};

class GenderOnWordListData : public ::testing::Test {
 protected:
  void SetUp() override {
    SetSegmenterDataFolder(WF_SEGDATA_DIR);
    before_ = SetGermanEntryLookup(&lookup_);
    saved_ = {SourceLanguageCode, TargetLanguageCode, ReverseLanguagePair};
    SourceLanguageCode = 0;  // German-English
    TargetLanguageCode = 1;
    ReverseLanguagePair = 1;
  }
  void TearDown() override {
    SetGermanEntryLookup(before_);
    SourceLanguageCode = saved_[0];
    TargetLanguageCode = saved_[1];
    ReverseLanguagePair = saved_[2];
  }
  std::vector<int> saved_;
  SimpleNouns lookup_;
  GermanEntryLookup* before_ = nullptr;
};

TEST_F(GenderOnWordListData, DictionaryCompoundHeadAndSuffixSteps) {
  const struct {
    const char* word;
    int gender;
    const char* classCode;
  } cases[] = {
      // the dictionary
      {"Tür", 2, "f"},
      {"Haus", 4, "e1"},
      {"Baum", 1, "e1"},
      // the last part of a compound
      {"Haustür", 2, "f"},
      {"Arbeitszimmer", 4, "a"},
      {"Kinderzimmer", 4, "a"},
      {"Apfelbaum", 1, "e1"},
      {"Schreibtisch", 1, "c"},
      {"Bahnhof", 1, "e1"},
      {"Sonnenschein", 1, "c"},
      {"Wörterbuch", 4, "e1"},
      {"Handschuh", 1, "c"},
      {"Bücherregal", 4, "c"},
      // the suffix rules
      {"Zeitung", 2, "f"},
      {"Tageszeitung", 2, "f"},
      {"Freiheit", 2, "f"},
      {"Sauberkeit", 2, "f"},
      {"Liebling", 1, "c"},
      {"Häuschen", 4, "a"},
      {"Dokument", 4, "c"},
      {"Universität", 2, "k_nsg"},
  };
  CGermanGrammar g;
  for (const auto& c : cases) {
    int gender = 0;
    char code[12], compound[200], extra[200];
    EXPECT_EQ(g.GuessGender(W(c.word).c_str(), &gender, code, compound, 0, extra), 1) << c.word;
    EXPECT_EQ(gender, c.gender) << c.word;
    EXPECT_STREQ(code, c.classCode) << c.word;
  }
}

// The same noun look-ups with what they were asked, in order.
class CountingNouns : public SimpleNouns {
 public:
  int LookupNounEntry(const char* word, int kind, int* gender, char* classCode, char* compoundForm,
                      int dictionary, int pair) override {
    asked.push_back(U(word) + "/" + std::to_string(kind) + "/" + std::to_string(dictionary));
    return SimpleNouns::LookupNounEntry(word, kind, gender, classCode, compoundForm, dictionary,
                                        pair);
  }
  std::vector<std::string> asked;
};

// A compound's parts come again in its other segmentations and among the shorter tails: a
// word found nowhere is not looked up again in the same guess, and the guess stays the same.
TEST_F(GenderOnWordListData, AskTheDictionariesForEachWordOnceAGuess) {
  const struct {
    const char* word;
    int proper;
    int gender;
    const char* classCode;
  } cases[] = {
      {"Tageszeitung", 0, 2, "f"},      {"Arbeitszimmer", 0, 4, "a"},
      {"Kinderwagenrad", 0, 0, ""},     {"Bahnhofsvorplatz", 0, 0, ""},
      {"Haustürschlüssel", 0, 0, ""},   {"Apfelbaum", 0, 1, "e1"},
      {"Sonnenscheinhausen", 1, 0, ""},
  };
  CountingNouns counting;
  SetGermanEntryLookup(&counting);
  CGermanGrammar g;
  for (const auto& c : cases) {
    counting.asked.clear();
    int gender = 0;
    char code[12] = {}, compound[200] = {}, extra[200] = {};
    g.GuessGender(W(c.word).c_str(), &gender, code, compound, c.proper, extra);
    if (c.classCode[0] != '\0') {
      EXPECT_EQ(gender, c.gender) << c.word;
      EXPECT_STREQ(code, c.classCode) << c.word;
    }
    std::vector<std::string> sorted = counting.asked;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end())
        << c.word << " asked " << testing::PrintToString(counting.asked);
  }
  SetGermanEntryLookup(&lookup_);
}

// The segmenter's files are looked for once: a folder without them leaves the segmenter off
// for every later word, until the folder is set again.
TEST(SegmenterFiles, AreLookedForAgainOnlyWhenTheFolderIsSetAgain) {
  testsupport::TempFolder folder("segdata");
  SetSegmenterDataFolder(folder.Native().c_str());
  CGermanGrammar g;
  SegmentationNode* list = nullptr;
  EXPECT_EQ(g.SegmentWord(&list, "Bahnhof"), 0);
  for (const char* ext : {"mai", "mbi", "mdi", "mgi", "mni", "mii"}) {
    const std::string name = std::string("Segdata.") + ext;
    std::filesystem::copy_file(std::string(WF_SEGDATA_DIR) + name, folder.Native(name));
  }
  EXPECT_EQ(g.SegmentWord(&list, "Bahnhof"), 0);
  SetSegmenterDataFolder(folder.Native().c_str());
  EXPECT_EQ(g.SegmentWord(&list, "Bahnhof"), 1);
  g.FreeSegmentations(list);
  SetSegmenterDataFolder(WF_SEGDATA_DIR);
}

}  // namespace
