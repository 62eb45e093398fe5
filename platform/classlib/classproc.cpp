#include "platform/classlib/classproc.h"

#include <algorithm>
#include <cstring>

#include "platform/classlib/cdc.h"
#include "platform/classlib/cdialog.h"
#include "platform/classlib/clipboard.h"
#include "platform/classlib/controls.h"
#include "platform/win/charcase.h"

namespace wndlayer {
namespace {

bool IsOwnerDrawnList(const WindowState& s) {
  return s.kind == Kind::ListBox ? (s.style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0
                                 : (s.style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) != 0;
}

// Owner-drawn lists without LBS_HASSTRINGS keep the caller's value as item data, not text.
bool KeepsStrings(const WindowState& s) {
  const DWORD hasStrings = s.kind == Kind::ListBox ? LBS_HASSTRINGS : CBS_HASSTRINGS;
  return !IsOwnerDrawnList(s) || (s.style & hasStrings);
}

bool IsSorted(const WindowState& s) {
  return (s.style & (s.kind == Kind::ListBox ? LBS_SORT : CBS_SORT)) && KeepsStrings(s);
}

bool IsDropDownList(const WindowState& s) {
  return s.kind == Kind::ComboBox && (s.style & 0x3) == CBS_DROPDOWNLIST;
}

bool IsMultiSel(const WindowState& s) {
  return s.kind == Kind::ListBox && (s.style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL));
}

UINT ButtonKind(const WindowState& s) { return s.style & BS_TYPEMASK; }

LRESULT CopyText(const std::string& text, WPARAM max, LPARAM buffer) {
  char* out = reinterpret_cast<char*>(buffer);
  if (!out || max == 0) return 0;
  const std::size_t n = std::min<std::size_t>(text.size(), max - 1);
  std::memcpy(out, text.data(), n);
  out[n] = '\0';
  return static_cast<LRESULT>(n);
}

std::string ArgText(LPARAM lParam) {
  const char* t = reinterpret_cast<const char*>(lParam);
  return t ? t : "";
}

// Search of list items; prefix or whole text, ignoring case; starts after `startAfter` and
// wraps around, as the platform does.
int FindItem(const WindowState& s, int startAfter, LPARAM key, bool exact) {
  const std::string text = KeepsStrings(s) ? ArgText(key) : std::string();
  const int n = static_cast<int>(s.items.size());
  if (n == 0) return -1;
  const int first = startAfter < -1 || startAfter >= n ? 0 : startAfter + 1;
  for (int k = 0; k < n; ++k) {
    const int i = (first + k) % n;
    const std::string& item = s.items[static_cast<std::size_t>(i)].text;
    if (!KeepsStrings(s)) {
      if (s.items[static_cast<std::size_t>(i)].data == static_cast<DWORD_PTR>(key)) return i;
      continue;
    }
    const std::string_view candidate =
        exact ? std::string_view(item) : std::string_view(item).substr(0, text.size());
    if ((exact || item.size() >= text.size()) && win::CompareNoCase1252(candidate, text) == 0)
      return i;
  }
  return -1;
}

void MeasureItem(WindowState& s, int index) {
  MEASUREITEMSTRUCT m;
  m.CtlType = s.kind == Kind::ListBox ? ODT_LISTBOX : ODT_COMBOBOX;
  m.CtlID = static_cast<UINT>(s.id);
  m.itemID = static_cast<UINT>(index);
  m.itemHeight = s.itemHeight;
  if (index >= 0 && index < static_cast<int>(s.items.size()))
    m.itemData = s.items[static_cast<std::size_t>(index)].data;
  const HWND hwnd = s.hwnd;
  SendMessage(s.parent, WM_MEASUREITEM, static_cast<WPARAM>(s.id), reinterpret_cast<LPARAM>(&m));
  WindowState* again = Find(hwnd);
  if (!again) return;
  if (index < 0)
    again->itemHeight = m.itemHeight;
  else if (index < static_cast<int>(again->items.size()))
    again->items[static_cast<std::size_t>(index)].height = m.itemHeight;
}

LRESULT InsertItem(WindowState& s, int index, LPARAM lParam, bool add) {
  ListItem item;
  if (KeepsStrings(s))
    item.text = ArgText(lParam);
  else
    item.data = static_cast<DWORD_PTR>(lParam);
  item.height = s.itemHeight;
  const int n = static_cast<int>(s.items.size());
  if (add && IsSorted(s)) {
    index = 0;
    while (index < n &&
           win::CompareNoCase1252(s.items[static_cast<std::size_t>(index)].text, item.text) <= 0)
      ++index;
  } else if (add || index < 0) {
    index = n;
  } else if (index > n) {
    return -1;
  }
  s.items.insert(s.items.begin() + index, std::move(item));
  if (s.curSel >= index) ++s.curSel;
  if ((s.kind == Kind::ListBox ? LBS_OWNERDRAWVARIABLE : CBS_OWNERDRAWVARIABLE) & s.style)
    MeasureItem(s, index);
  return index;
}

LRESULT DeleteItem(WindowState& s, WPARAM wParam) {
  const std::size_t i = wParam;
  if (i >= s.items.size()) return -1;
  s.items.erase(s.items.begin() + static_cast<std::ptrdiff_t>(i));
  if (s.curSel == static_cast<int>(i))
    s.curSel = -1;
  else if (s.curSel > static_cast<int>(i))
    --s.curSel;
  if (s.topIndex >= static_cast<int>(s.items.size()))
    s.topIndex = std::max(0, static_cast<int>(s.items.size()) - 1);
  return static_cast<LRESULT>(s.items.size());
}

std::string ComboText(const WindowState& s) {
  if (!IsDropDownList(s)) return s.text;
  if (s.curSel < 0 || s.curSel >= static_cast<int>(s.items.size())) return {};
  return s.items[static_cast<std::size_t>(s.curSel)].text;
}

// The list-item messages shared by combo boxes and list boxes; `lb` picks the list-box
// numbering. Answers false when the message is not one of them.
bool ListMessage(WindowState& s, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& r) {
  const bool lb = s.kind == Kind::ListBox;
  const auto is = [&](UINT lbMsg, UINT cbMsg) { return message == (lb ? lbMsg : cbMsg); };
  const int n = static_cast<int>(s.items.size());
  const int index = static_cast<int>(wParam);
  const bool valid = index >= 0 && index < n;
  if (is(LB_ADDSTRING, CB_ADDSTRING))
    r = InsertItem(s, -1, lParam, true);
  else if (is(LB_INSERTSTRING, CB_INSERTSTRING))
    r = InsertItem(s, index, lParam, false);
  else if (is(LB_DELETESTRING, CB_DELETESTRING))
    r = DeleteItem(s, wParam);
  else if (is(LB_RESETCONTENT, CB_RESETCONTENT)) {
    s.items.clear();
    s.curSel = -1;
    s.topIndex = 0;
    r = 0;
  } else if (is(LB_GETCOUNT, CB_GETCOUNT))
    r = n;
  else if (is(LB_GETCURSEL, CB_GETCURSEL))
    r = s.curSel;
  else if (is(LB_SETCURSEL, CB_SETCURSEL)) {
    s.curSel = valid ? index : -1;
    if (!lb && !IsDropDownList(s)) s.text = valid ? s.items[wParam].text : std::string();
    r = valid ? index : -1;
  } else if (is(LB_GETTEXT, CB_GETLBTEXT)) {
    if (!valid)
      r = -1;
    else if (!KeepsStrings(s)) {
      const DWORD_PTR data = s.items[wParam].data;
      if (lParam) std::memcpy(reinterpret_cast<void*>(lParam), &data, sizeof data);
      r = sizeof data;
    } else {
      const std::string& t = s.items[wParam].text;
      if (char* out = reinterpret_cast<char*>(lParam)) std::memcpy(out, t.c_str(), t.size() + 1);
      r = static_cast<LRESULT>(t.size());
    }
  } else if (is(LB_GETTEXTLEN, CB_GETLBTEXTLEN)) {
    r = !valid            ? -1
        : KeepsStrings(s) ? static_cast<LRESULT>(s.items[wParam].text.size())
                          : sizeof(DWORD_PTR);
  } else if (is(LB_GETITEMDATA, CB_GETITEMDATA))
    r = valid ? static_cast<LRESULT>(s.items[wParam].data) : -1;
  else if (is(LB_SETITEMDATA, CB_SETITEMDATA)) {
    if (valid) s.items[wParam].data = static_cast<DWORD_PTR>(lParam);
    r = valid ? 0 : -1;
  } else if (is(LB_FINDSTRING, CB_FINDSTRING))
    r = FindItem(s, index, lParam, false);
  else if (is(LB_FINDSTRINGEXACT, CB_FINDSTRINGEXACT))
    r = FindItem(s, index, lParam, true);
  else if (is(LB_SELECTSTRING, CB_SELECTSTRING)) {
    const int found = FindItem(s, index, lParam, false);
    if (found >= 0) {
      s.curSel = found;
      if (!lb && !IsDropDownList(s)) s.text = s.items[static_cast<std::size_t>(found)].text;
    }
    r = found;
  } else {
    return false;
  }
  return true;
}

// Edits with ES_UPPERCASE or ES_LOWERCASE convert whatever text they take.
std::string EditCase(const WindowState& s, std::string text) {
  if (s.style & ES_UPPERCASE)
    for (char& c : text) c = static_cast<char>(win::ToUpper1252(static_cast<unsigned char>(c)));
  else if (s.style & ES_LOWERCASE)
    for (char& c : text) c = static_cast<char>(win::ToLower1252(static_cast<unsigned char>(c)));
  return text;
}

LRESULT EditProc(WindowState& s, UINT message, WPARAM wParam, LPARAM lParam) {
  const auto clampSel = [&]() {
    const int len = static_cast<int>(s.text.size());
    s.selStart = std::clamp(s.selStart, 0, len);
    s.selEnd = std::clamp(s.selEnd, 0, len);
    if (s.selStart > s.selEnd) std::swap(s.selStart, s.selEnd);
  };
  switch (message) {
    case WM_SETTEXT: {
      s.text = EditCase(s, ArgText(lParam));
      s.selStart = s.selEnd = 0;
      s.modified = false;
      NotifyParent(s.hwnd, EN_UPDATE);
      NotifyParent(s.hwnd, EN_CHANGE);
      return TRUE;
    }
    case EM_LIMITTEXT:
      s.limit = static_cast<int>(wParam);
      return 0;
    case EM_GETLIMITTEXT:
      return s.limit ? s.limit : 0x7FFFFFFE;
    case EM_SETSEL: {
      const int start = static_cast<int>(static_cast<std::intptr_t>(wParam));
      const int end = static_cast<int>(lParam);
      if (start == -1) {
        s.selStart = s.selEnd = std::clamp(s.selEnd, 0, static_cast<int>(s.text.size()));
        return 0;
      }
      s.selStart = start;
      s.selEnd = end < 0 ? static_cast<int>(s.text.size()) : end;
      clampSel();
      return 0;
    }
    case EM_GETSEL:
      clampSel();
      if (wParam) *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(s.selStart);
      if (lParam) *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(s.selEnd);
      return MAKELONG(static_cast<WORD>(s.selStart), static_cast<WORD>(s.selEnd));
    case WM_CHAR: {
      // A key typed into the edit: a character replaces the selection, Backspace takes the
      // selection or the character before the caret, Enter breaks the line of a multi-line
      // edit that wants it.
      if (s.style & ES_READONLY) return 0;
      const char ch = static_cast<char>(wParam);
      clampSel();
      if (ch == '\b') {
        if (s.selStart == s.selEnd && s.selStart > 0) --s.selStart;
        return EditProc(s, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(""));
      }
      if (ch == '\r') {
        if ((s.style & ES_MULTILINE) && (s.style & ES_WANTRETURN))
          return EditProc(s, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>("\r\n"));
        return 0;
      }
      if (static_cast<unsigned char>(ch) < 0x20) return 0;
      if ((s.style & ES_NUMBER) && (ch < '0' || ch > '9')) return 0;
      const char typed[2] = {ch, '\0'};
      return EditProc(s, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(typed));
    }
    case EM_REPLACESEL: {
      clampSel();
      std::string insert = EditCase(s, ArgText(lParam));
      if (s.limit > 0) {
        const int room = s.limit - static_cast<int>(s.text.size()) + (s.selEnd - s.selStart);
        if (static_cast<int>(insert.size()) > std::max(room, 0))
          insert.resize(static_cast<std::size_t>(std::max(room, 0)));
      }
      s.text.replace(static_cast<std::size_t>(s.selStart),
                     static_cast<std::size_t>(s.selEnd - s.selStart), insert);
      s.selStart = s.selEnd = s.selStart + static_cast<int>(insert.size());
      s.modified = true;
      NotifyParent(s.hwnd, EN_UPDATE);
      NotifyParent(s.hwnd, EN_CHANGE);
      return 0;
    }
    case WM_COPY:
    case WM_CUT: {
      clampSel();
      if (s.selEnd > s.selStart && !(s.style & ES_PASSWORD)) {
        SetClipboardText(s.text.substr(static_cast<std::size_t>(s.selStart),
                                       static_cast<std::size_t>(s.selEnd - s.selStart)));
        if (message == WM_CUT && !(s.style & ES_READONLY))
          EditProc(s, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(""));
      }
      return 0;
    }
    case WM_CLEAR:
      if (!(s.style & ES_READONLY)) EditProc(s, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(""));
      return 0;
    case WM_PASTE: {
      if (s.style & ES_READONLY) return 0;
      std::string t;
      if (GetClipboardText(t)) EditProc(s, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(t.c_str()));
      return 0;
    }
    case EM_SETREADONLY:
      if (wParam)
        s.style |= ES_READONLY;
      else
        s.style &= ~ES_READONLY;
      return TRUE;
    case EM_GETMODIFY:
      return s.modified ? TRUE : FALSE;
    case EM_SETMODIFY:
      s.modified = wParam != 0;
      return 0;
    case EM_GETLINECOUNT:
      if (!(s.style & ES_MULTILINE)) return 1;
      return 1 + std::count(s.text.begin(), s.text.end(), '\n');
    default:
      return -2;
  }
}

// Radio buttons of one group: from the last control with WS_GROUP at or before this one to
// the next control with WS_GROUP.
std::vector<HWND> RadioGroup(const WindowState& s) {
  std::vector<HWND> group;
  const WindowState* p = Find(s.parent);
  if (!p) return group;
  const auto& sib = p->children;
  const auto self = std::find(sib.begin(), sib.end(), s.hwnd);
  auto first = self;
  while (first != sib.begin()) {
    const WindowState* c = Find(*first);
    if (c && (c->style & WS_GROUP)) break;
    --first;
  }
  for (auto it = first; it != sib.end(); ++it) {
    const WindowState* c = Find(*it);
    if (!c) continue;
    if (it != first && (c->style & WS_GROUP)) break;
    if (c->kind == Kind::Button &&
        (ButtonKind(*c) == BS_RADIOBUTTON || ButtonKind(*c) == BS_AUTORADIOBUTTON))
      group.push_back(*it);
  }
  return group;
}

LRESULT ButtonProc(WindowState& s, UINT message, WPARAM wParam, LPARAM) {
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
      return -2;
  }
}

LRESULT ComboProc(WindowState& s, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT r = 0;
  if (ListMessage(s, message, wParam, lParam, r)) return r;
  switch (message) {
    case WM_SETTEXT:
      if (IsDropDownList(s)) {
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
      return -2;
  }
}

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

LRESULT ListProc(WindowState& s, UINT message, WPARAM wParam, LPARAM lParam) {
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
      return -2;
  }
}

LRESULT DialogProc(WindowState& s, UINT message, WPARAM wParam, LPARAM) {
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
      return -2;
  }
}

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

}  // namespace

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

