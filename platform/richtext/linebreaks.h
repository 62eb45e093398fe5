#pragma once
// Where a paragraph breaks into lines no wider than the text area: after the last run of
// blanks that lets the line fit, and a word wider than the area cut where the area ends.
// Widths count the cells a character takes at a terminal: two for an East Asian wide
// character, none for a combining mark, one for any other.

#include <cstddef>
#include <string_view>
#include <vector>

namespace richtext {

// One line of a paragraph: [start, end) of its characters. The spans cover the paragraph,
// each ending where the next begins: the blanks a line breaks at end it and take no room
// (they are not shown), so that the next line starts at a word.
struct LineSpan {
  std::size_t start = 0;
  std::size_t end = 0;
  bool operator==(const LineSpan&) const = default;
};

// The lines of `text` at most `width` cells wide, without counting the blanks a line ends
// with; width < 1 keeps the text on one line. A line holds at least one character, so a
// character wider than the area still goes on a line of its own. Blanks are ' ' and the
// tab; a no-break space binds the words beside it.
std::vector<LineSpan> BreakLines(std::u32string_view text, int width);

// The cells `ch` takes: 0, 1 or 2.
int CellWidth(char32_t ch);

}  // namespace richtext
