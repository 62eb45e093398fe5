/*
 * Gives the window layer one set of typed compile-time numbers for sending, switching on and
 * answering messages. A message number says how to read its two parameters, and many other groups
 * here are values packed into those parameters: notification codes travel in WM_COMMAND, scroll
 * codes in the scroll messages, key states in the mouse messages. Numbers are therefore unique
 * only within their own group, and 0 or 1 means something different in each. The names are
 * constants, not macros, so a platform header that defines the same names as macros must not be
 * included before this one.
 */
#pragma once
// Message numbers, notification codes, command ids and flags of the window layer, with the
// platform's values so that numbers quoted by the system's documents keep their meaning.

#include "platform/classlib/types.h"
#include "platform/classlib/winstyles.h"
#include "platform/win/messagebox.h"

// --- window messages ---
inline constexpr UINT WM_NULL = 0x0000;
inline constexpr UINT WM_CREATE = 0x0001;
inline constexpr UINT WM_DESTROY = 0x0002;
inline constexpr UINT WM_MOVE = 0x0003;
inline constexpr UINT WM_SIZE = 0x0005;
inline constexpr UINT WM_ACTIVATE = 0x0006;
inline constexpr UINT WM_SETFOCUS = 0x0007;
inline constexpr UINT WM_KILLFOCUS = 0x0008;
inline constexpr UINT WM_ENABLE = 0x000A;
inline constexpr UINT WM_SETTEXT = 0x000C;
inline constexpr UINT WM_GETTEXT = 0x000D;
// The length leaves out the terminating zero, so a buffer for WM_GETTEXT needs one more character
// than this answers.
inline constexpr UINT WM_GETTEXTLENGTH = 0x000E;
inline constexpr UINT WM_PAINT = 0x000F;
inline constexpr UINT WM_CLOSE = 0x0010;
inline constexpr UINT WM_QUIT = 0x0012;
inline constexpr UINT WM_ERASEBKGND = 0x0014;
inline constexpr UINT WM_SYSCOLORCHANGE = 0x0015;
inline constexpr UINT WM_SHOWWINDOW = 0x0018;
inline constexpr UINT WM_SETCURSOR = 0x0020;
inline constexpr UINT WM_GETMINMAXINFO = 0x0024;
inline constexpr UINT WM_GETICON = 0x007F;
inline constexpr UINT WM_SETICON = 0x0080;
// ICON_SMALL and ICON_BIG are the wParam of WM_GETICON and WM_SETICON, not messages, although they
// stand among them.
inline constexpr UINT ICON_SMALL = 0;
inline constexpr UINT ICON_BIG = 1;
inline constexpr UINT WM_DRAWITEM = 0x002B;
inline constexpr UINT WM_MEASUREITEM = 0x002C;
inline constexpr UINT WM_DELETEITEM = 0x002D;
inline constexpr UINT WM_SETFONT = 0x0030;
inline constexpr UINT WM_GETFONT = 0x0031;
inline constexpr UINT WM_COPYDATA = 0x004A;
inline constexpr UINT WM_NOTIFY = 0x004E;
inline constexpr UINT WM_HELP = 0x0053;
inline constexpr UINT WM_CONTEXTMENU = 0x007B;
// The last message wndlayer::Destroy sends a window. Its children have been destroyed by then, but
// its handle can still be found; PostNcDestroy follows once the handle is gone.
inline constexpr UINT WM_NCDESTROY = 0x0082;
inline constexpr UINT WM_NCHITTEST = 0x0084;
inline constexpr UINT WM_NCLBUTTONDOWN = 0x00A1;
// WM_KEYDOWN and WM_KEYUP carry a virtual key, WM_CHAR a character, and the two ranges overlap:
// 0x70 is VK_F1 in the first and the letter 'p' in the second. A handler must not compare a
// WM_CHAR value with the VK_ constants for function or arrow keys.
inline constexpr UINT WM_KEYDOWN = 0x0100;
inline constexpr UINT WM_KEYUP = 0x0101;
inline constexpr UINT WM_CHAR = 0x0102;
inline constexpr UINT WM_SYSKEYDOWN = 0x0104;
inline constexpr UINT WM_SYSKEYUP = 0x0105;
inline constexpr UINT WM_SYSCHAR = 0x0106;
inline constexpr UINT WM_INITDIALOG = 0x0110;
inline constexpr UINT WM_COMMAND = 0x0111;
inline constexpr UINT WM_SYSCOMMAND = 0x0112;
// WM_SYSCOMMAND commands (items of the window menu).
inline constexpr UINT SC_CLOSE = 0xF060;
// WinHelp commands.
inline constexpr UINT HELP_CONTEXT = 0x0001;
inline constexpr UINT HELP_QUIT = 0x0002;
inline constexpr UINT HELP_CONTENTS = 0x0003;
inline constexpr UINT HELP_FINDER = 0x000B;
inline constexpr UINT WM_TIMER = 0x0113;
inline constexpr UINT WM_HSCROLL = 0x0114;
inline constexpr UINT WM_VSCROLL = 0x0115;
inline constexpr UINT WM_INITMENUPOPUP = 0x0117;
// Each WM_CTLCOLOR message is 0x0132 plus its CTLCOLOR_ index below: edit 0x0132 + 1 = 0x0133,
// static 0x0132 + 6 = 0x0138. The jump from 4 to 6 must stay in both groups for that sum to hold.
inline constexpr UINT WM_CTLCOLOREDIT = 0x0133;
inline constexpr UINT WM_CTLCOLORLISTBOX = 0x0134;
inline constexpr UINT WM_CTLCOLORBTN = 0x0135;
inline constexpr UINT WM_CTLCOLORDLG = 0x0136;
inline constexpr UINT WM_CTLCOLORSTATIC = 0x0138;
inline constexpr UINT CTLCOLOR_EDIT = 1;
inline constexpr UINT CTLCOLOR_LISTBOX = 2;
inline constexpr UINT CTLCOLOR_BTN = 3;
inline constexpr UINT CTLCOLOR_DLG = 4;
inline constexpr UINT CTLCOLOR_STATIC = 6;
inline constexpr UINT WM_MOUSEMOVE = 0x0200;
inline constexpr UINT WM_LBUTTONDOWN = 0x0201;
inline constexpr UINT WM_LBUTTONUP = 0x0202;
inline constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
inline constexpr UINT WM_RBUTTONDOWN = 0x0204;
inline constexpr UINT WM_RBUTTONUP = 0x0205;
inline constexpr UINT WM_PARENTNOTIFY = 0x0210;
// On the platform, hover and leave reports come only after a tracking request, and one request
// yields one report, so a window that wants the next one has to ask again.
inline constexpr UINT WM_MOUSEHOVER = 0x02A1;
inline constexpr UINT WM_MOUSELEAVE = 0x02A3;
inline constexpr UINT WM_CUT = 0x0300;
inline constexpr UINT WM_COPY = 0x0301;
inline constexpr UINT WM_PASTE = 0x0302;
inline constexpr UINT WM_CLEAR = 0x0303;
// From here up to WM_APP the numbers belong to each window class, so the same value can mean
// different things to different windows.
inline constexpr UINT WM_USER = 0x0400;
inline constexpr UINT WM_APP = 0x8000;
// The class library's own: F1 asks the active window for command help (answer nonzero when
// handled).
inline constexpr UINT WM_COMMANDHELP = 0x0365;

