// One key press at the terminal display for the dialogs with the most controls (the German
// verb transfer dialog 478 and the noun dialog 482): the key (Tab, moving the focus) handled
// as the display handles it, and the whole screen drawn again. The target is a frame of a
// 60 Hz screen, 16 ms. The baseline is the plain way to draw the same picture: every
// control's text written at its cell from a list made once, without the window layer.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/support/cputimes.h"
#include "platform/classlib/cdialog.h"
#include "platform/classlib/cwnd.h"
#include "platform/classlib/modulestate.h"
#include "platform/classlib/windowview.h"
#include "platform/classlib/winmsg.h"
#include "platform/classlib/winstyles.h"
#include "platform/termdisplay/canvas.h"
#include "platform/termdisplay/labels.h"
#include "platform/termdisplay/terminaldisplay.h"
#include "resources/wordforge_module.h"

namespace {

using termdisplay::Canvas;
using termdisplay::InputEvent;

HWND OpenDialog(int templateId) {
  AFX_MANAGE_STATE(WordforgeModuleState());
  const HWND dialog = CreateDialogFromTemplate(static_cast<UINT>(templateId), nullptr);
  if (!dialog) return nullptr;
  CWnd::FromHandle(dialog)->ShowWindow(SW_SHOW);
  ::SetActiveWindow(dialog);
  // Lists as the dialogs fill them.
  for (const HWND h : wndlayer::InspectWindow(dialog)->children) {
    const wndlayer::WindowState* c = wndlayer::InspectWindow(h);
    if (c->kind == wndlayer::Kind::ComboBox || c->kind == wndlayer::Kind::ListBox) {
      const bool combo = c->kind == wndlayer::Kind::ComboBox;
      for (const char* item : {"jemanden", "etwas", "sich", "jemandem", "einer Sache"})
        ::SendMessage(h, combo ? CB_ADDSTRING : LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
      ::SendMessage(h, combo ? CB_SETCURSEL : LB_SETCURSEL, 1, 0);
    }
  }
  return dialog;
}

void KeyPress(benchmark::State& state, int templateId) {
  const HWND dialog = OpenDialog(templateId);
  if (!dialog) {
    state.SkipWithError("no such dialog");
    return;
  }
  termdisplay::TerminalDisplay display;
  Canvas canvas(120, 50);
  InputEvent tab;
  tab.type = InputEvent::Type::Key;
  tab.vk = VK_TAB;
  for (auto _ : state) {
    display.Handle(tab, dialog);
    display.Paint(canvas);
    benchmark::DoNotOptimize(canvas.At(0, 0));
  }
  state.counters["controls"] =
      static_cast<double>(wndlayer::InspectWindow(dialog)->children.size());
  ::DestroyWindow(dialog);
}

// The baseline: the same texts at the same cells, from a list made once.
void PlainDraw(benchmark::State& state, int templateId) {
  const HWND dialog = OpenDialog(templateId);
  if (!dialog) {
    state.SkipWithError("no such dialog");
    return;
  }
  struct Item {
    int col, row;
    std::u32string text;
  };
  std::vector<Item> items;
  for (const HWND h : wndlayer::InspectWindow(dialog)->children) {
    const wndlayer::WindowState* c = wndlayer::InspectWindow(h);
    const termdisplay::CellRect r = termdisplay::CellsOf(c->rect);
    items.push_back(Item{r.col + 1, r.row + 1, termdisplay::FromCp1252(c->text)});
  }
  Canvas canvas(120, 50);
  for (auto _ : state) {
    canvas.Clear();
    canvas.Box(termdisplay::CellRect{0, 0, 67, 44}, termdisplay::kUnicodeBox, U"Dialog");
    for (const Item& item : items) canvas.Text(item.col, item.row, item.text);
    benchmark::DoNotOptimize(canvas.At(0, 0));
  }
  ::DestroyWindow(dialog);
}

}  // namespace

int main(int argc, char** argv) {
  for (const int id : {478, 482}) {
    const std::string n = std::to_string(id);
    benchmark::RegisterBenchmark(("Display/KeyPress" + n).c_str(), KeyPress, id)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("Plain/Draw" + n).c_str(), PlainDraw, id)
        ->Unit(benchmark::kMicrosecond);
  }
  benchmark::Initialize(&argc, argv);
  benchsupport::CpuTimeReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nCPU time per key press (target: 16 ms)\n");
  benchsupport::PrintRatio("dialog 478", reporter, "Display/KeyPress478", "Plain/Draw478", 1e3,
                           "ms");
  benchsupport::PrintRatio("dialog 482", reporter, "Display/KeyPress482", "Plain/Draw482", 1e3,
                           "ms");
  benchmark::Shutdown();
  return 0;
}
