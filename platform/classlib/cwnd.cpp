/*
 * Implements windows for the headless desktop: a handle names a WindowState record, to which a
 * CWnd object may be attached. The free SendMessage enters the object's WindowProc, which tries
 * OnWndMsg and falls back to DefWindowProc, the built-in behaviour of the window's class; a window
 * without an object goes to that behaviour directly. Focus and activation are kept per thread. A
 * handler may destroy windows, so state must be looked up again by handle after a message has been
 * sent.
 */
#include "platform/classlib/cwnd.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/classlib/cmenu.h"
#include "platform/classlib/dispatchframes.h"
#include "platform/classlib/internal/classproc.h"
#include "platform/classlib/internal/windowstate.h"
#include "platform/classlib/internal/winfocus.h"
#include "platform/classlib/messagequeue.h"
#include "platform/classlib/msgbox.h"
#include "platform/classlib/sizing.h"
#include "platform/classlib/sysmetrics.h"
#include "platform/classlib/uidriver.h"

using wndlayer::Find;
using wndlayer::WindowState;

namespace {

// These handles can outlive their windows, so GetFocus and GetActiveWindow check them with Find
// before they answer.
thread_local HWND g_focus = nullptr;
thread_local HWND g_active = nullptr;

// Looks at direct children only. When several share an id, the first in the child list wins.
WindowState* Child(HWND parent, int id) {
  WindowState* p = Find(parent);
  if (!p) return nullptr;
  for (HWND h : p->children)
    if (WindowState* c = Find(h); c && c->id == id) return c;
  return nullptr;
}

}  // namespace

void CWndAccess::PostNcDestroy(CWnd& wnd) { wnd.PostNcDestroy(); }

namespace wndlayer {
void ForgetFocus(HWND hwnd) {
  if (g_focus == hwnd) g_focus = nullptr;
  if (g_active == hwnd) {
    // Activation goes to the owner, if it still lives.
    const WindowState* s = Find(hwnd);
    const HWND owner = s && !(s->style & WS_CHILD) ? s->parent : nullptr;
    // Cleared before SetActiveWindow runs, so that the dying window is not taken for the old
    // active one and sent WM_ACTIVATE.
    g_active = nullptr;
    if (const WindowState* o = Find(owner); o && !o->destroying) SetActiveWindow(owner);
  }
}
}  // namespace wndlayer

// ---------------------------------------------------------------- free functions

BOOL IsWindow(HWND hwnd) { return Find(hwnd) ? TRUE : FALSE; }

// Other senders here, including the CWnd members, go through this function, so each message gets a
// dispatch frame and reaches the attached object first.
LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  WindowState* s = Find(hwnd);
  if (!s) return 0;  // a dead handle: nothing happens
  const wndlayer::DispatchFrame frame(hwnd);
  if (CWnd* object = s->object) return object->WindowProc(message, wParam, lParam);
  return wndlayer::ClassProc(*s, message, wParam, lParam);
}

HWND GetDlgItem(HWND dialog, int id) {
  WindowState* c = Child(dialog, id);
  return c ? c->hwnd : nullptr;
}

// Answers whether the window was disabled before the call, not whether the call succeeded; a dead
// handle also gives FALSE.
BOOL EnableWindow(HWND hwnd, BOOL enable) {
  WindowState* s = Find(hwnd);
  if (!s) return FALSE;
  const BOOL wasDisabled = (s->style & WS_DISABLED) ? TRUE : FALSE;
  if (enable)
    s->style &= ~WS_DISABLED;
  else
    s->style |= WS_DISABLED;
  if (!enable && g_focus == hwnd) g_focus = nullptr;
  // WM_ENABLE is sent only on a real change. Enabling a disabled window compares 1 with 0 and
  // sends; enabling an enabled one compares 0 with 0 and stays silent.
  if (wasDisabled != !enable) SendMessage(hwnd, WM_ENABLE, enable ? 1 : 0);
  return wasDisabled;
}

BOOL IsWindowEnabled(HWND hwnd) {
  const WindowState* s = Find(hwnd);
  return s && !(s->style & WS_DISABLED) ? TRUE : FALSE;
}

BOOL IsWindowVisible(HWND hwnd) {
  // A child is visible only if every parent up to its top-level window is visible too. The walk
  // ends at the top-level window, so the owner's visibility does not count.
  for (const WindowState* s = Find(hwnd); s; s = (s->style & WS_CHILD) ? Find(s->parent) : nullptr)
    if (!(s->style & WS_VISIBLE)) return FALSE;
  // The loop also ends at once for a dead handle, which must answer FALSE.
  return Find(hwnd) ? TRUE : FALSE;
}

// For a top-level window this is its owner, since both relations are kept in the same field. A
// parent that no longer lives gives nullptr.
HWND GetParent(HWND hwnd) {
  const WindowState* s = Find(hwnd);
  return s && Find(s->parent) ? s->parent : nullptr;
}

HWND GetFocus() { return Find(g_focus) ? g_focus : nullptr; }

