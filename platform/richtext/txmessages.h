#pragma once
// The rich-text control's window messages, notifications and the records they exchange.
//
// Positions count bytes of the control's text from 0, paragraphs separated by '\n'.
// A field's range (TX_FIELDGETRANGE) comes as {first, last}: the 1-based position of its
// first character and of its last, so that selecting (first - 1, last) selects exactly the
// field. Lengths and heights are in twips with a fixed font metric (kCharWidthTwips per
// character, kLineHeightTwips per paragraph line; 15 twips per pixel).
// Every message answers 0 when its arguments are unusable (a null record, an unknown field),
// and never writes through a null pointer.

#include "platform/classlib/clipboard.h"
#include "platform/classlib/wintypes.h"
#include "platform/win/gdi.h"

namespace richtext {

inline constexpr UINT TX_INIT = 1124;                // answers 1
inline constexpr UINT TX_GETCHARFORMAT = 1126;       // answers the selection's 4/8/16 bits
inline constexpr UINT TX_GETVIEWMODE = 1130;         // answers the mode
inline constexpr UINT TX_GETPARAFORMAT = 1144;       // lParam int[5]
inline constexpr UINT TX_GETTEXTCOLOR = 1150;        // lParam COLORREF*; 1 default colour
inline constexpr UINT TX_INIT2 = 1151;               // answers 1
inline constexpr UINT TX_SETCHARFORMAT = 1154;       // wParam on/off bits (below)
inline constexpr UINT TX_SETVIEWMODE = 1157;         // wParam the mode
inline constexpr UINT TX_SETSEL = 1158;              // lParam int[2] {start, end}
inline constexpr UINT TX_SETPARAFORMAT = 1163;       // lParam int[5]
inline constexpr UINT TX_SETTEXTCOLOR = 1168;        // wParam kColour*, lParam the colour
inline constexpr UINT TX_SETSETTINGS = 1169;         // wParam the settings value
inline constexpr UINT TX_SETBACKCOLOR = 1170;        // lParam the colour
inline constexpr UINT TX_SETSCROLLBARS = 1172;       // wParam 0x8006 / 0xC004
inline constexpr UINT TX_SETSCROLLPOS = 1173;        // wParam 2 vertical, lParam twips
inline constexpr UINT TX_GETPROPERTY = 1192;         // wParam kProp*
inline constexpr UINT TX_INSERTTEXT = 1193;          // lParam the text, at the caret
inline constexpr UINT TX_GETTEXTHEIGHT = 1198;       // answers twips
inline constexpr UINT TX_INIT3 = 1212;               // answers 1
inline constexpr UINT TX_CLEAR = 1214;               // empties the text
inline constexpr UINT TX_INPUTPOSFROMPOINT = 1215;   // lParam POINT* (client pixels)
inline constexpr UINT TX_FIELDATINPUTPOS = 1218;     // answers the field at the caret, 0 none
inline constexpr UINT TX_FIELDSCROLLTO = 1219;       // lParam the field id
inline constexpr UINT TX_FIELDGETINFO = 1220;        // wParam id, lParam TX_FIELDINFO*
inline constexpr UINT TX_FIELDGETDATA = 1223;        // wParam id, lParam TX_FIELDDATA*
inline constexpr UINT TX_FIELDSETTEXT = 1224;        // wParam id, lParam the text
inline constexpr UINT TX_FIELDCOUNT = 1226;          // answers the number of fields
inline constexpr UINT TX_FIELDGETTEXT = 1227;        // wParam id, lParam buffer (kMaxFieldText)
inline constexpr UINT TX_FIELDGETRANGE = 1228;       // wParam id, lParam int[2]
inline constexpr UINT TX_FIELDINSERT = 1229;         // lParam the text; answers the new id
inline constexpr UINT TX_FIELDSETATTRIBUTES = 1230;  // wParam id, lParam attributes
inline constexpr UINT TX_FIELDSETMARKED = 1231;      // wParam id, lParam on/off
inline constexpr UINT TX_FIELDNEXT = 1232;           // wParam id (0 first), lParam filter
inline constexpr UINT TX_FIELDSETDATA = 1233;        // wParam id, lParam TX_FIELDDATA*
inline constexpr UINT TX_REFRESH = 1237;             // answers 1
inline constexpr UINT TX_GETSTYLENAME = 1310;        // wParam buffer size, lParam buffer
inline constexpr UINT TX_LOAD = 2048;                // lParam TX_LOADDESC*; 0 refused

// Notifications to the parent: WM_COMMAND, low word the field id, lParam the control.
inline constexpr WORD TXN_FIELDCLICKED = 0x712;  // a left click on a field
inline constexpr WORD TXN_FIELDCHOSEN = 0x714;   // a double click on a field

// TX_SETCHARFORMAT bits; TX_GETCHARFORMAT answers the "on" bits.
inline constexpr WPARAM kBoldOn = 4, kItalicOn = 8, kUnderlineOn = 16;
inline constexpr WPARAM kBoldOff = 1024, kItalicOff = 2048, kUnderlineOff = 4096;
// TX_SETTEXTCOLOR: the colour of the text that follows, back to the default colour, or the
// colour of the selected text.
inline constexpr WPARAM kColourFollowing = 0, kColourDefault = 1, kColourSelection = 2;
// TX_GETPROPERTY.
inline constexpr WPARAM kPropHorzScroll = 1, kPropVertScroll = 2, kPropSettings = 10;
// TX_FIELDNEXT filter: only link fields (types 1, 2 and 4).
inline constexpr LPARAM kFilterLinks = 512;

inline constexpr int kMaxFieldText = 2048;  // TX_FIELDGETTEXT writes at most this, NUL included
inline constexpr int kCharWidthTwips = 120;
inline constexpr int kLineHeightTwips = 240;
inline constexpr int kTwipsPerPixel = 15;
inline constexpr int kMinVersion = 1012;  // the load descriptor's version must be at least this

// Field information: the caller sets cbSize to 23 (the record's size in the control's
// interface); the control fills type and typeText (a global block holding the link text
// with its NUL, which the caller frees).
struct TX_FIELDINFO {
  WORD cbSize = 23;
  WORD type = 0;
  HGLOBAL typeText = nullptr;
};

// Field data: to set, `data` points to `length` bytes (the callers count the NUL); to get,
// the control fills `length` and `handle`, a global block of the data (the caller frees it).
struct TX_FIELDDATA {
  DWORD reserved1 = 0;
  DWORD reserved2 = 0;
  DWORD length = 0;
  const char* data = nullptr;
  HGLOBAL handle = nullptr;
};

// The font of a new control: the platform's narrow LOGFONT.
using TxFontDesc = win::LOGFONTA;

// The load descriptor of TX_LOAD. html is the text to load (Windows-1252); the other
// values are carried as the caller sets them.
struct TX_LOADDESC {
  WORD version = 0;
  LONG minusOne = -1;
  LONG zero1 = 0;
  const char* html = nullptr;
  LONG zero2 = 0;
  WORD format = 6;
  BYTE reserved[24] = {};
  const void* fontBlock = nullptr;
  BYTE font[386] = {};
};

}  // namespace richtext
