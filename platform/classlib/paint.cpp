// Painting of owner-drawn controls: the parent draws each part into a recording device
// context (cdc.h), and the control keeps what was drawn for tests to read.
#include <vector>

#include "platform/classlib/cdc.h"
#include "platform/classlib/cwnd.h"
#include "platform/classlib/internal/classproc.h"
#include "platform/classlib/internal/controlproc.h"
#include "platform/classlib/internal/listitems.h"
#include "platform/classlib/selfpaint.h"

namespace wndlayer {

void Paint(HWND hwnd) {
  WindowState* s = Find(hwnd);
  if (!s) return;
  if (s->kind == Kind::Generic) {
    PaintSelf(hwnd);  // a window of its own kind draws itself
    return;
  }
  const bool ownerDrawnButton = s->kind == Kind::Button && ButtonKind(*s) == BS_OWNERDRAW;
  const bool ownerDrawnList =
      (s->kind == Kind::ListBox || s->kind == Kind::ComboBox) && IsOwnerDrawnList(*s);
  if (!ownerDrawnButton && !ownerDrawnList) return;
  PaintSurface surface;
  const HWND parent = s->parent;
  const int id = s->id;
  std::vector<DRAWITEMSTRUCT> requests;
  RECT client{0, 0, s->rect.right - s->rect.left, s->rect.bottom - s->rect.top};
  if (ownerDrawnButton) {
    DRAWITEMSTRUCT d;
    d.CtlType = ODT_BUTTON;
    d.itemAction = ODA_DRAWENTIRE;
    d.itemState =
        ((s->style & WS_DISABLED) ? ODS_DISABLED : 0) | (GetFocus() == hwnd ? ODS_FOCUS : 0);
    d.rcItem = client;
    requests.push_back(d);
  } else {
    // Items from the top index down, as far as the control is high (all of them when it has
    // no height yet).
    LONG y = 0;
    for (int i = s->topIndex; i < static_cast<int>(s->items.size()); ++i) {
      const ListItem& item = s->items[static_cast<std::size_t>(i)];
      const LONG h =
          static_cast<LONG>((s->style & LBS_OWNERDRAWVARIABLE) ? item.height : s->itemHeight);
      if (client.bottom > 0 && y >= client.bottom) break;
      DRAWITEMSTRUCT d;
      d.CtlType = s->kind == Kind::ListBox ? ODT_LISTBOX : ODT_COMBOBOX;
      d.itemID = static_cast<UINT>(i);
      d.itemAction = ODA_DRAWENTIRE;
      const bool selected = IsMultiSel(*s) ? item.selected : i == s->curSel;
      d.itemState = (selected ? ODS_SELECTED : 0) | ((s->style & WS_DISABLED) ? ODS_DISABLED : 0) |
                    (selected && GetFocus() == hwnd ? ODS_FOCUS : 0);
      d.rcItem = RECT{0, y, client.right, y + h};
      d.itemData = item.data;
      requests.push_back(d);
      y += h;
    }
  }
  for (DRAWITEMSTRUCT& d : requests) {
    d.CtlID = static_cast<UINT>(id);
    d.hwndItem = hwnd;
    d.hDC = surface.Handle();
    SendMessage(parent, WM_DRAWITEM, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(&d));
    if (!Find(hwnd)) return;
  }
  if (WindowState* again = Find(hwnd)) again->paintLog = surface.TakeLog();
}

}  // namespace wndlayer