// WM_ACTIVATE states (low word of wParam).
inline constexpr UINT WA_INACTIVE = 0;
// Activation by keyboard or code and by mouse click have separate nonzero values, so test the low
// word against WA_INACTIVE to learn whether the window gains activation. The high word holds the
// minimized state and must be masked off first.
inline constexpr UINT WA_ACTIVE = 1;
inline constexpr UINT WA_CLICKACTIVE = 2;

// These two share their numbers with other classes' private messages (0x0400 and 0x0401), so they
// make sense only when sent to a dialog.
inline constexpr UINT DM_GETDEFID = WM_USER + 0;
inline constexpr UINT DM_SETDEFID = WM_USER + 1;
// High word of the DM_GETDEFID answer when the dialog has a default button; the low word is its
// id. For id 1 the answer is 0x534B0001, and 0 means there is none.
inline constexpr WORD DC_HASDEFID = 0x534B;

// --- dialog command ids and message-box results: the platform's one set ---
using win::IDABORT;
using win::IDCANCEL;
using win::IDCLOSE;
using win::IDHELP;
using win::IDIGNORE;
using win::IDNO;
using win::IDOK;
using win::IDRETRY;
using win::IDYES;
// Shared by controls that nobody looks up, so it does not identify one control. Cut down to a WORD
// it becomes 65535, which no longer equals -1.
inline constexpr int IDC_STATIC = -1;

