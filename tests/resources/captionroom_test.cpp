// Every dialog of Wordforge's resources drawn by the terminal display: the caption of a tick
// box or radio button never runs into the control after it on its row. A blank stands
// between the last character drawn and the next control, the caption whole where the row
// could make the room.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/classlib/cdialog.h"
#include "platform/classlib/cwnd.h"
#include "platform/classlib/messagequeue.h"
#include "platform/classlib/modulestate.h"
#include "platform/classlib/windowview.h"
#include "platform/classlib/winstyles.h"
#include "platform/termdisplay/canvas.h"
#include "platform/termdisplay/labels.h"
#include "platform/termdisplay/painter.h"
#include "resources/wordforge_module.h"
#include "resources/wordforge_resources.h"

namespace {

using wndlayer::InspectWindow;
using wndlayer::WindowState;

bool IsMarkedButton(const WindowState& c) {
  const UINT kind = c.style & BS_TYPEMASK;
  return c.kind == wndlayer::Kind::Button &&
         (kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX || kind == BS_3STATE ||
          kind == BS_AUTO3STATE || kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON);
}

// The captions of `dialog` that run into the next control on their row, as drawn.
std::string CaptionsRunningOn(HWND dialog) {
  termdisplay::Canvas canvas(200, 80);
  termdisplay::Painter painter(canvas, termdisplay::kUnicodeBox);
  const termdisplay::PlacedWindow placed = painter.PaintWindow(dialog, 0, 0);
  std::string faults;
  for (const termdisplay::PlacedControl& p : placed.controls) {
    const WindowState* c = InspectWindow(p.hwnd);
    if (!c || !IsMarkedButton(*c) || p.cells.rows != 1) continue;
    const int need = static_cast<int>(termdisplay::ParseLabel(c->text).text.size()) + 4;
    const int end = p.cells.col + std::min(need, p.cells.cols);  // after the last drawn
    for (const termdisplay::PlacedControl& o : placed.controls) {
      const WindowState* other = InspectWindow(o.hwnd);
      if (o.hwnd == p.hwnd || o.dropList || !other) continue;
      if ((other->style & BS_TYPEMASK) == BS_GROUPBOX && other->kind == wndlayer::Kind::Button)
        continue;
      const bool sameRow = o.cells.row <= p.cells.row && o.cells.Bottom() > p.cells.row;
      if (sameRow && o.cells.col > p.cells.col && o.cells.col <= end)
        faults += "\"" + c->text + "\" runs into " + std::to_string(other->id) + "; ";
    }
  }
  return faults;
}

TEST(GeneratedResources, NoCaptionOfATickBoxRunsIntoTheNextControlAtTheTerminal) {
  AFX_MANAGE_STATE(WordforgeModuleState());
  std::string faults;
  int dialogs = 0;
  for (unsigned id = 1; id < 70000; ++id) {
    if (FindDialogTemplate(WordforgeResources(), id) == nullptr) continue;
    const HWND dialog = CreateDialogFromTemplate(id, nullptr);
    if (!dialog) continue;
    ++dialogs;
    CWnd::FromHandle(dialog)->ShowWindow(SW_SHOW);
    const std::string found = CaptionsRunningOn(dialog);
    if (!found.empty()) faults += std::to_string(id) + ": " + found + "\n";
    ::DestroyWindow(dialog);
  }
  wndlayer::ResetQueue();
  EXPECT_GT(dialogs, 50);
  EXPECT_EQ(faults, "");
}

}  // namespace
