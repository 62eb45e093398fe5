#pragma once
// How each kind of control looks on the terminal (painter.h places them). Each draws into
// `area`, the control's cells on the screen.

#include <string>
#include <vector>

#include "platform/classlib/internal/windowstate.h"
#include "platform/termdisplay/canvas.h"

namespace termdisplay {

struct PaintContext {
  Canvas& canvas;
  const BoxChars& box;
  bool focused = false;
  bool enabled = true;
};

void PaintStatic(const PaintContext& pc, const wndlayer::WindowState& s, const CellRect& area);
void PaintGroupBox(const PaintContext& pc, const wndlayer::WindowState& s, const CellRect& area);
void PaintButton(const PaintContext& pc, const wndlayer::WindowState& s, const CellRect& area);
void PaintEdit(const PaintContext& pc, const wndlayer::WindowState& s, const CellRect& area);
// The closed combo box: its text and the mark of its list.
void PaintCombo(const PaintContext& pc, const wndlayer::WindowState& s, const CellRect& area);
// Rows of a list (a list box, or a combo box's open list) from item `top`; a scroll mark
// in the last column when not all rows fit. `drawn` (when not empty) holds the rows as their
// owner drew them (ownerrows.h), shown in place of the labels.
void PaintListRows(const PaintContext& pc, const wndlayer::WindowState& s, const CellRect& area,
                   int top, const std::vector<std::u32string>& drawn = {});
void PaintProgress(const PaintContext& pc, HWND hwnd, const CellRect& area);
// The rich-text control's document: its lines (each paragraph broken at blanks to the area's
// width) one a row, indented, fields underlined and the selection reversed. Answers the
// line on the first row.
int PaintRichText(const PaintContext& pc, HWND hwnd, const CellRect& area);

// The first item a combo box's open list shows so that its selection is in view.
int DropListTop(const wndlayer::WindowState& s, int rows);

}  // namespace termdisplay