// --- message-box styles: the platform's one set ---
using win::MB_ABORTRETRYIGNORE;
using win::MB_APPLMODAL;
using win::MB_DEFBUTTON1;
using win::MB_DEFBUTTON2;
using win::MB_DEFBUTTON3;
using win::MB_DEFMASK;
using win::MB_ICONASTERISK;
using win::MB_ICONERROR;
using win::MB_ICONEXCLAMATION;
using win::MB_ICONHAND;
using win::MB_ICONINFORMATION;
using win::MB_ICONMASK;
using win::MB_ICONQUESTION;
using win::MB_ICONSTOP;
using win::MB_ICONWARNING;
using win::MB_OK;
using win::MB_OKCANCEL;
using win::MB_RETRYCANCEL;
using win::MB_SETFOREGROUND;
using win::MB_SYSTEMMODAL;
using win::MB_TASKMODAL;
using win::MB_TOPMOST;
using win::MB_TYPEMASK;
using win::MB_YESNO;
using win::MB_YESNOCANCEL;

// --- buttons ---
inline constexpr UINT BM_GETCHECK = 0x00F0;
inline constexpr UINT BM_SETCHECK = 0x00F1;
inline constexpr UINT BM_GETSTATE = 0x00F2;
inline constexpr UINT BM_SETSTATE = 0x00F3;
inline constexpr UINT BM_SETSTYLE = 0x00F4;
inline constexpr UINT BM_CLICK = 0x00F5;
inline constexpr UINT BST_UNCHECKED = 0;
inline constexpr UINT BST_CHECKED = 1;
inline constexpr UINT BST_INDETERMINATE = 2;
// Notification codes arrive in the high word of WM_COMMAND's wParam, with the control id in the
// low word: EN_CHANGE from control 1000 (0x03E8) gives 0x030003E8. BN_CLICKED is 0, so a click
// looks the same there as a menu command with that id.
inline constexpr UINT BN_CLICKED = 0;
inline constexpr UINT BN_DOUBLECLICKED = 5;
inline constexpr UINT BN_SETFOCUS = 6;
inline constexpr UINT BN_KILLFOCUS = 7;

// --- edits ---
inline constexpr UINT EM_GETSEL = 0x00B0;
inline constexpr UINT EM_SETSEL = 0x00B1;
inline constexpr UINT EM_GETMODIFY = 0x00B8;
inline constexpr UINT EM_SETMODIFY = 0x00B9;
inline constexpr UINT EM_GETLINECOUNT = 0x00BA;
inline constexpr UINT EM_REPLACESEL = 0x00C2;
inline constexpr UINT EM_LIMITTEXT = 0x00C5;
// The same number as EM_LIMITTEXT under a second name; a switch with a case for both does not
// compile.
inline constexpr UINT EM_SETLIMITTEXT = 0x00C5;
inline constexpr UINT EM_SETREADONLY = 0x00CF;
inline constexpr UINT EM_GETLIMITTEXT = 0x00D5;
inline constexpr UINT EN_SETFOCUS = 0x0100;
inline constexpr UINT EN_KILLFOCUS = 0x0200;
inline constexpr UINT EN_CHANGE = 0x0300;
inline constexpr UINT EN_UPDATE = 0x0400;
inline constexpr UINT EN_MAXTEXT = 0x0501;

