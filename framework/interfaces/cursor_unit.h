#pragma once
// The screen's cursors and resolution setting, and the cursor unit: the cursor tables the
// units load (the framework globals, the visual globals and the cursor unit itself each
// load theirs) and the step that keeps forms from being scaled to the screen.

#include <map>
#include <span>

#include "platform/rtl/types.h"

struct TScreen {
  std::map<int, AnsiString> Cursors;  // cursor number -> the resource it was loaded from
  int PixelsPerInch = 96;             // the screen's own value
  int PixelsPerInchField = 96;        // the value forms scale by
};
TScreen& Screen();
constexpr int kDesignPixelsPerInch = 96;

// One cursor of a unit's table: the resource it is loaded from and its number.
struct TCursorRow {
  const char* Resource;
  int Number;
};
void LoadCursors(std::span<const TCursorRow> Rows);

// Stops forms from being scaled to the screen: the field is set to the resolution the
// forms are designed for. When the field does not hold the screen's value the step has
// failed: a task-modal error box "HackScreenPixelsPerInch failed!" captioned "Exception";
// the field never stays 0.
void HackScreenPixelsPerInch();

void CursorUnitStartup();
void CursorUnitShutdown();