HWND SetFocus(HWND hwnd) {
  if (hwnd && !Find(hwnd)) return nullptr;
  const HWND old = GetFocus();
  if (old == hwnd) return old;
  // The new focus is stored before any message goes out, so a WM_KILLFOCUS handler that calls
  // GetFocus already sees the new window.
  g_focus = hwnd;
  if (old) SendMessage(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd));
  // The WM_KILLFOCUS handler may have moved the focus elsewhere. The window first asked for then
  // gets no WM_SETFOCUS, as it no longer has the focus.
  if (hwnd && g_focus == hwnd) SendMessage(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old));
  return old;
}

HWND GetActiveWindow() { return Find(g_active) ? g_active : nullptr; }

HWND SetActiveWindow(HWND hwnd) {
  // Only top-level windows are active; a child makes its top-level window active.
  for (const WindowState* s = Find(hwnd); s && (s->style & WS_CHILD); s = Find(hwnd))
    hwnd = s->parent;
  // Catches a dead handle, and a child whose chain of parents ends in a dead window.
  if (hwnd && !Find(hwnd)) return nullptr;
  const HWND old = GetActiveWindow();
  if (old == hwnd) return old;
  g_active = hwnd;
  if (old) SendMessage(old, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(hwnd));
  // As with the focus, the old window's handler may have activated another window, and then this
  // message would be wrong.
  if (hwnd && g_active == hwnd)
    SendMessage(hwnd, WM_ACTIVATE, WA_ACTIVE, reinterpret_cast<LPARAM>(old));
  return old;
}

BOOL DestroyWindow(HWND hwnd) {
  if (!Find(hwnd)) return FALSE;
  wndlayer::Destroy(hwnd);
  return TRUE;
}

int GetWindowTextStd(HWND hwnd, std::string& text) {
  const LRESULT length = SendMessage(hwnd, WM_GETTEXTLENGTH);
  // One character more than the length leaves room for the terminator. For "Save" the buffer holds
  // 5 characters, WM_GETTEXT reports 4 copied, and the string is cut to 4. A dead handle reports 0
  // both times and gives an empty string.
  text.assign(static_cast<std::size_t>(std::max<LRESULT>(length, 0)) + 1, '\0');
  const LRESULT got =
      SendMessage(hwnd, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<std::size_t>(std::max<LRESULT>(got, 0)));
  return static_cast<int>(text.size());
}

int LiveWindowCount() { return wndlayer::LiveWindowCount(); }

// ---------------------------------------------------------------- CWnd

CWnd::CWnd() = default;

CWnd::~CWnd() {
  WindowState* s = Find(m_hWnd);
  // Only the attached object owns the window. A wrapper made by FromHandle also holds the handle
  // but is not the state's object, so its end must not destroy the window.
  if (s && s->object == this) {
    // The derived parts are gone: the window dies without calling back into them.
    s->object = nullptr;
    wndlayer::Destroy(m_hWnd);
  }
  m_hWnd = nullptr;
}

// Answers the attached object, or else a wrapper made on first request and kept by the window's
// state, so repeated calls give the same pointer. The caller must not delete it. The wrapper is
// not entered as the state's object, so messages still go straight to the class behaviour.
CWnd* CWnd::FromHandle(HWND hwnd) {
  WindowState* s = Find(hwnd);
  if (!s) return nullptr;
  if (s->object) return s->object;
  if (!s->wrapper) {
    s->wrapper = wndlayer::MakeWrapper(s->kind);
    s->wrapper->m_hWnd = hwnd;
  }
  return s->wrapper.get();
}

// Never makes a wrapper: nullptr means that no object handles this window's messages. Routing code
// uses it to find objects with handlers of their own.
CWnd* CWnd::FromHandlePermanent(HWND hwnd) {
  WindowState* s = Find(hwnd);
  return s ? s->object : nullptr;
}

BOOL CWnd::Create(LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect,
                  CWnd* parent, UINT id) {
  return CreateEx(0, className, windowName, style, rect, parent, id);
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCTSTR className, LPCTSTR windowName, DWORD style,
                    const RECT& rect, CWnd* parent, UINT id) {
  // An object holds at most one window at a time. A dead parent, or a child style without a
  // parent, is refused before anything is registered.
  if (m_hWnd) return FALSE;
  const HWND parentHwnd = parent ? parent->m_hWnd : nullptr;
  if (parent && !Find(parentHwnd)) return FALSE;
  if ((style & WS_CHILD) && !parentHwnd) return FALSE;
  WindowState& s = wndlayer::Register();
  s.parent = parentHwnd;
  s.id = static_cast<int>(id);
  s.className = className ? className : "";
  s.kind = wndlayer::KindOfClass(s.className);
  s.text = windowName ? windowName : "";
  s.style = style;
  s.exStyle = exStyle;
  s.rect = rect;
  // Only child windows join the parent's list. An owned popup records its owner in the parent
  // field but is not found by GetDlgItem or GW_CHILD.
  if (WindowState* p = Find(parentHwnd); p && (style & WS_CHILD)) p->children.push_back(s.hwnd);
  const HWND hwnd = s.hwnd;
  // Object and handle are linked before WM_CREATE, so that the message reaches this object's
  // handler and the handler can already use the window.
  s.object = this;
  m_hWnd = hwnd;
  wndlayer::InitControl(s);
  // A handler that answers -1 refuses the creation, and the half-made window is destroyed.
  if (SendMessage(WM_CREATE) == -1) {
    wndlayer::Destroy(hwnd);
    return FALSE;
  }
  // The handler may also have destroyed the window itself and still answered normally, so success
  // is read from the handle.
  return Find(hwnd) ? TRUE : FALSE;
}

