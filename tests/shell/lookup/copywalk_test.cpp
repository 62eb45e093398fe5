// Which translation the look-up window copies for a right click on the entry display.

#include <gtest/gtest.h>

#include "shell/lookup/copywalk.h"

namespace {

struct WalkCase {
  int clicked;
  const char* expected;
};

TEST(CopyWalk, TheClickedPairOrTheNearestBeforeIt) {
  // Source field, translation field: Haus 2 -> house 4, Heim 6 -> home 8, Bau 10 -> building 12.
  CList<hvVokab, const hvVokab&> pairs;
  for (const auto& [source, translation, text] :
       {std::tuple{2, 4, "house"}, std::tuple{6, 8, "home"}, std::tuple{10, 12, "building"}}) {
    hvVokab pair;
    pair.sourceField = source;
    pair.translationField = translation;
    pair.translation = text;
    pairs.AddTail(pair);
  }
  const WalkCase cases[] = {
      {4, "house"},                        // the translation itself
      {3, "house"},                        // inside the pair
      {1, "house"},                        // before every pair: the first
      {2, "house"},                        // on the first source: no candidate yet
      {6, "house"},                        // on a later source: the candidate before it
      {7, "home"},                         // inside the second pair
      {9, "home"},                         // between pairs: the one before
      {12, "building"}, {20, "building"},  // after the last
  };
  for (const WalkCase& c : cases)
    EXPECT_EQ(TranslationAtField(pairs, c.clicked).str(), c.expected) << c.clicked;
  EXPECT_TRUE(TranslationAtField(CList<hvVokab, const hvVokab&>(), 3).IsEmpty());
}

}  // namespace
