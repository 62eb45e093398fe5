// A headword's display form (number placeholders in angle brackets) and back: what is shown
// and what a rename typed as shown stores.

#include "editing/headworddisplay.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Case {
  const char* stored;
  const char* shown;
};

// Each stored headword shows as `shown`, and `shown` typed back stores the headword again.
const Case kCases[] = {
    {"Haus", "Haus"},
    {"Haus num", "Haus <num>"},
    {"Haus num1", "Haus <num1>"},
    {"Haus num1 num2", "Haus <num1> <num2>"},
    {"Haus num1 Garten num2", "Haus <num1> Garten <num2>"},
    {"Haus num Garten", "Haus <num> Garten"},
    // A longer word that starts like a placeholder is no placeholder.
    {"Foo num10", "Foo num10"},
    {"Foo num1x", "Foo num1x"},
    {"Foo numb", "Foo numb"},
    {"Foo num10 num1", "Foo num10 <num1>"},
    {"Foo numeral num", "Foo numeral <num>"},
    {"num1", "num1"},  // no blank before it: the headword itself
};

TEST(HeadwordDisplay, PlaceholdersShowInBracketsAndComeBackAsTheyWereStored) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.stored);
    EXPECT_EQ(std::string(HeadwordWithNumberMarks(c.stored).GetString()), c.shown);
    EXPECT_EQ(std::string(HeadwordFromDisplay(c.shown, false).GetString()), c.stored);
    EXPECT_EQ(
        std::string(HeadwordFromDisplay(HeadwordWithNumberMarks(c.stored), false).GetString()),
        c.stored);
  }
}

TEST(HeadwordDisplay, BracketsInsideALongerWordStayAsTyped) {
  // Typed by hand, a bracketed placeholder glued to more letters is text of the headword.
  EXPECT_EQ(std::string(HeadwordFromDisplay("Fob <num1>0", false).GetString()), "Fob <num1>0");
  EXPECT_EQ(std::string(HeadwordFromDisplay("'hache", true).GetString()), "hache");
  EXPECT_EQ(std::string(HeadwordFromDisplay("'hache <num>", true).GetString()), "hache num");
}

}  // namespace