// --- combo boxes ---
inline constexpr UINT CB_GETEDITSEL = 0x0140;
inline constexpr UINT CB_LIMITTEXT = 0x0141;
inline constexpr UINT CB_SETEDITSEL = 0x0142;
inline constexpr UINT CB_ADDSTRING = 0x0143;
inline constexpr UINT CB_DELETESTRING = 0x0144;
inline constexpr UINT CB_GETCOUNT = 0x0146;
inline constexpr UINT CB_GETCURSEL = 0x0147;
inline constexpr UINT CB_GETLBTEXT = 0x0148;
inline constexpr UINT CB_GETLBTEXTLEN = 0x0149;
inline constexpr UINT CB_INSERTSTRING = 0x014A;
inline constexpr UINT CB_RESETCONTENT = 0x014B;
inline constexpr UINT CB_FINDSTRING = 0x014C;
inline constexpr UINT CB_SELECTSTRING = 0x014D;
inline constexpr UINT CB_SETCURSEL = 0x014E;
inline constexpr UINT CB_SHOWDROPDOWN = 0x014F;
inline constexpr UINT CB_GETITEMDATA = 0x0150;
inline constexpr UINT CB_SETITEMDATA = 0x0151;
inline constexpr UINT CB_GETDROPPEDSTATE = 0x0157;
// Matches a whole item without regard to case, where CB_FINDSTRING accepts an item that merely
// begins with the text.
inline constexpr UINT CB_FINDSTRINGEXACT = 0x0158;
// Signed, while item indexes start at 0, so compare answers as signed values. Setting the
// selection to -1 clears it and also answers CB_ERR, though nothing failed.
inline constexpr int CB_ERR = -1;
inline constexpr UINT CBN_SELCHANGE = 1;
inline constexpr UINT CBN_DBLCLK = 2;
inline constexpr UINT CBN_SETFOCUS = 3;
inline constexpr UINT CBN_KILLFOCUS = 4;
inline constexpr UINT CBN_EDITCHANGE = 5;
inline constexpr UINT CBN_EDITUPDATE = 6;
inline constexpr UINT CBN_DROPDOWN = 7;
inline constexpr UINT CBN_CLOSEUP = 8;
inline constexpr UINT CBN_SELENDOK = 9;
inline constexpr UINT CBN_SELENDCANCEL = 10;

// --- list boxes ---
inline constexpr UINT LB_ADDSTRING = 0x0180;
inline constexpr UINT LB_INSERTSTRING = 0x0181;
inline constexpr UINT LB_DELETESTRING = 0x0182;
inline constexpr UINT LB_RESETCONTENT = 0x0184;
// LB_SETSEL is for multiple-selection lists and LB_SETCURSEL for single-selection ones.
inline constexpr UINT LB_SETSEL = 0x0185;
inline constexpr UINT LB_SETCURSEL = 0x0186;
inline constexpr UINT LB_GETSEL = 0x0187;
inline constexpr UINT LB_GETCURSEL = 0x0188;
inline constexpr UINT LB_GETTEXT = 0x0189;
inline constexpr UINT LB_GETTEXTLEN = 0x018A;
inline constexpr UINT LB_GETCOUNT = 0x018B;
inline constexpr UINT LB_SELECTSTRING = 0x018C;
inline constexpr UINT LB_GETTOPINDEX = 0x018E;
inline constexpr UINT LB_FINDSTRING = 0x018F;
inline constexpr UINT LB_GETSELCOUNT = 0x0190;
inline constexpr UINT LB_GETSELITEMS = 0x0191;
inline constexpr UINT LB_SETTOPINDEX = 0x0197;
inline constexpr UINT LB_GETITEMDATA = 0x0199;
inline constexpr UINT LB_SETITEMDATA = 0x019A;
inline constexpr UINT LB_SETITEMHEIGHT = 0x01A0;
inline constexpr UINT LB_GETITEMHEIGHT = 0x01A1;
inline constexpr UINT LB_FINDSTRINGEXACT = 0x01A2;
inline constexpr int LB_ERR = -1;
// List box codes match the combo box codes only for 1 and 2. After that they part: 3 is
// LBN_SELCANCEL here but CBN_SETFOCUS there, so a handler cannot be shared by number.
inline constexpr UINT LBN_SELCHANGE = 1;
inline constexpr UINT LBN_DBLCLK = 2;
inline constexpr UINT LBN_SELCANCEL = 3;
inline constexpr UINT LBN_SETFOCUS = 4;
inline constexpr UINT LBN_KILLFOCUS = 5;

inline constexpr UINT STN_CLICKED = 0;

// --- owner draw ---
inline constexpr UINT ODT_MENU = 1;
inline constexpr UINT ODT_LISTBOX = 2;
inline constexpr UINT ODT_COMBOBOX = 3;
inline constexpr UINT ODT_BUTTON = 4;
inline constexpr UINT ODT_STATIC = 5;
inline constexpr UINT ODA_DRAWENTIRE = 1;
inline constexpr UINT ODA_SELECT = 2;
inline constexpr UINT ODA_FOCUS = 4;
// ODS_ values are bits that combine: 0x11 is a selected item that also has the focus. Test them
// with &, not ==.
inline constexpr UINT ODS_SELECTED = 0x01;
inline constexpr UINT ODS_GRAYED = 0x02;
inline constexpr UINT ODS_DISABLED = 0x04;
inline constexpr UINT ODS_CHECKED = 0x08;
inline constexpr UINT ODS_FOCUS = 0x10;

