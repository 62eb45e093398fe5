// Every dialog of Wordforge's resources that has radio buttons, opened and walked with Tab
// and Shift-Tab as the terminal display hands the keys over, the screen drawn after each:
// each group of radio buttons is reached, once each way round, at its checked button, and
// the walk comes back to where it started.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/classlib/cdialog.h"
#include "platform/classlib/cursors.h"
#include "platform/classlib/dialogkeys.h"
#include "platform/classlib/messagequeue.h"
#include "platform/classlib/resmodule.h"
#include "platform/classlib/uidriver.h"
#include "platform/classlib/windowview.h"
#include "platform/classlib/winstyles.h"
#include "platform/termdisplay/canvas.h"
#include "platform/termdisplay/terminaldisplay.h"
#include "resources/wordforge_resources.h"

namespace {

bool IsRadioItem(const DlgItemTemplate& item) {
  const DWORD kind = item.style & BS_TYPEMASK;
  return std::string(item.className) == "Button" &&
         (kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON);
}

bool HasRadios(const DlgTemplate& t) {
  return std::any_of(t.items, t.items + t.itemCount, IsRadioItem);
}

// The radio buttons of the dialog's groups (from one WS_GROUP to the next), groups without
// one left out.
std::vector<std::vector<HWND>> RadioGroups(HWND dialog) {
  std::vector<std::vector<HWND>> groups(1);
  for (const HWND h : wndlayer::InspectWindow(dialog)->children) {
    const wndlayer::WindowState* c = wndlayer::InspectWindow(h);
    if ((c->style & WS_GROUP) && !groups.back().empty()) groups.emplace_back();
    const UINT kind = c->style & BS_TYPEMASK;
    if (c->kind == wndlayer::Kind::Button && (kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON))
      groups.back().push_back(h);
  }
  std::erase_if(groups, [](const std::vector<HWND>& g) { return g.empty(); });
  return groups;
}

// Tab (Shift-Tab) as the terminal display takes it, the screen drawn again; the focus
// afterwards.
HWND Tab(HWND dialog, bool back) {
  termdisplay::TerminalDisplay display;
  termdisplay::InputEvent tab;
  tab.type = termdisplay::InputEvent::Type::Key;
  tab.vk = VK_TAB;
  tab.shift = back;
  display.Handle(tab, dialog);
  PumpMessages();
  termdisplay::Canvas canvas(120, 50);
  display.Paint(canvas);
  return ::GetFocus();
}

// The stops from the focus round to it again; a walk that does not come back within twice
// the controls is cut there, so that a loop shows.
std::vector<HWND> Round(HWND dialog, bool back) {
  const HWND start = ::GetFocus();
  std::vector<HWND> stops{start};
  const std::size_t limit = 2 * wndlayer::InspectWindow(dialog)->children.size();
  for (std::size_t k = 0; k < limit; ++k) {
    const HWND h = Tab(dialog, back);
    if (h == start) return stops;
    stops.push_back(h);
  }
  stops.push_back(nullptr);  // never came back
  return stops;
}

std::string Name(HWND h) {
  const wndlayer::WindowState* c = wndlayer::InspectWindow(h);
  return c ? std::to_string(c->id) + " \"" + c->text + "\"" : "(none)";
}

// What is wrong with the walk through `dialog`, its groups' last buttons checked; empty
// when nothing is.
std::string WalkFaults(HWND dialog) {
  std::string faults;
  const std::vector<std::vector<HWND>> groups = RadioGroups(dialog);
  // The last button, so that a walk landing on the first one a group shows.
  for (const std::vector<HWND>& g : groups) ::SendMessage(g.back(), BM_SETCHECK, BST_CHECKED, 0);
  const HWND first = FirstTabStop(dialog);
  if (!first) return "no tab stop";
  ::SetFocus(first);
  const std::vector<HWND> forth = Round(dialog, false);
  if (forth.back() == nullptr) faults += "Tab never comes back to where it started; ";
  for (const std::vector<HWND>& g : groups) {
    const auto met = std::count_if(forth.begin(), forth.end(), [&](HWND h) {
      return std::find(g.begin(), g.end(), h) != g.end();
    });
    if (met != 1 || std::find(forth.begin(), forth.end(), g.back()) == forth.end())
      faults += "group of " + Name(g.front()) + " met " + std::to_string(met) +
                " times, not once at its checked button; ";
  }
  std::vector<HWND> back = Round(dialog, true);
  std::vector<HWND> want = forth;
  std::reverse(want.begin() + 1, want.end());
  if (back != want) faults += "Shift-Tab does not meet Tab's stops the other way round; ";
  return faults;
}

TEST(GeneratedResources, EveryRadioGroupIsOneTabStopAtItsCheckedButton) {
  AfxSetResourceHandle(RegisterResourceModule(WordforgeResources()));
  UiDriver& ui = UiDriver::Current();
  ui.Reset();
  std::string faults;
  int dialogs = 0;
  for (unsigned id = 1; id < 70000; ++id) {
    const DlgTemplate* t = FindDialogTemplate(WordforgeResources(), id);
    if (t == nullptr || !HasRadios(*t)) continue;
    ++dialogs;
    CDialog dlg(id);
    std::string found;
    ui.ExpectDialog(id, [&](DialogPlayer& p) {
      found = WalkFaults(p.Hwnd());
      p.PressEscape();
    });
    dlg.DoModal();
    if (!found.empty()) faults += std::to_string(id) + ": " + found + "\n";
  }
  ui.VerifyDone();
  wndlayer::ResetQueue();
  EXPECT_GT(dialogs, 20);
  EXPECT_EQ(faults, "");
}

}  // namespace
