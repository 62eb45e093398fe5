// The entry window: creation of the control, showing a page (the display pass itself is in
// txwindow_display.cpp), sizing, and the exchange with the control every part uses.

#include "display/txwindow.h"

#include <algorithm>
#include <cstring>

#include "display/glossview_module.h"
#include "display/libraryfolder.h"
#include "display/txwindow_parts.h"
#include "platform/classlib/cdc.h"
#include "platform/classlib/messagequeue.h"
#include "platform/classlib/modulestate.h"
#include "platform/classlib/msgbox.h"
#include "platform/richtext/tx32.h"
#include "platform/richtext/txtextcontrol.h"

using namespace txwindow;

namespace {

constexpr UINT kClassControlId = 1000;
constexpr WPARAM kClassControlMode = 6177;
constexpr WPARAM kPlainControlMode = 2089;
constexpr UINT kMinVersion = 1012;
constexpr COLORREF kBackground = RGB(249, 243, 231);
constexpr unsigned kIntroKindsAfterInit = 16444;  // 0x403C
constexpr char kWorkingDirPlaceholder[] = "__LumoDictWorkingDir";

// Writes the font record by byte offset: a word at 52, the face name at 54, a long at 118. memcpy
// is used because 118 is not a multiple of four. fontBlock points into desc itself, so a copied
// descriptor would still refer to the font of the one it came from.
void FillLoadFont(richtext::TX_LOADDESC& desc) {
  std::memset(desc.font, 0, sizeof desc.font);
  const WORD eight = 8;
  std::memcpy(desc.font + 52, &eight, sizeof eight);
  std::strcpy(reinterpret_cast<char*>(desc.font + 54), "Trebuchet MS");
  const LONG weight = 1105;
  std::memcpy(desc.font + 118, &weight, sizeof weight);
  desc.fontBlock = desc.font;
}

}  // namespace

TXWindow::TXWindow() {
  // Black goes in first, so every slot not set below has a defined colour.
  std::fill(std::begin(m_Colors), std::end(m_Colors), RGB(0, 0, 0));
  m_Colors[kWordColour] = RGB(96, 96, 97);
  m_Colors[kLabelColour] = RGB(0, 0, 153);
  m_Colors[kUserTermDbColour] = RGB(153, 0, 0);
  m_Colors[kAddedTermDbColour] = RGB(102, 51, 51);
  FillLoadFont(m_LoadDesc);
}

TXWindow::~TXWindow() {
  // A plain control window belongs to its parent dialog and goes with it.
  if (m_bTXObject) delete m_pTX;
  m_pTX = nullptr;
}

// --- creation ---