// --- ShowWindow, GetWindow ---
inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOWNORMAL = 1;
inline constexpr int SW_NORMAL = 1;
inline constexpr int SW_SHOWMINIMIZED = 2;
inline constexpr int SW_SHOWMAXIMIZED = 3;
inline constexpr int SW_SHOWNOACTIVATE = 4;
inline constexpr int SW_SHOW = 5;
inline constexpr int SW_MINIMIZE = 6;
// Shows a window without activating it; SetWindowPos uses it for SWP_SHOWWINDOW.
inline constexpr int SW_SHOWNA = 8;
inline constexpr int SW_RESTORE = 9;

// RedrawWindow flags.
inline constexpr UINT RDW_INVALIDATE = 0x0001;
inline constexpr UINT RDW_ERASE = 0x0004;
inline constexpr UINT RDW_ALLCHILDREN = 0x0080;
inline constexpr UINT RDW_UPDATENOW = 0x0100;
inline constexpr UINT RDW_FRAME = 0x0400;
// GW_ values are plain choices for GetWindow, not bits to combine like the RDW_ flags above.
inline constexpr UINT GW_HWNDFIRST = 0;
inline constexpr UINT GW_HWNDLAST = 1;
inline constexpr UINT GW_HWNDNEXT = 2;
inline constexpr UINT GW_HWNDPREV = 3;
inline constexpr UINT GW_OWNER = 4;
inline constexpr UINT GW_CHILD = 5;

// --- popup menus ---
inline constexpr UINT TPM_LEFTALIGN = 0x0000;
// Left alignment and left button are both 0, so & cannot detect them; they hold when the centre,
// right or right-button bits are absent.
inline constexpr UINT TPM_LEFTBUTTON = 0x0000;
inline constexpr UINT TPM_RIGHTBUTTON = 0x0002;
inline constexpr UINT TPM_CENTERALIGN = 0x0004;
inline constexpr UINT TPM_RIGHTALIGN = 0x0008;
inline constexpr UINT TPM_NONOTIFY = 0x0080;
// Makes the menu call answer the chosen command itself. Since 0 means dismissed, no item should
// have the id 0.
inline constexpr UINT TPM_RETURNCMD = 0x0100;

// --- scroll bars ---
inline constexpr int SB_HORZ = 0;
inline constexpr int SB_VERT = 1;
inline constexpr int SB_CTL = 2;
inline constexpr UINT SB_LINEUP = 0;
inline constexpr UINT SB_LINEDOWN = 1;
inline constexpr UINT SB_PAGEUP = 2;
inline constexpr UINT SB_PAGEDOWN = 3;
// The position travels in the high word beside this code, so position 100 gives 0x00640004, and
// only 16 bits of it fit.
inline constexpr UINT SB_THUMBPOSITION = 4;
inline constexpr UINT SB_THUMBTRACK = 5;
inline constexpr UINT SB_TOP = 6;
inline constexpr UINT SB_BOTTOM = 7;
inline constexpr UINT SB_ENDSCROLL = 8;

// --- mouse-message key states ---
inline constexpr UINT MK_LBUTTON = 0x0001;
inline constexpr UINT MK_RBUTTON = 0x0002;

// --- keys ---
inline constexpr UINT VK_BACK = 0x08;
inline constexpr UINT VK_TAB = 0x09;
inline constexpr UINT VK_RETURN = 0x0D;
inline constexpr UINT VK_ESCAPE = 0x1B;
inline constexpr UINT VK_SPACE = 0x20;
// VK_PRIOR and VK_NEXT are the Page Up and Page Down keys.
inline constexpr UINT VK_PRIOR = 0x21;
inline constexpr UINT VK_NEXT = 0x22;
inline constexpr UINT VK_END = 0x23;
inline constexpr UINT VK_HOME = 0x24;
inline constexpr UINT VK_LEFT = 0x25;
inline constexpr UINT VK_UP = 0x26;
inline constexpr UINT VK_RIGHT = 0x27;
inline constexpr UINT VK_DOWN = 0x28;
inline constexpr UINT VK_INSERT = 0x2D;
inline constexpr UINT VK_DELETE = 0x2E;
inline constexpr UINT VK_F1 = 0x70;
// Function keys are numbered in a row from VK_F1: F4 is 0x70 + 3 = 0x73.
inline constexpr UINT VK_F4 = 0x73;
