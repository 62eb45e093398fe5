// The list box: the shared item list (listitems.h), rows under the pointer, scrolling by
// rows and pages, item heights and multiple selection.
#include <algorithm>

#include "platform/classlib/cwnd.h"
#include "platform/classlib/internal/classproc.h"
#include "platform/classlib/internal/controlproc.h"
#include "platform/classlib/internal/listitems.h"

namespace wndlayer {
namespace {

// The row under a point of a list box's client area: rows run down from the top index;
// -1 above the first row or below the last.
int ItemAt(const WindowState& s, LONG y) {
  if (y < 0) return -1;
  LONG top = 0;
  for (int i = s.topIndex; i < static_cast<int>(s.items.size()); ++i) {
    const ListItem& item = s.items[static_cast<std::size_t>(i)];
    top += static_cast<LONG>((s.style & LBS_OWNERDRAWVARIABLE) ? item.height : s.itemHeight);
    if (y < top) return i;
  }
  return -1;
}

// A press of the left button: the row under the pointer becomes the selection (toggles in a
// multiple-selection list), the list takes the focus, and LBS_NOTIFY reports the change.
LRESULT ListButtonDown(WindowState& s, LPARAM lParam, bool doubleClick) {
  const HWND hwnd = s.hwnd;
  const int index = ItemAt(s, static_cast<short>(HIWORD(static_cast<DWORD_PTR>(lParam))));
  bool changed = false;
  if (index >= 0 && !doubleClick) {
    if (IsMultiSel(s)) {
      ListItem& item = s.items[static_cast<std::size_t>(index)];
      item.selected = !item.selected;
      changed = true;
    } else if (s.curSel != index) {
      s.curSel = index;
      changed = true;
    }
  }
  const bool notify = (s.style & LBS_NOTIFY) != 0;
  SetFocus(hwnd);
  if (notify && changed) NotifyParent(hwnd, LBN_SELCHANGE);
  if (notify && doubleClick && index >= 0) NotifyParent(hwnd, LBN_DBLCLK);
  return 0;
}

}  // namespace

ProcResult ListBoxProc(WindowState& s, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT r = 0;
  if (ListMessage(s, message, wParam, lParam, r)) return r;
  const int n = static_cast<int>(s.items.size());
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      return ListButtonDown(s, lParam, message == WM_LBUTTONDBLCLK);
    case WM_VSCROLL: {
      // By rows and pages of rows; the last page stays full.
      const int page = VisibleRows(s);
      const int maxTop = std::max(0, n - page);
      int top = s.topIndex;
      switch (LOWORD(static_cast<DWORD_PTR>(wParam))) {
        case SB_LINEUP:
          --top;
          break;
        case SB_LINEDOWN:
          ++top;
          break;
        case SB_PAGEUP:
          top -= page;
          break;
        case SB_PAGEDOWN:
          top += page;
          break;
        case SB_THUMBPOSITION:
        case SB_THUMBTRACK:
          top = HIWORD(static_cast<DWORD_PTR>(wParam));
          break;
        case SB_TOP:
          top = 0;
          break;
        case SB_BOTTOM:
          top = maxTop;
          break;
        default:
          return 0;
      }
      s.topIndex = std::clamp(top, 0, maxTop);
      return 0;
    }
    case LB_GETTOPINDEX:
      return s.topIndex;
    case LB_SETTOPINDEX:
      if (static_cast<int>(wParam) < 0 || static_cast<int>(wParam) >= std::max(n, 1)) return LB_ERR;
      s.topIndex = static_cast<int>(wParam);
      return 0;
    case LB_GETITEMHEIGHT:
      if (s.style & LBS_OWNERDRAWVARIABLE)
        return static_cast<int>(wParam) >= 0 && static_cast<int>(wParam) < n
                   ? s.items[wParam].height
                   : LB_ERR;
      return s.itemHeight;
    case LB_SETITEMHEIGHT:
      if (s.style & LBS_OWNERDRAWVARIABLE) {
        if (static_cast<int>(wParam) < 0 || static_cast<int>(wParam) >= n) return LB_ERR;
        s.items[wParam].height = static_cast<UINT>(lParam);
      } else {
        s.itemHeight = static_cast<UINT>(lParam);
      }
      return 0;
    case LB_GETSEL: {
      const int i = static_cast<int>(wParam);
      if (i < 0 || i >= n) return LB_ERR;
      return IsMultiSel(s) ? s.items[wParam].selected : i == s.curSel;
    }
    case LB_SETSEL: {
      if (!IsMultiSel(s)) return LB_ERR;
      const int i = static_cast<int>(lParam);
      if (i == -1) {
        for (auto& item : s.items) item.selected = wParam != 0;
      } else if (i >= 0 && i < n) {
        s.items[static_cast<std::size_t>(i)].selected = wParam != 0;
      } else {
        return LB_ERR;
      }
      return 0;
    }
    case LB_GETSELCOUNT:
      if (!IsMultiSel(s)) return LB_ERR;
      return std::count_if(s.items.begin(), s.items.end(),
                           [](const ListItem& i) { return i.selected; });
    case LB_GETSELITEMS: {
      if (!IsMultiSel(s)) return LB_ERR;
      int* out = reinterpret_cast<int*>(lParam);
      if (!out) return LB_ERR;
      int count = 0;
      for (int i = 0; i < n && count < static_cast<int>(wParam); ++i)
        if (s.items[static_cast<std::size_t>(i)].selected) out[count++] = i;
      return count;
    }
    default:
      return kNotHandled;
  }
}

}  // namespace wndlayer