BOOL CWnd::Attach(HWND hwnd) {
  WindowState* s = Find(hwnd);
  // Refuses when this object already holds a window or the window belongs to another object;
  // neither link is ever silently replaced.
  if (!s || m_hWnd || (s->object && s->object != this)) return FALSE;
  s->object = this;
  m_hWnd = hwnd;
  return TRUE;
}

// Breaks the link in both directions and leaves the window alive. The destructor then has nothing
// to destroy, and later messages go to the class behaviour.
HWND CWnd::Detach() {
  const HWND hwnd = m_hWnd;
  if (WindowState* s = Find(hwnd); s && s->object == this) s->object = nullptr;
  m_hWnd = nullptr;
  return hwnd;
}

BOOL CWnd::SubclassWindow(HWND hwnd) { return Attach(hwnd); }

// Takes over an existing direct child of the parent, found by id. Its handle, state and text stay
// as they are; only the receiver of its messages changes.
BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent) {
  if (!parent) return FALSE;
  WindowState* c = Child(parent->m_hWnd, static_cast<int>(id));
  return c ? SubclassWindow(c->hwnd) : FALSE;
}

HWND CWnd::UnsubclassWindow() { return Detach(); }

BOOL CWnd::DestroyWindow() {
  if (!Find(m_hWnd)) return FALSE;
  wndlayer::Destroy(m_hWnd);
  return TRUE;
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
  return ::SendMessage(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
  return ::PostMessage(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::SendDlgItemMessage(int id, UINT message, WPARAM wParam, LPARAM lParam) const {
  return ::SendMessage(::GetDlgItem(m_hWnd, id), message, wParam, lParam);
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // A handler may cause further messages to this same object before it returns. Saving and
  // restoring the current message keeps a later Default() in the outer handler on the outer
  // message.
  const UINT savedMessage = m_curMessage;
  const WPARAM savedW = m_curWParam;
  const LPARAM savedL = m_curLParam;
  m_curMessage = message;
  m_curWParam = wParam;
  m_curLParam = lParam;
  LRESULT result = 0;
  // The class behaviour runs only when OnWndMsg answers FALSE; a handler that wants it as well
  // calls Default().
  if (!OnWndMsg(message, wParam, lParam, &result)) result = DefWindowProc(message, wParam, lParam);
  m_curMessage = savedMessage;
  m_curWParam = savedW;
  m_curLParam = savedL;
  return result;
}

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

// Offers the message to the target window's object, then to each parent's, until a filter takes
// it. Windows without an object are passed over.
BOOL CWnd::WalkPreTranslateTree(HWND stop, MSG* msg) {
  for (HWND h = msg ? msg->hwnd : nullptr; h;) {
    if (CWnd* wnd = FromHandlePermanent(h)) {
      // A filter is the window's code running like a handler: a window ended from inside
      // it (Enter pressing a button whose command ends the window) waits for it to return.
      const wndlayer::DispatchFrame frame(h);
      if (wnd->PreTranslateMessage(msg)) return TRUE;
    }
    const WindowState* s = Find(h);  // a filter may have destroyed it
    // The stop window is still asked before the walk ends. A top-level window ends it too, so its
    // owner's filter is not asked.
    if (h == stop || !s || !(s->style & WS_CHILD)) break;
    h = s->parent;
  }
  return FALSE;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  WindowState* s = Find(m_hWnd);
  return s ? wndlayer::ClassProc(*s, message, wParam, lParam) : 0;
}

// Replays the raw message that WindowProc stored, so a handler that received unpacked arguments
// need not pack them again. Changing those arguments has no effect on what is replayed.
LRESULT CWnd::Default() { return DefWindowProc(m_curMessage, m_curWParam, m_curLParam); }

// CWnd's own map: the window messages go to the virtual handlers, so that a class may
// override a handler without a row of its own.
BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_TIMER()
  ON_WM_COPYDATA()
  ON_WM_CLOSE()
  ON_WM_ACTIVATE()
  ON_WM_SETFOCUS()
  ON_WM_KILLFOCUS()
  ON_WM_SHOWWINDOW()
  ON_WM_SIZE()
  ON_WM_DRAWITEM()
  ON_WM_MEASUREITEM()
  ON_WM_CONTEXTMENU()
  ON_MESSAGE(WM_COMMANDHELP, &CWnd::OnCommandHelp)
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_RBUTTONDOWN()
  ON_WM_RBUTTONUP()
  ON_WM_MOUSEMOVE()
  ON_WM_VSCROLL()
  ON_WM_CHAR()
  ON_WM_KEYDOWN()
END_MESSAGE_MAP()

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  // Commands and notifications are routed by control id and code, so they leave before the lookup
  // by message number. FALSE means unhandled and sends WindowProc on to the class behaviour.
  if (message == WM_COMMAND) return OnCommand(wParam, lParam);
  if (message == WM_NOTIFY) return OnNotify(wParam, lParam, result);
  const msgmap::Entry* entry = msgmap::FindMessage(GetMessageMap(), message);
  return entry ? entry->invoke(*this, wParam, lParam, result) : FALSE;
}

// This handler and its neighbours keep the class behaviour running for input. An override that
// does not call its base version or Default() suppresses that behaviour.
void CWnd::OnLButtonDown(UINT, POINT) { Default(); }
void CWnd::OnLButtonUp(UINT, POINT) { Default(); }
void CWnd::OnLButtonDblClk(UINT, POINT) { Default(); }
void CWnd::OnRButtonDown(UINT, POINT) { Default(); }
void CWnd::OnRButtonUp(UINT, POINT) { Default(); }
void CWnd::OnMouseMove(UINT, POINT) { Default(); }
void CWnd::OnChar(UINT, UINT, UINT) { Default(); }
void CWnd::OnVScroll(UINT, UINT, CWnd*) { Default(); }

int CWnd::GetScrollPos(int bar) const {
  const WindowState* s = Find(m_hWnd);
  // Only list boxes have a position: the index of their top row. Other windows and other bars
  // answer 0.
  return s && bar == SB_VERT && s->kind == wndlayer::Kind::ListBox ? s->topIndex : 0;
}

void CWnd::GetScrollRange(int bar, int* minPos, int* maxPos) const {
  int lo = 0, hi = 0;
  const WindowState* s = Find(m_hWnd);
  // The range is counted in rows and stays empty while everything fits. With 10 items and 4
  // visible rows it is 0 to 9; with 3 items it is 0 to 0.
  if (s && bar == SB_VERT && s->kind == wndlayer::Kind::ListBox &&
      wndlayer::VisibleRows(*s) < static_cast<int>(s->items.size()))
    hi = static_cast<int>(s->items.size()) - 1;
  if (minPos) *minPos = lo;
  if (maxPos) *maxPos = hi;
}
void CWnd::OnKeyDown(UINT, UINT, UINT) { Default(); }

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  // A control's own notification goes back to the control's object first.
  const HWND control = reinterpret_cast<HWND>(lParam);
  if (control) {
    CWnd* child = FromHandlePermanent(control);
    LRESULT r = 0;
    if (child && child->OnChildNotify(WM_COMMAND, wParam, lParam, &r)) return TRUE;
  }
  // Menus and accelerators send commands without a control: they count as code 0, the code
  // of BN_CLICKED, so that one ON_COMMAND row serves a menu item and a button alike.
  const UINT id = LOWORD(static_cast<DWORD_PTR>(wParam));
  // From a control, a wParam of 0x00010005 means id 5 with code 1. Without a control the high word
  // is ignored and the same value means id 5 with code 0.
  const UINT code = control ? HIWORD(static_cast<DWORD_PTR>(wParam)) : 0;
  const msgmap::Entry* entry = msgmap::FindCommand(GetMessageMap(), id, code);
  return entry ? entry->invoke(*this, wParam, lParam, nullptr) : FALSE;
}

// The sender's own object is asked first; this window's map is searched only if that object
// declines.
BOOL CWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  const NMHDR* hdr = reinterpret_cast<const NMHDR*>(lParam);
  if (!hdr) return FALSE;
  if (CWnd* child = FromHandlePermanent(hdr->hwndFrom);
      child && child->OnChildNotify(WM_NOTIFY, wParam, lParam, result))
    return TRUE;
  const msgmap::Entry* entry =
      msgmap::FindNotify(GetMessageMap(), static_cast<UINT>(hdr->idFrom), hdr->code);
  return entry ? entry->invoke(*this, wParam, lParam, result) : FALSE;
}

