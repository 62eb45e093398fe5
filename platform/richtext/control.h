#pragma once
// The rich-text control as a window class of the window layer. A window of class
// kControlClass holds a Document (document.h) and answers the messages of txmessages.h,
// the window text messages (the whole text), WM_COPY, the mouse (a left click puts the
// caret under the pointer and reports a field with TXN_FIELDCLICKED, a double click with
// TXN_FIELDCHOSEN), and the editing keys (arrows, PageUp and PageDown by the lines shown,
// Home and End to the ends of the text, Delete, characters). Whatever moves the selection
// (keys or TX_SETSEL) scrolls the view so that the selection stays in it.
// Layout with the fixed font metric: lines kLineHeightTwips high, characters kCharWidthTwips
// wide, each paragraph shifted right by its left indent and broken at blanks into lines that
// fit the client area's width (layout.h); the keys, the scroll range and the points follow
// these lines.

#include <string>
#include <vector>

#include "platform/classlib/wintypes.h"
#include "platform/richtext/layout.h"
#include "platform/richtext/txmessages.h"

namespace richtext {

class Document;

inline constexpr char kControlClass[] = "RichTextControl";

// Registers the class with the window layer; safe to call again.
void RegisterControlClass();

// The document and the view settings of a control window (tests and dumps); nullptr for a
// window of another class.
const Document* DocumentOf(HWND control);
struct ViewSettings {
  UINT viewMode = 0;
  WPARAM settings = 0;
  COLORREF background = 0xFFFFFF;
  WPARAM scrollBars = 0;
  int verticalScroll = 0;  // twips
  int shownColumns = 0;    // the characters a line holds as shown; 0: the font metric's
  TxFontDesc font;
};
const ViewSettings* SettingsOf(HWND control);

// The lines the control lays its text out in now.
std::vector<Line> LinesOf(HWND control);

// A display that shows the text one character a cell tells the control how many cells wide
// its text area is: the lines then break there, not at the font metric's width (0). The line
// that held the top character keeps it in view.
void SetShownColumns(HWND control, int columns);

// Called by the creators to give a new control its font.
void SetControlFont(HWND control, const TxFontDesc& font);

}  // namespace richtext
