// The rule that breaks a paragraph into lines, at the exact limits of the width: a line as
// wide as the area, one character more, a word wider than the area, letters that take two
// UTF-8 bytes and characters that take two cells, blanks at the ends.

#include "platform/richtext/linebreaks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace richtext_linebreaks_test {

using richtext::BreakLines;
using richtext::CellWidth;

// The lines as texts, the blanks they break at included, each ended by '|'.
std::u32string Broken(std::u32string_view text, int width) {
  std::u32string out;
  for (const richtext::LineSpan& line : BreakLines(text, width))
    out += std::u32string(text.substr(line.start, line.end - line.start)) + U"|";
  return out;
}

// The UTF-8 bytes of a text: more than its cells where a letter is beyond ASCII.
std::size_t Utf8Bytes(std::u32string_view text) {
  std::size_t n = 0;
  for (const char32_t ch : text) n += ch < 0x80 ? 1 : ch < 0x800 ? 2 : ch < 0x10000 ? 3 : 4;
  return n;
}

struct Case {
  const char* name;
  std::u32string text;
  int width;
  std::u32string lines;
};

const Case kCases[] = {
    {"as wide as the area: one line", U"abcde", 5, U"abcde|"},
    {"one more: the word is cut at the edge", U"abcdef", 5, U"abcde|f|"},
    {"two words as wide as the area", U"ab cd", 5, U"ab cd|"},
    {"a blank right at the edge ends the line", U"abcde fg", 5, U"abcde |fg|"},
    {"the word that does not fit goes down whole", U"abc defg", 5, U"abc |defg|"},
    {"a blank inside the edge, the next word one too long", U"abcd ef", 5, U"abcd |ef|"},
    {"a word wider than the area starts a line and is cut", U"ab cdefghijk", 5, U"ab |cdefg|hijk|"},
    {"a run of blanks is where the line breaks", U"ab   cd", 4, U"ab   |cd|"},
    {"blanks after the last word take no room", U"abcde   ", 5, U"abcde   |"},
    {"blanks after a word at the edge stay on its line", U"abcde   fg", 5, U"abcde   |fg|"},
    {"leading blanks stay; the word keeps whole", U"   abcde", 5, U"   |abcde|"},
    {"a tab is a blank", U"abc\tdefg", 5, U"abc\t|defg|"},
    {"a no-break space binds", U"xy ab\u00A0cd", 6, U"xy |ab\u00A0cd|"},
    {"an empty paragraph is one line", U"", 5, U"|"},
    {"no width: one line", U"abcdef ghij", 0, U"abcdef ghij|"},
    {"a width of one", U"ab c", 1, U"a|b |c|"},
    // Letters of two UTF-8 bytes count one cell each.
    {"umlauts as wide as the area", U"Gr\u00F6\u00DFe", 5, U"Gr\u00F6\u00DFe|"},
    {"umlauts and a word after them", U"Gr\u00F6\u00DFe Ma\u00DF", 5,
     U"Gr\u00F6\u00DFe |Ma\u00DF|"},
    {"umlauts one more", U"\u00E4\u00F6\u00FC\u00DF\u00C4\u00D6", 5,
     U"\u00E4\u00F6\u00FC\u00DF\u00C4|\u00D6|"},
    // East Asian characters take two cells and never straddle the edge.
    {"wide characters as wide as the area", U"\u4E2D\u6587", 4, U"\u4E2D\u6587|"},
    {"a wide character one cell too wide goes down", U"ab\u4E2D\u6587", 5, U"ab\u4E2D|\u6587|"},
    {"wide words at blanks", U"\u4E2D\u6587 \u5B57", 4, U"\u4E2D\u6587 |\u5B57|"},
    {"a wide character wider than the area keeps its own line", U"\u4E2Da", 1, U"\u4E2D|a|"},
    {"a combining mark stays with its letter at the edge", U"abcde\u0301f", 5, U"abcde\u0301|f|"},
    {"an emoji takes two cells", U"abcd\U0001F600", 5, U"abcd|\U0001F600|"},
};

TEST(RichTextLineBreaks, BreakAtBlanksAndCutOnlyAWordWiderThanTheArea) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Broken(c.text, c.width), c.lines);
    // The lines cover the text, one after the other.
    const auto lines = BreakLines(c.text, c.width);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front().start, 0u);
    EXPECT_EQ(lines.back().end, c.text.size());
    for (std::size_t i = 1; i < lines.size(); ++i) EXPECT_EQ(lines[i].start, lines[i - 1].end);
  }
}

// What a line shows (the blanks it breaks at left out) fits the width, unless one character
// alone is wider; a byte count would have broken the umlauts early.
TEST(RichTextLineBreaks, EveryLineFitsInCellsNotBytes) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    if (c.width < 1) continue;
    for (const richtext::LineSpan& line : BreakLines(c.text, c.width)) {
      std::size_t end = line.end;
      while (end > line.start && (c.text[end - 1] == U' ' || c.text[end - 1] == U'\t')) --end;
      int cells = 0;
      for (std::size_t i = line.start; i < end; ++i) cells += CellWidth(c.text[i]);
      if (end - line.start > 1) {
        EXPECT_LE(cells, c.width);
      }
    }
  }
  const std::u32string umlauts = U"Gr\u00F6\u00DFe";
  EXPECT_GT(Utf8Bytes(umlauts), 5u);
  EXPECT_EQ(BreakLines(umlauts, 5).size(), 1u);
}

TEST(RichTextLineBreaks, CellWidths) {
  const struct {
    char32_t ch;
    int cells;
  } cases[] = {
      {U'a', 1},      {U'\u00E4', 1}, {U'\u20AC', 1},     {U'\u00A0', 1},     {U'\t', 1},
      {U'\u0301', 0}, {U'\u200B', 0}, {U'\u4E2D', 2},     {U'\uAC00', 2},     {U'\uFF21', 2},
      {U'\u3002', 2}, {U'\uFF61', 1}, {U'\U0001F600', 2}, {U'\U00020000', 2}, {U'\u2014', 1},
  };
  for (const auto& c : cases) EXPECT_EQ(CellWidth(c.ch), c.cells) << static_cast<unsigned>(c.ch);
}

}  // namespace richtext_linebreaks_test
