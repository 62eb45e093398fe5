#pragma once
// Canvas: the picture of the terminal's screen, cell by cell, that the painter draws into
// and the terminal shows. Every write is clipped to the current clip rectangle (and to the
// screen), so a window larger than the terminal can never write outside it.

#include <string>
#include <string_view>
#include <vector>

#include "platform/termdisplay/cells.h"

namespace termdisplay {

enum Attr : unsigned {
  kPlain = 0,
  kBold = 1,
  kUnderline = 2,
  kReverse = 4,
  kDim = 8,
};

struct Cell {
  char32_t ch = U' ';
  unsigned attr = kPlain;
  bool operator==(const Cell&) const = default;
};

// The lines a box is drawn with: Unicode box drawing, or ASCII where the terminal cannot
// show it.
struct BoxChars {
  char32_t h, v, tl, tr, bl, br;
};
inline constexpr BoxChars kUnicodeBox{U'─', U'│', U'┌', U'┐', U'└', U'┘'};
inline constexpr BoxChars kAsciiBox{U'-', U'|', U'+', U'+', U'+', U'+'};

class Canvas {
 public:
  Canvas(int cols, int rows);

  int Cols() const { return m_cols; }
  int Rows() const { return m_rows; }
  void Resize(int cols, int rows);
  void Clear();

  // Writes are clipped to `clip` (and the screen) until the next call.
  void SetClip(const CellRect& clip);
  void ClearClip();
  const CellRect& Clip() const { return m_clip; }

  void Put(int col, int row, char32_t ch, unsigned attr = kPlain);
  // Writes text from (col, row), at most maxCols cells; answers the cells written.
  int Text(int col, int row, std::u32string_view text, unsigned attr = kPlain,
           int maxCols = 1 << 20);
  void Fill(const CellRect& area, char32_t ch = U' ', unsigned attr = kPlain);
  // A frame on the outer cells of `area`, with an optional title in its top line.
  void Box(const CellRect& area, const BoxChars& chars, std::u32string_view title = {},
           unsigned attr = kPlain);
  // Adds attributes to the cells of a row from col, n cells.
  void AddAttr(int col, int row, int n, unsigned attr);

  const Cell& At(int col, int row) const {
    return m_cells[static_cast<std::size_t>(row * m_cols + col)];
  }

  // Where the terminal's cursor stands (the caret of the focused control); hidden when
  // col < 0.
  void SetCursor(int col, int row);
  int CursorCol() const { return m_cursorCol; }
  int CursorRow() const { return m_cursorRow; }

  // The screen as text (UTF-8), one line a row without trailing blanks: what a person
  // reads, for tests.
  std::string ToText() const;

 private:
  bool Visible(int col, int row) const;
  int m_cols;
  int m_rows;
  std::vector<Cell> m_cells;
  CellRect m_clip;
  int m_cursorCol = -1;
  int m_cursorRow = -1;
};

}  // namespace termdisplay
