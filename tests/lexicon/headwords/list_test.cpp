// The list as a collection: search, deletion, ownership, and GetList.
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "headwords_fixture.h"

namespace headwords_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class FilledListTest : public HeadwordsTest {
 protected:
  void SetUp() override {
    HeadwordsTest::SetUp();
    AddDictionary(0, {"a", "c", "e"});
    AddDictionary(1, {"b", "c", "d"});
    list_.GetListEx(65, "", 100);
    // Dictionary 1 gave "b", the step before "c", so it stands first on "c".
    ASSERT_THAT(Lines(list_), ElementsAre("a 0", "b 1", "c 1,0", "d 1", "e 0"));
  }
  CLemmaList list_;
};

TEST_F(FilledListTest, IndexOfFindsAnEntryByItsHeadword) {
  CLemmaListEntry probe("d");
  int index = -7;
  EXPECT_EQ(list_.IndexOf(&probe, index), 1);
  EXPECT_EQ(index, 3);

  CLemmaListEntry missing("C");  // headwords compare byte by byte
  index = -7;
  EXPECT_EQ(list_.IndexOf(&missing, index), 0);
  EXPECT_EQ(index, -7);
}

TEST_F(FilledListTest, CompareAlwaysAnswersMinusOne) {
  EXPECT_EQ(list_.Compare(list_.GetAt(0), list_.GetAt(0)), -1);
  EXPECT_EQ(list_.Compare(list_.GetAt(4), list_.GetAt(0)), -1);
}

TEST_F(FilledListTest, DeleteLemmaRemovesOnlyThatHeadword) {
  list_.DeleteLemma("c");
  EXPECT_THAT(Lines(list_), ElementsAre("a 0", "b 1", "d 1", "e 0"));
  list_.DeleteLemma("x");
  list_.DeleteLemma("");
  EXPECT_THAT(Lines(list_), ElementsAre("a 0", "b 1", "d 1", "e 0"));
}

TEST_F(FilledListTest, DeleteAllEmptiesTheListAndItCanBeFilledAgain) {
  list_.DeleteAll();
  EXPECT_THAT(Lines(list_), IsEmpty());
  list_.GetListEx(65, "d", 15);
  EXPECT_THAT(Lines(list_), ElementsAre("d 1", "e 0"));
}

TEST(LemmaListEntryTest, DeleteItForgetsTheDictionaries) {
  CLemmaListEntry entry("a");
  entry.AddDictionary(3);
  entry.AddDictionary(63);
  entry.AddDictionary(3);
  EXPECT_EQ(Line(entry), "a 3,63");
  entry.DeleteIt();
  EXPECT_EQ(entry.m_Dictionaries.GetSize(), 0);
  EXPECT_STREQ(entry.m_Headword.GetString(), "a");
}

TEST_F(HeadwordsTest, GetListTakesNHeadwordsOfEachDictionaryAndKeepsTheOrder) {
  AddDictionary(0, {"a", "c", "e"});
  AddDictionary(1, {"b", "c", "d"});
  CLemmaList list;
  EXPECT_EQ(list.GetList(65, "", 2), 0);
  // Dictionary 0 gives "a", "c"; dictionary 1 gives "b" (placed between) and "c" (merged).
  EXPECT_THAT(Lines(list), ElementsAre("a 0", "b 1", "c 0,1"));

  list.DeleteAll();
  EXPECT_EQ(list.GetList(65, "bb", 2), 0);
  EXPECT_THAT(Lines(list), ElementsAre("c 0,1", "d 1", "e 0"));

  list.DeleteAll();
  EXPECT_EQ(list.GetList(65, "", 0), 0);
  EXPECT_THAT(Lines(list), IsEmpty());
}

TEST_F(HeadwordsTest, GetListOrdersInTheFirstDictionarysCollation) {
  AddDictionary(0, {"abend"});
  AddDictionary(1, {"\xC4"
                    "bend",
                    "Abend"});
  CLemmaList list;
  list.GetList(65, "", 15);
  EXPECT_THAT(Headwords(list), ElementsAre("Abend", "abend",
                                           "\xC4"
                                           "bend"));
}

