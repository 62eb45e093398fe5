/*
 * Supplies the numbers that window, dialog, control and menu code combine with OR into 32-bit
 * words. In a style word the WS_ bits take the upper sixteen bits, and each control family numbers
 * its own styles in the lower sixteen. The families therefore reuse the same values, and a low bit
 * means something only once the control's class is known. Some low fields hold a number rather
 * than flags and must be masked and compared, not tested bit by bit.
 */
#pragma once
// Window, control and menu style bits with their Windows values, so that templates written
// for the real platform keep their meaning. Shared by the window layer and the resource
// compiler (which must not depend on the rest of the layer).

#include <cstdint>

// Window styles.
inline constexpr std::uint32_t WS_OVERLAPPED = 0x00000000;
// The top bit does not fit a signed 32-bit integer. Widening a style through a signed type would
// fill the upper half of a 64-bit value with ones.
inline constexpr std::uint32_t WS_POPUP = 0x80000000;
// CreateWindowEx refuses this style without a parent, and adds the new window to the parent's
// children only when it is set.
inline constexpr std::uint32_t WS_CHILD = 0x40000000;
inline constexpr std::uint32_t WS_MINIMIZE = 0x20000000;
inline constexpr std::uint32_t WS_VISIBLE = 0x10000000;
inline constexpr std::uint32_t WS_DISABLED = 0x08000000;
inline constexpr std::uint32_t WS_CLIPSIBLINGS = 0x04000000;
inline constexpr std::uint32_t WS_CLIPCHILDREN = 0x02000000;
inline constexpr std::uint32_t WS_MAXIMIZE = 0x01000000;
// This is WS_BORDER and WS_DLGFRAME together (0x00800000 | 0x00400000). Testing for nonzero also
// matches a window with just a border, so compare the masked value with WS_CAPTION itself.
inline constexpr std::uint32_t WS_CAPTION = 0x00C00000;
inline constexpr std::uint32_t WS_BORDER = 0x00800000;
inline constexpr std::uint32_t WS_DLGFRAME = 0x00400000;
inline constexpr std::uint32_t WS_VSCROLL = 0x00200000;
inline constexpr std::uint32_t WS_HSCROLL = 0x00100000;
inline constexpr std::uint32_t WS_SYSMENU = 0x00080000;
inline constexpr std::uint32_t WS_THICKFRAME = 0x00040000;
// Shares its bit with WS_MINIMIZEBOX, as WS_TABSTOP does with WS_MAXIMIZEBOX. On a control the
// bits steer keyboard navigation, on a framed window they ask for caption buttons.
inline constexpr std::uint32_t WS_GROUP = 0x00020000;
inline constexpr std::uint32_t WS_TABSTOP = 0x00010000;
inline constexpr std::uint32_t WS_MINIMIZEBOX = 0x00020000;
inline constexpr std::uint32_t WS_MAXIMIZEBOX = 0x00010000;
// Comes to 0x00CF0000. WS_OVERLAPPED is zero and adds nothing, so it cannot be tested for with a
// mask.
inline constexpr std::uint32_t WS_OVERLAPPEDWINDOW =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;

// Extended styles travel in a word of their own, the exStyle argument of CreateWindowEx. Their
// values collide with the plain ones: WS_EX_CONTROLPARENT equals WS_TABSTOP, so mixing up the two
// words compiles without complaint.
inline constexpr std::uint32_t WS_EX_DLGMODALFRAME = 0x00000001;
inline constexpr std::uint32_t WS_EX_NOPARENTNOTIFY = 0x00000004;
inline constexpr std::uint32_t WS_EX_TOPMOST = 0x00000008;
inline constexpr std::uint32_t WS_EX_TRANSPARENT = 0x00000020;
inline constexpr std::uint32_t WS_EX_TOOLWINDOW = 0x00000080;
inline constexpr std::uint32_t WS_EX_CLIENTEDGE = 0x00000200;
inline constexpr std::uint32_t WS_EX_CONTEXTHELP = 0x00000400;
inline constexpr std::uint32_t WS_EX_CONTROLPARENT = 0x00010000;
inline constexpr std::uint32_t WS_EX_STATICEDGE = 0x00020000;

