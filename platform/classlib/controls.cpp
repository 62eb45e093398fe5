/*
 * Turns the typed calls of the control classes into window messages and casts the answers back, so
 * the window stays the one holder of state and several objects may view it. Failures come back as
 * the message's own negative code unless a method converts it. Two paths differ: SetItemLabel
 * writes to the WindowState directly, and OnChildNotify runs the other way, handing a parent's
 * owner-draw messages to the virtual DrawItem and MeasureItem.
 */
#include "platform/classlib/controls.h"

#include <string>

#include "platform/classlib/internal/listitems.h"
#include "platform/classlib/internal/windowstate.h"

namespace {
// A null string becomes an empty one, so the messages built with this carry a valid pointer.
LPARAM Text(LPCTSTR t) { return reinterpret_cast<LPARAM>(t ? t : ""); }
}  // namespace

// ---- CStatic
BOOL CStatic::Create(LPCTSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  // The class name selects the window procedure that gives the control its behaviour; the C++ type
  // alone does not.
  return CWnd::Create("Static", text, style, rect, parent, id);
}

// ---- CButton
BOOL CButton::Create(LPCTSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create("Button", text, style, rect, parent, id);
}
int CButton::GetCheck() const { return static_cast<int>(SendMessage(BM_GETCHECK)); }
void CButton::SetCheck(int check) { SendMessage(BM_SETCHECK, static_cast<WPARAM>(check)); }
// The low 16 bits of a window style belong to the control class; the high ones are the general WS_
// styles and are cut off.
UINT CButton::GetButtonStyle() const { return GetStyle() & 0xFFFF; }
// The redraw argument is not passed on.
void CButton::SetButtonStyle(UINT style, BOOL) { SendMessage(BM_SETSTYLE, style); }
UINT CButton::GetState() const { return static_cast<UINT>(SendMessage(BM_GETSTATE)); }
void CButton::SetState(BOOL highlight) { SendMessage(BM_SETSTATE, highlight ? 1 : 0); }

// Reached through the parent when the button needs drawing. The return value says the message was
// handled, while *result is the answer its sender gets; for other messages *result is left alone.
BOOL CButton::OnChildNotify(UINT message, WPARAM, LPARAM lParam, LRESULT* result) {
  if (message != WM_DRAWITEM) return FALSE;
  DrawItem(reinterpret_cast<DRAWITEMSTRUCT*>(lParam));
  *result = TRUE;
  return TRUE;
}

// ---- CEdit
BOOL CEdit::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create("Edit", "", style, rect, parent, id);
}
void CEdit::LimitText(int maxChars) { SendMessage(EM_LIMITTEXT, static_cast<WPARAM>(maxChars)); }
UINT CEdit::GetLimitText() const { return static_cast<UINT>(SendMessage(EM_GETLIMITTEXT)); }
void CEdit::SetSel(int start, int end, BOOL) {
  // Widening through intptr_t keeps the sign, so a start of -1 arrives as -1 in a 64-bit WPARAM
  // too.
  SendMessage(EM_SETSEL, static_cast<WPARAM>(static_cast<std::intptr_t>(start)), end);
}
void CEdit::GetSel(int& start, int& end) const {
  DWORD s = 0, e = 0;
  // Both ends come back through the pointers as full DWORDs, while the overload without arguments
  // returns them packed into 16 bits each.
  SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&s), reinterpret_cast<LPARAM>(&e));
  start = static_cast<int>(s);
  end = static_cast<int>(e);
}
DWORD CEdit::GetSel() const { return static_cast<DWORD>(SendMessage(EM_GETSEL)); }
void CEdit::ReplaceSel(LPCTSTR text, BOOL canUndo) {
  // The undo flag travels as wParam and the text as lParam.
  SendMessage(EM_REPLACESEL, canUndo, Text(text));
}
void CEdit::Copy() { SendMessage(WM_COPY); }
void CEdit::Cut() { SendMessage(WM_CUT); }
void CEdit::Paste() { SendMessage(WM_PASTE); }
void CEdit::Clear() { SendMessage(WM_CLEAR); }
BOOL CEdit::SetReadOnly(BOOL readOnly) {
  return static_cast<BOOL>(SendMessage(EM_SETREADONLY, readOnly));
}
BOOL CEdit::GetModify() const { return static_cast<BOOL>(SendMessage(EM_GETMODIFY)); }
void CEdit::SetModify(BOOL modified) { SendMessage(EM_SETMODIFY, modified); }
int CEdit::GetLineCount() const { return static_cast<int>(SendMessage(EM_GETLINECOUNT)); }

