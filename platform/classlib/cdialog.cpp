#include "platform/classlib/cdialog.h"

#include <algorithm>
#include <cstdio>

#include "platform/classlib/ddx.h"
#include "platform/classlib/dialogkeys.h"
#include "platform/classlib/internal/classproc.h"
#include "platform/classlib/internal/listitems.h"
#include "platform/classlib/internal/snapshot.h"
#include "platform/classlib/internal/windowstate.h"
#include "platform/classlib/messagequeue.h"
#include "platform/classlib/modalwatch.h"
#include "platform/classlib/progressbar.h"
#include "platform/classlib/resmodule.h"
#include "platform/classlib/uidriver.h"
#include "platform/win/codepage.h"

using wndlayer::Find;
using wndlayer::Kind;
using wndlayer::WindowState;

namespace {

// Dialog units to pixels with the layer's fixed font (6 by 13 pixels a character cell).
RECT ToPixels(int x, int y, int cx, int cy) {
  return RECT{x * 6 / 4, y * 13 / 8, (x + cx) * 6 / 4, (y + cy) * 13 / 8};
}

HWND BuildDialog(const DlgTemplate& t, HWND parent, CWnd* object) {
  WindowState& d = wndlayer::Register();
  d.parent = parent;
  d.kind = Kind::Dialog;
  d.className = "#32770";
  d.text = t.caption ? t.caption : "";
  d.style = t.style & ~(WS_CHILD | WS_VISIBLE);  // a visible template shows once initialised
  d.rect = ToPixels(t.x, t.y, t.cx, t.cy);
  const HWND hwnd = d.hwnd;
  if (object) {
    d.object = object;
    object->m_hWnd = hwnd;
  }
  for (std::size_t i = 0; i < t.itemCount; ++i) {
    const DlgItemTemplate& item = t.items[i];
    WindowState& c = wndlayer::Register();
    c.parent = hwnd;
    c.id = item.id;
    c.className = item.className ? item.className : "";
    c.kind = wndlayer::KindOfClass(c.className);
    c.text = item.text ? item.text : "";
    c.style = item.style | WS_CHILD;
    c.exStyle = item.exStyle;
    c.rect = ToPixels(item.x, item.y, item.cx, item.cy);
    if (WindowState* dlg = Find(hwnd)) dlg->children.push_back(c.hwnd);
    // Combo boxes show their list entries, not their template text.
    if (c.kind == Kind::ComboBox || c.kind == Kind::ListBox) c.text.clear();
    wndlayer::InitControl(c);
  }
  return hwnd;
}

const char* KindName(const WindowState& c) {
  switch (c.kind) {
    case Kind::Button:
      switch (c.style & BS_TYPEMASK) {
        case BS_CHECKBOX:
        case BS_AUTOCHECKBOX:
        case BS_3STATE:
        case BS_AUTO3STATE:
          return "check";
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON:
          return "radio";
        case BS_GROUPBOX:
          return "group";
        case BS_OWNERDRAW:
          return "ownerdraw-button";
        default:
          return "button";
      }
    case Kind::Edit:
      return "edit";
    case Kind::Static:
      return "static";
    case Kind::ComboBox:
      return "combo";
    case Kind::ListBox:
      return "list";
    case Kind::Dialog:
      return "dialog";
    default:
      return c.className == kProgressBarClass ? "progress" : "window";
  }
}

}  // namespace

HWND CreateDialogFromTemplate(UINT templateId, HWND parent) {
  const DlgTemplate* t = FindDialogResource(templateId);
  if (!t || (parent && !Find(parent))) return nullptr;
  const HWND hwnd = BuildDialog(*t, parent, nullptr);
  if (t->style & WS_VISIBLE) Find(hwnd)->style |= WS_VISIBLE;  // nobody to tell
  return hwnd;
}

CDialog::CDialog() = default;

CDialog::CDialog(UINT templateId, CWnd* parent)
    : m_nIDHelp(templateId), m_pParentWnd(parent), m_templateId(templateId) {}

CDialog::~CDialog() {
  // Destroy while the dialog's own handlers still exist.
  if (Find(m_hWnd) && CWnd::FromHandlePermanent(m_hWnd) == this) DestroyWindow();
}

BOOL CDialog::CreateFromTemplate(UINT templateId, CWnd* parent) {
  if (m_hWnd) return FALSE;
  const DlgTemplate* t = FindDialogResource(templateId);
  const HWND parentHwnd = parent ? parent->m_hWnd : nullptr;
  if (!t || (parent && !Find(parentHwnd))) return FALSE;
  m_templateId = templateId;
  m_pParentWnd = parent;
  m_ended = false;
  BuildDialog(*t, parentHwnd, this);
  const HWND hwnd = m_hWnd;
  const LRESULT focusDefault = SendMessage(WM_INITDIALOG, 0, 0);
  if (!Find(hwnd)) return FALSE;
  if (focusDefault && !m_ended) {
    if (const HWND first = FirstTabStop(hwnd)) ::SetFocus(first);
  }
  // As the platform does, a template with WS_VISIBLE shows its dialog after the
  // initialisation, so the dialog hears WM_SHOWWINDOW.
  if ((t->style & WS_VISIBLE) && !m_ended && Find(hwnd)) ShowWindow(SW_SHOW);
  return Find(hwnd) ? TRUE : FALSE;
}

BOOL CDialog::Create(UINT templateId, CWnd* parent) {
  return CreateFromTemplate(templateId, parent);
}

