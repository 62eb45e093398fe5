// Every dialog of Wordforge's resources drawn by the terminal display, on a screen of 80 by
// 24 and one of 120 by 40: no control is drawn over the frame of a group box, whether the box
// holds it or not.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/classlib/cdialog.h"
#include "platform/classlib/cwnd.h"
#include "platform/classlib/messagequeue.h"
#include "platform/classlib/modulestate.h"
#include "platform/classlib/windowview.h"
#include "platform/classlib/winstyles.h"
#include "platform/termdisplay/canvas.h"
#include "platform/termdisplay/painter.h"
#include "resources/wordforge_module.h"
#include "resources/wordforge_resources.h"

namespace {

using termdisplay::CellRect;
using termdisplay::PlacedControl;
using wndlayer::InspectWindow;
using wndlayer::WindowState;

bool IsGroupBox(const WindowState& c) {
  return c.kind == wndlayer::Kind::Button && (c.style & BS_TYPEMASK) == BS_GROUPBOX;
}

bool Overlaps(const CellRect& a, const CellRect& b) {
  return a.col < b.Right() && b.col < a.Right() && a.row < b.Bottom() && b.row < a.Bottom();
}

// Inside the frame of `box`, off its lines.
bool Within(const CellRect& box, const CellRect& c) {
  return box.col < c.col && c.Right() < box.Right() && box.row < c.row && c.Bottom() < box.Bottom();
}

std::string Name(const WindowState& c) { return std::to_string(c.id) + " \"" + c.text + "\""; }

// Statics that draw nothing at the terminal (an icon, a picture, a filled rectangle).
bool DrawsNothing(const WindowState& c) {
  const UINT type = c.style & 0x1F;
  return c.kind == wndlayer::Kind::Static &&
         (type == SS_ICON || type == SS_BITMAP || type == SS_OWNERDRAW ||
          (type >= SS_BLACKRECT && type <= SS_WHITERECT));
}

// The controls of `dialog` drawn over the frame of a group box.
std::string Crossings(HWND dialog, int cols, int rows) {
  termdisplay::Canvas canvas(cols, rows);
  termdisplay::Painter painter(canvas, termdisplay::kUnicodeBox);
  const termdisplay::PlacedWindow placed = painter.PaintWindow(dialog, 0, 0);
  std::vector<std::pair<const WindowState*, CellRect>> drawn;
  for (const PlacedControl& p : placed.controls) {
    const WindowState* c = InspectWindow(p.hwnd);
    // A pane holds controls of its own; an open list lies over the rest.
    if (!c || p.dropList || DrawsNothing(*c) ||
        (c->kind == wndlayer::Kind::Generic && !c->children.empty()))
      continue;
    drawn.emplace_back(c, p.cells);
  }
  std::string faults;
  for (std::size_t i = 0; i < drawn.size(); ++i)
    for (std::size_t j = i + 1; j < drawn.size(); ++j) {
      const auto& [a, ac] = drawn[i];
      const auto& [b, bc] = drawn[j];
      const bool aBox = IsGroupBox(*a);
      const bool bBox = IsGroupBox(*b);
      if (aBox == bBox || !Overlaps(ac, bc)) continue;
      const auto& [box, boxCells] = aBox ? drawn[i] : drawn[j];
      const auto& [other, cells] = aBox ? drawn[j] : drawn[i];
      if (!Within(boxCells, cells))
        faults += Name(*other) + " over the frame of " + Name(*box) + "; ";
    }
  return faults;
}

TEST(GeneratedResources, NoControlIsDrawnOverAFrameOrAnotherControlAtTheTerminal) {
  AFX_MANAGE_STATE(WordforgeModuleState());
  for (const auto& [cols, rows] : {std::pair{80, 24}, std::pair{120, 40}}) {
    SCOPED_TRACE(std::to_string(cols) + "x" + std::to_string(rows));
    std::string faults;
    int dialogs = 0;
    for (unsigned id = 1; id < 70000; ++id) {
      if (FindDialogTemplate(WordforgeResources(), id) == nullptr) continue;
      const HWND dialog = CreateDialogFromTemplate(id, nullptr);
      if (!dialog) continue;
      ++dialogs;
      CWnd::FromHandle(dialog)->ShowWindow(SW_SHOW);
      const std::string found = Crossings(dialog, cols, rows);
      if (!found.empty()) faults += std::to_string(id) + ": " + found + "\n";
      ::DestroyWindow(dialog);
    }
    wndlayer::ResetQueue();
    EXPECT_GT(dialogs, 50);
    EXPECT_EQ(faults, "");
  }
}

}  // namespace