void InitControl(WindowState& s) {
  if ((s.kind == Kind::ListBox || s.kind == Kind::ComboBox) && IsOwnerDrawnList(s) &&
      !(s.style & (s.kind == Kind::ListBox ? LBS_OWNERDRAWVARIABLE : CBS_OWNERDRAWVARIABLE)))
    MeasureItem(s, -1);
}

LRESULT ClassProc(WindowState& s, UINT message, WPARAM wParam, LPARAM lParam) {
  if (NotifyFocus(s, message)) return 0;
  LRESULT r = -2;  // -2: the class leaves the message to the common handling below
  switch (s.kind) {
    case Kind::Edit:
      r = EditProc(s, message, wParam, lParam);
      break;
    case Kind::Button:
      r = ButtonProc(s, message, wParam, lParam);
      break;
    case Kind::ComboBox:
      r = ComboProc(s, message, wParam, lParam);
      break;
    case Kind::ListBox:
      r = ListProc(s, message, wParam, lParam);
      break;
    case Kind::Dialog:
      r = DialogProc(s, message, wParam, lParam);
      break;
    default:
      break;
  }
  if (r != -2) return r;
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
      Paint(s.hwnd);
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

void Paint(HWND hwnd) {
  WindowState* s = Find(hwnd);
  if (!s) return;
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

int VisibleRows(const WindowState& s) {
  const LONG height = s.rect.bottom - s.rect.top;
  if (height <= 0) return std::max(1, static_cast<int>(s.items.size()));
  return std::max(1, static_cast<int>(height / static_cast<LONG>(std::max(s.itemHeight, 1u))));
}

void NotifyParent(HWND control, UINT code) {
  const WindowState* s = Find(control);
  if (!s || !(s->style & WS_CHILD)) return;
  SendMessage(s->parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(s->id), static_cast<WORD>(code)),
              reinterpret_cast<LPARAM>(control));
}

}  // namespace wndlayer
