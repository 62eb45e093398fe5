/*
 * Rewrites one row of cells so that a terminal with a smaller character set can show it, without
 * changing the row's width. NarrowRow first counts the spare blanks to the right of each cell,
 * then walks left to right, copying what the terminal shows and replacing the rest with
 * PlainSpelling's text. Cells that a longer spelling adds are a debt, paid back by dropping spare
 * blanks further on.
 */
#include "platform/termdisplay/narrowrow.h"

#include <cstddef>
#include <utility>

namespace termdisplay {
namespace {

// Each text must hold at least one character: NarrowRow counts its length less one as extra cells,
// so an empty text would make the debt negative and shift the row.
struct Spelling {
  char32_t ch;
  const char32_t* text;
};

// Windows-1252's letters and signs beyond ASCII (what the system's texts hold), and the
// lines the display draws boxes with.
constexpr Spelling kSpellings[] = {
    {U'\u00A0', U" "},   {U'\u00A1', U"!"},   {U'\u00A2', U"c"},  {U'\u00A3', U"L"},
    {U'\u00A5', U"Y"},   {U'\u00A6', U"|"},   {U'\u00A7', U"S"},  {U'\u00A8', U"\""},
    {U'\u00A9', U"(c)"}, {U'\u00AA', U"a"},   {U'\u00AB', U"<<"}, {U'\u00AC', U"-"},
    {U'\u00AD', U"-"},   {U'\u00AE', U"(R)"}, {U'\u00AF', U"-"},  {U'\u00B0', U"o"},
    {U'\u00B1', U"+-"},  {U'\u00B2', U"2"},   {U'\u00B3', U"3"},  {U'\u00B4', U"'"},
    {U'\u00B5', U"u"},   {U'\u00B6', U"P"},   {U'\u00B7', U"."},  {U'\u00B8', U","},
    {U'\u00B9', U"1"},   {U'\u00BA', U"o"},   {U'\u00BB', U">>"}, {U'\u00BC', U"1/4"},
    {U'\u00BD', U"1/2"}, {U'\u00BE', U"3/4"}, {U'\u00BF', U"?"},  {U'\u00C0', U"A"},
    {U'\u00C1', U"A"},   {U'\u00C2', U"A"},   {U'\u00C3', U"A"},  {U'\u00C4', U"Ae"},
    {U'\u00C5', U"A"},   {U'\u00C6', U"AE"},  {U'\u00C7', U"C"},  {U'\u00C8', U"E"},
    {U'\u00C9', U"E"},   {U'\u00CA', U"E"},   {U'\u00CB', U"E"},  {U'\u00CC', U"I"},
    {U'\u00CD', U"I"},   {U'\u00CE', U"I"},   {U'\u00CF', U"I"},  {U'\u00D0', U"D"},
    {U'\u00D1', U"N"},   {U'\u00D2', U"O"},   {U'\u00D3', U"O"},  {U'\u00D4', U"O"},
    {U'\u00D5', U"O"},   {U'\u00D6', U"Oe"},  {U'\u00D7', U"x"},  {U'\u00D8', U"O"},
    {U'\u00D9', U"U"},   {U'\u00DA', U"U"},   {U'\u00DB', U"U"},  {U'\u00DC', U"Ue"},
    {U'\u00DD', U"Y"},   {U'\u00DE', U"Th"},  {U'\u00DF', U"ss"}, {U'\u00E0', U"a"},
    {U'\u00E1', U"a"},   {U'\u00E2', U"a"},   {U'\u00E3', U"a"},  {U'\u00E4', U"ae"},
    {U'\u00E5', U"a"},   {U'\u00E6', U"ae"},  {U'\u00E7', U"c"},  {U'\u00E8', U"e"},
    {U'\u00E9', U"e"},   {U'\u00EA', U"e"},   {U'\u00EB', U"e"},  {U'\u00EC', U"i"},
    {U'\u00ED', U"i"},   {U'\u00EE', U"i"},   {U'\u00EF', U"i"},  {U'\u00F0', U"d"},
    {U'\u00F1', U"n"},   {U'\u00F2', U"o"},   {U'\u00F3', U"o"},  {U'\u00F4', U"o"},
    {U'\u00F5', U"o"},   {U'\u00F6', U"oe"},  {U'\u00F7', U"/"},  {U'\u00F8', U"o"},
    {U'\u00F9', U"u"},   {U'\u00FA', U"u"},   {U'\u00FB', U"u"},  {U'\u00FC', U"ue"},
    {U'\u00FD', U"y"},   {U'\u00FE', U"th"},  {U'\u00FF', U"y"},  {U'\u0152', U"OE"},
    {U'\u0153', U"oe"},  {U'\u0160', U"S"},   {U'\u0161', U"s"},  {U'\u0178', U"Y"},
    {U'\u017D', U"Z"},   {U'\u017E', U"z"},   {U'\u0192', U"f"},  {U'\u02C6', U"^"},
    {U'\u02DC', U"~"},   {U'\u2013', U"-"},   {U'\u2014', U"--"}, {U'\u2018', U"'"},
    {U'\u2019', U"'"},   {U'\u201A', U","},   {U'\u201C', U"\""}, {U'\u201D', U"\""},
    {U'\u201E', U"\""},  {U'\u2020', U"+"},   {U'\u2021', U"+"},  {U'\u2022', U"*"},
    {U'\u2026', U"..."}, {U'\u2030', U"%"},   {U'\u2039', U"<"},  {U'\u203A', U">"},
    {U'\u20AC', U"EUR"}, {U'\u2122', U"TM"},  {U'\u2500', U"-"},  {U'\u2502', U"|"},
    {U'\u250C', U"+"},   {U'\u2510', U"+"},   {U'\u2514', U"+"},  {U'\u2518', U"+"},
};

// A blank that a longer spelling may take: one of a run of blanks that is not its last.
bool IsSpare(const std::vector<Cell>& row, std::size_t i) {
  return row[i].ch == U' ' && i + 1 < row.size() && row[i + 1].ch == U' ';
}

}  // namespace

std::u32string PlainSpelling(char32_t ch) {
  for (const Spelling& s : kSpellings)
    if (s.ch == ch) return s.text;
  return U"?";
}

NarrowedRow NarrowRow(const std::vector<Cell>& row, const std::function<bool(char32_t)>& shows) {
  const std::size_t n = row.size();
  // spareFrom[i]: the spare blanks at i and to its right.
  std::vector<int> spareFrom(n + 1, 0);
  // Filled from the right, as each count builds on its neighbour's. The row "ä  |" has one spare
  // blank, at index 1, so the counts are 1, 1, 0, 0 and a closing 0.
  for (std::size_t i = n; i-- > 0;) spareFrom[i] = spareFrom[i + 1] + (IsSpare(row, i) ? 1 : 0);

  NarrowedRow out;
  out.cells.reserve(n);
  out.columnOf.assign(n, 0);
  int owed = 0;  // cells taken by longer spellings, not yet given back by spare blanks
  for (std::size_t i = 0; i < n; ++i) {
    const Cell& cell = row[i];
    // Set before the cell is handled, so a dropped blank also gets a column: that of the next cell
    // written. For "ä  |" turned into "ae |" the columns are 0, 2, 2, 3.
    out.columnOf[i] = static_cast<int>(out.cells.size());
    if (owed > 0 && IsSpare(row, i)) {
      --owed;
      continue;
    }
    if (cell.ch <= 0x7E || shows(cell.ch)) {
      out.cells.push_back(cell);
      continue;
    }
    std::u32string text = PlainSpelling(cell.ch);
    const int extra = static_cast<int>(text.size()) - 1;
    // Blanks already owed to earlier spellings are not offered again. This keeps the debt no
    // larger than the spare blanks still ahead, so it is zero at the end of the row. In "ä |" the
    // single blank is not spare, so extra 1 exceeds 0 and only "a" is written.
    if (extra > spareFrom[i + 1] - owed) text.resize(1);
    owed += static_cast<int>(text.size()) - 1;
    // Each character of the spelling takes the attributes of the cell it replaces, so bold or
    // reversed text stays so over its whole length.
    for (const char32_t ch : text) out.cells.push_back(Cell{ch, cell.attr});
  }
  out.cells.resize(n, Cell{});
  return out;
}

}  // namespace termdisplay
