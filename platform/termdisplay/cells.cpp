/*
 * Turns pixel rectangles and sizes into cells, rounding edge by edge, and turns a cell back into
 * the pixel at its middle.
 */
#include "platform/termdisplay/cells.h"

#include <algorithm>

namespace termdisplay {

namespace {
// Rounds down below zero too: -1 by 6 gives -1, where plain division gives 0 and would put pixels
// left of the origin in cell 0.
int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
}  // namespace

CellRect CellsOf(const RECT& px) {
  const int col = FloorDiv(px.left, kCellWidthPx);
  const int row = FloorDiv(px.top, kCellHeightPx);
  // The far edges round to the nearest cell edge: pixels 7 to 20 cover columns 1 and 2.
  const int right = std::max(col + 1, FloorDiv(px.right + kCellWidthPx / 2, kCellWidthPx));
  const int bottom = std::max(row + 1, FloorDiv(px.bottom + kCellHeightPx / 2, kCellHeightPx));
  return CellRect{col, row, right - col, bottom - row};
}

int MiddleRow(const RECT& px) { return FloorDiv((px.top + px.bottom) / 2, kCellHeightPx); }

bool IsOneRow(const RECT& px) { return px.bottom - px.top < 2 * kCellHeightPx; }

POINT PixelOfCell(int col, int row) {
  return POINT{col * kCellWidthPx + kCellWidthPx / 2, row * kCellHeightPx + kCellHeightPx / 2};
}

int ColsOf(int widthPx) { return std::max(1, (widthPx + kCellWidthPx / 2) / kCellWidthPx); }
int RowsOf(int heightPx) { return std::max(1, (heightPx + kCellHeightPx / 2) / kCellHeightPx); }

}  // namespace termdisplay
