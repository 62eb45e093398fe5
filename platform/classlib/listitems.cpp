/*
 * Carries out the item messages of list boxes and combo boxes on the window's items, curSel and
 * topIndex. ListMessage picks the numbering by the window's kind, then works on the state itself
 * or calls the insert, delete and find helpers, which answer -1 on failure. The style tests decide
 * whether a row holds text or the caller's value. Measuring a row sends a message to the parent,
 * whose handler may destroy the list, so the state is looked up again afterwards.
 */
#include "platform/classlib/internal/listitems.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/classlib/cwnd.h"
#include "platform/classlib/internal/controlproc.h"
#include "platform/win/charcase.h"

namespace wndlayer {
namespace {

// Rows that hold only the caller's value have no text to compare, so a sort style has no effect on
// them.
bool IsSorted(const WindowState& s) {
  return (s.style & (s.kind == Kind::ListBox ? LBS_SORT : CBS_SORT)) && KeepsStrings(s);
}

// With `add` the place is chosen here: the sorted position or the end. Without it a negative index
// appends, one above the count fails, and the sort style is not consulted.
LRESULT InsertItem(WindowState& s, int index, LPARAM lParam, bool add) {
  ListItem item;
  if (KeepsStrings(s))
    item.text = ArgText(lParam);
  else
    item.data = static_cast<DWORD_PTR>(lParam);
  item.height = s.itemHeight;
  const int n = static_cast<int>(s.items.size());
  if (add && IsSorted(s)) {
    // Stepping over equal texts puts a new item after its equals: "PEAR" added to "apple", "pear"
    // gets index 2.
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
  // Keeps the selection on the same item: with curSel 2, an insert at 2 makes it 3. No selection
  // (-1) stays -1.
  if (s.curSel >= index) ++s.curSel;
  if ((s.kind == Kind::ListBox ? LBS_OWNERDRAWVARIABLE : CBS_OWNERDRAWVARIABLE) & s.style)
    MeasureItem(s, index);
  // The state must not be touched after measuring, since the parent's handler may have destroyed
  // it; the local index is still good.
  return index;
}

LRESULT DeleteItem(WindowState& s, WPARAM wParam) {
  // Unsigned, so an index of -1 becomes a huge number and fails the range test.
  const std::size_t i = wParam;
  if (i >= s.items.size()) return -1;
  s.items.erase(s.items.begin() + static_cast<std::ptrdiff_t>(i));
  if (s.curSel == static_cast<int>(i))
    s.curSel = -1;
  else if (s.curSel > static_cast<int>(i))
    --s.curSel;
  // Keeps the top row on an existing item: deleting one of 3 rows with topIndex 2 leaves 1, and an
  // emptied list gets 0.
  if (s.topIndex >= static_cast<int>(s.items.size()))
    s.topIndex = std::max(0, static_cast<int>(s.items.size()) - 1);
  return static_cast<LRESULT>(s.items.size());
}

}  // namespace

bool IsOwnerDrawnList(const WindowState& s) {
  return s.kind == Kind::ListBox ? (s.style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0
                                 : (s.style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) != 0;
}

bool KeepsStrings(const WindowState& s) {
  const DWORD hasStrings = s.kind == Kind::ListBox ? LBS_HASSTRINGS : CBS_HASSTRINGS;
  return !IsOwnerDrawnList(s) || (s.style & hasStrings);
}

bool IsDropDownList(const WindowState& s) {
  // The combo type is a value in the low two bits, not a flag, so the whole field is compared.
  return s.kind == Kind::ComboBox && (s.style & 0x3) == CBS_DROPDOWNLIST;
}

bool IsMultiSel(const WindowState& s) {
  return s.kind == Kind::ListBox && (s.style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL));
}

int FindItem(const WindowState& s, int startAfter, LPARAM key, bool exact) {
  const std::string text = KeepsStrings(s) ? ArgText(key) : std::string();
  const int n = static_cast<int>(s.items.size());
  if (n == 0) return -1;
  // With 4 items and startAfter 2 the order is 3, 0, 1, 2, so the starting item is tried last. A
  // startAfter out of range searches from the top.
  const int first = startAfter < -1 || startAfter >= n ? 0 : startAfter + 1;
  for (int k = 0; k < n; ++k) {
    const int i = (first + k) % n;
    const std::string& item = s.items[static_cast<std::size_t>(i)].text;
    if (!KeepsStrings(s)) {
      // Without texts the key is compared as a whole value, and `exact` makes no difference.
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
  // Preset with the present height, which stands if the parent leaves the field alone.
  m.itemHeight = s.itemHeight;
  if (index >= 0 && index < static_cast<int>(s.items.size()))
    m.itemData = s.items[static_cast<std::size_t>(index)].data;
  const HWND hwnd = s.hwnd;
  SendMessage(s.parent, WM_MEASUREITEM, static_cast<WPARAM>(s.id), reinterpret_cast<LPARAM>(&m));
  // The handler may have destroyed the window or removed items, so the state is found again by its
  // handle and the index checked against the new count.
  WindowState* again = Find(hwnd);
  if (!again) return;
  if (index < 0)
    again->itemHeight = m.itemHeight;
  else if (index < static_cast<int>(again->items.size()))
    again->items[static_cast<std::size_t>(index)].height = m.itemHeight;
}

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
    // An index out of range clears the selection and answers -1, so a deliberate clearing with -1
    // answers -1 too.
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
      // The buffer needs room for the terminating zero, which the answer does not count: "abc"
      // copies 4 bytes and answers 3. A null buffer only gets the length.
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
    // When nothing matches, the old selection and text stay.
    if (found >= 0) {
      s.curSel = found;
      if (!lb && !IsDropDownList(s)) s.text = s.items[static_cast<std::size_t>(found)].text;
    }
    r = found;
  } else {
    // The result is left untouched, and the window's own procedure goes on with the message, as
    // ListBoxProc does.
    return false;
  }
  return true;
}

}  // namespace wndlayer
