// GetListEx: the merge of several dictionaries into one page.
#include <ostream>
#include <string>
#include <vector>

#include "headwords_fixture.h"

namespace headwords_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Between them the three dictionaries hold nine rows: "a" is in all three, and "b", "c" and "d"
// are each in a different pair. Reading everything therefore takes nine merge steps but gives four
// entries.
class MergeTest : public HeadwordsTest {
 protected:
  void SetUp() override {
    // The base opens the session that AddDictionary writes through, so it has to run first.
    HeadwordsTest::SetUp();
    AddDictionary(0, {"a", "b", "d"});
    AddDictionary(1, {"a", "c", "d"});
    AddDictionary(2, {"a", "b", "c"});
  }
};

TEST_F(MergeTest, EqualHeadwordsStandOnceWithTheirDictionariesInMergeOrder) {
  CLemmaList list;
  EXPECT_EQ(list.GetListEx(65, "", 100), 0);
  // "b": dictionary 2 gave the step before (its "a") and holds "b", so it comes before 0;
  // "d": dictionary 2 ran out, so the lower number 0 comes first.
  EXPECT_THAT(Lines(list), ElementsAre("a 0,1,2", "b 2,0", "c 1,2", "d 0,1"));
}

// The four steps are "a" from 0, 1 and 2, then "b" from 2. The page ends before dictionary 0 gives
// its "b", so a last entry can lack some of its dictionaries.
TEST_F(MergeTest, EveryMergeStepCountsTowardN) {
  CLemmaList list;
  EXPECT_EQ(list.GetListEx(65, "", 4), 0);
  EXPECT_THAT(Lines(list), ElementsAre("a 0,1,2", "b 2"));
}

TEST_F(MergeTest, NZeroOrNegativeAddsNothing) {
  CLemmaList list;
  EXPECT_EQ(list.GetListEx(65, "", 0), 0);
  EXPECT_EQ(list.GetListEx(65, "", -3), 0);
  EXPECT_THAT(Lines(list), IsEmpty());
}

// No dictionary holds "bb", so each one starts at its next headword: "d" in 0, "c" in 1 and 2.
TEST_F(MergeTest, StartsAtTheFirstHeadwordAtOrAfterTheStartText) {
  CLemmaList list;
  EXPECT_EQ(list.GetListEx(65, "bb", 100), 0);
  EXPECT_THAT(Lines(list), ElementsAre("c 1,2", "d 0,1"));
}

TEST_F(MergeTest, NullStartReadsFromTheBeginning) {
  CLemmaList list;
  // All three steps go into "a", so n = 3 yields a single entry.
  EXPECT_EQ(list.GetListEx(65, nullptr, 3), 0);
  EXPECT_THAT(Lines(list), ElementsAre("a 0,1,2"));
}

TEST_F(MergeTest, MergingAgainAddsNoNumberTwice) {
  CLemmaList list;
  list.GetListEx(65, "", 100);
  // This pass meets "c" and "d" again in both their dictionaries; the entries and the order of
  // their numbers must stay as they were.
  list.GetListEx(65, "c", 100);
  EXPECT_THAT(Lines(list), ElementsAre("a 0,1,2", "b 2,0", "c 1,2", "d 0,1"));
}

TEST_F(HeadwordsTest, MergesInTheDictionariesCollation) {
  // The literal is split because a hex escape takes in every hex digit after it, and "be" would be
  // read as part of the number.
  AddDictionary(0, {"\xC4"
                    "bend"});
  AddDictionary(1, {"abend", "Abende"});
  AddDictionary(2, {"Abend"});
  CLemmaList list;
  // Case and accent only decide between otherwise equal words, so "Abende" comes last, although
  // byte order would put it before "abend".
  list.GetListEx(66, "", 15);
  EXPECT_THAT(Lines(list), ElementsAre("Abend 2", "abend 1",
                                       "\xC4"
                                       "bend 0",
                                       "Abende 1"));
}

TEST_F(HeadwordsTest, DictionaryWhoseFirstLookUpFailsContributesNothing) {
  AddDictionary(0, {"a", "b"});
  AddDictionary(1, {});
  AddDictionary(2, {"m"});
  CLemmaList list;
  // Dictionary 0 ends before "c" and 1 is empty, yet the merge must still reach 2.
  list.GetListEx(65, "c", 15);
  EXPECT_THAT(Lines(list), ElementsAre("m 2"));
  list.DeleteAll();
  list.GetListEx(65, "a", 15);
  EXPECT_THAT(Lines(list), ElementsAre("a 0", "b 0", "m 2"));
}

TEST_F(HeadwordsTest, StartTextTheEngineRefusesGivesAnEmptyPage) {
  AddDictionary(0, {"a"});
  CLemmaList list;
  const std::string tooLong(LEX_MAX_HEADWORD + 10, 'a');
  // The refusal shows only as an empty list; the return value is still 0.
  EXPECT_EQ(list.GetListEx(0, tooLong.c_str(), 15), 0);
  EXPECT_THAT(Lines(list), IsEmpty());
}

struct SelectorCase {
  int selector;
  const char* expected;  // the entry of "x", or "" for an empty list
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// SelectorCase.
void PrintTo(const SelectorCase& c, std::ostream* os) { *os << "selector " << c.selector; }

class SelectorTest : public HeadwordsTest, public ::testing::WithParamInterface<SelectorCase> {};

TEST_P(SelectorTest, TakesThePresentDictionariesOfTheSet) {
  // One shared headword puts the whole selected set on a single line. Slots 0, 32 and 63 test the
  // edges of the ranges.
  for (const int slot : {0, 5, 32, 40, 63}) AddDictionary(slot, {"x"});
  CLemmaList list;
  EXPECT_EQ(list.GetListEx(GetParam().selector, "", 100), 0);
  const std::string expected = GetParam().expected;
  // ElementsAre("") would demand one blank line, not an empty list.
  if (expected.empty())
    EXPECT_THAT(Lines(list), IsEmpty());
  else
    EXPECT_THAT(Lines(list), ElementsAre(expected));
}

INSTANTIATE_TEST_SUITE_P(Selectors, SelectorTest,
                         ::testing::Values(SelectorCase{64, "x 32,40,63"},
                                           SelectorCase{65, "x 0,5"},
                                           SelectorCase{66, "x 0,5,32,40,63"},
                                           SelectorCase{67, "x 32,40"}, SelectorCase{63, "x 63"},
                                           SelectorCase{5, "x 5"}, SelectorCase{7, ""},
                                           SelectorCase{68, ""}, SelectorCase{-1, ""}),
                         [](const ::testing::TestParamInfo<SelectorCase>& info) {
                           // Test names may not contain a minus sign, so -1 becomes "Minus1".
                           const int s = info.param.selector;
                           return s < 0 ? "Minus" + std::to_string(-s) : std::to_string(s);
                         });

}  // namespace
}  // namespace headwords_test
