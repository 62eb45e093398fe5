// The button control: push buttons, check boxes (two and three states) and radio buttons
// with their groups; a press and release of the left button make a click.
#include <algorithm>
#include <vector>

#include "platform/classlib/cwnd.h"
#include "platform/classlib/internal/classproc.h"
#include "platform/classlib/internal/controlproc.h"
#include "platform/classlib/internal/radiogroup.h"

namespace wndlayer {
namespace {

// The radio buttons of this one's group.
std::vector<HWND> RadioGroup(const WindowState& s) {
  const WindowState* p = Find(s.parent);
  if (!p) return {};
  const std::vector<HWND> sib = p->children;
  const auto self = std::find(sib.begin(), sib.end(), s.hwnd);
  if (self == sib.end()) return {};
  return RadioButtonsFrom(sib, GroupStart(sib, static_cast<std::size_t>(self - sib.begin())));
}

}  // namespace

ProcResult ButtonProc(WindowState& s, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_LBUTTONDOWN:
      // A press and a release of the left button over it make a click.
      s.pressed = !(s.style & WS_DISABLED);
      if (s.pressed) SetFocus(s.hwnd);
      return 0;
    case WM_LBUTTONUP: {
      WindowState* again = Find(s.hwnd);
      if (!again || !again->pressed) return 0;
      again->pressed = false;
      return ButtonProc(*again, BM_CLICK, 0, 0);
    }
    case BM_GETCHECK:
      return s.check;
    case BM_SETCHECK:
      s.check = static_cast<UINT>(wParam);
      return 0;
    case BM_GETSTATE:
      return s.check;
    case BM_SETSTYLE:
      s.style = (s.style & ~0xFFFFu) | (static_cast<DWORD>(wParam) & 0xFFFF);
      return 0;
    case BM_CLICK: {
      if (s.style & WS_DISABLED) return 0;
      switch (ButtonKind(s)) {
        case BS_AUTOCHECKBOX:
          s.check = s.check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED;
          break;
        case BS_AUTO3STATE:
          s.check = (s.check + 1) % 3;
          break;
        case BS_AUTORADIOBUTTON: {
          const HWND self = s.hwnd;
          for (HWND h : RadioGroup(s))
            if (WindowState* r = Find(h)) r->check = h == self ? BST_CHECKED : BST_UNCHECKED;
          break;
        }
        default:
          break;
      }
      NotifyParent(s.hwnd, BN_CLICKED);
      return 0;
    }
    default:
      return kNotHandled;
  }
}

UINT ButtonKind(const WindowState& s) { return s.style & BS_TYPEMASK; }

}  // namespace wndlayer