int TXWindow::InitTX(CWnd* parent, UINT id, CRect rect) {
  AFX_MANAGE_STATE(GlossviewModuleState());
  richtext::TxFontDesc font;
  font.lfHeight = 18;
  std::strcpy(font.lfFaceName, "Trebuchet MS");

  const WORD version = static_cast<WORD>(Tx32GetVersion() & 0xFFFF);
  // A reported version of 0 puts the minimum in the descriptor, yet the test below uses the
  // reported value and still returns -1. That return comes before the old control is touched, so
  // an earlier control survives it.
  m_LoadDesc.version = version == 0 ? kMinVersion : version;
  FillLoadFont(m_LoadDesc);
  if (version < kMinVersion) return -1;

  // A control of an earlier call is replaced: the object this window owns goes, with its
  // window; a plain control window stays with its parent.
  if (m_bTXObject) delete m_pTX;
  // Cleared before the new control is made, so a failed creation leaves no pointer to the deleted
  // object or handle of the old window.
  m_pTX = nullptr;
  m_hTX = nullptr;
  m_bTXObject = false;

  int result = 0;
  if (id == kClassControlId) {
    auto* control = new CTXTextControl;
    // Stored before Create, so that an object whose Create fails is still owned and is deleted by
    // the next InitTX or the destructor.
    m_pTX = control;
    m_bTXObject = true;
    result = control->Create(parent, id, rect, nullptr, &font);
    if (!result) return 0;
    m_hTX = control->m_hWnd;
  } else {
    const HWND parentHwnd = parent ? parent->m_hWnd : nullptr;
    HWND control = Tx32CreateControl(parentHwnd, id, rect, &font);
    // One failure is forgiven: the error is read and the same call tried again before the user is
    // told.
    if (!control) {
      (void)Tx32GetLastError();
      control = Tx32CreateControl(parentHwnd, id, rect, &font);
    }
    if (!control) {
      // The error packs three numbers: 0x02030005 shows as ErrNum 5, Module 3, GroupCode 2.
      const DWORD e = Tx32GetLastError();
      CString text;
      text.Format("Could not create TX control: ErrNum: %ld, Module: %ld, GroupCode: %ld",
                  static_cast<long>(e & 0xFFFF), static_cast<long>((e >> 16) & 0xFF),
                  static_cast<long>((e >> 24) & 0xFF));
      ::MessageBox(nullptr, text, nullptr, MB_OK);
      return 0;
    }
    m_pTX = CWnd::FromHandle(control);
    m_hTX = control;
    result = 1;
  }

  m_pTX->SendMessage(richtext::TX_SETBACKCOLOR, 0, static_cast<LPARAM>(kBackground));
  const WPARAM mode = m_bTXObject ? kClassControlMode : kPlainControlMode;
  const LRESULT current = m_pTX->SendMessage(richtext::TX_GETVIEWMODE);
  m_pTX->SendMessage(richtext::TX_INIT2);
  // The mode read before TX_INIT2 decides; it is set only when it differs from the wanted one.
  if (static_cast<WPARAM>(current) != mode) m_pTX->SendMessage(richtext::TX_SETVIEWMODE, mode, 3);
  m_pTX->SendMessage(richtext::TX_SETSCROLLBARS, 0x8006, static_cast<LPARAM>(0xFFFF0000u));
  m_hTX = m_pTX->m_hWnd;
  m_pTX->SendMessage(richtext::TX_INIT, 0, 0);
  m_pTX->SendMessage(richtext::TX_INIT3, 1, 1);

  SetWorkingDir();
  m_pParent = parent;
  m_IntroKinds = kIntroKindsAfterInit;
  return result;
}

void TXWindow::SetWorkingDir() {
  AFX_MANAGE_STATE(GlossviewModuleState());
  ComputeWorkingDir(m_WorkingDir);
}

CTXTextControl* TXWindow::GetTXCtrl() {
  // A plain control window has only a temporary CWnd, which is not a CTXTextControl.
  return m_bTXObject ? static_cast<CTXTextControl*>(m_pTX) : nullptr;
}

HWND TXWindow::GetTXHwnd() { return m_hTX; }

BOOL TXWindow::OnCommand(WPARAM, LPARAM) { return 1; }  // no command reaches the control

// --- showing ---

void TXWindow::SetHTMLString(CString& html) { m_HTMLToShow = html; }

// The icon size is stored even when html is empty. The increment counts during the display pass
// only, since ShowHTMLEntry sets the counter back to 0 at its end.
int TXWindow::ShowHTML(CString& html, int listArg, UINT increment, int iconSize) {
  m_IconSize = iconSize;
  if (html.IsEmpty()) return -1;
  m_EndOfLastField += increment;
  m_HTMLToShow = html;
  return ShowHTMLEntry(listArg);
}

int TXWindow::ShowHTMLEntry(int listArg) {
  CWnd* const control = LiveControl();
  if (m_HTMLToShow.IsEmpty() || !control) return -1;
  if (m_bTXObject) Tx(richtext::TX_SETVIEWMODE, 128);
  // Must come before GetString: replacing the placeholder can move the string's buffer, and the
  // load descriptor only borrows that pointer. It is taken back before the string is emptied.
  SetIconPath(0);
  m_LoadDesc.html = m_HTMLToShow.GetString();
  const LRESULT loaded = Tx(richtext::TX_LOAD, 0, reinterpret_cast<LPARAM>(&m_LoadDesc));
  m_LoadDesc.html = nullptr;
  m_HTMLToShow.Empty();
  if (loaded) {
    ProcessMarkedFields(listArg);
  } else {
    // A failed load leaves an empty control rather than the previous entry, and the result is
    // still 0.
    Tx(richtext::TX_CLEAR);
  }
  control->Invalidate(TRUE);
  control->UpdateWindow();
  Tx(richtext::TX_SETVIEWMODE, m_bTXObject ? kClassControlMode : kPlainControlMode);
  Tx(richtext::TX_SETSETTINGS, 10);
  ClearSelection();
  if (m_bTXObject) Tx(richtext::TX_SETVIEWMODE, 256);
  m_EndOfLastField = 0;
  if (m_pParent) m_pParent->SetFocus();
  return 0;
}

