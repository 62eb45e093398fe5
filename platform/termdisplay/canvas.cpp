/*
 * Keeps a grid of character cells that the drawing calls fill and ToText reads back. Text, Fill
 * and Box all write through Put, which drops whatever lies outside the clip rectangle; AddAttr
 * makes the same test itself. SetClip replaces the rectangle rather than narrowing it, while
 * Resize and Clear drop it and hide the cursor.
 */
#include "platform/termdisplay/canvas.h"

#include <algorithm>

#include "platform/win/codepage.h"

namespace termdisplay {

Canvas::Canvas(int cols, int rows) { Resize(cols, rows); }

void Canvas::Resize(int cols, int rows) {
  m_cols = std::max(cols, 1);
  m_rows = std::max(rows, 1);
  m_cells.assign(static_cast<std::size_t>(m_cols * m_rows), Cell{});
  ClearClip();
  m_cursorCol = m_cursorRow = -1;
}

void Canvas::Clear() {
  std::fill(m_cells.begin(), m_cells.end(), Cell{});
  ClearClip();
  m_cursorCol = m_cursorRow = -1;
}

void Canvas::SetClip(const CellRect& clip) {
  const int col = std::max(clip.col, 0);
  const int row = std::max(clip.row, 0);
  const int right = std::min(clip.Right(), m_cols);
  const int bottom = std::min(clip.Bottom(), m_rows);
  // A clip wholly off the screen becomes empty, not negative: on 80 columns, one from 90 to 95
  // gives max(0, 80 - 90) = 0.
  m_clip = CellRect{col, row, std::max(0, right - col), std::max(0, bottom - row)};
}

void Canvas::ClearClip() { m_clip = CellRect{0, 0, m_cols, m_rows}; }

bool Canvas::Visible(int col, int row) const { return m_clip.Contains(col, row); }

void Canvas::Put(int col, int row, char32_t ch, unsigned attr) {
  // m_clip never reaches past the screen, so this one test also keeps the index below inside
  // m_cells.
  if (!Visible(col, row)) return;
  // Control characters never reach the terminal: they would move its cursor. These are
  // code points, not Windows-1252 bytes, so the C1 range counts too (win::IsControlByte
  // leaves it out only because Windows-1252 prints those bytes).
  if (ch < 0x20 || (ch >= 0x7F && ch < 0xA0)) ch = U' ';
  m_cells[static_cast<std::size_t>(row * m_cols + col)] = Cell{ch, attr};
}

int Canvas::Text(int col, int row, std::u32string_view text, unsigned attr, int maxCols) {
  const int n = std::min(static_cast<int>(text.size()), std::max(maxCols, 0));
  for (int i = 0; i < n; ++i) Put(col + i, row, text[static_cast<std::size_t>(i)], attr);
  // Clipped characters count too, so the answer marks the end of the text, where Box sets its
  // closing blank.
  return n;
}

void Canvas::Fill(const CellRect& area, char32_t ch, unsigned attr) {
  for (int r = area.row; r < area.Bottom(); ++r)
    for (int c = area.col; c < area.Right(); ++c) Put(c, r, ch, attr);
}

void Canvas::Box(const CellRect& a, const BoxChars& b, std::u32string_view title, unsigned attr) {
  if (a.cols < 2 || a.rows < 2) return;
  const int right = a.Right() - 1;
  const int bottom = a.Bottom() - 1;
  for (int c = a.col + 1; c < right; ++c) {
    Put(c, a.row, b.h, attr);
    Put(c, bottom, b.h, attr);
  }
  for (int r = a.row + 1; r < bottom; ++r) {
    Put(a.col, r, b.v, attr);
    Put(right, r, b.v, attr);
  }
  Put(a.col, a.row, b.tl, attr);
  Put(right, a.row, b.tr, attr);
  Put(a.col, bottom, b.bl, attr);
  Put(right, bottom, b.br, attr);
  if (!title.empty() && a.cols > 4) {
    Put(a.col + 1, a.row, U' ', attr);
    // Two corners, two blanks and one cell of line leave cols - 5 for the title: a box 10 wide
    // shows at most 5 characters.
    const int n = Text(a.col + 2, a.row, title, attr, a.cols - 5);
    Put(a.col + 2 + n, a.row, U' ', attr);
  }
}

void Canvas::AddAttr(int col, int row, int n, unsigned attr) {
  for (int c = col; c < col + n; ++c)
    if (Visible(c, row)) m_cells[static_cast<std::size_t>(row * m_cols + c)].attr |= attr;
}

void Canvas::SetCursor(int col, int row) {
  const bool inside = col >= 0 && row >= 0 && col < m_cols && row < m_rows;
  m_cursorCol = inside ? col : -1;
  m_cursorRow = inside ? row : -1;
}

std::string Canvas::ToText() const {
  std::string out;
  for (int r = 0; r < m_rows; ++r) {
    std::string line;
    for (int c = 0; c < m_cols; ++c) win::AppendUtf8(line, At(c, r).ch);
    // On a blank line the search gives npos, and npos + 1 wraps to 0, so the whole line is erased.
    line.erase(line.find_last_not_of(' ') + 1);
    out += line;
    out += '\n';
  }
  return out;
}

}  // namespace termdisplay
