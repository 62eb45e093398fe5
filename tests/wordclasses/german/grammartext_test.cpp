// The marks of the segmenter's solutions and the copy into a grammar buffer.

#include "wordclasses/german/grammartext.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(GermanGrammarText, ElevenMarksOfWhichSevenStartAPart) {
  const std::string marks = "#+\"<=()%~:_";
  for (const char c : marks) EXPECT_TRUE(germantext::IsSolutionMark(c)) << c;
  for (const char c : std::string("#+\"<=()")) EXPECT_TRUE(germantext::StartsPart(c)) << c;
  for (const char c : std::string("%~:_a")) EXPECT_FALSE(germantext::StartsPart(c)) << c;
  EXPECT_FALSE(germantext::IsSolutionMark('a'));
  EXPECT_FALSE(germantext::IsSolutionMark('\0'));
  EXPECT_FALSE(germantext::StartsPart('\0'));
}

TEST(GermanGrammarText, PutCutsToTheBuffer) {
  char out[germantext::kBuffer + 1];
  out[germantext::kBuffer] = 'G';  // guard byte after the grammar's buffer
  germantext::Put(out, std::string(300, 'a'));
  EXPECT_EQ(std::string(out).size(), germantext::kBuffer - 1);
  EXPECT_EQ(out[germantext::kBuffer], 'G');
  germantext::Put(out, static_cast<const char*>(nullptr));
  EXPECT_STREQ(out, "");
  germantext::Put(nullptr, "x");  // nothing to write to: nothing happens
}

}  // namespace
