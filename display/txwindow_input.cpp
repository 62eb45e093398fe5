// What the user does in the entry window: clicks and keys handed over by the owner, the
// context-menu request to the parent, and the tooltip texts.

#include <cstring>

#include "display/txwindow.h"
#include "display/xmlhelpers.h"
#include "platform/classlib/messagequeue.h"

namespace {

// The copy-data payload of the context-menu request: {1036, field number}.
struct ContextMenuPayload {
  int request;
  int field;
};
static_assert(sizeof(ContextMenuPayload) == 8);

}  // namespace

// --- tooltips ---

int TXWindow::TTSetCurrentText(int field) {
  CString link;
  MyGetLinkLocation(field, link);
  if (IsPictureField(link)) ++field;
  MyFieldGetDataHelper(field, m_TTText);
  return m_TTText.IsEmpty() ? 0 : 1;
}

void TXWindow::ShowSlotframe(char* link) {
  if (!link || !m_pXMLSource) return;
  // The link comes from the caller's buffer; read no further than a field's link can be.
  const CString text(link, static_cast<int>(strnlen(link, richtext::kMaxFieldText)));
  const int slash = text.ReverseFind('/');
  if (slash == -1) return;
  CString entryId = text.Mid(slash + 1);
  m_pXMLSource->getSlotframe(m_TTText, entryId);
}

CString TXWindow::TTGetFieldText() { return m_TTText; }
void TXWindow::TTSetClickPoint(CPoint point) { m_TTClickPoint = point; }
CPoint TXWindow::TTGetClickPoint() { return m_TTClickPoint; }

// --- mouse and keys ---

LRESULT TXWindow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  const bool editingKey =
      message == WM_CHAR || (message == WM_KEYDOWN && (wParam == 8 || wParam == 46));
  return editingKey ? 0 : CWnd::WindowProc(message, wParam, lParam);
}

BOOL TXWindow::PreTranslateMessage(MSG* msg) {
  CWnd* const control = LiveControl();
  if (!control || !msg) return 0;
  const DWORD position = GetMessagePos();
  const POINT cursor{static_cast<short>(LOWORD(position)), static_cast<short>(HIWORD(position))};
  RECT window;
  control->GetWindowRect(&window);
  if (!CRect(window).PtInRect(cursor)) return 0;

  switch (msg->message) {
    case WM_PAINT:
      if (!m_bTXObject) {
        control->Invalidate(TRUE);
        control->UpdateWindow();
      }
      return 0;
    case WM_NCLBUTTONDOWN:
    case WM_MOUSEMOVE:
      return 0;
    case WM_KEYDOWN:
      // Backspace and Delete would edit the entry; every other key goes to the control.
      return msg->wParam == 8 || msg->wParam == 46 ? 1 : 0;
    case WM_LBUTTONDOWN: {
      ::SendMessage(m_hTX, WM_LBUTTONDOWN, msg->wParam, msg->lParam);
      ::SendMessage(m_hTX, WM_LBUTTONUP, msg->wParam, msg->lParam);
      int field = 0;
      int range[2] = {0, 0};
      if (GetFieldPosition(field, range)) ProcessClick(field);
      return 1;
    }
    case WM_RBUTTONDOWN: {
      ::SendMessage(m_hTX, WM_RBUTTONDOWN, msg->wParam, msg->lParam);
      ::SendMessage(m_hTX, WM_RBUTTONUP, msg->wParam, msg->lParam);
      ::SendMessage(m_hTX, WM_LBUTTONDOWN, msg->wParam, msg->lParam);
      int field = 0;
      int range[2] = {0, 0};
      if (GetFieldPosition(field, range)) KontextMenuPrepare(field);
      return 1;
    }
    default:
      return 1;
  }
}

void TXWindow::ProcessClick(int field) {
  m_TTText.Empty();
  CString link;
  MyGetLinkLocation(field, link);
  CString text;
  int state = 0;
  const int kind = InterpretLink(link, text, &state);
  if (kind == kWord || kind == kTranslation) ToggleFields(field);
  if (kind == kTranslation) MyFieldGetText(field, m_LastTranslation);
}

void TXWindow::KontextMenuPrepare(int field) {
  ContextMenuPayload payload{kContextMenuRequest, field};
  COPYDATASTRUCT copy;
  copy.dwData = kContextMenuRequest;
  copy.cbData = sizeof payload;
  copy.lpData = &payload;
  if (m_pParent && m_pParent->m_hWnd)
    ::SendMessage(m_pParent->m_hWnd, WM_COPYDATA, reinterpret_cast<WPARAM>(m_hTX),
                  reinterpret_cast<LPARAM>(&copy));
}

CString TXWindow::LastTranslationClicked() { return m_LastTranslation; }