// ---- CComboBox
BOOL CComboBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create("ComboBox", "", style, rect, parent, id);
}
int CComboBox::AddString(LPCTSTR text) {
  return static_cast<int>(SendMessage(CB_ADDSTRING, 0, Text(text)));
}
int CComboBox::InsertString(int index, LPCTSTR text) {
  return static_cast<int>(SendMessage(CB_INSERTSTRING, static_cast<WPARAM>(index), Text(text)));
}
int CComboBox::DeleteString(UINT index) {
  return static_cast<int>(SendMessage(CB_DELETESTRING, index));
}
void CComboBox::ResetContent() { SendMessage(CB_RESETCONTENT); }
int CComboBox::GetCount() const { return static_cast<int>(SendMessage(CB_GETCOUNT)); }
int CComboBox::GetCurSel() const { return static_cast<int>(SendMessage(CB_GETCURSEL)); }
int CComboBox::SetCurSel(int index) {
  // An index of -1 clears the selection.
  return static_cast<int>(SendMessage(CB_SETCURSEL, static_cast<WPARAM>(index)));
}
// The buffer's size is not passed, so the caller must provide GetLBTextLen(index) + 1 characters.
int CComboBox::GetLBText(int index, LPTSTR buffer) const {
  return static_cast<int>(
      SendMessage(CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer)));
}
void CComboBox::GetLBText(int index, CString& text) const {
  // The length is asked for first, both to size the buffer and to catch a bad index, which gives a
  // negative length and leaves the caller's string empty.
  const int length = GetLBTextLen(index);
  if (length < 0) {
    text.Empty();
    return;
  }
  // One more byte holds the terminator that the message writes, and the resize below drops it
  // again: an item of 5 characters uses 6 bytes and ends as 5.
  std::string t(static_cast<std::size_t>(length) + 1, '\0');
  GetLBText(index, t.data());
  t.resize(static_cast<std::size_t>(length));
  text = CString(std::move(t));
}
int CComboBox::GetLBTextLen(int index) const {
  return static_cast<int>(SendMessage(CB_GETLBTEXTLEN, static_cast<WPARAM>(index)));
}
DWORD_PTR CComboBox::GetItemData(int index) const {
  // An error is cast as well and comes back with all bits set, which looks the same as stored data
  // of -1.
  return static_cast<DWORD_PTR>(SendMessage(CB_GETITEMDATA, static_cast<WPARAM>(index)));
}
int CComboBox::SetItemData(int index, DWORD_PTR data) {
  return static_cast<int>(
      SendMessage(CB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(data)));
}
int CComboBox::FindString(int startAfter, LPCTSTR text) const {
  // The search begins after startAfter, so -1 begins at the first item.
  return static_cast<int>(SendMessage(CB_FINDSTRING, static_cast<WPARAM>(startAfter), Text(text)));
}
int CComboBox::FindStringExact(int startAfter, LPCTSTR text) const {
  return static_cast<int>(
      SendMessage(CB_FINDSTRINGEXACT, static_cast<WPARAM>(startAfter), Text(text)));
}
int CComboBox::SelectString(int startAfter, LPCTSTR text) {
  return static_cast<int>(
      SendMessage(CB_SELECTSTRING, static_cast<WPARAM>(startAfter), Text(text)));
}
BOOL CComboBox::LimitText(int maxChars) {
  return static_cast<BOOL>(SendMessage(CB_LIMITTEXT, static_cast<WPARAM>(maxChars)));
}
DWORD CComboBox::GetEditSel() const { return static_cast<DWORD>(SendMessage(CB_GETEDITSEL)); }
BOOL CComboBox::SetEditSel(int start, int end) {
  // Each end is cut to 16 bits, so -1 travels as 0xFFFF and ComboBoxProc reads it back as the end
  // of the text. The comparison with TRUE is needed because a drop-down list answers CB_ERR, which
  // is not zero and would pass as success.
  return SendMessage(CB_SETEDITSEL, 0,
                     MAKELPARAM(static_cast<WORD>(start), static_cast<WORD>(end))) == TRUE;
}
void CComboBox::ShowDropDown(BOOL show) { SendMessage(CB_SHOWDROPDOWN, show); }
BOOL CComboBox::GetDroppedState() const {
  return static_cast<BOOL>(SendMessage(CB_GETDROPPEDSTATE));
}

