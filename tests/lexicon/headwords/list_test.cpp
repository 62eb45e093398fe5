// The list as a collection: search, deletion, ownership, and GetList.
#include <string>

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

}  // namespace
}  // namespace headwords_test