// Answering FALSE lets the parent go on to its own message map; an override answers TRUE to keep
// the notification from it.
BOOL CWnd::OnChildNotify(UINT, WPARAM, LPARAM, LRESULT*) { return FALSE; }

BOOL CWnd::OnCopyData(CWnd*, COPYDATASTRUCT*) { return FALSE; }

void CWnd::OnClose() { Default(); }  // a dialog turns it into Cancel

void CWnd::OnDrawItem(int, DRAWITEMSTRUCT* item) {
  if (!item) return;
  // The drawing is done by the control's own object, if it has one. Its answer is not passed on.
  if (CWnd* child = FromHandlePermanent(item->hwndItem)) {
    LRESULT r = 0;
    child->OnChildNotify(WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(item), &r);
  }
}

void CWnd::OnMeasureItem(int id, MEASUREITEMSTRUCT* item) {
  if (!item) return;
  // The structure carries no window handle, unlike the one for drawing, so the control is found by
  // its id.
  if (WindowState* c = Child(m_hWnd, id)) {
    if (CWnd* child = c->object) {
      LRESULT r = 0;
      child->OnChildNotify(WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(item), &r);
    }
  }
}

LRESULT CWnd::OnCommandHelp(WPARAM, LPARAM) { return 0; }

// The menu is made on the first request and kept in the window's state for later ones. Reverting
// destroys that copy and answers nullptr; the next plain request builds a fresh one.
CMenu* CWnd::GetSystemMenu(BOOL revert) const {
  WindowState* s = Find(m_hWnd);
  if (s == nullptr) return nullptr;
  if (revert) {
    if (s->systemMenu != nullptr) {
      CMenu old;
      old.Attach(s->systemMenu);  // destroyed with `old`
      s->systemMenu = nullptr;
    }
    return nullptr;
  }
  if (s->systemMenu == nullptr) {
    CMenu menu;
    if (!menu.CreatePopupMenu() || !menu.AppendMenu(MF_STRING, SC_CLOSE, "&Close")) return nullptr;
    // Detach hands the menu to the window's state. Without it the local object would destroy the
    // menu on leaving the block.
    s->systemMenu = menu.Detach();
  }
  return CMenu::FromHandle(s->systemMenu);
}

