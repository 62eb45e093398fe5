// Head choice over prepared segment lists, with the real German adjective object: cut-off
// adjective endings, leading articles, numbers, brackets and possessive endings.

#include <gtest/gtest.h>

#include "editing/editnounshared.h"
#include "nountestsupport.h"

namespace {

using nountest::AddSegment;
using nountest::Segment;

// Runs head choice on hand-made segment lists and compares the segments afterwards, since choosing
// a head also edits the list: it marks the head, cuts adjective endings and removes a leading
// article. Rows go through one shared runner for nouns and proper nouns, so the two tables show
// where the classes differ. The last test calls SettleHead directly, varying its rules one at a
// time over a fixed list. Expected indexes refer to the list after the edit.
struct Seg {
  const char* text;
  int flags;
  const char* ending = "";
  int code = 0;
};

// The index and headGiven are what the caller passes to ChooseHead. The expected head is counted
// after removals: "der Tisch" gives 0 and not 1, because the article is gone by then.
struct HeadCase {
  const char* name;
  std::vector<Seg> given;
  int index;  // the caller's head, -1 when none
  int headGiven;
  int head;
  std::vector<Seg> expected;
};

template <class EditClass>
void RunHeadCases(int partOfSpeech, const std::vector<HeadCase>& cases) {
  for (const HeadCase& c : cases) {
    SCOPED_TRACE(c.name);
    // ChooseHead changes the segments in place, so a row can't reuse the word of the one before.
    const auto word = nountest::GermanWord(partOfSpeech);
    for (const Seg& s : c.given) AddSegment(*word, s.text, s.flags);
    nountest::HookLog log;
    EditClass editWord(word.get(), log);
    EXPECT_EQ(editWord.ChooseHead(c.index, 0, c.headGiven), c.head);
    // The sizes must agree before the loop, which indexes the expected list by the positions of
    // the actual one.
    ASSERT_EQ(word->m_Segments.GetSize(), static_cast<int>(c.expected.size()));
    for (int i = 0; i < word->m_Segments.GetSize(); ++i) {
      const CMultiwordPart& got = Segment(*word, i);
      const Seg& want = c.expected[static_cast<std::size_t>(i)];
      EXPECT_EQ(got.m_Text, want.text) << i;
      EXPECT_EQ(got.m_Flags, want.flags) << i;
      EXPECT_EQ(got.m_Text3, want.ending) << i;
      EXPECT_EQ(got.m_Value, want.code) << i;
    }
    word->DeleteAllMultiwordParts();
  }
}

TEST(NounHead, ChoosesTheNounOfTheHeadword) {
  // How to read a row: "schwarzes Brett" becomes "schwarz" with the cut "es" in m_Text3, code 4
  // and flags 0x42, and "Brett" gets 1 as the head. Words that are not the head get 2. These bits
  // are added to what was there, so the glued "E" goes from 8 to 10. In the last row the hyphen
  // becomes the head although it is punctuation: 0x808 turns into 9, which keeps 8, adds 1 and
  // drops 0x800.
  RunHeadCases<nountest::TestNoun>(
      1, {
             {"adjective ending cut off",
              {{"schwarzes", 0}, {"Brett", 0}},
              -1,
              0,
              1,
              {{"schwarz", 0x42, "es", 4}, {"Brett", 1}}},
             {"leading article removed", {{"der", 0x20}, {"Tisch", 0}}, -1, 0, 0, {{"Tisch", 1}}},
             {"article alone leaves no head", {{"die", 0x20}}, -1, 0, -1, {}},
             {"word before a number",
              {{"Kanal", 0}, {"Plus", 0}, {"5", 0x2000}},
              -1,
              0,
              1,
              {{"Kanal", 2}, {"Plus", 1}, {"5", 0x2000}}},
             {"word before a number mark",
              {{"Haus", 0}, {"num1", 0}},
              -1,
              0,
              0,
              {{"Haus", 1}, {"num1", 2}}},
             {"word before the marks of two numbers",
              {{"Zimmer", 0}, {"NUM", 0}, {"und", 0}, {"num2", 0}},
              -1,
              0,
              0,
              {{"Zimmer", 1}, {"NUM", 2}, {"und", 2}, {"num2", 2}}},
             {"word before a preposition",
              {{"Hals", 0}, {"über", 0x10}, {"Kopf", 0}},
              -1,
              0,
              0,
              {{"Hals", 1}, {"über", 0x10}, {"Kopf", 2}}},
             {"word before a bracket that closes at the end",
              {{"Haus", 0}, {"(", 0x1008}, {"alt", 0}, {")", 0x200}},
              -1,
              0,
              0,
              {{"Haus", 1}, {"(", 0x1008}, {"alt", 2}, {")", 0x200}}},
             {"possessive ending skipped",
              {{"Children", 0}, {"'s", 0x400}},
              -1,
              0,
              0,
              {{"Children", 1}, {"'s", 0x400}}},
             {"apostrophe skipped",
              {{"Lords", 0}, {"'", 0x400}},
              -1,
              0,
              0,
              {{"Lords", 1}, {"'", 0x400}}},
             {"glued word keeps its glue",
              {{"E", 8}, {"-", 0x808}, {"Mail", 0}},
              -1,
              0,
              2,
              {{"E", 10}, {"-", 0x808}, {"Mail", 1}}},
             {"ending cut before the caller's head",
              {{"rotes", 0}, {"Haus", 1}, {"Berlin", 0}},
              1,
              1,
              1,
              {{"rot", 0x42, "es", 4}, {"Haus", 1}, {"Berlin", 2}}},
             {"no ending cut after the head",
              {{"Haus", 1}, {"rotes", 0}, {"Dach", 0}},
              0,
              1,
              0,
              {{"Haus", 1}, {"rotes", 0}, {"Dach", 2}}},
             {"segments after the head lose their ending",
              {{"Haus", 1}, {"alt", 0x42, "es"}},
              0,
              1,
              0,
              {{"Haus", 1}, {"alt", 0x02}}},
             {"adjective before a placeholder stays whole",
              {{"rotes", 0}, {"acc", 0x80}},
              -1,
              0,
              1,
              {{"rotes", 2}, {"acc", 1}}},
             {"nothing but punctuation: the last segment",
              {{"in", 0x10}, {"-", 0x808}},
              -1,
              0,
              1,
              {{"in", 0x10}, {"-", 9}}},
         });
}

// Read against the noun table, the same inputs part ways in three places. "rotes" before the
// placeholder "acc" is cut here and stays whole there. Before a head given by the caller nothing
// is cut and "rotes" keeps flags 0, where the noun cuts it. For "Lords" with an apostrophe the
// noun goes back to the word, head 0, while the proper noun takes the last segment, head 1. The
// cut in "Schwarzes Meer" and the removal of the article are common to both.
TEST(ProperNounHead, DiffersInThreeRules) {
  RunHeadCases<nountest::TestProperNoun>(
      2, {
             {"adjective ending cut off",
              {{"Schwarzes", 0}, {"Meer", 0}},
              -1,
              0,
              1,
              {{"Schwarz", 0x42, "es", 4}, {"Meer", 1}}},
             {"adjective before a placeholder is cut",
              {{"rotes", 0}, {"acc", 0x80}},
              -1,
              0,
              1,
              {{"rot", 0x42, "es", 4}, {"acc", 1}}},
             {"no cut before the caller's head",
              {{"rotes", 0}, {"Haus", 1}},
              1,
              1,
              1,
              {{"rotes", 0}, {"Haus", 1}}},
             {"last segment without backward search",
              {{"Lords", 0}, {"'", 0x400}},
              -1,
              0,
              1,
              {{"Lords", 2}, {"'", 1}}},
             {"leading article removed", {{"die", 0x20}, {"Elbe", 0}}, -1, 0, 0, {{"Elbe", 1}}},
         });
}

}  // namespace

