// The one reader and writer of the notation's elements.

#include "lexicon/text/notationelements.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(NotationElements, QuotedWordsReadBackTheSame) {
  // Words that begin or end with a quote are the hard cases, because their doubled quotes touch
  // the enclosing pair. A lone ' becomes four quotes: dropping the outer two leaves '', which
  // undoubles to ' again.
  for (const char* word : {"Haus", "", "Ku'damm", "l'", "'", "''", "a''b", "it's'"}) {
    const std::string element = notation::Quoted(word);
    EXPECT_EQ(element.front(), '\'');
    EXPECT_EQ(element.back(), '\'');
    EXPECT_EQ(notation::Unquoted(element), word) << element;
  }
  EXPECT_EQ(notation::Quoted("O'Higgins"), "'O''Higgins'");
}

TEST(NotationElements, DoublingAndUndoubling) {
  EXPECT_EQ(notation::Doubled("a'b''c"), "a''b''''c");
  // Undoubling is a single pass: four quotes shrink to two, and a second pass would wrongly merge
  // those into one.
  EXPECT_EQ(notation::Undoubled("a''b''''c"), "a'b''c");
  EXPECT_EQ(notation::Undoubled("'''"), "''");           // pairs from the left, the odd one stays
  EXPECT_EQ(notation::Undoubled("Ku'damm"), "Ku'damm");  // written before doubling: as it was
}

TEST(NotationElements, UnquotedNeedsBothQuotes) {
  EXPECT_EQ(notation::Unquoted("'it''s'"), "it's");
  // Doubled quotes are undone even when no enclosing pair is there to remove.
  EXPECT_EQ(notation::Unquoted("it''s"), "it's");
  // An opening quote without its partner counts as text and stays, yet a lone quote, being first
  // and last character at once, reads as empty.
  EXPECT_EQ(notation::Unquoted("'abc"), "'abc");
  EXPECT_EQ(notation::Unquoted("'"), "");
}

TEST(NotationElements, StripWrapperTakesTheMarkAndItsParenthesis) {
  const struct {
    const char* text;
    notation::Wrappers which;
    bool stripped;
    const char* rest;
  } cases[] = {
      {"ui('trousers')", notation::Wrappers::kUiAndUif, true, "'trousers'"},
      {"uif(x)", notation::Wrappers::kUiAndUif, true, "x"},
      {"uif(x)", notation::Wrappers::kUiOnly, false, "uif(x)"},
      {"ui(", notation::Wrappers::kUiAndUif, true, ""},
      {"uif(", notation::Wrappers::kUiAndUif, true, ""},
      {"ui()", notation::Wrappers::kUiAndUif, true, ""},
      {"ui(abc", notation::Wrappers::kUiAndUif, true, "abc"},  // open: no letter is lost
      {"ui", notation::Wrappers::kUiAndUif, false, "ui"},
      {"'ui(x)'", notation::Wrappers::kUiAndUif, false, "'ui(x)'"},
      {"", notation::Wrappers::kUiAndUif, false, ""},
  };
  for (const auto& c : cases) {
    // StripWrapper edits its argument in place, so each case needs its own copy.
    std::string text = c.text;
    EXPECT_EQ(notation::StripWrapper(text, c.which), c.stripped) << c.text;
    // Checked after a refusal too: when the result is false, the text must be unchanged.
    EXPECT_EQ(text, c.rest) << c.text;
  }
  EXPECT_EQ(notation::Wrapped("'x'"), "ui('x')");
}

TEST(NotationElements, SegmentWords) {
  // Both layers come off, wrapper first: ui('l''eau') gives 'l''eau', then l'eau. Either layer may
  // be absent.
  EXPECT_EQ(notation::SegmentWord("ui('l''eau')"), "l'eau");
  EXPECT_EQ(notation::SegmentWord("ui(x)"), "x");
  EXPECT_EQ(notation::SegmentWord("'a''b'"), "a'b");
  EXPECT_EQ(notation::SegmentWord("plain"), "plain");
  EXPECT_EQ(notation::SegmentWord("ui("), "");
}

}  // namespace
