// One drawing of an entry at the terminal, its long lines broken to the pane beside the
// word list (45 cells): the lines laid out and every character put in its cell. The entry
// is the look-up window's own with ten translations of 52 characters. The baseline draws
// the same text a paragraph a row, cut at the pane's edge, as the display did before the
// lines were broken. A person presses a key, the window is drawn: the target is a frame of a
// 60 Hz screen, 16 ms.

#include <benchmark/benchmark.h>

#include <string>

#include "bench/support/cputimes.h"
#include "platform/classlib/cwnd.h"
#include "platform/richtext/control.h"
#include "platform/richtext/document.h"
#include "platform/richtext/tx32.h"
#include "platform/richtext/txmessages.h"
#include "platform/termdisplay/canvas.h"
#include "platform/termdisplay/controlpaint.h"
#include "platform/win/codepage.h"

namespace {

constexpr termdisplay::CellRect kPane{1, 2, 45, 19};

// A parent and the entry's control in it.
struct Entry {
  CWnd parent;
  HWND control = nullptr;
  Entry() {
    parent.Create("Parent", "", 0, RECT{0, 0, 480, 312}, nullptr, 0);
    control = Tx32CreateControl(parent.m_hWnd, 1310, RECT{6, 26, 276, 273}, nullptr);
    std::string text = "Tisch \xBB\nTisch noun die; pl.: Tischen\n";
    for (int i = 1; i <= 10; ++i) {
      const std::string n = (i < 10 ? "0" : "") + std::to_string(i);
      text += "\xA0\xA0oak" + n + " table" + n + " with" + n + " carved" + n + " legs" + n +
              " and" + n + " drawers" + n + " noun\n";
    }
    ::SendMessage(control, richtext::TX_INSERTTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
  }
};

void Broken(benchmark::State& state) {
  Entry entry;
  termdisplay::Canvas canvas(80, 24);
  const termdisplay::PaintContext pc{canvas, termdisplay::kUnicodeBox};
  for (auto _ : state) {
    benchmark::DoNotOptimize(termdisplay::PaintRichText(pc, entry.control, kPane));
    benchmark::DoNotOptimize(canvas.At(1, 2));
  }
}

// The baseline: a paragraph a row from the top, cut at the edge.
void ParagraphRows(benchmark::State& state) {
  Entry entry;
  const richtext::Document& doc = *richtext::DocumentOf(entry.control);
  termdisplay::Canvas canvas(80, 24);
  for (auto _ : state) {
    canvas.Fill(kPane);
    const std::string& text = doc.Text();
    int row = kPane.row;
    int col = kPane.col;
    for (int at = 0; at < doc.Length() && row < kPane.Bottom(); ++at) {
      if (text[static_cast<std::size_t>(at)] == '\n') {
        ++row;
        col = kPane.col;
        continue;
      }
      if (col < kPane.Right())
        canvas.Put(
            col++, row,
            win::Cp1252ToUnicode(static_cast<unsigned char>(text[static_cast<std::size_t>(at)])),
            doc.FormatAt(at).bold ? termdisplay::kBold : termdisplay::kPlain);
    }
    benchmark::DoNotOptimize(canvas.At(1, 2));
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::RegisterBenchmark("Display/BrokenLines", Broken)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("Plain/ParagraphRows", ParagraphRows)->Unit(benchmark::kMicrosecond);
  benchmark::Initialize(&argc, argv);
  benchsupport::CpuTimeReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nCPU time per drawing of the entry (target: 16 ms)\n");
  benchsupport::PrintRatio("entry beside the list", reporter, "Display/BrokenLines",
                           "Plain/ParagraphRows", 1e3, "ms");
  benchmark::Shutdown();
  return 0;
}
