#pragma once
// Painter: draws the window layer's windows into a Canvas as a person at a terminal sees
// them. A top-level window is a framed box with its caption; each visible control sits at
// its place (cells.h) and is drawn after its kind: static text, group boxes, push, default,
// check, radio and owner-drawn buttons, edits with their selection, combo boxes (a dropped
// one's list over the rest), list boxes, progress bars and the rich-text control (its
// text, fields underlined). Disabled controls are dim, access keys underlined, the focus
// reversed or holding the cursor. Hidden windows are not drawn.

#include <vector>

#include "platform/classlib/wintypes.h"
#include "platform/termdisplay/canvas.h"

namespace termdisplay {

// Where a control was drawn, in screen cells, for the mouse.
struct PlacedControl {
  HWND hwnd = nullptr;
  CellRect cells;
  bool dropList = false;  // the open list of a combo box
  int firstRow = 0;       // lists: the item (rich text: the line) on the first row
};

struct PlacedWindow {
  HWND hwnd = nullptr;
  CellRect frame;     // the whole box
  int clientCol = 0;  // where the client area's cell (0, 0) stands on the screen
  int clientRow = 0;
  std::vector<PlacedControl> controls;  // in drawing order: the last on top
};

// The cells a control is drawn in, in its parent's client area: a closed combo box is one
// row, whatever height its template gives its open list.
CellRect ControlCells(HWND control);

class Painter {
 public:
  Painter(Canvas& canvas, const BoxChars& box) : m_canvas(canvas), m_box(box) {}

  // The size of a top-level window's box in cells, frame included.
  static int FrameCols(HWND window);
  static int FrameRows(HWND window);

  // Draws a top-level window whose box's top-left corner stands at (col, row).
  PlacedWindow PaintWindow(HWND window, int col, int row);

  // Draws a box centred on the screen with a title, and answers its inner area.
  CellRect PaintBox(int cols, int rows, std::u32string_view title);
  // The same with the box's top-left corner at (col, row), moved left and up as far as
  // it must to stay on the screen.
  CellRect PaintBoxAt(int col, int row, int cols, int rows, std::u32string_view title);

 private:
  void PaintChildren(HWND parent, int originCol, int originRow, const CellRect& clip,
                     PlacedWindow& placed);
  void PaintControl(HWND hwnd, const CellRect& area, PlacedWindow& placed);
  void PaintDropList(HWND hwnd, const CellRect& closed, PlacedWindow& placed);

  Canvas& m_canvas;
  const BoxChars& m_box;
  HWND m_focus = nullptr;
};

}  // namespace termdisplay
