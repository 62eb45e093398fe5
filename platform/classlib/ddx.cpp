/*
 * Copies values between program variables and the controls of a dialog, and checks them when they
 * are saved. Each function looks its control up through the CDataExchange it is given, then either
 * reads the control into the variable or writes the variable to the control. The lookup also
 * records the control as the last one, and Fail and DDV_MaxChars act on that record, so a check
 * belongs directly after the exchange of the value it tests. A failed check throws, so the
 * exchanges after it do not run.
 */
#include "platform/classlib/ddx.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/classlib/controls.h"
#include "platform/classlib/internal/radiogroup.h"
#include "platform/classlib/internal/windowstate.h"
#include "platform/classlib/msgbox.h"

namespace {

CString WindowText(HWND control) {
  std::string t;
  GetWindowTextStd(control, t);
  return CString(std::move(t));
}

// Strips spaces and tabs at both ends, so "  42 " becomes "42"; a text of blanks alone gives an
// empty string.
std::string Trimmed(HWND control) {
  std::string t;
  GetWindowTextStd(control, t);
  const std::size_t b = t.find_first_not_of(" \t");
  if (b == std::string::npos) return {};
  return t.substr(b, t.find_last_not_of(" \t") - b + 1);
}

// Shared by the integer versions of DDX_Text. The format has to match T, because snprintf receives
// the value with its own type; lo and hi are inclusive.
template <typename T>
void TextNumber(CDataExchange* dx, int id, T& value, long long lo, long long hi,
                const char* format) {
  const HWND control = dx->PrepareEditCtrl(id);
  if (!dx->m_bSaveAndValidate) {
    char buf[32];
    std::snprintf(buf, sizeof buf, format, value);
    SendMessage(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(buf));
    return;
  }
  const std::string t = Trimmed(control);
  char* end = nullptr;
  // strtoll sets errno on overflow but does not clear it on success, so an old error would
  // otherwise reject a good number.
  errno = 0;
  const long long v = t.empty() ? 0 : std::strtoll(t.c_str(), &end, 10);
  // The whole text must be a number in range: "12a" stops at the "a" and is refused, as is "-1"
  // for a UINT, whose lo is 0. Since Fail throws, the variable keeps its old value.
  if (t.empty() || !end || *end != '\0' || errno != 0 || v < lo || v > hi) {
    AfxMessageBox("Please enter an integer.", MB_ICONEXCLAMATION);
    dx->Fail();
  }
  value = static_cast<T>(v);
}

int ComboOrListIndex(HWND control, UINT getMessage) {
  return static_cast<int>(SendMessage(control, getMessage));
}

}  // namespace

CDataExchange::CDataExchange(CWnd* dialog, BOOL saveAndValidate)
    : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dialog) {}

HWND CDataExchange::PrepareCtrl(int id) {
  const HWND control = ::GetDlgItem(m_pDlgWnd ? m_pDlgWnd->m_hWnd : nullptr, id);
  if (!control) {
    // A control the template does not have is the program's fault, not the user's.
    throw UiExchangeError("data exchange: dialog has no control " + std::to_string(id));
  }
  // Set only once the control is found, so a failed lookup leaves the earlier record in place.
  m_lastControl = control;
  return control;
}

HWND CDataExchange::PrepareEditCtrl(int id) { return PrepareCtrl(id); }

// Only a save moves the focus and selects the whole text, ready to be retyped; the exception is
// thrown in both directions.
void CDataExchange::Fail() {
  if (m_bSaveAndValidate && m_lastControl) {
    ::SetFocus(m_lastControl);
    SendMessage(m_lastControl, EM_SETSEL, 0, -1);
  }
  AfxThrowUserException();
}

void DDX_Text(CDataExchange* dx, int id, CString& value) {
  const HWND control = dx->PrepareEditCtrl(id);
  if (dx->m_bSaveAndValidate) {
    value = WindowText(control);
  } else {
    SendMessage(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(value.GetString()));
  }
}

void DDX_Text(CDataExchange* dx, int id, int& value) {
  TextNumber(dx, id, value, INT32_MIN, INT32_MAX, "%d");
}
void DDX_Text(CDataExchange* dx, int id, UINT& value) {
  TextNumber(dx, id, value, 0, UINT32_MAX, "%u");
}
void DDX_Text(CDataExchange* dx, int id, long& value) {
  TextNumber(dx, id, value, INT32_MIN, INT32_MAX, "%ld");
}

void DDX_Check(CDataExchange* dx, int id, int& value) {
  const HWND control = dx->PrepareCtrl(id);
  if (dx->m_bSaveAndValidate)
    value = static_cast<int>(SendMessage(control, BM_GETCHECK));
  else
    SendMessage(control, BM_SETCHECK, static_cast<WPARAM>(value));
}

