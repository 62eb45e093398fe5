// List texts of the term notation and the joining of goals.

#include "lexicon/conditions/termlists.h"

#include <gtest/gtest.h>

#include "lexicon/conditions/goals.h"

namespace {

// Checks the text helpers that take term lists apart and join goals, mostly as rows of input and
// exact output. Lists stay plain text throughout, so the rows concentrate on commas and bars
// nested in brackets, parentheses or quotes, which must not separate elements. Both goal joins
// extend their first argument in place and are therefore run on separate copies. VariableCounter
// is the one helper here that keeps state between calls.
struct SplitCase {
  const char* list;
  const char* head;
  const char* rest;
};

// The rest of a well-formed list is a list again, so splitting can be repeated until [] remains. A
// head with an open & or '|' gets parentheses to stay one term outside the list, whereas 'a&b' and
// obj(n '|' fin) already are one. A missing closing bracket empties both results.
TEST(SplitListHead, HeadAndRestOfEachForm) {
  const SplitCase cases[] = {
      {"[a,b,c]", "a", "[b,c]"},
      {"[a|T]", "a", "[T]"},
      {"[b]", "b", "[]"},
      {"[]", "", "[]"},
      {"", "", "[]"},
      {"word", "word", "[]"},
      {"[a", "", ""},
      {"[f(a,b),c]", "f(a,b)", "[c]"},
      {"[[a,b],c]", "[a,b]", "[c]"},
      {"['a,b',c]", "'a,b'", "[c]"},
      {"[a & b,c]", "(a & b)", "[c]"},
      {"['a&b',c]", "'a&b'", "[c]"},
      {"[n '|' fin,c]", "(n '|' fin)", "[c]"},
      {"[obj(n '|' fin)]", "obj(n '|' fin)", "[]"},
  };
  for (const SplitCase& c : cases) {
    std::string head;
    std::string rest;
    SplitListHead(c.list, head, rest);
    EXPECT_EQ(head, c.head) << c.list;
    EXPECT_EQ(rest, c.rest) << c.list;
  }
}

TEST(CountListItems, CountsTopLevelElementsOutsideBothQuotes) {
  EXPECT_EQ(CountListItems(""), 0);
  EXPECT_EQ(CountListItems("[]"), 0);
  EXPECT_EQ(CountListItems("sg"), 1);
  EXPECT_EQ(CountListItems("[a]"), 1);
  EXPECT_EQ(CountListItems("[a,b,c]"), 3);
  EXPECT_EQ(CountListItems("[a|T]"), 2);
  EXPECT_EQ(CountListItems("[f(a,b),[c,d]]"), 2);
  EXPECT_EQ(CountListItems("['a,b',\"c,d\"]"), 2);
}

// -1 marks a missing closing parenthesis and is distinct from 0 for an empty frame. A restriction
// after a colon belongs to its slot and is not counted.
TEST(CountFrameSlots, ListsParenthesesAndDottedTexts) {
  EXPECT_EQ(CountFrameSlots(""), 0);
  EXPECT_EQ(CountFrameSlots("[]"), 0);
  EXPECT_EQ(CountFrameSlots("[subj(n),obj(n '|' fin)]"), 2);
  EXPECT_EQ(CountFrameSlots("[subj(n),obj(n) : human,iobj(n)]"), 3);
  EXPECT_EQ(CountFrameSlots("([a,b])"), 2);
  EXPECT_EQ(CountFrameSlots("([a,b]"), -1);
  EXPECT_EQ(CountFrameSlots("subj(n)"), 1);
  EXPECT_EQ(CountFrameSlots("subj(n).obj(n)"), 2);
}

TEST(ConsListItem, PutsTheHeadInFront) {
  EXPECT_EQ(ConsListItem("x", ""), "[x]");
  EXPECT_EQ(ConsListItem("x", "[]"), "[x]");
  EXPECT_EQ(ConsListItem("x", "[a,b]"), "[x,a,b]");
  EXPECT_EQ(ConsListItem("x", "a"), "[x,a]");
}

struct JoinCase {
  const char* goals;
  const char* goal;
  const char* conjunction;
  const char* disjunction;
};

// true vanishes from a conjunction but must stay in a disjunction, where dropping it would change
// the meaning. "(a),(b)" starts and ends with parentheses yet is not one group, so a new outer
// pair is needed, and the semicolon inside f(b;c) does not make its group a disjunction.
TEST(GoalJoining, ConjunctionsAndDisjunctionsExtendTheirOwnGroups) {
  const JoinCase cases[] = {
      {"", "a", "a", "a"},
      {"true", "a", "a", "(true;a)"},
      {"a", "true", "a", "(a;true)"},
      {"a", "b", "(a,b)", "(a;b)"},
      {"(a,b)", "c", "(a,b,c)", "((a,b);c)"},
      {"(a;b)", "c", "((a;b),c)", "(a;b;c)"},
      {"(a,b)", "(c,d)", "(a,b,c,d)", "((a,b);(c,d))"},
      {"(a;b)", "(c;d)", "((a;b),(c;d))", "(a;b;c;d)"},
      {"(a,f(b;c))", "d", "(a,f(b;c),d)", "((a,f(b;c));d)"},
      {"(a)", "b", "((a),b)", "(a;b)"},
      {"(a),(b)", "c", "((a),(b),c)", "((a),(b);c)"},
      {"a", "", "a", "a"},
  };
  for (const JoinCase& c : cases) {
    std::string conjunction = c.goals;
    AppendConjunct(conjunction, c.goal);
    EXPECT_EQ(conjunction, c.conjunction) << c.goals << " + " << c.goal;
    std::string disjunction = c.goals;
    AppendDisjunct(disjunction, c.goal);
    EXPECT_EQ(disjunction, c.disjunction) << c.goals << " + " << c.goal;
  }
}

// The number limits how many elements are taken: 2 of [a,b,c] gives (a,b), and 0 gives true, the
// neutral goal of a conjunction.
TEST(GoalJoining, ListConjunctionsAndFeatureLists) {
  EXPECT_EQ(ConjoinListItems(0, "[a,b]"), "true");
  EXPECT_EQ(ConjoinListItems(1, "[a,b]"), "a");
  EXPECT_EQ(ConjoinListItems(2, "[a,b,c]"), "(a,b)");
  EXPECT_EQ(ConjoinListItems(2, "[true,true]"), "true");
  EXPECT_EQ(JoinFeatureList(1, "[a]"), "[a]");
  EXPECT_EQ(JoinFeatureList(3, "[a,b,c]"), "a & (b,c)");
}

// Neighbouring operators share one blank, and none is added at either end of the text.
TEST(SpaceOperators, OneBlankOnEachSideNeverTwo) {
  EXPECT_EQ(SpaceOperators("a&b"), "a & b");
  EXPECT_EQ(SpaceOperators("a & b"), "a & b");
  EXPECT_EQ(SpaceOperators("&a^"), "& a ^");
  EXPECT_EQ(SpaceOperators("x(a&^b)"), "x(a & ^ b)");
  EXPECT_EQ(SpaceOperators("plain"), "plain");
}

TEST(Variables, EachCounterStartsAtOne) {
  VariableCounter first;
  EXPECT_EQ(first.NewVariable(), "A1");
  EXPECT_EQ(first.NewVariable(), "A2");
  VariableCounter second;
  EXPECT_EQ(second.NewVariable(), "A1");
}

}  // namespace
