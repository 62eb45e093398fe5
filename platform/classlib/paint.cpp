// Painting of owner-drawn controls: the parent draws each part into a recording device
// context (cdc.h), and the control keeps what was drawn for tests to read.
#include <cstdio>
#include <vector>

#include "platform/classlib/cdc.h"
#include "platform/classlib/cfont.h"
#include "platform/classlib/cwnd.h"
#include "platform/classlib/internal/classproc.h"
#include "platform/classlib/internal/controlproc.h"
#include "platform/classlib/internal/listitems.h"
#include "platform/classlib/selfpaint.h"

namespace wndlayer {

namespace {
bool IsOwnerDrawnButton(const WindowState& s) {
  return s.kind == Kind::Button && ButtonKind(s) == BS_OWNERDRAW;
}
bool IsOwnerDrawnListOrCombo(const WindowState& s) {
  return (s.kind == Kind::ListBox || s.kind == Kind::ComboBox) && IsOwnerDrawnList(s);
}
}  // namespace

void Paint(HWND hwnd) {
  WindowState* s = Find(hwnd);
  if (!s) return;
  // A window of its own kind draws itself; a dialog paints through its own WM_PAINT
  // handler; controls are drawn by their parent when owner-drawn.
  if (s->kind == Kind::Generic) {
    PaintSelf(hwnd);
    return;
  }
  if (s->kind == Kind::Dialog) {
    SendMessage(hwnd, WM_PAINT, 0, 0);
    return;
  }
  PaintControl(hwnd);
}

void PaintDefault(WindowState& s) {
  if (s.kind == Kind::Generic)
    Paint(s.hwnd);
  else if (IsOwnerDrawnButton(s) || IsOwnerDrawnListOrCombo(s))
    PaintControl(s.hwnd);
  else
    s.paintLog.clear();  // a fresh paint: what the window's own handler draws follows
}

namespace {
// An edit, list or combo box asks its parent for its colours (WM_CTLCOLOR*) as it paints;
// its log shows what it got: "colors brush #rrggbb text #rrggbb bk #rrggbb mode N", or
// "colors default" when the parent left them to the class.
void PaintWithParentColors(HWND hwnd, UINT message) {
  const WindowState* s = Find(hwnd);
  if (!s) return;
  PaintSurface surface;
  const LRESULT brush = SendMessage(s->parent, message, reinterpret_cast<WPARAM>(surface.Handle()),
                                    reinterpret_cast<LPARAM>(hwnd));
  WindowState* again = Find(hwnd);
  if (!again) return;
  if (!brush) {
    again->paintLog = {"colors default"};
    return;
  }
  char line[96];
  const auto hex = [](COLORREF c) {
    return static_cast<unsigned>(((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF));
  };
  std::snprintf(line, sizeof line, "colors brush #%06x text #%06x bk #%06x mode %d",
                hex(BrushHandleColor(reinterpret_cast<HBRUSH>(brush))), hex(surface.textColor),
                hex(surface.bkColor), surface.bkMode);
  again->paintLog = {line};
}
}  // namespace

void PaintControl(HWND hwnd, int leastItems) {
  WindowState* s = Find(hwnd);
  if (!s) return;
  const bool ownerDrawnButton = IsOwnerDrawnButton(*s);
  const bool ownerDrawnList = IsOwnerDrawnListOrCombo(*s);
  if (!ownerDrawnList && (s->kind == Kind::Edit || s->kind == Kind::ComboBox)) {
    PaintWithParentColors(hwnd, WM_CTLCOLOREDIT);
    return;
  }
  if (!ownerDrawnList && s->kind == Kind::ListBox) {
    PaintWithParentColors(hwnd, WM_CTLCOLORLISTBOX);
    return;
  }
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
    d.itemState = ((s->style & WS_DISABLED) ? ODS_DISABLED : 0) |
                  (GetFocus() == hwnd ? ODS_FOCUS : 0) | (s->pressed ? ODS_SELECTED : 0);
    d.rcItem = client;
    requests.push_back(d);
  } else {
    // Items from the top index down, as far as the control is high (all of them when it has
    // no height yet), and at least leastItems of them.
    LONG y = 0;
    for (int i = s->topIndex; i < static_cast<int>(s->items.size()); ++i) {
      const ListItem& item = s->items[static_cast<std::size_t>(i)];
      const LONG h =
          static_cast<LONG>((s->style & LBS_OWNERDRAWVARIABLE) ? item.height : s->itemHeight);
      if (client.bottom > 0 && y >= client.bottom && i - s->topIndex >= leastItems) break;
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
    surface.item = static_cast<int>(d.itemID);
    SendMessage(parent, WM_DRAWITEM, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(&d));
    if (!Find(hwnd)) return;
  }
  if (WindowState* again = Find(hwnd)) {
    again->paintLog = surface.TakeLog();
    again->drawnPieces = std::move(surface.pieces);
  }
}

}  // namespace wndlayer
