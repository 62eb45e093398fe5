#pragma once
// Where the window layer's pixels fall on the terminal's character cells: the one place
// that maps between the two. The layer lays dialogs out with a fixed font of 6 by 13 pixels
// a character, which is 4 dialog units a column and 8 a row; the display shows one such
// character in one cell.

#include "platform/classlib/wintypes.h"

namespace termdisplay {

inline constexpr int kCellWidthPx = 6;    // 4 dialog units
inline constexpr int kCellHeightPx = 13;  // 8 dialog units

struct CellRect {
  int col = 0;
  int row = 0;
  int cols = 0;
  int rows = 0;
  int Right() const { return col + cols; }  // exclusive
  int Bottom() const { return row + rows; }
  bool Contains(int c, int r) const { return c >= col && c < Right() && r >= row && r < Bottom(); }
  CellRect Moved(int dc, int dr) const { return CellRect{col + dc, row + dr, cols, rows}; }
};

// The cells a rectangle of pixels covers, at least one each way.
CellRect CellsOf(const RECT& pixels);
// The one row a control shorter than two rows is drawn on: the row of its middle.
int MiddleRow(const RECT& pixels);
// True when a rectangle of pixels is too low for two rows of text.
bool IsOneRow(const RECT& pixels);
// The pixel at the middle of cell (col, row) of a client area.
POINT PixelOfCell(int col, int row);
// The size in cells of a window of width x height pixels, at least one each way.
int ColsOf(int widthPx);
int RowsOf(int heightPx);

}  // namespace termdisplay
