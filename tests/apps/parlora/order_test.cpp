// The order of an entry's senses and translations, run as a process: every view and every
// export gives them in the order the demo source has them ("suchen": look, search, seek;
// "Haus": the building before the family), translations with subject areas first.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "parlorarun.h"

namespace {

using parloratest::ParloraRunner;
using parloratest::ReadFile;
using parloratest::RunResult;

// True when the words stand in text in this order.
::testing::AssertionResult InOrder(const std::string& text, const std::vector<std::string>& words) {
  std::size_t at = 0;
  for (const std::string& word : words) {
    const std::size_t found = text.find(word, at);
    if (found == std::string::npos)
      return ::testing::AssertionFailure() << "\"" << word << "\" not in order in:\n" << text;
    at = found + word.size();
  }
  return ::testing::AssertionSuccess();
}

const std::vector<std::string> kSuchen = {">look<", ">search<", ">seek<"};
const std::vector<std::string> kHaus = {"Geb",     ">building<",  ">house<",
                                        "Familie", ">household<", ">family<"};

TEST(ParloraOrder, EveryViewAndExportGivesTheSourcesOrder) {
  const ParloraRunner parlora;
  const RunResult look = parlora.Run({"look", "suchen", "Haus"});
  ASSERT_EQ(look.status, 0) << look.err;
  EXPECT_TRUE(InOrder(look.out, {"«look»", "«search»", "«seek»", "Gebäude", "«building»", "«house»",
                                 "Familie", "«household»", "«family»"}));

  EXPECT_EQ(parlora.Run({"words", "suchen"}).out, "look\nsearch\nseek\n");
  EXPECT_EQ(parlora.Run({"words", "Haus"}).out, "building\nhouse\nhousehold\nfamily\n");

  const RunResult xml = parlora.Run({"xml", "suchen", "Haus"});
  EXPECT_TRUE(InOrder(xml.out, kSuchen));
  EXPECT_TRUE(InOrder(xml.out, kHaus));

  for (const char* dialect : {"plain", "tei", "tm"}) {
    const RunResult run =
        parlora.Run({"export", "--dialect", dialect, "suchen", "Haus", "--out", "e.xml"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string text = ReadFile(parlora.Path("e.xml"));
    EXPECT_TRUE(InOrder(text, kSuchen)) << dialect;
    EXPECT_TRUE(InOrder(text, kHaus)) << dialect;
  }

  ASSERT_EQ(parlora.Run({"look", "Haus", "--html", "haus.html"}).status, 0);
  EXPECT_TRUE(InOrder(ReadFile(parlora.Path("haus.html")), kHaus));

  // The entry dialog shows the fields in the same order.
  const RunResult edit = parlora.Run({"edit", "suchen"}, "no\n");
  EXPECT_EQ(edit.status, 0) << edit.err;
  const RunResult copied = parlora.Run({"edit", "suchen"}, "yes\nescape\n");
  EXPECT_TRUE(InOrder(copied.out, {"|look]", "|search]", "|seek]"})) << copied.out;
}

// A copy saved in the user's dictionary keeps the order, and so do the views of it.
TEST(ParloraOrder, ASavedCopyKeepsTheOrder) {
  const ParloraRunner parlora;
  ASSERT_EQ(parlora.Run({"edit", "suchen"}, "yes\nclick 1\n").status, 0);
  const RunResult again = parlora.Run({"edit", "suchen"}, "click 1\n");
  ASSERT_EQ(again.status, 0);
  EXPECT_NE(again.out.find("Saved."), std::string::npos) << again.out;
  const RunResult xml = parlora.Run({"xml", "suchen"});
  EXPECT_TRUE(InOrder(xml.out, kSuchen));
  EXPECT_EQ(parlora.Run({"words", "suchen"}).out, "look\nsearch\nseek\n");
}

}  // namespace
