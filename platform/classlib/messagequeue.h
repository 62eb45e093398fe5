#pragma once
// The posted-message queue and the timers of the UI thread. PostMessage appends to the
// calling thread's queue; PumpMessages dispatches what is waiting (messages to windows that
// have died meanwhile are dropped). Timers run on a clock of the thread that only moves when
// AdvanceUiClock is called, so a test decides when a timer fires: every timer that fell due
// posts one WM_TIMER (repeated periods collapse into one, as on the platform).

#include "platform/classlib/wintypes.h"

// Dispatches waiting messages, including those posted while dispatching, until the queue is
// empty, each first offered to the message filters of its window and that window's parents
// (CWnd::PreTranslateMessage); answers how many were taken from the queue. Stops early at WM_QUIT,
// which stays queued.
int PumpMessages();
// Takes the next message without waiting; FALSE when the queue is empty.
BOOL PeekMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags);
LRESULT DispatchMessage(const MSG* msg);
// Posts the character a key press gives (WM_CHAR after a WM_KEYDOWN of a letter, digit,
// blank, Tab, Enter, Escape or Backspace; letters lower case, as no shift key is held on the
// headless desktop) to the key's window; TRUE when it posted one.
BOOL TranslateMessage(const MSG* msg);
inline constexpr UINT PM_NOREMOVE = 0x0000;
inline constexpr UINT PM_REMOVE = 0x0001;
void PostQuitMessage(int exitCode);
int PendingMessageCount();

// Timers of a window; SetTimer answers the id (0 for a dead window), KillTimer FALSE when
// there was no such timer.
UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse);
BOOL KillTimer(HWND hwnd, UINT_PTR id);

// The thread's clock in milliseconds; starts at 0.
DWORD GetUiClock();
// Moves the clock on, posts WM_TIMER for every timer that fell due and pumps.
void AdvanceUiClock(DWORD milliseconds);

// A message number unique to a name, for messages that windows of different modules agree
// on by name: the same name (ignoring case) gives the same number, from 0xC000 up, for the
// life of the process; 0 for an empty name or when the numbers run out.
UINT RegisterWindowMessage(LPCTSTR name);

// The cursor of the headless desktop, in screen pixels: it only moves when SetCursorPos is
// called (there is no pointing device). GetMessagePos answers where it was for the message
// being handled, packed as the platform does: x in the low and y in the high signed 16 bits.
BOOL SetCursorPos(int x, int y);
BOOL GetCursorPos(POINT* point);
DWORD GetMessagePos();

namespace wndlayer {
void DropWindowTimers(HWND hwnd);  // on window destruction
void ResetQueue();                 // drops every message and timer of the thread
}  // namespace wndlayer
