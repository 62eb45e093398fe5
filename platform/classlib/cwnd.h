#pragma once
// CWnd: a window of the headless window layer. A window is a registry entry (id, parent,
// control id, text, style, children, control state) addressed by its handle; a CWnd is the
// C++ object attached to it, whose virtual handlers receive its messages. Messages sent with
// SendMessage are handled at once; PostMessage queues them for the pump (messagequeue.h).
//
// Routing: a message goes to the attached object's WindowProc, which hands it to OnWndMsg
// (WM_COMMAND to OnCommand, WM_NOTIFY to OnNotify); these look it up in the message map of
// the object's class and its bases (msgmap.h), whose last link, CWnd's own map, hands the
// window messages to the virtual handlers below (WM_TIMER to OnTimer ...). When no handler
// takes a message, it goes to DefWindowProc: the built-in behaviour of the window's class (edit,
// button, combo box, list box, static, dialog). Controls report user actions to their parent
// as WM_COMMAND notifications; owner-drawn controls ask their parent to measure and draw,
// and the parent hands those requests back to the control's object (OnChildNotify).

#include <string>

#include "platform/classlib/ccmdtarget.h"
#include "platform/classlib/cstring.h"
#include "platform/classlib/msgmap.h"
#include "platform/classlib/winmsg.h"
#include "platform/classlib/wintypes.h"

class CMenu;
struct HICON__;
using HICON = HICON__*;

class CWnd : public CCmdTarget {
 public:
  CWnd();
  ~CWnd() override;  // destroys a window still attached
  CWnd(const CWnd&) = delete;
  CWnd& operator=(const CWnd&) = delete;

  HWND m_hWnd = nullptr;

  // The object of a window: the attached one, or a stand-in owned by the window that lives
  // as long as the window. nullptr for a null or dead handle.
  static CWnd* FromHandle(HWND hwnd);
  static CWnd* FromHandlePermanent(HWND hwnd);  // only an attached object
  HWND GetSafeHwnd() const { return m_hWnd; }
  operator HWND() const { return GetSafeHwnd(); }  // NOLINT: as in the class library

  // --- creation and attachment ---
  // className: "Button", "Edit", "Static", "ComboBox", "ListBox" or any other name (a plain
  // window). Sends WM_CREATE. FALSE when the parent handle is dead.
  BOOL Create(LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
              UINT id);
  BOOL CreateEx(DWORD exStyle, LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect,
                CWnd* parent, UINT id);
  BOOL Attach(HWND hwnd);
  HWND Detach();
  BOOL SubclassWindow(HWND hwnd);
  BOOL SubclassDlgItem(UINT id, CWnd* parent);
  HWND UnsubclassWindow();
  virtual BOOL DestroyWindow();

  // --- messages ---
  LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
  BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
  LRESULT SendDlgItemMessage(int id, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
  virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  // The message filter: sees a queued message for this window or one of its children before
  // it is dispatched (keys, timers, posted commands); TRUE keeps it from being dispatched.
  virtual BOOL PreTranslateMessage(MSG* msg);
  // Offers a message to the filters of its target window and then of the target's parents,
  // up to `stop` (nullptr: the top-level window); TRUE when one took it.
  static BOOL WalkPreTranslateTree(HWND stop, MSG* msg);
  virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);

  // --- family ---
  CWnd* GetParent() const;
  CWnd* GetOwner() const { return GetParent(); }
  CWnd* GetDlgItem(int id) const;
  int GetDlgCtrlID() const;
  int SetDlgCtrlID(int id);
  CWnd* GetWindow(UINT cmd) const;  // GW_CHILD, GW_HWNDNEXT, GW_HWNDPREV, GW_OWNER ...
  CWnd* GetTopLevelParent() const;
  BOOL IsChild(const CWnd* wnd) const;

