#include "framework/interfaces/cursor_unit.h"

#include "platform/win/messagebox.h"

namespace {

// The last row is named after a product of the maker in the original program; ours
// carries the product name of this system.
constexpr TCursorRow kCursorUnitCursors[] = {
    {"HandCursor", 8000}, {"SpeakerOn", 8001},      {"SpeakerOff", 8002}, {"AboveHandCursor", 9000},
    {"HandMove", 9001},   {"HandMoveClosed", 9002}, {"Lodestar", 8004}};

}  // namespace

TScreen& Screen() {
  static TScreen screen;
  return screen;
}

void LoadCursors(std::span<const TCursorRow> Rows) {
  for (const TCursorRow& row : Rows) Screen().Cursors[row.Number] = row.Resource;
}

void HackScreenPixelsPerInch() {
  TScreen& screen = Screen();
  if (screen.PixelsPerInchField == screen.PixelsPerInch && screen.PixelsPerInch != 0) {
    screen.PixelsPerInchField = kDesignPixelsPerInch;
    return;
  }
  // Whatever failed, forms must still have a scale to divide by.
  if (screen.PixelsPerInchField == 0) screen.PixelsPerInchField = kDesignPixelsPerInch;
  win::MessageBoxW(nullptr, u"HackScreenPixelsPerInch failed!", u"Exception",
                   win::MB_TASKMODAL | win::MB_ICONERROR);
}

void CursorUnitStartup() {
  LoadCursors(kCursorUnitCursors);
  HackScreenPixelsPerInch();
}

void CursorUnitShutdown() {}