// Dialog styles.
inline constexpr std::uint32_t DS_3DLOOK = 0x0004;
inline constexpr std::uint32_t DS_FIXEDSYS = 0x0008;
// In a dialog template this bit also changes the layout: font fields follow the title, and a
// reader that ignores it misreads everything after them.
inline constexpr std::uint32_t DS_SETFONT = 0x0040;
inline constexpr std::uint32_t DS_MODALFRAME = 0x0080;
inline constexpr std::uint32_t DS_CONTROL = 0x0400;
inline constexpr std::uint32_t DS_CENTER = 0x0800;

// Buttons: the low four bits are the kind.
inline constexpr std::uint32_t BS_PUSHBUTTON = 0x0;
inline constexpr std::uint32_t BS_DEFPUSHBUTTON = 0x1;
inline constexpr std::uint32_t BS_CHECKBOX = 0x2;
// The kinds are numbers, not flags: 3 has the bits of both BS_DEFPUSHBUTTON and BS_CHECKBOX
// without being either.
inline constexpr std::uint32_t BS_AUTOCHECKBOX = 0x3;
inline constexpr std::uint32_t BS_RADIOBUTTON = 0x4;
inline constexpr std::uint32_t BS_3STATE = 0x5;
inline constexpr std::uint32_t BS_AUTO3STATE = 0x6;
inline constexpr std::uint32_t BS_GROUPBOX = 0x7;
inline constexpr std::uint32_t BS_AUTORADIOBUTTON = 0x9;
inline constexpr std::uint32_t BS_OWNERDRAW = 0xB;
// Mask first, then compare: 0x2009 & 0xF gives 9, a BS_AUTORADIOBUTTON, and the remaining 0x2000
// is BS_MULTILINE.
inline constexpr std::uint32_t BS_TYPEMASK = 0xF;
inline constexpr std::uint32_t BS_LEFTTEXT = 0x20;
inline constexpr std::uint32_t BS_ICON = 0x40;
inline constexpr std::uint32_t BS_BITMAP = 0x80;
inline constexpr std::uint32_t BS_MULTILINE = 0x2000;
inline constexpr std::uint32_t BS_NOTIFY = 0x4000;
inline constexpr std::uint32_t BS_FLAT = 0x8000;

// Edits.
inline constexpr std::uint32_t ES_LEFT = 0x0000;
// Alignment sits in the low two bits. Left is zero, so it is recognised by the absence of both
// this and ES_RIGHT.
inline constexpr std::uint32_t ES_CENTER = 0x0001;
inline constexpr std::uint32_t ES_RIGHT = 0x0002;
inline constexpr std::uint32_t ES_MULTILINE = 0x0004;
inline constexpr std::uint32_t ES_UPPERCASE = 0x0008;
inline constexpr std::uint32_t ES_LOWERCASE = 0x0010;
inline constexpr std::uint32_t ES_PASSWORD = 0x0020;
inline constexpr std::uint32_t ES_AUTOVSCROLL = 0x0040;
inline constexpr std::uint32_t ES_AUTOHSCROLL = 0x0080;
inline constexpr std::uint32_t ES_NOHIDESEL = 0x0100;
inline constexpr std::uint32_t ES_OEMCONVERT = 0x0400;
inline constexpr std::uint32_t ES_READONLY = 0x0800;
// Matters in a multiline edit inside a dialog: Enter then starts a new line instead of pressing
// the default button.
inline constexpr std::uint32_t ES_WANTRETURN = 0x1000;
inline constexpr std::uint32_t ES_NUMBER = 0x2000;

// Statics: the low five bits are the kind.
inline constexpr std::uint32_t SS_LEFT = 0x00;
inline constexpr std::uint32_t SS_CENTER = 0x01;
inline constexpr std::uint32_t SS_RIGHT = 0x02;
inline constexpr std::uint32_t SS_ICON = 0x03;
inline constexpr std::uint32_t SS_BLACKRECT = 0x04;
inline constexpr std::uint32_t SS_GRAYRECT = 0x05;
inline constexpr std::uint32_t SS_WHITERECT = 0x06;
inline constexpr std::uint32_t SS_BLACKFRAME = 0x07;
inline constexpr std::uint32_t SS_LEFTNOWORDWRAP = 0x0C;
inline constexpr std::uint32_t SS_OWNERDRAW = 0x0D;
inline constexpr std::uint32_t SS_BITMAP = 0x0E;
// The one kind here that needs the fifth bit. Masked with 0xF instead of 0x1F, 0x12 would become 2
// and pass for SS_RIGHT.
inline constexpr std::uint32_t SS_ETCHEDFRAME = 0x12;
inline constexpr std::uint32_t SS_NOPREFIX = 0x80;
inline constexpr std::uint32_t SS_NOTIFY = 0x100;
inline constexpr std::uint32_t SS_CENTERIMAGE = 0x200;
inline constexpr std::uint32_t SS_SUNKEN = 0x1000;