// A row the engine cannot take (its index holds a line feed, as damage behind the engine's
// back leaves it) is listed by its headword, for a reader to find its entry damaged, by
// every walk of the list, and no headword after it is lost: first, inside and last in
// either dictionary.
TEST_F(HeadwordsTest, EveryWalkListsADamagedRowAndGoesOnPastIt) {
  AddDictionary(0, {"a", "c", "e"});
  AddDictionary(1, {"b", "c", "d"});
  const struct {
    const char* name;
    std::function<std::vector<std::string>()> walk;
  } walks[] = {
      {"GetList",
       [] {
         CLemmaList list;
         list.GetList(65, "", 100);
         return Lines(list);
       }},
      {"GetListEx",
       [] {
         CLemmaList list;
         list.GetListEx(65, "", 100);
         return Lines(list);
       }},
      {"ExpandListDown",
       [] {
         CLemmaList list;
         list.GetListEx(65, "", 1);
         list.ExpandListDown(65, 100);
         return Lines(list);
       }},
      {"ExpandListUp",
       [] {
         CLemmaList list;
         list.GetListEx(65, "e", 1);
         list.ExpandListUp(65, 100);
         return Lines(list);
       }},
  };
  // Each walk's list of the sound dictionaries (the order of c's dictionaries is the walk's).
  std::vector<std::vector<std::string>> whole;
  for (const auto& w : walks) {
    whole.push_back(w.walk());
    ASSERT_EQ(whole.back().size(), 5u) << w.name;
  }
  for (const auto& [slot, row] : std::vector<std::pair<int, std::string>>{
           {0, "a"}, {1, "b"}, {0, "c"}, {1, "c"}, {1, "d"}, {0, "e"}}) {
    const std::string sound = row +
                              "\x01"
                              "1";
    const std::string damaged = sound + "\n" + sound;
    ASSERT_EQ(DictUpdateLemmaIndexes(handle_, slot, row.c_str(), damaged.c_str()), 0);
    char index[LEX_MAX_INDEX];
    ASSERT_EQ(DictGetLemmaIndexes(handle_, slot, row.c_str(), LEX_MODE_EXACT, index, nullptr),
              LEX_E_FORMAT);
    for (std::size_t w = 0; w < std::size(walks); ++w)
      EXPECT_EQ(walks[w].walk(), whole[w])
          << walks[w].name << ", " << row << " damaged in " << slot;
    ASSERT_EQ(DictUpdateLemmaIndexes(handle_, slot, row.c_str(), sound.c_str()), 0);
  }
}

// The rows of a list that judges them: each entry carries the verdict of every dictionary's
// row it was met with, by the rule an entry's load applies to a row; whichever way the list
// is filled or grown. A list that does not judge leaves the verdicts alone.
TEST_F(HeadwordsTest, AListThatJudgesItsRowsMarksTheDamagedAndTheEmptyOnes) {
  AddDictionary(0, {"a", "c", "e", "g"});
  AddDictionary(1, {"b", "c", "d", "g"});
  // c's row is sound in dictionary 1 and its number no number in 0; d's index is empty; g's
  // row in 1 holds a line feed, which the engine does not hand out.
  ASSERT_EQ(DictBeginTransaction(handle_, 0), 0);
  ASSERT_EQ(DictUpdateLemmaIndexes(handle_, 0, "c", "c\x01x"), 0);
  ASSERT_EQ(DictEndTransaction(handle_, 0), 0);
  ASSERT_EQ(DictBeginTransaction(handle_, 1), 0);
  ASSERT_EQ(DictUpdateLemmaIndexes(handle_, 1, "d", ""), 0);
  ASSERT_EQ(DictUpdateLemmaIndexes(handle_, 1, "g",
                                   "g\x01"
                                   "1\n"),
            0);
  ASSERT_EQ(DictEndTransaction(handle_, 1), 0);
  const auto verdicts = [](const CLemmaList& list) {
    std::vector<std::string> lines;
    for (int i = 0; i < list.GetSize(); ++i) {
      const CLemmaListEntry& entry = *list.GetEntry(i);
      lines.push_back(std::string(entry.m_Headword.GetString()) +
                      (entry.m_IndexDamaged ? " damaged" : "") +
                      (entry.m_IndexEmpty ? " empty" : ""));
    }
    return lines;
  };
  {
    CLemmaList list;
    list.JudgeIndexRows();
    list.GetListEx(65, "", 3);
    // The third step meets c in dictionary 1 (which gave b); its row in 0 is not read yet.
    EXPECT_THAT(verdicts(list), ElementsAre("a", "b", "c"));
    // Grown, the list reads the rest of its last headword's rows first.
    list.ExpandListDown(65, 10);
    EXPECT_THAT(verdicts(list), ElementsAre("a", "b", "c damaged", "d empty", "e", "g damaged"));
  }
  {
    CLemmaList list;
    list.JudgeIndexRows();
    list.GetListEx(65, "e", 10);
    list.ExpandListUp(65, 10);
    EXPECT_THAT(verdicts(list), ElementsAre("a", "b", "c damaged", "d empty", "e", "g damaged"));
  }
  {
    CLemmaList list;
    list.GetListEx(65, "", 10);
    EXPECT_THAT(verdicts(list), ElementsAre("a", "b", "c", "d", "e", "g"));
  }
}

}  // namespace
}  // namespace headwords_test