CWnd* CWnd::GetParent() const { return FromHandle(::GetParent(m_hWnd)); }

CWnd* CWnd::GetDlgItem(int id) const { return FromHandle(::GetDlgItem(m_hWnd, id)); }

int CWnd::GetDlgCtrlID() const {
  const WindowState* s = Find(m_hWnd);
  return s ? s->id : 0;
}

int CWnd::SetDlgCtrlID(int id) {
  WindowState* s = Find(m_hWnd);
  if (!s) return 0;
  const int old = s->id;
  s->id = id;
  return old;
}

CWnd* CWnd::GetWindow(UINT cmd) const {
  const WindowState* s = Find(m_hWnd);
  if (!s) return nullptr;
  if (cmd == GW_CHILD) return s->children.empty() ? nullptr : FromHandle(s->children.front());
  // Only a top-level window has an owner; for a child the same field holds its parent.
  if (cmd == GW_OWNER) return (s->style & WS_CHILD) ? nullptr : FromHandle(s->parent);
  const WindowState* p = Find(s->parent);
  // The remaining commands walk the siblings, which exist only for a child of a living parent.
  if (!p || !(s->style & WS_CHILD)) return nullptr;
  const auto& sib = p->children;
  const auto it = std::find(sib.begin(), sib.end(), m_hWnd);
  switch (cmd) {
    case GW_HWNDFIRST:
      return FromHandle(sib.front());
    case GW_HWNDLAST:
      return FromHandle(sib.back());
    case GW_HWNDNEXT:
      // There is no wrapping: the last sibling has no next one and the first has no previous one.
      return it + 1 < sib.end() ? FromHandle(*(it + 1)) : nullptr;
    case GW_HWNDPREV:
      return it != sib.begin() ? FromHandle(*(it - 1)) : nullptr;
    default:
      return nullptr;
  }
}

CWnd* CWnd::GetTopLevelParent() const {
  HWND h = m_hWnd;
  // Stops at the first window that is not a child, or at the last one whose parent still lives.
  for (const WindowState* s = Find(h); s && (s->style & WS_CHILD) && Find(s->parent); s = Find(h))
    h = s->parent;
  return FromHandle(h);
}

BOOL CWnd::IsChild(const CWnd* wnd) const {
  // Starts at the parent, so a window is not its own child. A null argument gives FALSE.
  for (HWND h = wnd ? ::GetParent(wnd->m_hWnd) : nullptr; h; h = ::GetParent(h))
    if (h == m_hWnd) return TRUE;
  return FALSE;
}

void CWnd::SetWindowText(LPCTSTR text) {
  SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : ""));
}

int CWnd::GetWindowText(LPTSTR buffer, int maxCount) const {
  if (!buffer || maxCount <= 0) return 0;
  return static_cast<int>(
      SendMessage(WM_GETTEXT, static_cast<WPARAM>(maxCount), reinterpret_cast<LPARAM>(buffer)));
}

void CWnd::GetWindowText(CString& text) const {
  std::string t;
  GetWindowTextStd(m_hWnd, t);
  text = CString(std::move(t));
}

int CWnd::GetWindowTextLength() const { return static_cast<int>(SendMessage(WM_GETTEXTLENGTH)); }

void CWnd::SetDlgItemText(int id, LPCTSTR text) {
  ::SendMessage(::GetDlgItem(m_hWnd, id), WM_SETTEXT, 0,
                reinterpret_cast<LPARAM>(text ? text : ""));
}

int CWnd::GetDlgItemText(int id, LPTSTR buffer, int maxCount) const {
  if (!buffer || maxCount <= 0) return 0;
  // A missing control leaves the buffer untouched and answers 0, so it is emptied first and the
  // caller never reads old contents.
  buffer[0] = '\0';
  return static_cast<int>(::SendMessage(::GetDlgItem(m_hWnd, id), WM_GETTEXT,
                                        static_cast<WPARAM>(maxCount),
                                        reinterpret_cast<LPARAM>(buffer)));
}

int CWnd::GetDlgItemText(int id, CString& text) const {
  std::string t;
  GetWindowTextStd(::GetDlgItem(m_hWnd, id), t);
  text = CString(std::move(t));
  return text.GetLength();
}

