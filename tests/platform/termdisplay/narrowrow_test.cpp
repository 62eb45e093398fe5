// A row for a terminal whose character set lacks letters beyond ASCII: readable spellings
// in place of '?', and frames and columns that stay where they were.

#include "platform/termdisplay/narrowrow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace termdisplay {
namespace {

std::vector<Cell> Row(const std::u32string& text) {
  std::vector<Cell> row;
  for (const char32_t ch : text) row.push_back(Cell{ch, kPlain});
  return row;
}

std::u32string Text(const std::vector<Cell>& row) {
  std::u32string text;
  for (const Cell& cell : row) text += cell.ch;
  return text;
}

bool ShowsNothing(char32_t) { return false; }

TEST(NarrowRow, SpellsEachCharacterPlainlyAndKeepsTheRowsEdges) {
  struct Case {
    const char32_t* row;
    const char32_t* shown;
  };
  const Case cases[] = {
      // The indent's no-break spaces are blanks.
      {U"|\u00A0\u00A0Haus   |", U"|  Haus   |"},
      // A longer spelling takes blanks from the run to its right; the frame stays.
      {U"|H\u00E4user    |", U"|Haeuser   |"},
      {U"|Stra\u00DFe  |", U"|Strasse |"},
      {U"|\u00BBja\u00AB    |", U"|>>ja<<  |"},
      // A run keeps one blank: two words never join.
      {U"|\u00FC  x|", U"|ue x|"},
      // Without room the spelling is cut to its first letter.
      {U"|M\u00FCller|", U"|Muller|"},
      {U"|\u00E4 \u00F6 \u00FC|", U"|a o u|"},
      // One-letter spellings and what has none.
      {U"caf\u00E9 \u2013 \u4E2D", U"cafe - ?"},
      // Printable ASCII stays as it is; DEL is no character to show.
      {U"a\tb\x7F", U"a\tb?"},
  };
  for (const Case& c : cases) {
    const NarrowedRow narrowed = NarrowRow(Row(c.row), &ShowsNothing);
    const std::u32string shown = Text(narrowed.cells);
    EXPECT_EQ(shown, std::u32string(c.shown)) << std::string(shown.begin(), shown.end());
    EXPECT_EQ(narrowed.cells.size(), std::u32string(c.row).size());
  }
}

TEST(NarrowRow, ACharacterTheTerminalShowsStays) {
  const auto latin1 = [](char32_t ch) { return ch <= 0xFF; };
  EXPECT_EQ(Text(NarrowRow(Row(U"H\u00E4user \u20AC   "), latin1).cells), U"H\u00E4user EUR ");
}

TEST(NarrowRow, KeepsEachCellsAttributeAndMovesTheColumnsAfterALongerSpelling) {
  std::vector<Cell> row = Row(U"\u00E4b   ");
  row[0].attr = kReverse;
  row[1].attr = kUnderline;
  const NarrowedRow narrowed = NarrowRow(row, &ShowsNothing);
  ASSERT_EQ(Text(narrowed.cells), U"aeb  ");
  EXPECT_EQ(narrowed.cells[0].attr, static_cast<unsigned>(kReverse));
  EXPECT_EQ(narrowed.cells[1].attr, static_cast<unsigned>(kReverse));
  EXPECT_EQ(narrowed.cells[2].attr, static_cast<unsigned>(kUnderline));
  // The caret after "b" stands after it still.
  EXPECT_EQ(narrowed.columnOf[2], 3);
  EXPECT_EQ(narrowed.columnOf[1], 2);
}

}  // namespace
}  // namespace termdisplay
