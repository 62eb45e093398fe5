// The dialog window: its default button and closing as Cancel.
#include "platform/classlib/cwnd.h"
#include "platform/classlib/internal/classproc.h"
#include "platform/classlib/internal/controlproc.h"

namespace wndlayer {

ProcResult DialogProc(WindowState& s, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case DM_GETDEFID: {
      int id = s.defId;
      if (id == 0) {
        for (HWND h : s.children)
          if (const WindowState* c = Find(h);
              c && c->kind == Kind::Button && ButtonKind(*c) == BS_DEFPUSHBUTTON) {
            id = c->id;
            break;
          }
      }
      return id ? MAKELONG(static_cast<WORD>(id), DC_HASDEFID) : 0;
    }
    case DM_SETDEFID:
      // The default look moves with the default id: the old default push button becomes a
      // plain one, the new one (if it is a push button) gets the default style.
      s.defId = static_cast<int>(wParam);
      for (HWND h : s.children) {
        WindowState* c = Find(h);
        if (!c || c->kind != Kind::Button) continue;
        const UINT kind = ButtonKind(*c);
        if (kind == BS_DEFPUSHBUTTON && c->id != s.defId)
          c->style = (c->style & ~BS_TYPEMASK) | BS_PUSHBUTTON;
        else if (kind == BS_PUSHBUTTON && c->id == s.defId)
          c->style = (c->style & ~BS_TYPEMASK) | BS_DEFPUSHBUTTON;
      }
      return TRUE;
    case WM_CLOSE:
      SendMessage(s.hwnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                  reinterpret_cast<LPARAM>(GetDlgItem(s.hwnd, IDCANCEL)));
      return 0;
    default:
      return kNotHandled;
  }
}

}  // namespace wndlayer