void DDX_Radio(CDataExchange* dx, int id, int& value) {
  const HWND first = dx->PrepareCtrl(id);
  const wndlayer::WindowState* dlg = wndlayer::Find(dx->m_pDlgWnd->m_hWnd);
  if (!dlg) return;
  // Stays -1 unless a checked button is found below.
  if (dx->m_bSaveAndValidate) value = -1;
  // The group starts at the control named, as the resource script lays it out.
  const std::vector<HWND> children = dlg->children;
  const auto at = std::find(children.begin(), children.end(), first);
  if (at == children.end()) return;
  int index = 0;
  // Indexes count from 0 within the group: loading 1 into three buttons clears the first, checks
  // the second and clears the third, while -1 clears them all. The walk uses copied handles, so
  // handlers run by SendMessage cannot invalidate it.
  for (const HWND h :
       wndlayer::RadioButtonsFrom(children, static_cast<std::size_t>(at - children.begin()))) {
    const wndlayer::WindowState* c = wndlayer::Find(h);
    if (dx->m_bSaveAndValidate) {
      if (c->check == BST_CHECKED) value = index;
    } else {
      SendMessage(h, BM_SETCHECK, index == value ? BST_CHECKED : BST_UNCHECKED);
    }
    ++index;
  }
}

// An index of -1 means no selection, in both directions.
void DDX_CBIndex(CDataExchange* dx, int id, int& index) {
  const HWND control = dx->PrepareCtrl(id);
  if (dx->m_bSaveAndValidate)
    index = ComboOrListIndex(control, CB_GETCURSEL);
  else
    SendMessage(control, CB_SETCURSEL, static_cast<WPARAM>(index));
}

void DDX_CBString(CDataExchange* dx, int id, CString& value) {
  const HWND control = dx->PrepareCtrl(id);
  if (dx->m_bSaveAndValidate) {
    // CB_SELECTSTRING matches by prefix, so "Ann" can select "Anna"; DDX_CBStringExact avoids
    // this.
    value = WindowText(control);
  } else if (SendMessage(control, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                         reinterpret_cast<LPARAM>(value.GetString())) == CB_ERR) {
    SendMessage(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(value.GetString()));
  }
}

void DDX_CBStringExact(CDataExchange* dx, int id, CString& value) {
  const HWND control = dx->PrepareCtrl(id);
  if (dx->m_bSaveAndValidate) {
    value = WindowText(control);
    return;
  }
  // The search only finds the item, so selecting it takes a second message. Starting at -1
  // searches from the first item.
  const LRESULT i = SendMessage(control, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                reinterpret_cast<LPARAM>(value.GetString()));
  if (i != CB_ERR)
    SendMessage(control, CB_SETCURSEL, static_cast<WPARAM>(i));
  else
    SendMessage(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(value.GetString()));
}

void DDX_LBIndex(CDataExchange* dx, int id, int& index) {
  const HWND control = dx->PrepareCtrl(id);
  if (dx->m_bSaveAndValidate)
    index = ComboOrListIndex(control, LB_GETCURSEL);
  else
    SendMessage(control, LB_SETCURSEL, static_cast<WPARAM>(index));
}

void DDX_LBString(CDataExchange* dx, int id, CString& value) {
  const HWND control = dx->PrepareCtrl(id);
  if (dx->m_bSaveAndValidate) {
    const int i = ComboOrListIndex(control, LB_GETCURSEL);
    if (i < 0) {
      value.Empty();
      return;
    }
    const LRESULT length = SendMessage(control, LB_GETTEXTLEN, static_cast<WPARAM>(i));
    // Leaves room beyond the text for the terminating null and for a pointer-sized item value,
    // which a list box without strings copies instead of text. A negative length counts as 0.
    std::string t(static_cast<std::size_t>(std::max<LRESULT>(length, 0)) + sizeof(DWORD_PTR) + 1,
                  '\0');
    SendMessage(control, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(t.data()));
    t.resize(static_cast<std::size_t>(std::max<LRESULT>(length, 0)));
    value = CString(std::move(t));
  } else {
    SendMessage(control, LB_SELECTSTRING, static_cast<WPARAM>(-1),
                reinterpret_cast<LPARAM>(value.GetString()));
  }
}

void DDX_Control(CDataExchange* dx, int id, CWnd& control) {
  // Later exchanges find the object attached and do nothing, which also leaves LastControl
  // unchanged.
  if (control.m_hWnd) return;
  const HWND h = dx->PrepareCtrl(id);
  if (!control.SubclassWindow(h))
    throw UiExchangeError("data exchange: control " + std::to_string(id) + " is attached already");
}

void DDV_MaxChars(CDataExchange* dx, const CString& value, int maxChars) {
  if (dx->m_bSaveAndValidate) {
    // A text of exactly maxChars passes.
    if (value.GetLength() > maxChars) {
      char buf[80];
      std::snprintf(buf, sizeof buf, "Please enter no more than %d characters.", maxChars);
      AfxMessageBox(buf, MB_ICONEXCLAMATION);
      dx->Fail();
    }
  } else if (const HWND control = dx->LastControl()) {
    // Loading limits what the user can type into the control just exchanged (the edit part
    // of a combo box has its own message).
    const wndlayer::WindowState* c = wndlayer::Find(control);
    const bool combo = c && c->kind == wndlayer::Kind::ComboBox;
    SendMessage(control, combo ? CB_LIMITTEXT : EM_LIMITTEXT, static_cast<WPARAM>(maxChars));
  }
}

// Both bounds are allowed, and loading checks nothing.
void DDV_MinMaxInt(CDataExchange* dx, int value, int minValue, int maxValue) {
  if (!dx->m_bSaveAndValidate || (value >= minValue && value <= maxValue)) return;
  char buf[96];
  std::snprintf(buf, sizeof buf, "Please enter an integer between %d and %d.", minValue, maxValue);
  AfxMessageBox(buf, MB_ICONEXCLAMATION);
  dx->Fail();
}
