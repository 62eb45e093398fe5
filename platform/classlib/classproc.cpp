/*
 * Routes a message to the procedure for the window's kind and supplies default answers. For
 * generic windows ClassProc first tries a registered procedure; otherwise SharedProc takes the
 * message, handling focus notices first, then asking the control's or dialog's own procedure, then
 * using its switch of defaults. The WindowState passed in holds the text, icons and style they
 * work on. Notices to a parent are sent, not posted, so the parent's handler runs before the call
 * returns.
 */
#include "platform/classlib/internal/classproc.h"

#include <algorithm>
#include <cstring>

#include "platform/classlib/cdialog.h"
#include "platform/classlib/controls.h"
#include "platform/classlib/internal/controlproc.h"
#include "platform/classlib/internal/listitems.h"
#include "platform/classlib/selfpaint.h"
#include "platform/classlib/sizing.h"
#include "platform/classlib/sysmetrics.h"
#include "platform/classlib/wndclass.h"
#include "platform/win/charcase.h"

namespace wndlayer {
namespace {

// Edits, combo boxes and list boxes tell their parent when they gain or lose the focus.
bool NotifyFocus(const WindowState& s, UINT message) {
  if (message != WM_SETFOCUS && message != WM_KILLFOCUS) return false;
  const bool gained = message == WM_SETFOCUS;
  switch (s.kind) {
    case Kind::Edit:
      NotifyParent(s.hwnd, gained ? EN_SETFOCUS : EN_KILLFOCUS);
      return true;
    case Kind::ComboBox:
      NotifyParent(s.hwnd, gained ? CBN_SETFOCUS : CBN_KILLFOCUS);
      return true;
    case Kind::ListBox:
      NotifyParent(s.hwnd, gained ? LBN_SETFOCUS : LBN_KILLFOCUS);
      return true;
    default:
      return false;
  }
}

// The procedure of the window's own class; kNotHandled for a plain window.
ProcResult OwnProc(WindowState& s, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (s.kind) {
    case Kind::Edit:
      return EditProc(s, message, wParam, lParam);
    case Kind::Button:
      return ButtonProc(s, message, wParam, lParam);
    case Kind::ComboBox:
      return ComboBoxProc(s, message, wParam, lParam);
    case Kind::ListBox:
      return ListBoxProc(s, message, wParam, lParam);
    case Kind::Static:
      return StaticProc(s, message, wParam, lParam);
    case Kind::Dialog:
      return DialogProc(s, message, wParam, lParam);
    case Kind::Generic:
      break;
  }
  return kNotHandled;
}

}  // namespace

// max counts the closing NUL and the result does not: "Hello" with max 5 stores "Hell" plus the
// NUL and returns 4. A null buffer or a max of 0 writes nothing; the early return also keeps max -
// 1 from wrapping round.
LRESULT CopyText(const std::string& text, WPARAM max, LPARAM buffer) {
  char* out = reinterpret_cast<char*>(buffer);
  if (!out || max == 0) return 0;
  const std::size_t n = std::min<std::size_t>(text.size(), max - 1);
  std::memcpy(out, text.data(), n);
  out[n] = '\0';
  return static_cast<LRESULT>(n);
}

// A null pointer reads as empty text, so WM_SETTEXT with a null lParam clears the window's text.
std::string ArgText(LPARAM lParam) {
  const char* t = reinterpret_cast<const char*>(lParam);
  return t ? t : "";
}

// Case is ignored, so "EDIT" and "edit" both give Kind::Edit. A name outside the table gives
// Kind::Generic, the one kind for which ClassProc looks up a registered procedure.
Kind KindOfClass(const std::string& className) {
  struct Entry {
    const char* name;
    Kind kind;
  };
  static const Entry entries[] = {{"Button", Kind::Button},   {"Edit", Kind::Edit},
                                  {"Static", Kind::Static},   {"ComboBox", Kind::ComboBox},
                                  {"ListBox", Kind::ListBox}, {"#32770", Kind::Dialog}};
  for (const Entry& e : entries)
    if (win::CompareNoCase1252(className, e.name) == 0) return e.kind;
  return Kind::Generic;
}

// Owner-drawn lists with rows of one height are measured here, with -1 in place of an item index.
// Those with a variable-height style are left out, since one measurement can't stand for all their
// rows.
void InitControl(WindowState& s) {
  if ((s.kind == Kind::ListBox || s.kind == Kind::ComboBox) && IsOwnerDrawnList(s) &&
      !(s.style & (s.kind == Kind::ListBox ? LBS_OWNERDRAWVARIABLE : CBS_OWNERDRAWVARIABLE)))
    MeasureItem(s, -1);
}

LRESULT ClassProc(WindowState& s, UINT message, WPARAM wParam, LPARAM lParam) {
  // A class registered by a library (wndclass.h) answers through its own procedure, which
  // hands the rest back to SharedProc through ::DefWindowProc.
  if (s.kind == Kind::Generic)
    if (const WNDPROC proc = GetWindowClassProc(s.className.c_str()))
      return proc(s.hwnd, message, wParam, lParam);
  return SharedProc(s, message, wParam, lParam);
}

LRESULT SharedProc(WindowState& s, UINT message, WPARAM wParam, LPARAM lParam) {
  // Focus changes of edits, combo boxes and list boxes end here, so OwnProc isn't asked about
  // them. The parent's handler has already run by then, and s isn't touched afterwards.
  if (NotifyFocus(s, message)) return 0;
  // kNotHandled lets the message fall through to the defaults below; an answer from the window's
  // own procedure is final.
  if (const ProcResult r = OwnProc(s, message, wParam, lParam)) return *r;
  switch (message) {
    case WM_SETTEXT:
      s.text = ArgText(lParam);
      return TRUE;
    case WM_GETTEXT:
      return CopyText(s.text, wParam, lParam);
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(s.text.size());
    case WM_CLOSE:
      DestroyWindow(s.hwnd);
      return 0;
    case WM_PAINT:
      PaintDefault(s);
      return 0;
    case WM_SETICON: {
      // Any wParam other than ICON_BIG picks the small slot.
      LPARAM& slot = wParam == ICON_BIG ? s.bigIcon : s.smallIcon;
      const LPARAM before = slot;
      slot = lParam;
      return before;
    }
    case WM_GETICON:
      return wParam == ICON_BIG ? s.bigIcon : s.smallIcon;
    case WM_GETMINMAXINFO:
      if (auto* info = reinterpret_cast<MINMAXINFO*>(lParam)) {
        info->ptMaxSize = POINT{GetSystemMetrics(SM_CXMAXIMIZED), GetSystemMetrics(SM_CYMAXIMIZED)};
        info->ptMinTrackSize =
            POINT{GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
        info->ptMaxTrackSize = POINT{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
      }
      return 0;
    case WM_NCHITTEST: {
      RECT r;
      CWnd::FromHandle(s.hwnd)->GetWindowRect(&r);
      const POINT p = msgmap::PointOf(lParam);
      // The right and bottom edges lie outside: with left 10 and right 20, x = 19 can hit and x =
      // 20 cannot.
      return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom ? HTCLIENT
                                                                              : HTNOWHERE;
    }
    case WM_ERASEBKGND:
      return DefaultEraseBackground(s.hwnd, wParam);
    case WM_KEYDOWN:
    case WM_CHAR:
      if (s.kind != Kind::Generic && s.kind != Kind::Dialog) ControlKey(s.hwnd, message, wParam);
      return 0;
    default:
      return 0;
  }
}

std::unique_ptr<CWnd> MakeWrapper(Kind kind) {
  switch (kind) {
    case Kind::Button:
      return std::make_unique<CButton>();
    case Kind::Edit:
      return std::make_unique<CEdit>();
    case Kind::Static:
      return std::make_unique<CStatic>();
    case Kind::ComboBox:
      return std::make_unique<CComboBox>();
    case Kind::ListBox:
      return std::make_unique<CListBox>();
    case Kind::Dialog:
      return std::make_unique<CDialog>();
    default:
      return std::make_unique<CWnd>();
  }
}

// Counts whole rows only: height 100 with an itemHeight of 16 gives 6. Without a height, all items
// count as visible. The result is at least 1, and an itemHeight of 0 is taken as 1 to avoid
// dividing by zero.
int VisibleRows(const WindowState& s) {
  const LONG height = s.rect.bottom - s.rect.top;
  if (height <= 0) return std::max(1, static_cast<int>(s.items.size()));
  return std::max(1, static_cast<int>(height / static_cast<LONG>(std::max(s.itemHeight, 1u))));
}

// Does nothing for an unknown handle or a window without WS_CHILD. The id goes in the low word of
// wParam and the code in the high word, so an id is cut to 16 bits.
void NotifyParent(HWND control, UINT code) {
  const WindowState* s = Find(control);
  if (!s || !(s->style & WS_CHILD)) return;
  SendMessage(s->parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(s->id), static_cast<WORD>(code)),
              reinterpret_cast<LPARAM>(control));
}

}  // namespace wndlayer
