#pragma once
// A row of cells for a terminal whose character set lacks some of them (a locale that is
// not UTF-8): a no-break space shows as a blank, a letter as its plain spelling ("ä" as
// "ae", "ß" as "ss", "é" as "e"), quotes and dashes as their ASCII look-alikes, anything
// else as '?'. A spelling longer than one cell takes its room from the row's blank runs to
// its right (a run keeps one blank), so frames and columns stay where they were; where the
// row has no such room the spelling is cut to its first letter.

#include <functional>
#include <string>
#include <vector>

#include "platform/termdisplay/canvas.h"

namespace termdisplay {

// The ASCII spelling of a character above 0x7E; "?" when there is none.
std::u32string PlainSpelling(char32_t ch);

struct NarrowedRow {
  std::vector<Cell> cells;    // as many as the row had
  std::vector<int> columnOf;  // the cell each of the row's cells moved to
};

// `shows` answers whether the terminal can show a character above 0x7E as it is.
NarrowedRow NarrowRow(const std::vector<Cell>& row, const std::function<bool(char32_t)>& shows);

}  // namespace termdisplay