INT_PTR CDialog::DoModal() {
  const HWND owner = m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr;
  const bool ownerWasEnabled = owner && ::IsWindowEnabled(owner);
  // The control that had the focus gets it back when the dialog has gone, as the dialog
  // manager gives a reactivated window its last focus.
  const HWND focusBefore = ::GetFocus();
  // A dialog whose window goes without EndDialog answers -1, as a failed run does.
  m_result = -1;
  if (!CreateFromTemplate(m_templateId, m_pParentWnd)) return -1;
  if (ownerWasEnabled) ::EnableWindow(owner, FALSE);
  struct Restore {
    CDialog& dlg;
    HWND owner;
    bool enable;
    HWND focus;
    ~Restore() {
      dlg.m_modalRunning = false;
      if (enable) ::EnableWindow(owner, TRUE);
      if (Find(dlg.m_hWnd)) dlg.DestroyWindow();
      if (!Find(::GetFocus()) && ::IsWindow(focus) && ::IsWindowVisible(focus) &&
          ::IsWindowEnabled(focus))
        ::SetFocus(focus);
    }
  } restore{*this, owner, ownerWasEnabled, focusBefore};
  m_modalRunning = true;
  // A modal dialog is shown whatever its template says, once it is initialised.
  if (!m_ended) ShowWindow(SW_SHOW);
  PumpMessages();
  // Helpers watching for this thread's dialogs see it up before the person acts.
  if (!m_ended && Find(m_hWnd)) HoldForModalWatches(m_hWnd);
  if (!m_ended && Find(m_hWnd)) UiDriver::Current().PlayModal(*this);
  return m_result;
}

void CDialog::EndDialog(int result) {
  m_result = result;
  m_ended = true;
  if (!m_modalRunning && Find(m_hWnd)) {
    // A modeless dialog just hides, as the platform's EndDialog does for it.
    ShowWindow(SW_HIDE);
  }
}

BOOL CDialog::UpdateData(BOOL saveAndValidate) {
  CDataExchange dx(this, saveAndValidate);
  try {
    DoDataExchange(&dx);
  } catch (const CUserException&) {
    return FALSE;
  }
  return TRUE;
}

BOOL CDialog::OnInitDialog() {
  UpdateData(FALSE);
  return TRUE;
}

void CDialog::OnOK() {
  if (!UpdateData(TRUE)) return;
  EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

BEGIN_MESSAGE_MAP(CDialog, CWnd)
  ON_MESSAGE(WM_INITDIALOG, &CDialog::HandleInitDialog)
  ON_COMMAND(IDOK, &CDialog::OnOK)
  ON_COMMAND(IDCANCEL, &CDialog::OnCancel)
END_MESSAGE_MAP()

LRESULT CDialog::HandleInitDialog(WPARAM, LPARAM) { return OnInitDialog(); }

DWORD CDialog::GetDefID() const { return static_cast<DWORD>(SendMessage(DM_GETDEFID)); }
void CDialog::SetDefID(UINT id) { SendMessage(DM_SETDEFID, id); }

void CDialog::NextDlgCtrl() const {
  if (const HWND next = NextTabStop(m_hWnd, false)) ::SetFocus(next);
}

void CDialog::GotoDlgCtrl(CWnd* control) {
  if (control) ::SetFocus(control->m_hWnd);
}

std::string CDialog::Snapshot() const { return DialogPlayer(m_hWnd).Snapshot(); }

std::string wndlayer::DescribeControl(HWND hwnd) {
  const WindowState* c = Find(hwnd);
  if (!c) return "(gone)";
  std::string line = std::to_string(c->id) + " " + KindName(*c);
  std::string text;
  GetWindowTextStd(hwnd, text);
  // A password edit shows what a person sees on screen, never the secret itself: snapshots
  // end up in test logs and script errors.
  if (c->kind == Kind::Edit && (c->style & ES_PASSWORD)) text.assign(text.size(), '*');
  line += " \"" + win::Cp1252ToUtf8(text) + "\"";
  if (!(c->style & WS_VISIBLE)) line += " hidden";
  if (c->style & WS_DISABLED) line += " disabled";
  if (c->kind == Kind::Button && c->check == BST_CHECKED) line += " checked";
  if (c->kind == Kind::Button && c->check == BST_INDETERMINATE) line += " indeterminate";
  if (c->kind == Kind::Button && (c->style & BS_TYPEMASK) == BS_DEFPUSHBUTTON) line += " default";
  if (c->kind == Kind::Edit && (c->style & ES_READONLY)) line += " readonly";
  if (c->kind == Kind::Edit && c->limit) line += " limit=" + std::to_string(c->limit);
  if (c->className == kProgressBarClass) line += wndlayer::DescribeProgressBar(hwnd);
  if (::GetFocus() == hwnd) line += " focus";
  if (c->kind == Kind::ComboBox || c->kind == Kind::ListBox) {
    line += " items=[";
    for (std::size_t i = 0; i < c->items.size(); ++i) {
      if (i) line += ", ";
      line += "\"" + win::Cp1252ToUtf8(c->items[i].text) + "\"";
      // A row that its owner labelled (owner-drawn, without strings) is known by its
      // label; its item data is then an address, of no use to a reader.
      const bool labelled = !wndlayer::KeepsStrings(*c) && !c->items[i].text.empty();
      if (c->items[i].data && !labelled) line += ":" + std::to_string(c->items[i].data);
    }
    line += "] sel=" + std::to_string(c->curSel);
    if (c->kind == Kind::ListBox && c->topIndex) line += " top=" + std::to_string(c->topIndex);
  }
  return line;
}
