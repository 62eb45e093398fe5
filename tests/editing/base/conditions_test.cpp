// The conditions line of a translation's target word.

#include <gtest/gtest.h>

#include "lexicon/conditions/describer.h"
#include "support.h"

namespace edbase {
namespace {

using Calls = std::vector<std::string>;

// These tests check how a target word's conditions become one line of text. SetUp makes a German
// target owned by an English source, AddCondition hangs describers on the target, and each test
// renders it into a sink. Declared after the source, the target is destroyed before its owner.
class Conditions : public EditWordTest {
 protected:
  // The base SetUp comes first because it installs the word classes that MakeWord relies on.
  void SetUp() override {
    EditWordTest::SetUp();
    source = MakeWord(1, 1);
    target = MakeWord(1, 0);
    target->m_pOwner = source.get();
  }
  void AddCondition(const char* text) {
    CConditionDescriber* describer = target->NewConditionDescriber(nullptr, text);
    // A failed ASSERT only leaves this helper; the calling test runs on without the describer.
    ASSERT_NE(describer, nullptr);
    target->m_Describers.Add(describer);
  }
  std::unique_ptr<CWord> source;
  std::unique_ptr<CWord> target;
  RecordingSink sink;
};

TEST_F(Conditions, TextsAreJoinedBehindTheUnderlinedLabel) {
  AddCondition("pl");
  AddCondition("e");  // describes nothing: left out
  AddCondition("det(def,sg)");
  TestEditWord edit(target.get());
  edit.RenderConditions(&sink, 0);
  EXPECT_EQ(sink.calls, (Calls{"NL", "U1", "T:Bedingung", "U0",
                               "T:: ", "T:im Plural; mit definitem Artikel im Singular"}));
}

// The parentheses enclose the joined text, not the label.
TEST_F(Conditions, TheBracketFlagPutsTheTextInParentheses) {
  AddCondition("sg");
  TestEditWord edit(target.get());
  edit.m_ConditionsInBrackets = 1;
  edit.RenderConditions(&sink, 0);
  EXPECT_EQ(sink.calls, (Calls{"NL", "U1", "T:Bedingung", "U0", "T:: ", "T:(im Singular)"}));
}

// Describers exist but yield no text, so the bracketed label still signals a condition. A word
// with no describers writes nothing.
TEST_F(Conditions, ConditionsWithoutWordsShowTheLabelInBrackets) {
  AddCondition("e");
  AddCondition("");
  TestEditWord edit(target.get());
  edit.RenderConditions(&sink, 10000);
  EXPECT_EQ(sink.calls, (Calls{"NL", "T:[Condition]"}));
}

TEST_F(Conditions, AWordWithoutDescribersWritesNothing) {
  TestEditWord edit(target.get());
  edit.RenderConditions(&sink, 0);
  EXPECT_TRUE(sink.calls.empty());
}

TEST_F(Conditions, TheAttributeBlockWritesThemOnTheTargetSideOnly) {
  AddCondition("pl");
  TestEditWord edit(target.get());
  edit.RenderAttributes(&sink, kRenderTarget, 0, kShowDescription, 0);
  EXPECT_EQ(sink.calls, (Calls{"NL", "U1", "T:Bedingung", "U0", "T:: ", "T:im Plural"}));
  RecordingSink source;
  // Both masks are set, so only the missing target flag holds the line back.
  edit.RenderAttributes(&source, 0, kShowDescription, kShowDescription, 0);
  EXPECT_TRUE(source.calls.empty());
  RecordingSink hidden;  // target side without the description bit, not editable
  edit.RenderAttributes(&hidden, kRenderTarget, 0, 0, 0);
  EXPECT_TRUE(hidden.calls.empty());
}

}  // namespace
}  // namespace edbase
