#include "lexicon/words/listwalk.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "lexicon/conditions/termlists.h"

namespace {

// Heads of the first count elements, split one rest after another.
std::vector<std::string> BySplitting(const std::string& list, int count) {
  std::vector<std::string> heads;
  std::string rest = list;
  for (int i = 0; i < count; ++i) {
    std::string head, tail;
    SplitListHead(rest, head, tail);
    rest = tail;
    heads.push_back(head);
  }
  return heads;
}

std::vector<std::string> ByWalking(const std::string& list, int count) {
  std::vector<std::string> heads;
  ListWalk walk(list);
  std::string head = "left over";
  for (int i = 0; i < count; ++i) {
    walk.Next(head);
    heads.push_back(head);
  }
  return heads;
}

// Walked past its end as the word readers do (they walk as many elements as they counted,
// and a damaged text counts more than it splits), a list gives the heads the splits give.
TEST(ListWalk, GivesTheHeadsOfRepeatedSplits) {
  const std::vector<std::string> lists = {
      "",
      "[]",
      "acc",
      "[acc]",
      "[nom,acc,dat]",
      "[nom|acc]",
      "[nom,acc|dat]",
      "[p(an),pc(auf)]",
      "[obj(n(acc)),iobj(p(to),np)]",
      "[subj('|',x),'a,b',c]",
      "['x'|'y',z]",
      "[a&b,c]",
      "[a,b&c]",
      "[[a,b],[c]]",
      "[a,,b]",
      "[a,]",
      "[,a]",
      "[a,b",
      "[a",
      "[",
      "[a]b",
      "[a],b]",
      "[']",
      "['a]",
      "[a'|'b|c]",
      "[(a,b)]",
      "[a)]",
      "[a|b|c]",
      "[\"x,y\",z]",
      "[n,n,acc]",
  };
  for (const std::string& list : lists) {
    const int count = CountListItems(list) + 2;
    EXPECT_EQ(ByWalking(list, count), BySplitting(list, count)) << list;
  }
}

// The same on every text of up to six of the notation's bytes that begins a list.
TEST(ListWalk, AgreesWithTheSplitsOnShortTexts) {
  const std::string bytes = "[](),|&'\"a";
  std::vector<std::string> texts = {"["};
  for (std::size_t start = 0; start < texts.size(); ++start) {
    const std::string text = texts[start];
    const int count = CountListItems(text) + 2;
    ASSERT_EQ(ByWalking(text, count), BySplitting(text, count)) << text;
    if (text.size() < 6) {
      for (const char c : bytes) texts.push_back(text + c);
    }
  }
}

}  // namespace