  // --- text ---
  void SetWindowText(LPCTSTR text);
  int GetWindowText(LPTSTR buffer, int maxCount) const;
  void GetWindowText(CString& text) const;
  int GetWindowTextLength() const;
  void SetDlgItemText(int id, LPCTSTR text);
  int GetDlgItemText(int id, LPTSTR buffer, int maxCount) const;
  int GetDlgItemText(int id, CString& text) const;
  void SetDlgItemInt(int id, UINT value, BOOL isSigned = TRUE);
  UINT GetDlgItemInt(int id, BOOL* translated = nullptr, BOOL isSigned = TRUE) const;

  // --- state ---
  BOOL EnableWindow(BOOL enable = TRUE);  // answers TRUE when it was disabled before
  BOOL IsWindowEnabled() const;
  BOOL ShowWindow(int cmd);      // answers TRUE when it was visible before
  BOOL IsWindowVisible() const;  // visible itself and all its parents
  // The window menu (Restore ... Close): made with an SC_CLOSE item on first request and
  // owned by the window. revert TRUE puts the default menu back and answers nullptr.
  CMenu* GetSystemMenu(BOOL revert) const;
  DWORD GetStyle() const;
  DWORD GetExStyle() const;
  BOOL ModifyStyle(DWORD remove, DWORD add, UINT flags = 0);
  BOOL ModifyStyleEx(DWORD remove, DWORD add, UINT flags = 0);
  CWnd* SetFocus();
  static CWnd* GetFocus();
  void CheckDlgButton(int id, UINT check);
  UINT IsDlgButtonChecked(int id) const;
  // Checks `check` and clears the other radio buttons from first to last (control ids).
  void CheckRadioButton(int first, int last, int check);
  int GetCheckedRadioButton(int first, int last);  // 0 when none