namespace {

// The last step every class's head choice shares, over segments its own pass marked.
TEST(SettleHead, LeadingArticleFallbackHeadAndEndingsBehindTheHeadFollowTheRules) {
  using Endings = nounshared::HeadRules::EndingsAfterHead;
  // No segment is marked head yet; "beau" and "vieux" carry endings, one on each side of "de".
  const std::vector<Seg> given = {{"le", kSegArticle},     {"16", kSegPlain},
                                  {"bal", kSegPlain},      {"beau", kSegEnding | kSegPlain},
                                  {"de", kSegPreposition}, {"vieux", kSegEnding | kSegPlain}};
  // The head and the endings use positions after the settle. With the article removed, "16" is 0,
  // "beau" is 2 and "vieux" is 4; with it kept, they are 1, 3 and 5.
  struct Case {
    const char* name;
    nounshared::HeadRules rules;
    int head;
    int segments;
    std::vector<bool> endings;  // which segments keep kSegEnding, after the settle
  };
  const nounshared::HeadRules german = nounshared::kNounRules;
  // The rule sets build on one another, so a row differs from the one above it only by the rules
  // set in between.
  nounshared::HeadRules firstOpen = german;
  firstOpen.fallbackFirstOpen = true;
  nounshared::HeadRules french = firstOpen;
  // With the head at "16", both adjectives lie behind it. The cut starts at "de", so "beau" keeps
  // its ending and "vieux" loses it; under the plain first-open rules both lose theirs.
  french.endingsAfterHead = Endings::kCutFromPreposition;
  nounshared::HeadRules kept = french;
  kept.endingsAfterHead = Endings::kKept;
  // The article stays at index 0, and the search for the first open segment passes over it to "16"
  // at 1. This is the only row with six segments.
  kept.keepLeadingArticle = true;
  const Case cases[] = {
      // The last word segment; nothing behind it.
      {"noun", german, 4, 5, {false, false, true, false, false}},
      {"first open segment", firstOpen, 0, 5, {false, false, false, false, false}},
      {"French noun", french, 0, 5, {false, false, true, false, false}},
      {"French proper noun", kept, 1, 6, {false, false, false, true, false, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto word = nountest::GermanWord(1);
    for (const Seg& s : given) AddSegment(*word, s.text, s.flags);
    // In the German row the head is "vieux" itself, and its ending mark goes too, while "beau" in
    // front of the head keeps its own.
    EXPECT_EQ(nounshared::SettleHead(word.get(), c.rules), c.head);
    ASSERT_EQ(word->m_Segments.GetSize(), c.segments);
    EXPECT_TRUE(Segment(*word, c.head).m_Flags & kSegHead);
    for (int i = 0; i < c.segments; ++i)
      EXPECT_EQ((Segment(*word, i).m_Flags & kSegEnding) != 0, c.endings[i]) << i;
  }
  // No word at all and a word made only of an article both answer -1, so a caller must check the
  // result before using it as an index.
  EXPECT_EQ(nounshared::SettleHead(nullptr, german), -1);
  const auto onlyArticle = nountest::GermanWord(1);
  AddSegment(*onlyArticle, "der", kSegArticle);
  EXPECT_EQ(nounshared::SettleHead(onlyArticle.get(), german), -1);
}

}  // namespace
