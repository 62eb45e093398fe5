#include "platform/termdisplay/ownerrows.h"

#include <algorithm>

#include "platform/classlib/internal/classproc.h"
#include "platform/classlib/internal/listitems.h"
#include "platform/classlib/windowview.h"
#include "platform/classlib/winstyles.h"
#include "platform/termdisplay/cells.h"
#include "platform/termdisplay/labels.h"

namespace termdisplay {
namespace {

// Ink: what is not near white (frames drawn in grey count).
bool Ink(COLORREF c) {
  const int r = static_cast<int>(c & 0xFF);
  const int g = static_cast<int>((c >> 8) & 0xFF);
  const int b = static_cast<int>((c >> 16) & 0xFF);
  return (r + g + b) / 3 < 200;
}

struct Block {
  const BmpImage& image;
  int x0, y0, w, h;
  bool At(int x, int y) const { return Ink(image.Pixel(x0 + x, y0 + y)); }
};

// How much of a column between two bounds is ink.
int ColumnInk(const Block& b, int x, int from, int to) {
  int n = 0;
  for (int y = from; y <= to; ++y) n += b.At(x, y) ? 1 : 0;
  return n;
}

// The longest run of ink along a row (or a column) between two bounds.
int RowRun(const Block& b, int y, int from, int to) {
  int best = 0, run = 0;
  for (int x = from; x <= to; ++x) {
    run = b.At(x, y) ? run + 1 : 0;
    best = std::max(best, run);
  }
  return best;
}
int ColumnRun(const Block& b, int x, int from, int to) {
  int best = 0, run = 0;
  for (int y = from; y <= to; ++y) {
    run = b.At(x, y) ? run + 1 : 0;
    best = std::max(best, run);
  }
  return best;
}

// The mark a picture shows: '\0' for no box, else the character inside the box.
char32_t BoxMark(const Block& b) {
  int left = b.w, right = -1, top = b.h, bottom = -1;
  for (int y = 0; y < b.h; ++y)
    for (int x = 0; x < b.w; ++x)
      if (b.At(x, y)) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  if (right - left < 4 || bottom - top < 4) return U'\0';
  // A box: both sides drawn over (almost) their whole height; a tick may cross one.
  const int height = bottom - top + 1;
  if (ColumnInk(b, left, top, bottom) < height * 4 / 5 ||
      ColumnInk(b, right, top, bottom) < height * 4 / 5)
    return U'\0';
  const int il = left + 1, ir = right - 1, it = top + 1, ib = bottom - 1;
  bool empty = true;
  for (int y = it; y <= ib && empty; ++y)
    for (int x = il; x <= ir; ++x)
      if (b.At(x, y)) {
        empty = false;
        break;
      }
  if (empty) return U' ';
  const int midY = (it + ib) / 2, midX = (il + ir) / 2;
  const bool across =
      std::max(RowRun(b, midY, il, ir), RowRun(b, midY + 1, il, ir)) * 2 >= ir - il + 1;
  const bool down =
      std::max(ColumnRun(b, midX, it, ib), ColumnRun(b, midX + 1, it, ib)) * 2 >= ib - it + 1;
  if (across && down) return U'+';
  if (across) return U'-';
  return U'x';
}

}  // namespace

std::u32string PictureCells(const wndlayer::DrawnPiece& piece, bool unicode) {
  const int cells = ColsOf(piece.width);
  std::u32string out(static_cast<std::size_t>(cells), U' ');
  if (!piece.picture || piece.width <= 0 || piece.height <= 0 || piece.sourceX < 0 ||
      piece.sourceY < 0 || piece.sourceX > piece.picture->width - piece.width ||
      piece.sourceY > piece.picture->height - piece.height)
    return out;  // nothing, or a block the picture does not hold
  const Block block{*piece.picture, piece.sourceX, piece.sourceY, piece.width, piece.height};
  bool any = false;
  for (int y = 0; y < block.h && !any; ++y)
    for (int x = 0; x < block.w; ++x)
      if (block.At(x, y)) {
        any = true;
        break;
      }
  if (!any) return out;
  const char32_t mark = BoxMark(block);
  if (mark == U'\0') {
    out[static_cast<std::size_t>(cells / 2)] = unicode ? U'\u00B7' : U'.';
  } else if (cells >= 3) {
    const std::size_t at = static_cast<std::size_t>((cells - 3) / 2);
    out[at] = U'[';
    out[at + 1] = mark;
    out[at + 2] = U']';
  } else {
    out[0] = mark == U' ' ? U'_' : mark;
  }
  return out;
}

std::vector<std::u32string> OwnerDrawnRows(HWND list, int top, int rows, int cols, bool unicode) {
  std::vector<std::u32string> lines;
  const wndlayer::WindowState* s = wndlayer::InspectWindow(list);
  if (!s || s->kind != wndlayer::Kind::ListBox || wndlayer::KeepsStrings(*s) ||
      !(s->style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)))
    return lines;
  // The owner draws the rows from its top index, every row the display shows (its rows may
  // be lower than the owner's items); a row scrolled differently is drawn from the labels.
  wndlayer::PaintControl(list, std::max(0, top - s->topIndex) + rows);
  s = wndlayer::InspectWindow(list);
  if (!s || s->drawnPieces.empty()) return lines;
  const int n = static_cast<int>(s->items.size());
  for (int r = 0; r < rows && top + r < n; ++r) {
    const int item = top + r;
    std::u32string line(static_cast<std::size_t>(std::max(0, cols)), U' ');
    bool drawn = false;
    for (const wndlayer::DrawnPiece& piece : s->drawnPieces) {
      if (piece.item != item) continue;
      drawn = true;
      const std::u32string cells =
          piece.picture ? PictureCells(piece, unicode) : FromCp1252(piece.text);
      const int col = std::max(0, piece.x) / kCellWidthPx;
      for (std::size_t i = 0; i < cells.size(); ++i) {
        const std::size_t at = static_cast<std::size_t>(col) + i;
        if (at < line.size()) line[at] = cells[i];
      }
    }
    if (!drawn) {
      const std::u32string label = FromCp1252(s->items[static_cast<std::size_t>(item)].text);
      line = label.substr(0, line.size()) + line.substr(std::min(label.size(), line.size()));
    }
    lines.push_back(line);
  }
  return lines;
}

}  // namespace termdisplay