// Combo boxes: the low two bits are the kind.
inline constexpr std::uint32_t CBS_SIMPLE = 0x0001;
inline constexpr std::uint32_t CBS_DROPDOWN = 0x0002;
// Contains the CBS_DROPDOWN bit, so a plain bit test for that style matches both kinds. Compare
// the value masked with 3.
inline constexpr std::uint32_t CBS_DROPDOWNLIST = 0x0003;
inline constexpr std::uint32_t CBS_OWNERDRAWFIXED = 0x0010;
inline constexpr std::uint32_t CBS_OWNERDRAWVARIABLE = 0x0020;
inline constexpr std::uint32_t CBS_AUTOHSCROLL = 0x0040;
inline constexpr std::uint32_t CBS_OEMCONVERT = 0x0080;
inline constexpr std::uint32_t CBS_SORT = 0x0100;
inline constexpr std::uint32_t CBS_HASSTRINGS = 0x0200;
inline constexpr std::uint32_t CBS_NOINTEGRALHEIGHT = 0x0400;
inline constexpr std::uint32_t CBS_DISABLENOSCROLL = 0x0800;

// List boxes.
inline constexpr std::uint32_t LBS_NOTIFY = 0x0001;
inline constexpr std::uint32_t LBS_SORT = 0x0002;
inline constexpr std::uint32_t LBS_NOREDRAW = 0x0004;
inline constexpr std::uint32_t LBS_MULTIPLESEL = 0x0008;
inline constexpr std::uint32_t LBS_OWNERDRAWFIXED = 0x0010;
inline constexpr std::uint32_t LBS_OWNERDRAWVARIABLE = 0x0020;
// List and combo boxes number like-named styles differently: 0x0040 is CBS_AUTOHSCROLL in a combo
// box, whose own string flag is 0x0200.
inline constexpr std::uint32_t LBS_HASSTRINGS = 0x0040;
inline constexpr std::uint32_t LBS_USETABSTOPS = 0x0080;
inline constexpr std::uint32_t LBS_NOINTEGRALHEIGHT = 0x0100;
inline constexpr std::uint32_t LBS_MULTICOLUMN = 0x0200;
inline constexpr std::uint32_t LBS_WANTKEYBOARDINPUT = 0x0400;
inline constexpr std::uint32_t LBS_EXTENDEDSEL = 0x0800;
inline constexpr std::uint32_t LBS_DISABLENOSCROLL = 0x1000;
// Mixes both halves of the style word and comes to 0x00A00003, so it does not fit a 16-bit field.
inline constexpr std::uint32_t LBS_STANDARD = LBS_NOTIFY | LBS_SORT | WS_VSCROLL | WS_BORDER;

// Menu item flags.
inline constexpr std::uint32_t MF_STRING = 0x0000;
// The zero flags name defaults and vanish in an OR. An item is enabled when neither MF_GRAYED nor
// MF_DISABLED is set.
inline constexpr std::uint32_t MF_ENABLED = 0x0000;
inline constexpr std::uint32_t MF_UNCHECKED = 0x0000;
inline constexpr std::uint32_t MF_BYCOMMAND = 0x0000;
inline constexpr std::uint32_t MF_GRAYED = 0x0001;
inline constexpr std::uint32_t MF_DISABLED = 0x0002;
inline constexpr std::uint32_t MF_CHECKED = 0x0008;
inline constexpr std::uint32_t MF_POPUP = 0x0010;
inline constexpr std::uint32_t MF_MENUBARBREAK = 0x0020;
inline constexpr std::uint32_t MF_MENUBREAK = 0x0040;
inline constexpr std::uint32_t MF_OWNERDRAW = 0x0100;
// Says how a call's item argument is to be read, as an index rather than a command id. It is not a
// state of the item.
inline constexpr std::uint32_t MF_BYPOSITION = 0x0400;
inline constexpr std::uint32_t MF_SEPARATOR = 0x0800;
inline constexpr std::uint32_t MF_DEFAULT = 0x1000;
inline constexpr std::uint32_t MF_HELP = 0x4000;