void CWnd::SetDlgItemInt(int id, UINT value, BOOL isSigned) {
  // The longest result, "-2147483648", needs 12 characters with its terminator.
  char buf[16];
  if (isSigned)
    std::snprintf(buf, sizeof buf, "%d", static_cast<int>(value));
  else
    std::snprintf(buf, sizeof buf, "%u", value);
  SetDlgItemText(id, buf);
}

// Reads a decimal number with blanks or tabs around it. Empty, malformed or out-of-range text
// gives 0, so only the translated flag tells a failure from a real zero.
UINT CWnd::GetDlgItemInt(int id, BOOL* translated, BOOL isSigned) const {
  std::string t;
  GetWindowTextStd(::GetDlgItem(m_hWnd, id), t);
  const std::size_t b = t.find_first_not_of(" \t");
  const std::size_t e = t.find_last_not_of(" \t");
  t = b == std::string::npos ? "" : t.substr(b, e - b + 1);
  char* end = nullptr;
  // strtoll reports overflow through errno but does not clear it on success, so an older error
  // would otherwise make a good number fail.
  errno = 0;
  const long long v = t.empty() ? 0 : std::strtoll(t.c_str(), &end, 10);
  // The whole text must be used up: "42" passes and "42x" fails. "-1" passes only as signed and is
  // then returned as 4294967295, which the caller casts back to int.
  const bool ok = !t.empty() && end && *end == '\0' && errno == 0 &&
                  (isSigned ? v >= INT32_MIN && v <= INT32_MAX : v >= 0 && v <= UINT32_MAX);
  if (translated) *translated = ok ? TRUE : FALSE;
  return ok ? static_cast<UINT>(v) : 0;
}

BOOL CWnd::EnableWindow(BOOL enable) { return ::EnableWindow(m_hWnd, enable); }
BOOL CWnd::IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
BOOL CWnd::IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }

namespace {
// A change between normal, minimised and maximised: the normal rectangle is kept aside while
// the window is not normal; the window hears WM_SIZE. FALSE when its handler destroyed it.
bool ApplySizeState(HWND hwnd, DWORD before) {
  WindowState* s = Find(hwnd);
  // Saved only when leaving the normal state. Going from minimised to maximised must keep the
  // first rectangle, or a later restore would bring back the wrong one.
  if (!before) s->restored = s->rect;
  UINT kind = SIZE_RESTORED;
  if (s->style & WS_MAXIMIZE) {
    kind = SIZE_MAXIMIZED;
    s->rect = RECT{0, 0, GetSystemMetrics(SM_CXMAXIMIZED), GetSystemMetrics(SM_CYMAXIMIZED)};
  } else if (s->style & WS_MINIMIZE) {
    kind = SIZE_MINIMIZED;
  } else {
    s->rect = s->restored;
  }
  const LONG width = s->rect.right - s->rect.left;
  const LONG height = s->rect.bottom - s->rect.top;
  // A minimised window reports a size of 0 by 0, although its stored rectangle is unchanged.
  SendMessage(hwnd, WM_SIZE, kind,
              MAKELPARAM(static_cast<WORD>(kind == SIZE_MINIMIZED ? 0 : width),
                         static_cast<WORD>(kind == SIZE_MINIMIZED ? 0 : height)));
  return Find(hwnd) != nullptr;
}
}  // namespace

// Answers whether the window was visible before. Style bits change first, then a change of size
// state is announced, then visibility, then activation, so handlers see the new styles.
BOOL CWnd::ShowWindow(int cmd) {
  WindowState* s = Find(m_hWnd);
  if (!s) return FALSE;
  const BOOL wasVisible = (s->style & WS_VISIBLE) ? TRUE : FALSE;
  const bool show = cmd != SW_HIDE;
  if (show)
    s->style |= WS_VISIBLE;
  else
    s->style &= ~WS_VISIBLE;
  const DWORD sizeStateBefore = s->style & (WS_MINIMIZE | WS_MAXIMIZE);
  if (cmd == SW_SHOWMINIMIZED || cmd == SW_MINIMIZE)
    s->style = (s->style | WS_MINIMIZE) & ~WS_MAXIMIZE;
  else if (cmd == SW_SHOWMAXIMIZED)
    s->style = (s->style | WS_MAXIMIZE) & ~WS_MINIMIZE;
  else if (cmd == SW_RESTORE || cmd == SW_SHOWNORMAL)
    s->style &= ~(WS_MINIMIZE | WS_MAXIMIZE);
  // WM_SIZE goes out only when the state really changes. If its handler destroyed the window, the
  // state pointer is dead and nothing more may be done.
  if ((s->style & (WS_MINIMIZE | WS_MAXIMIZE)) != sizeStateBefore &&
      !ApplySizeState(m_hWnd, sizeStateBefore))
    return wasVisible;
  // The focus must not stay in a hidden window, whether on the window itself or on a control
  // inside it.
  if (!show && ::GetFocus() && (::GetFocus() == m_hWnd || IsChild(FromHandle(::GetFocus()))))
    ::SetFocus(nullptr);
  // The WM_SHOWWINDOW handler may end the window, so the handle is copied and its state is looked
  // up again before activation.
  const HWND self = m_hWnd;
  if (static_cast<bool>(wasVisible) != show) SendMessage(WM_SHOWWINDOW, show ? 1 : 0, 0);
  // A top-level window shown (not "without activating") becomes active; the active one hidden
  // hands activation to its owner.
  const WindowState* now = Find(self);
  if (now && !(now->style & WS_CHILD)) {
    // Minimising and the two "show without activating" commands leave the active window as it is.
    if (show && cmd != SW_SHOWNA && cmd != SW_SHOWNOACTIVATE && cmd != SW_SHOWMINIMIZED &&
        cmd != SW_MINIMIZE)
      ::SetActiveWindow(self);
    else if (!show && ::GetActiveWindow() == self)
      ::SetActiveWindow(Find(now->parent) ? now->parent : nullptr);
  }
  return wasVisible;
}

