// The entry window's field queries and accessors: each one exchange with the control.

#include <algorithm>
#include <cstring>
#include <string>

#include "display/txwindow.h"
#include "platform/richtext/tx32.h"

using richtext::TX_FIELDDATA;
using richtext::TX_FIELDINFO;

// --- field queries ---

int TXWindow::GetFieldPosition(int& field, int* range) {
  // Overwrites the caller's field; 0 means that the input position is in no field.
  field = static_cast<int>(Tx(richtext::TX_FIELDATINPUTPOS));
  if (field == 0) return 0;
  if (range) {
    // A failed range query gives 0 to 0 but does not change the result, because the field itself
    // was found.
    if (!Tx(richtext::TX_FIELDGETRANGE, static_cast<WPARAM>(field),
            reinterpret_cast<LPARAM>(range)))
      range[0] = range[1] = 0;
  }
  return 1;
}

int TXWindow::MyFieldGetTypeText(int field, CString& text, int* type) {
  text.Empty();
  if (!m_pTX) return 0;
  TX_FIELDINFO info;
  // On success info.typeText is a global memory handle that now has to be freed; MyHGlobalToString
  // below does that.
  if (!Tx(richtext::TX_FIELDGETINFO, static_cast<WPARAM>(field), reinterpret_cast<LPARAM>(&info)))
    return 0;
  // Set before the text is converted, so the type is valid even when the method returns 0 for an
  // empty text.
  if (type) *type = info.type;
  return MyHGlobalToString(info.typeText, text);
}

int TXWindow::MyGetLinkLocation(int field, CString& text) {
  int type = 0;
  CString typeText;
  if (!MyFieldGetTypeText(field, typeText, &type)) {
    text.Empty();
    return 0;
  }
  // Types 1 and 2 carry a link, type 4 a target name as in MyGetTargetName. For any other type the
  // caller sees an empty link, which InterpretLink turns into kNone.
  if (type != 1 && type != 2) {
    text.Empty();
    return 0;
  }
  text = typeText;
  return 1;
}

int TXWindow::MyGetTargetName(int field, CString& text) {
  int type = 0;
  CString typeText;
  if (!MyFieldGetTypeText(field, typeText, &type) || type != 4) {
    text.Empty();
    return 0;
  }
  text = typeText;
  return 1;
}

int TXWindow::MyFieldGetText(int field, CString& text) {
  text.Empty();
  if (!m_hTX) return 0;
  int range[2] = {0, 0};
  if (!Tx(richtext::TX_FIELDGETRANGE, static_cast<WPARAM>(field), reinterpret_cast<LPARAM>(range)))
    return 0;
  // Both ends of the range belong to the field, hence the 1: range 5 to 9 is five characters. A
  // reversed range counts as empty.
  const int length = std::max(0, range[1] - range[0] + 1);
  // The control never writes more than a field text's bound, whatever the range says.
  std::string buffer(static_cast<std::size_t>(std::max(length + 1, richtext::kMaxFieldText)), '\0');
  const LRESULT n = Tx(richtext::TX_FIELDGETTEXT, static_cast<WPARAM>(field),
                       reinterpret_cast<LPARAM>(buffer.data()));
  // Cut at the first NUL, since the buffer is usually much longer than the text.
  text = CString(buffer.c_str(), static_cast<int>(strnlen(buffer.c_str(), buffer.size())));
  return n >= 0 ? 1 : 0;
}

// After success the handle in the record belongs to the caller, who has to free it, as
// MyFieldGetDataHelper does through MyHGlobalToString.
int TXWindow::MyFieldGetData(int field, TX_FIELDDATA& record) {
  if (!m_hTX) return 0;
  return Tx(richtext::TX_FIELDGETDATA, static_cast<WPARAM>(field),
            reinterpret_cast<LPARAM>(&record))
             ? 1
             : 0;
}

int TXWindow::MyFieldGetDataHelper(int field, CString& text) {
  text.Empty();
  TX_FIELDDATA record;
  if (!MyFieldGetData(field, record)) return 0;
  return MyHGlobalToString(record.handle, text);
}

// Takes over the handle and frees it even when it cannot be locked, so callers must not use it
// again. The result is 1 only if at least one character was copied; an empty block counts as 0.
int TXWindow::MyHGlobalToString(HGLOBAL handle, CString& text) {
  text.Empty();
  if (!handle) return 0;
  const std::size_t size = GlobalSize(handle);
  int copied = 0;
  if (const char* bytes = static_cast<const char*>(GlobalLock(handle))) {
    // Bounded by the block's size: a text without its NUL ends with the block.
    const std::size_t length = strnlen(bytes, size);
    text = CString(bytes, static_cast<int>(length));
    copied = length > 0 ? 1 : 0;
    GlobalUnlock(handle);
  }
  GlobalFree(handle);
  return copied;
}

int TXWindow::MyGetCurrentStyle(CString& text) {
  char buffer[256] = {};
  const LRESULT n = Tx(richtext::TX_GETSTYLENAME, sizeof buffer, reinterpret_cast<LPARAM>(buffer));
  // Looks at 255 bytes at most, so a name that fills the buffer without a NUL still ends inside
  // it.
  text = CString(buffer, static_cast<int>(strnlen(buffer, 255)));
  return static_cast<int>(n);
}

int TXWindow::MyInputPosFromPoint(CPoint point, int flag) {
  POINT p = point;
  return static_cast<int>(
      Tx(richtext::TX_INPUTPOSFROMPOINT, flag ? 1 : 0, reinterpret_cast<LPARAM>(&p)));
}

int TXWindow::SetFieldFocussed() {
  const int field = static_cast<int>(Tx(richtext::TX_FIELDATINPUTPOS));
  // The bound is the one left by the last display pass or set through LastField. A number outside
  // it is stored as -1, meaning that no field has the focus.
  if (field >= 1 && static_cast<UINT>(field) <= m_LastField) {
    m_FocussedField = field;
    return 1;
  }
  m_FocussedField = -1;
  return 0;
}

int TXWindow::GetFieldFocussed() { return m_FocussedField; }
void TXWindow::LastField(UINT field) { m_LastField = field; }
UINT TXWindow::LastField() { return m_LastField; }
UINT TXWindow::EndOfLastField() { return m_EndOfLastField; }
