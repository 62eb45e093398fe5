// ExpandListDown and ExpandListUp: growing a page as the user scrolls.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "headwords_fixture.h"

namespace headwords_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Headwords "w000" to "w119" spread over three dictionaries that share many of them.
class PagingTest : public HeadwordsTest {
 protected:
  static std::string Word(int i) {
    char text[8];
    std::snprintf(text, sizeof text, "w%03d", i);
    return text;
  }
  static std::vector<int> Holders(int i) {
    std::vector<int> holders;
    if (i % 2 == 0) holders.push_back(0);
    if (i % 3 == 0) holders.push_back(1);
    if (i % 5 == 0 || i >= 100) holders.push_back(32);
    return holders;
  }
  void SetUp() override {
    HeadwordsTest::SetUp();
    for (const int slot : {0, 1, 32}) {
      std::vector<std::string> words;
      for (int i = 0; i < 120; ++i) {
        const std::vector<int> h = Holders(i);
        if (std::find(h.begin(), h.end(), slot) != h.end()) words.push_back(Word(i));
      }
      AddDictionary(slot, words);
    }
  }
  // Every headword of the set with its dictionaries in ascending number.
  static std::vector<std::string> Expected() {
    std::vector<std::string> lines;
    for (int i = 0; i < 120; ++i) {
      const std::vector<int> h = Holders(i);
      if (h.empty()) continue;
      std::string line = Word(i);
      for (std::size_t k = 0; k < h.size(); ++k)
        line += (k == 0 ? " " : ",") + std::to_string(h[k]);
      lines.push_back(line);
    }
    return lines;
  }
  // The list's lines with each entry's numbers sorted.
  static std::vector<std::string> SortedLines(const CLemmaList& list) {
    std::vector<std::string> lines;
    for (int i = 0; i < list.GetSize(); ++i) {
      const CLemmaListEntry& e = *list.GetEntry(i);
      std::vector<int> numbers;
      for (int k = 0; k < e.m_Dictionaries.GetSize(); ++k) numbers.push_back(e.m_Dictionaries[k]);
      std::sort(numbers.begin(), numbers.end());
      std::string line = e.m_Headword.GetString();
      for (std::size_t k = 0; k < numbers.size(); ++k)
        line += (k == 0 ? " " : ",") + std::to_string(numbers[k]);
      lines.push_back(line);
    }
    return lines;
  }
};

TEST_F(PagingTest, PagesOf15DownAndUpGiveEveryHeadwordOnceInOrder) {
  CLemmaList list;
  ASSERT_EQ(list.GetListEx(66, "w050", 15), 0);
  ASSERT_GT(list.GetSize(), 0);
  EXPECT_STREQ(list.GetEntry(0)->m_Headword.GetString(), "w050");

  // Down: each page adds 15 new headwords at the end until the dictionaries run out.
  for (;;) {
    const int before = list.GetSize();
    const std::string last = list.GetEntry(before - 1)->m_Headword.GetString();
    ASSERT_EQ(list.ExpandListDown(66, 15), 0);
    const int added = list.GetSize() - before;
    ASSERT_LE(added, 15);
    EXPECT_STREQ(list.GetEntry(before - 1)->m_Headword.GetString(), last.c_str());
    if (added < 15) break;
  }
  EXPECT_STREQ(list.GetEntry(list.GetSize() - 1)->m_Headword.GetString(), "w119");

  // Up: each page adds 15 in front, so the old first entry moves to index 15.
  for (;;) {
    const int before = list.GetSize();
    const std::string first = list.GetEntry(0)->m_Headword.GetString();
    ASSERT_EQ(list.ExpandListUp(66, 15), 0);
    const int added = list.GetSize() - before;
    ASSERT_LE(added, 15);
    EXPECT_STREQ(list.GetEntry(added)->m_Headword.GetString(), first.c_str());
    if (added < 15) break;
  }

  EXPECT_EQ(SortedLines(list), Expected());
}

TEST_F(HeadwordsTest, ExpandingAnEmptyListAnswers80) {
  AddDictionary(0, {"a"});
  CLemmaList list;
  EXPECT_EQ(list.ExpandListDown(0, 15), 80);
  EXPECT_EQ(list.ExpandListUp(0, 15), 80);
  EXPECT_THAT(Lines(list), IsEmpty());
}

TEST_F(HeadwordsTest, ExpandingByZeroAddsNothing) {
  AddDictionary(0, {"a", "b", "c"});
  CLemmaList list;
  list.GetListEx(0, "b", 1);
  EXPECT_EQ(list.ExpandListDown(0, 0), 0);
  EXPECT_EQ(list.ExpandListUp(0, 0), 0);
  EXPECT_THAT(Lines(list), ElementsAre("b 0"));
}

TEST_F(HeadwordsTest, ExpandingPastTheEndOfEveryDictionaryAddsNothing) {
  AddDictionary(0, {"a", "z"});
  AddDictionary(1, {"z"});
  CLemmaList list;
  list.GetListEx(65, "", 100);
  ASSERT_THAT(Lines(list), ElementsAre("a 0", "z 0,1"));
  EXPECT_EQ(list.ExpandListDown(65, 15), 0);
  EXPECT_EQ(list.ExpandListUp(65, 15), 0);
  EXPECT_THAT(Lines(list), ElementsAre("a 0", "z 0,1"));
}

TEST_F(HeadwordsTest, ExpandListUpPutsTheNewHeadwordsInFrontInAscendingOrder) {
  AddDictionary(0, {"h", "j", "k", "l", "m"});
  CLemmaList list;
  list.GetListEx(0, "m", 1);
  EXPECT_EQ(list.ExpandListUp(0, 3), 0);
  EXPECT_THAT(Headwords(list), ElementsAre("j", "k", "l", "m"));
}

TEST_F(HeadwordsTest, ExpandListDownStartsAfterTheLastHeadwordInEachDictionary) {
  AddDictionary(0, {"a", "c"});
  AddDictionary(1, {"b", "d"});
  CLemmaList list;
  list.GetListEx(0, "", 1);
  // Dictionary 0 holds "a" and steps past it; dictionary 1 does not and starts at "b".
  EXPECT_EQ(list.ExpandListDown(65, 2), 0);
  EXPECT_THAT(Lines(list), ElementsAre("a 0", "b 1", "c 0"));
}

// Only new headwords count toward n, and the page does not end between the dictionaries of
// its last headword: the next page starts beyond it and could not add them any more.
TEST_F(HeadwordsTest, ExpandListDownRecordsEveryDictionaryOfItsLastHeadword) {
  AddDictionary(0, {"a", "b", "c"});
  AddDictionary(1, {"c", "d"});
  CLemmaList list;
  list.GetListEx(65, "", 1);
  EXPECT_EQ(list.ExpandListDown(65, 2), 0);
  EXPECT_THAT(Lines(list), ElementsAre("a 0", "b 0", "c 0,1"));
  EXPECT_EQ(list.ExpandListDown(65, 2), 0);
  EXPECT_THAT(Lines(list), ElementsAre("a 0", "b 0", "c 0,1", "d 1"));
}

TEST_F(HeadwordsTest, ExpandListUpRecordsEveryDictionaryOfItsFirstHeadword) {
  AddDictionary(0, {"a", "b", "c"});
  AddDictionary(1, {"a", "d"});
  CLemmaList list;
  list.GetListEx(65, "c", 1);
  EXPECT_EQ(list.ExpandListUp(65, 2), 0);
  EXPECT_THAT(Lines(list), ElementsAre("a 0,1", "b 0", "c 0"));
}

}  // namespace
}  // namespace headwords_test