// ---- CListBox
BOOL CListBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create("ListBox", "", style, rect, parent, id);
}
int CListBox::AddString(LPCTSTR text) {
  return static_cast<int>(SendMessage(LB_ADDSTRING, 0, Text(text)));
}
int CListBox::InsertString(int index, LPCTSTR text) {
  return static_cast<int>(SendMessage(LB_INSERTSTRING, static_cast<WPARAM>(index), Text(text)));
}
int CListBox::DeleteString(UINT index) {
  return static_cast<int>(SendMessage(LB_DELETESTRING, index));
}
void CListBox::ResetContent() { SendMessage(LB_RESETCONTENT); }
int CListBox::GetCount() const { return static_cast<int>(SendMessage(LB_GETCOUNT)); }
int CListBox::GetCurSel() const { return static_cast<int>(SendMessage(LB_GETCURSEL)); }
int CListBox::SetCurSel(int index) {
  return static_cast<int>(SendMessage(LB_SETCURSEL, static_cast<WPARAM>(index)));
}
int CListBox::GetText(int index, LPTSTR buffer) const {
  return static_cast<int>(
      SendMessage(LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer)));
}
void CListBox::GetText(int index, CString& text) const {
  // As in the combo box, a negative length means there is no such row and empties the caller's
  // string.
  const int length = GetTextLen(index);
  if (length < 0) {
    text.Empty();
    return;
  }
  // An owner-drawn list box without strings answers LB_GETTEXT with the item data instead of text,
  // so the buffer has room for a DWORD_PTR whatever the length: a row of 3 characters gets 3 + 8 +
  // 1 = 12 bytes in a 64-bit build.
  std::string t(static_cast<std::size_t>(length) + sizeof(DWORD_PTR) + 1, '\0');
  GetText(index, t.data());
  t.resize(static_cast<std::size_t>(length));
  text = CString(std::move(t));
}
int CListBox::GetTextLen(int index) const {
  return static_cast<int>(SendMessage(LB_GETTEXTLEN, static_cast<WPARAM>(index)));
}
DWORD_PTR CListBox::GetItemData(int index) const {
  return static_cast<DWORD_PTR>(SendMessage(LB_GETITEMDATA, static_cast<WPARAM>(index)));
}
int CListBox::SetItemData(int index, DWORD_PTR data) {
  return static_cast<int>(
      SendMessage(LB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(data)));
}
BOOL CListBox::SetItemLabel(int index, LPCTSTR text) {
  wndlayer::WindowState* s = wndlayer::Find(m_hWnd);
  // The null test must come first, since KeepsStrings takes the state by reference; the index is
  // checked against the rows that exist now.
  if (s == nullptr || wndlayer::KeepsStrings(*s) || index < 0 ||
      index >= static_cast<int>(s->items.size()))
    return FALSE;
  // Only the text is replaced, and a null label makes it empty.
  s->items[static_cast<std::size_t>(index)].text = text ? text : "";
  return TRUE;
}
int CListBox::FindString(int startAfter, LPCTSTR text) const {
  return static_cast<int>(SendMessage(LB_FINDSTRING, static_cast<WPARAM>(startAfter), Text(text)));
}
int CListBox::FindStringExact(int startAfter, LPCTSTR text) const {
  return static_cast<int>(
      SendMessage(LB_FINDSTRINGEXACT, static_cast<WPARAM>(startAfter), Text(text)));
}
int CListBox::SelectString(int startAfter, LPCTSTR text) {
  return static_cast<int>(
      SendMessage(LB_SELECTSTRING, static_cast<WPARAM>(startAfter), Text(text)));
}
int CListBox::GetTopIndex() const { return static_cast<int>(SendMessage(LB_GETTOPINDEX)); }
int CListBox::SetTopIndex(int index) {
  return static_cast<int>(SendMessage(LB_SETTOPINDEX, static_cast<WPARAM>(index)));
}
int CListBox::GetItemHeight(int index) const {
  return static_cast<int>(SendMessage(LB_GETITEMHEIGHT, static_cast<WPARAM>(index)));
}
int CListBox::SetItemHeight(int index, UINT height) {
  return static_cast<int>(SendMessage(LB_SETITEMHEIGHT, static_cast<WPARAM>(index), height));
}
int CListBox::GetSel(int index) const {
  return static_cast<int>(SendMessage(LB_GETSEL, static_cast<WPARAM>(index)));
}
int CListBox::SetSel(int index, BOOL select) {
  // The flag goes in wParam and the index in lParam, the reverse of most list box messages.
  return static_cast<int>(SendMessage(LB_SETSEL, select, index));
}
int CListBox::GetSelCount() const { return static_cast<int>(SendMessage(LB_GETSELCOUNT)); }
// The array must have room for maxItems ints; the answer is the number of indexes stored, or
// negative on failure.
int CListBox::GetSelItems(int maxItems, int* items) const {
  return static_cast<int>(
      SendMessage(LB_GETSELITEMS, static_cast<WPARAM>(maxItems), reinterpret_cast<LPARAM>(items)));
}

// Measuring and drawing both work on the structure lParam points to, so what MeasureItem writes
// there is what the sender reads afterwards. Any other message returns FALSE before *result is
// touched, leaving it for further handling.
BOOL CListBox::OnChildNotify(UINT message, WPARAM, LPARAM lParam, LRESULT* result) {
  if (message == WM_DRAWITEM)
    DrawItem(reinterpret_cast<DRAWITEMSTRUCT*>(lParam));
  else if (message == WM_MEASUREITEM)
    MeasureItem(reinterpret_cast<MEASUREITEMSTRUCT*>(lParam));
  else
    return FALSE;
  *result = TRUE;
  return TRUE;
}