void TXWindow::SetIconPath(int) { m_HTMLToShow.Replace(kWorkingDirPlaceholder, m_WorkingDir); }

// --- sizing ---

float TXWindow::CalcTWpPX() {
  const HDC screen = GetDC(nullptr);
  int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  // A resolution of 0 would divide by zero. At 96 dots per inch the result is 1440 / 96 = 15 twips
  // per pixel.
  if (dpi == 0) dpi = 96;
  return 1440.0f / static_cast<float>(dpi);
}

// Compares in twips, with the scale worked out once and kept. At 15 twips per pixel a rectangle
// 400 pixels high holds 6000: a text of 6001 is taller, one of exactly 6000 is not.
bool TXWindow::TextTallerThan(const RECT& rect) {
  if (m_TwipsPerPixel == 0) m_TwipsPerPixel = CalcTWpPX();
  const LRESULT height = Tx(richtext::TX_GETTEXTHEIGHT);
  return static_cast<float>(height) > static_cast<float>(rect.bottom - rect.top) * m_TwipsPerPixel;
}

int TXWindow::TextTooBig(RECT* rect) {
  if (!m_hTX || !rect) return 0;
  return TextTallerThan(*rect) ? 1 : 0;
}

// Measures like TextTooBig, but also switches the scroll bar setting to match the result.
int TXWindow::adjustTX(RECT* rect) {
  if (!m_hTX || !rect) return 0;
  const bool taller = TextTallerThan(*rect);
  Tx(richtext::TX_SETSCROLLBARS, taller ? 0x8006 : 0xC004, static_cast<LPARAM>(0xFFFF0000u));
  return taller ? 1 : 0;
}

// --- helpers ---

CWnd* TXWindow::LiveControl() const {
  // The owned object can exist without a window, so its handle is checked too. For a plain window
  // the CWnd is looked up anew each time, because a temporary one may not outlive the current
  // message.
  if (m_bTXObject) return m_pTX && m_pTX->m_hWnd ? m_pTX : nullptr;
  return m_hTX ? CWnd::FromHandle(m_hTX) : nullptr;
}

// Without a control the answer is 0, which callers cannot tell from a 0 sent by the control.
LRESULT TXWindow::Tx(UINT message, WPARAM wParam, LPARAM lParam) const {
  return m_hTX ? ::SendMessage(m_hTX, message, wParam, lParam) : 0;
}

void TXWindow::ClearSelection(WPARAM wParam) {
  // A local array is enough, as SendMessage returns only after the message has been handled.
  int none[2] = {0, 0};
  Tx(richtext::TX_SETSEL, wParam, reinterpret_cast<LPARAM>(none));
}

BOOL TXWindow::TxChangeLink(int field, const char* link) {
  if (!m_hTX) return FALSE;
  // The cast is valid only while m_bTXObject is set; a plain window takes the same arguments
  // through its handle.
  return m_bTXObject ? static_cast<CTXTextControl*>(m_pTX)->ChangeLink(field, link, 1)
                     : richtext::ChangeLink(m_hTX, field, link, 1);
}

BOOL TXWindow::TxInsertPicture(const char* path, long position) {
  if (!m_hTX) return FALSE;
  return m_bTXObject
             ? static_cast<CTXTextControl*>(m_pTX)->InsertObjHelper(path, position, 100, 100, 768)
             : richtext::InsertObjHelper(m_hTX, path, position, 100, 100, 768);
}
