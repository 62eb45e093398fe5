#pragma once
// The dialog manager's keyboard: what a key does in a dialog before (or instead of)
// reaching the focused control, as the platform's IsDialogMessage does it.
//   - Tab and Shift-Tab (Shift as GetKeyState reports it) move the focus to the next or
//     previous tab stop among the dialog's controls, round the end; a group of radio
//     buttons is one stop, its checked button where that stands in the order; an edit
//     reached so has its whole text chosen.
//   - Enter presses the button ButtonEnterPresses names, unless the focus is a multi-line
//     edit that wants it or a combo box whose list is open; Escape sends IDCANCEL, unless
//     a list is open (the combo box closes it).
//   - The arrows in a group of radio buttons check the previous or next one, round.
//   - Alt and a letter (WM_SYSCHAR) uses an access key: a button is pressed, a label gives
//     the focus to the control after it. A key that several controls share goes on to the
//     next of them after the focus, round, and presses no button.
// Every other message is dispatched to its window.

#include <string_view>

#include "platform/classlib/wintypes.h"

// The keyboard for a message of a window's own or of its descendants. TRUE when the message
// was processed (then it must not be dispatched again); FALSE for messages of other windows.
BOOL IsDialogMessage(HWND dialog, MSG* msg);

// The button Enter presses in `dialog` at this moment: the focused push button of the
// dialog (an owner-drawn one too), else the dialog's default (DM_GETDEFID, IDOK without
// one). `button` is null when the dialog has no such control; Enter then still sends the
// id. A display draws this button as the default, so what it shows is what Enter does.
struct EnterButton {
  int id = 0;
  HWND button = nullptr;
};
EnterButton ButtonEnterPresses(HWND dialog);

// The control Tab (back: Shift-Tab) moves the focus to from the current focus; null when
// the dialog has no tab stop.
HWND NextTabStop(HWND dialog, bool back);
// The dialog's first tab stop, where its focus starts (a group of radio buttons at its
// checked button); null when it has none.
HWND FirstTabStop(HWND dialog);

// The access key a '&' marks in a caption ("&&" is a plain '&'), in lower case
// (Windows-1252); 0 when it has none.
unsigned char AccessKeyOf(std::string_view caption);
// The first control of `dialog` whose caption has the access key `key` (any case); null for
// none.
HWND ControlOfAccessKey(HWND dialog, unsigned char key);

// Opens or closes a combo box's list as the keyboard (F4, Enter, Escape) and the mouse do,
// telling its parent (CBN_DROPDOWN; CBN_SELENDOK or CBN_SELENDCANCEL, then CBN_CLOSEUP).
void DropComboList(HWND combo, bool open, bool keepChoice = true);