DWORD CWnd::GetStyle() const {
  const WindowState* s = Find(m_hWnd);
  return s ? s->style : 0;
}

DWORD CWnd::GetExStyle() const {
  const WindowState* s = Find(m_hWnd);
  return s ? s->exStyle : 0;
}

BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT) {
  WindowState* s = Find(m_hWnd);
  if (!s) return FALSE;
  const DWORD before = s->style;
  // Removal comes first, so a bit named in both arguments ends up set. No message is sent, and
  // TRUE means only that the style changed.
  s->style = (s->style & ~remove) | add;
  return before != s->style;
}

BOOL CWnd::ModifyStyleEx(DWORD remove, DWORD add, UINT) {
  WindowState* s = Find(m_hWnd);
  if (!s) return FALSE;
  const DWORD before = s->exStyle;
  s->exStyle = (s->exStyle & ~remove) | add;
  return before != s->exStyle;
}

CWnd* CWnd::SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }
CWnd* CWnd::GetFocus() { return FromHandle(::GetFocus()); }

void CWnd::CheckDlgButton(int id, UINT check) { SendDlgItemMessage(id, BM_SETCHECK, check); }

UINT CWnd::IsDlgButtonChecked(int id) const {
  return static_cast<UINT>(SendDlgItemMessage(id, BM_GETCHECK));
}

// Sets a whole group: with ids 10 to 12 and check 11, button 11 is checked while 10 and 12 are
// cleared. Children outside the range are untouched.
void CWnd::CheckRadioButton(int first, int last, int check) {
  const WindowState* s = Find(m_hWnd);
  if (!s) return;
  // Works on a copy, because the messages may run handlers that create or destroy children while
  // the loop is going.
  const std::vector<HWND> children = s->children;
  for (HWND h : children) {
    const WindowState* c = Find(h);
    if (c && c->id >= first && c->id <= last)
      ::SendMessage(h, BM_SETCHECK, c->id == check ? BST_CHECKED : BST_UNCHECKED);
  }
}

// Answers the id of the first checked button in the range, in child order, or 0 when there is
// none.
int CWnd::GetCheckedRadioButton(int first, int last) {
  const WindowState* s = Find(m_hWnd);
  if (!s) return 0;
  for (HWND h : s->children) {
    const WindowState* c = Find(h);
    if (c && c->id >= first && c->id <= last && c->kind == wndlayer::Kind::Button &&
        c->check == BST_CHECKED)
      return c->id;
  }
  return 0;
}

void CWnd::GetWindowRect(RECT* rect) const {
  if (!rect) return;
  *rect = RECT{};
  const WindowState* s = Find(m_hWnd);
  if (!s) return;
  *rect = s->rect;
  // A child's rectangle is stored relative to its parent's client area, a top-level window's in
  // screen coordinates, so only a child needs converting.
  if (s->style & WS_CHILD) {
    if (CWnd* parent = GetParent()) parent->ClientToScreen(rect);
  }
}

void CWnd::GetClientRect(RECT* rect) const {
  if (!rect) return;
  *rect = RECT{};
  // There are no frames here, so the client area is the whole window moved to the origin.
  if (const WindowState* s = Find(m_hWnd))
    *rect = RECT{0, 0, s->rect.right - s->rect.left, s->rect.bottom - s->rect.top};
}

void CWnd::MoveWindow(int x, int y, int width, int height, BOOL) {
  WindowState* s = Find(m_hWnd);
  if (!s) return;
  // A pure move sends nothing; WM_SIZE goes out only when width or height differs.
  const bool resized =
      s->rect.right - s->rect.left != width || s->rect.bottom - s->rect.top != height;
  // The rectangle is stored by its edges: x 10, y 20, width 100 and height 50 become 10, 20, 110,
  // 70.
  s->rect = RECT{x, y, x + width, y + height};
  if (resized)
    SendMessage(WM_SIZE, 0, MAKELPARAM(static_cast<WORD>(width), static_cast<WORD>(height)));
}

void CWnd::MoveWindow(const RECT& rect, BOOL repaint) {
  MoveWindow(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, repaint);
}

