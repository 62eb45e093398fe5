#pragma once
// Inside the window layer: the built-in behaviour of the window classes (what the platform's
// window procedures of edits, buttons, combo boxes, list boxes, statics and dialogs do). Each
// class has its own procedure (controlproc.h); ClassProc picks it and does what all classes
// share.

#include <memory>
#include <string>

#include "platform/classlib/internal/windowstate.h"

class CWnd;

namespace wndlayer {

Kind KindOfClass(const std::string& className);
// Sets up a new window of a built-in class (owner-drawn lists measure their item height).
void InitControl(WindowState& state);
LRESULT ClassProc(WindowState& state, UINT message, WPARAM wParam, LPARAM lParam);
// ClassProc without a registered class's procedure: the built-in classes and what all
// windows share (::DefWindowProc of wndclass.h).
LRESULT SharedProc(WindowState& state, UINT message, WPARAM wParam, LPARAM lParam);
// The stand-in object CWnd::FromHandle gives for a window without one: of the class that
// matches the window (a combo box gets a CComboBox) so that casts by callers hold.
std::unique_ptr<CWnd> MakeWrapper(Kind kind);
// Repaints a window: owner-drawn list boxes ask their parent to draw each shown item.
void Paint(HWND hwnd);
// Owner-drawn controls only: the parent draws each part (WM_DRAWITEM); a list the items its
// client area shows, and at least `leastItems` of them (a display with rows of its own
// height shows more).
void PaintControl(HWND hwnd, int leastItems = 0);
// The class's own answer to WM_PAINT.
void PaintDefault(WindowState& s);
// How many rows of a list box fit its client area (at least 1; all of them while it has no
// height).
int VisibleRows(const WindowState& state);
// WM_COMMAND(id, code) from a control to its parent.
void NotifyParent(HWND control, UINT code);

}  // namespace wndlayer