  // --- geometry (pixels) ---
  void GetWindowRect(RECT* rect) const;  // screen coordinates
  void GetClientRect(RECT* rect) const;
  void MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE);
  void MoveWindow(const RECT& rect, BOOL repaint = TRUE);
  void ScreenToClient(RECT* rect) const;
  void ClientToScreen(RECT* rect) const;
  void ScreenToClient(POINT* point) const;
  void ClientToScreen(POINT* point) const;
  // Moves, sizes, restacks and shows in one call (windowpos.h: SWP_* flags); a null `after`
  // is the top of the stacking order.
  BOOL SetWindowPos(const CWnd* after, int x, int y, int cx, int cy, UINT flags);
  BOOL GetWindowPlacement(WINDOWPLACEMENT* placement) const;
  BOOL SetWindowPlacement(const WINDOWPLACEMENT* placement);

  // --- scroll bar of the window (SB_VERT): a list box scrolls by rows, its position is the
  // top index and its range the item numbers when not all rows fit (else 0 to 0) ---
  int GetScrollPos(int bar) const;
  void GetScrollRange(int bar, int* minPos, int* maxPos) const;

  // --- painting: owner-drawn controls draw into a recording device (cdc.h) at once; a
  // dialog invalidated gets one WM_PAINT posted, UpdateWindow and RedrawWindow paint it now ---
  void Invalidate(BOOL erase = TRUE);
  void UpdateWindow();
  // The headless layer repaints the whole window at once, whatever part is named.
  void InvalidateRect(const RECT* rect, BOOL erase = TRUE);
  BOOL RedrawWindow(const RECT* rect = nullptr, void* region = nullptr, UINT flags = 0);

  // --- timers (messagequeue.h keeps the clock) ---
  UINT_PTR SetTimer(UINT_PTR id, UINT elapse, void* unused = nullptr);
  BOOL KillTimer(UINT_PTR id);

  // The window's icons (WM_SETICON): answers the one set before.
  HICON SetIcon(HICON icon, BOOL big);
  HICON GetIcon(BOOL big) const;

  int MessageBox(LPCTSTR text, LPCTSTR caption = nullptr, UINT type = MB_OK);

 protected:
  // CWnd's own message map (ccmdtarget.h).
  static const msgmap::Map* GetThisMessageMap();
  const msgmap::Map* GetMessageMap() const override;

  virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
  virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
  virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result);
  // A request of a child's own kind (measure, draw) handed back to the child's object.
  virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
  virtual int OnCreate(void* createStruct) {
    (void)createStruct;
    return 0;
  }
  virtual void OnDestroy() {}
  virtual void PostNcDestroy() {}
  virtual void OnTimer(UINT_PTR id) { (void)id; }
  virtual BOOL OnCopyData(CWnd* from, COPYDATASTRUCT* data);
  virtual void OnClose();
  // Activation of a top-level window changed: state WA_ACTIVE / WA_INACTIVE, other the window
  // that loses or gains it.
  virtual void OnActivate(UINT state, CWnd* other, BOOL minimized) {
    (void)state;
    (void)other;
    (void)minimized;
  }
  virtual void OnSetFocus(CWnd* oldWnd) { (void)oldWnd; }
  virtual void OnKillFocus(CWnd* newWnd) { (void)newWnd; }
  virtual void OnShowWindow(BOOL show, UINT status) {
    (void)show;
    (void)status;
  }
  virtual void OnSize(UINT type, int cx, int cy) {
    (void)type;
    (void)cx;
    (void)cy;
  }
  virtual void OnDrawItem(int id, DRAWITEMSTRUCT* item);
  virtual void OnMeasureItem(int id, MEASUREITEMSTRUCT* item);
  virtual void OnContextMenu(CWnd* wnd, POINT point) {
    (void)wnd;
    (void)point;
  }
  // The class library's help hook: a help request for this window (HELP_CONTEXT with a
  // context number, HELP_CONTENTS, ...). The base does nothing; a window with a help file
  // of its own overrides it.
  virtual void WinHelp(DWORD_PTR data, UINT command = HELP_CONTEXT) {
    (void)data;
    (void)command;
  }
  // F1 help request; answer nonzero when handled.
  virtual LRESULT OnCommandHelp(WPARAM wParam, LPARAM lParam);
  // Mouse (points in client coordinates) and keys; the base versions do the window class's
  // own handling (a list box selects the row under the pointer), so an override that wants
  // it calls the base first.
  virtual void OnLButtonDown(UINT flags, POINT point);
  virtual void OnLButtonUp(UINT flags, POINT point);
  virtual void OnLButtonDblClk(UINT flags, POINT point);
  virtual void OnRButtonDown(UINT flags, POINT point);
  virtual void OnRButtonUp(UINT flags, POINT point);
  virtual void OnMouseMove(UINT flags, POINT point);
  virtual void OnChar(UINT ch, UINT repeat, UINT flags);
  // The window's own vertical scroll bar was used (scrollBar null) or a scroll-bar control.
  virtual void OnVScroll(UINT code, UINT position, CWnd* scrollBar);
  virtual void OnKeyDown(UINT key, UINT repeat, UINT flags);

  // The message being handled, for Default().
  LRESULT Default();

 private:
  friend struct CWndAccess;
  UINT m_curMessage = 0;
  WPARAM m_curWParam = 0;
  LPARAM m_curLParam = 0;
};

// --- free functions of the platform, on handles ---
BOOL IsWindow(HWND hwnd);
LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
HWND GetDlgItem(HWND dialog, int id);
BOOL EnableWindow(HWND hwnd, BOOL enable);
BOOL IsWindowEnabled(HWND hwnd);
BOOL IsWindowVisible(HWND hwnd);
HWND GetParent(HWND hwnd);
HWND GetFocus();
HWND SetFocus(HWND hwnd);
// The active top-level window of the thread. Showing a top-level window activates it; hiding
// or destroying the active one hands activation to its owner. Each change sends WM_ACTIVATE
// to the window that loses it (WA_INACTIVE, lParam the new one), then to the one that gains
// it (WA_ACTIVE, lParam the old one). SetActiveWindow answers the window active before.
HWND GetActiveWindow();
HWND SetActiveWindow(HWND hwnd);
BOOL DestroyWindow(HWND hwnd);
int GetWindowTextStd(HWND hwnd, std::string& text);  // the whole text, any length

// Number of live windows: tests use it to check that nothing is left over.
int LiveWindowCount();