namespace {
// Where the client area of a window starts on the screen (no frames in the headless layer).
POINT ClientOrigin(HWND hwnd) {
  POINT origin;
  // A child at (10, 20) in a top-level window at (100, 50) adds up to (110, 70). The walk stops at
  // the top-level window, as its position does not depend on its owner.
  for (const WindowState* s = Find(hwnd); s;
       s = (s->style & WS_CHILD) ? Find(s->parent) : nullptr) {
    origin.x += s->rect.left;
    origin.y += s->rect.top;
  }
  return origin;
}
}  // namespace

void CWnd::ScreenToClient(POINT* p) const {
  const POINT o = ClientOrigin(m_hWnd);
  // With a client origin of (110, 70), the screen point (115, 75) becomes (5, 5). The pointer must
  // not be null.
  p->x -= o.x;
  p->y -= o.y;
}
void CWnd::ClientToScreen(POINT* p) const {
  const POINT o = ClientOrigin(m_hWnd);
  p->x += o.x;
  p->y += o.y;
}
void CWnd::ScreenToClient(RECT* r) const {
  const POINT o = ClientOrigin(m_hWnd);
  *r = RECT{r->left - o.x, r->top - o.y, r->right - o.x, r->bottom - o.y};
}
void CWnd::ClientToScreen(RECT* r) const {
  const POINT o = ClientOrigin(m_hWnd);
  *r = RECT{r->left + o.x, r->top + o.y, r->right + o.x, r->bottom + o.y};
}

BOOL CWnd::GetWindowPlacement(WINDOWPLACEMENT* placement) const {
  const WindowState* s = Find(m_hWnd);
  if (!s || !placement) return FALSE;
  placement->flags = 0;
  // The restore state, never "hidden", as the platform reports it: a placement saved from a
  // hidden window must not hide the window when it is restored.
  placement->showCmd = (s->style & WS_MINIMIZE)   ? SW_SHOWMINIMIZED
                       : (s->style & WS_MAXIMIZE) ? SW_SHOWMAXIMIZED
                                                  : SW_SHOWNORMAL;
  // A maximised or minimised window reports the rectangle it will return to, not the one it has
  // now.
  placement->rcNormalPosition = (s->style & (WS_MINIMIZE | WS_MAXIMIZE)) ? s->restored : s->rect;
  return TRUE;
}

BOOL CWnd::SetWindowPlacement(const WINDOWPLACEMENT* placement) {
  WindowState* s = Find(m_hWnd);
  if (!s || !placement) return FALSE;
  // While maximised or minimised the normal rectangle waits until the window is restored.
  if (s->style & (WS_MINIMIZE | WS_MAXIMIZE))
    s->restored = placement->rcNormalPosition;
  else
    MoveWindow(placement->rcNormalPosition);
  // The move may have sent WM_SIZE, and its handler may have destroyed the window.
  if (!Find(m_hWnd)) return FALSE;
  // Runs after the rectangle is set: a restore copies the waiting rectangle back, and a maximise
  // first saves the one just given.
  ShowWindow(static_cast<int>(placement->showCmd));
  return TRUE;
}

namespace {
// A dialog repaints once the queue has handled what is waiting, as the platform sends
// WM_PAINT only when nothing else is queued: so a resize paints after every control moved.
// Owner-drawn controls repaint at once.
void InvalidateWindow(HWND hwnd) {
  const WindowState* s = Find(hwnd);
  if (!s) return;
  if (s->kind != wndlayer::Kind::Dialog) {
    wndlayer::Paint(hwnd);
    return;
  }
  MSG pending;
  // PM_NOREMOVE only looks, so one waiting WM_PAINT stands for any number of invalidations and the
  // dialog paints once for them.
  if (!PeekMessage(&pending, hwnd, WM_PAINT, WM_PAINT, PM_NOREMOVE)) PostMessage(hwnd, WM_PAINT);
}
}  // namespace

// The arguments are ignored here and in InvalidateRect: the window is always repainted as a whole.
void CWnd::Invalidate(BOOL) { InvalidateWindow(m_hWnd); }
// Paints at once, even for a dialog, without looking at the queue.
void CWnd::UpdateWindow() { wndlayer::Paint(m_hWnd); }
void CWnd::InvalidateRect(const RECT*, BOOL) { InvalidateWindow(m_hWnd); }
BOOL CWnd::RedrawWindow(const RECT*, void*, UINT) {
  if (!Find(m_hWnd)) return FALSE;
  wndlayer::Paint(m_hWnd);
  return TRUE;
}

// The callback argument is ignored; the timer belongs to this window's handle.
UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT elapse, void*) { return ::SetTimer(m_hWnd, id, elapse); }
BOOL CWnd::KillTimer(UINT_PTR id) { return ::KillTimer(m_hWnd, id); }

HICON CWnd::SetIcon(HICON icon, BOOL big) {
  return reinterpret_cast<HICON>(
      SendMessage(WM_SETICON, big ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(icon)));
}

HICON CWnd::GetIcon(BOOL big) const {
  return reinterpret_cast<HICON>(SendMessage(WM_GETICON, big ? ICON_BIG : ICON_SMALL, 0));
}

int CWnd::MessageBox(LPCTSTR text, LPCTSTR caption, UINT type) {
  // Without a caption the box carries the application's name, as in the class library.
  return ::MessageBox(m_hWnd, text, caption ? caption : AfxGetAppName(), type);
}
