// The combo box: the shared item list (listitems.h), the text of its edit part (or of the
// selected item in a drop-down list), the edit selection and the dropped state.
#include <algorithm>
#include <string>

#include "platform/classlib/cwnd.h"
#include "platform/classlib/internal/controlproc.h"
#include "platform/classlib/internal/listitems.h"

namespace wndlayer {
namespace {

// Answers a combo box's messages out of its WindowState. ListMessage gets each message first, and
// only what it declines reaches the switch, which keeps the text, edit selection, limit and
// dropped flag. A drop-down list has no text of its own: its text is the selected item's, or empty
// when curSel is outside the items. What neither takes ends as kNotHandled.
std::string ComboText(const WindowState& s) {
  if (!IsDropDownList(s)) return s.text;
  if (s.curSel < 0 || s.curSel >= static_cast<int>(s.items.size())) return {};
  return s.items[static_cast<std::size_t>(s.curSel)].text;
}

}  // namespace

ProcResult ComboBoxProc(WindowState& s, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT r = 0;
  if (ListMessage(s, message, wParam, lParam, r)) return r;
  switch (message) {
    case WM_SETTEXT:
      if (IsDropDownList(s)) {
        // Setting the text of a drop-down list means selecting the item that matches it; without a
        // match the selection stays as it was.
        const int found = FindItem(s, -1, lParam, true);
        if (found < 0) return CB_ERR;
        s.curSel = found;
        return TRUE;
      }
      s.text = ArgText(lParam);
      return TRUE;
    case WM_GETTEXT:
      return CopyText(ComboText(s), wParam, lParam);
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(ComboText(s).size());
    case CB_LIMITTEXT:
      s.limit = static_cast<int>(wParam);
      return TRUE;
    case CB_GETEDITSEL:
      if (wParam) *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(s.selStart);
      if (lParam) *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(s.selEnd);
      return MAKELONG(static_cast<WORD>(s.selStart), static_cast<WORD>(s.selEnd));
    case CB_SETEDITSEL: {
      if (IsDropDownList(s)) return CB_ERR;
      const int len = static_cast<int>(s.text.size());
      // The cast to short turns a word of 0xFFFF into -1, which stands for the end of the text:
      // (0, -1) over five characters selects 0 to 5.
      const short a = static_cast<short>(LOWORD(static_cast<DWORD_PTR>(lParam)));
      const short b = static_cast<short>(HIWORD(static_cast<DWORD_PTR>(lParam)));
      s.selStart = a < 0 ? len : std::min<int>(a, len);
      s.selEnd = b < 0 ? len : std::min<int>(b, len);
      return TRUE;
    }
    case CB_SHOWDROPDOWN:
      s.modified = wParam != 0;  // dropped state
      return TRUE;
    case CB_GETDROPPEDSTATE:
      return s.modified ? TRUE : FALSE;
    default:
      return kNotHandled;
  }
}

}  // namespace wndlayer
