#pragma once
// Message maps: which handler of a window class takes which message, as one table per class.
// A class declares its map with DECLARE_MESSAGE_MAP() and writes it out as
//
//   BEGIN_MESSAGE_MAP(CWordDlg, CDialog)
//     ON_BN_CLICKED(1371, &CWordDlg::OnGenderClicked)
//     ON_CBN_SELCHANGE(1384, &CWordDlg::OnFillerChanged)
//     ON_COMMAND_RANGE(1348, 1351, &CWordDlg::OnCase)
//     ON_NOTIFY(kFieldActivated, 1343, &CWordDlg::OnFieldActivated)
//     ON_MESSAGE(WM_USER + 5, &CWordDlg::OnRefresh)
//     ON_REGISTERED_MESSAGE(g_refreshMessage, &CWordDlg::OnRefresh)
//     ON_WM_TIMER()
//   END_MESSAGE_MAP()
//
// so that the code reads row by row like the table in the documents. CWnd::OnWndMsg,
// OnCommand and OnNotify look a message up in the map of the object's class, then in its
// base class's map, and so on up to CWnd's own map, which hands the window messages to
// CWnd's virtual handlers (OnTimer, OnSize ...). The first matching row wins, so a derived
// class's row hides a base class's row for the same message. An object that is no window
// (the application object) has a map too: CCmdTarget::OnCmdMsg runs its command rows.
//
// Each kind of row takes a handler of one signature, checked when the map is compiled:
//   ON_COMMAND, ON_BN_*, ON_EN_*, ON_LBN_*, ON_CBN_*, ON_CONTROL   void ()
//   ON_COMMAND_RANGE, ON_CONTROL_RANGE                            void (UINT id)
//   ON_NOTIFY                                                     void (NMHDR*, LRESULT*)
//   ON_NOTIFY_RANGE                                        void (UINT id, NMHDR*, LRESULT*)
//   ON_MESSAGE, ON_REGISTERED_MESSAGE                          LRESULT (WPARAM, LPARAM)
//   ON_WM_<message>()                  the CWnd handler of that message (OnTimer, OnSize ...);
//                                      OnPaint, OnMouseHover, OnMouseLeave, OnGetMinMaxInfo,
//                                      OnNcHitTest and OnSysColorChange are declared by the
//                                      class that maps them (Default() runs the window's own)
// The handler must be a member of the class of the map or of one of its bases.
//
// Commands (ON_COMMAND) come from menus, accelerators and buttons: a WM_COMMAND without a
// control window counts as notification code 0, the code of BN_CLICKED.

#include <cstddef>
#include <span>
#include <type_traits>

#include "platform/classlib/winmsg.h"
#include "platform/classlib/wintypes.h"

class CCmdTarget;
class CWnd;
class CDC;
struct HBRUSH__;

namespace msgmap {

enum class EntryKind { End, Message, RegisteredMessage, Command, Notify };

// Calls a row's handler; FALSE when the window's default procedure should still run.
using Invoker = BOOL (*)(CCmdTarget& wnd, WPARAM wParam, LPARAM lParam, LRESULT* result);

struct Entry {
  EntryKind kind = EntryKind::End;
  UINT message = 0;                  // Message
  const UINT* registered = nullptr;  // RegisteredMessage: the number RegisterWindowMessage gave
  UINT code = 0;                     // Command, Notify: the notification code
  UINT firstId = 0;                  // Command, Notify: the ids the row covers
  UINT lastId = 0;
  Invoker invoke = nullptr;
};

struct Map {
  const Map* (*base)();  // the base class's map; nullptr ends the chain
  std::span<const Entry> entries;
};

// Look-ups along the chain of maps; nullptr when no row matches.
const Entry* FindMessage(const Map* map, UINT message);
const Entry* FindCommand(const Map* map, UINT id, UINT code);
const Entry* FindNotify(const Map* map, UINT id, UINT code);

// The object of a window handle for the crackers below (CWnd::FromHandle).
CWnd* WindowOf(HWND hwnd);
// The device of a handle given in wParam (CDC::FromHandle).
CDC* DeviceOf(WPARAM hdc);

// --- checking a handler's signature ---
template <class Member>
struct MemberTraits {
  static constexpr bool isMember = false;
};
template <class Class, class Function>
struct MemberTraits<Function Class::*> {
  static constexpr bool isMember = std::is_function_v<Function>;
  using ClassType = Class;
  using FunctionType = Function;
};

template <class Self, auto Handler, class Signature>
concept HandlerOf = MemberTraits<decltype(Handler)>::isMember &&
    std::is_base_of_v<typename MemberTraits<decltype(Handler)>::ClassType, Self> &&
    std::is_same_v<typename MemberTraits<decltype(Handler)>::FunctionType, Signature>;

template <class Self>
Self& Target(CCmdTarget& wnd) {
  return static_cast<Self&>(wnd);
}

// --- rows ---
template <class Self, auto Handler>
requires HandlerOf<Self, Handler, void()>
constexpr Entry Command(UINT code, UINT id) {
  return Entry{EntryKind::Command,
               0,
               nullptr,
               code,
               id,
               id,
               [](CCmdTarget& wnd, WPARAM, LPARAM, LRESULT*) -> BOOL {
                 (Target<Self>(wnd).*Handler)();
                 return TRUE;
               }};
}

template <class Self, auto Handler>
requires HandlerOf<Self, Handler, void(UINT)>
constexpr Entry CommandRange(UINT code, UINT firstId, UINT lastId) {
  return Entry{EntryKind::Command,
               0,
               nullptr,
               code,
               firstId,
               lastId,
               [](CCmdTarget& wnd, WPARAM wParam, LPARAM, LRESULT*) -> BOOL {
                 (Target<Self>(wnd).*Handler)(LOWORD(static_cast<DWORD_PTR>(wParam)));
                 return TRUE;
               }};
}

template <class Self, auto Handler>
requires HandlerOf<Self, Handler, void(NMHDR*, LRESULT*)>
constexpr Entry Notify(UINT code, UINT id) {
  return Entry{EntryKind::Notify,
               0,
               nullptr,
               code,
               id,
               id,
               [](CCmdTarget& wnd, WPARAM, LPARAM lParam, LRESULT* result) -> BOOL {
                 (Target<Self>(wnd).*Handler)(reinterpret_cast<NMHDR*>(lParam), result);
                 return TRUE;
               }};
}

template <class Self, auto Handler>
requires HandlerOf<Self, Handler, void(UINT, NMHDR*, LRESULT*)>
constexpr Entry NotifyRange(UINT code, UINT firstId, UINT lastId) {
  return Entry{EntryKind::Notify,
               0,
               nullptr,
               code,
               firstId,
               lastId,
               [](CCmdTarget& wnd, WPARAM, LPARAM lParam, LRESULT* result) -> BOOL {
                 NMHDR* header = reinterpret_cast<NMHDR*>(lParam);
                 (Target<Self>(wnd).*Handler)(static_cast<UINT>(header->idFrom), header, result);
                 return TRUE;
               }};
}

template <class Self, auto Handler>
requires HandlerOf<Self, Handler, LRESULT(WPARAM, LPARAM)>
constexpr Invoker MessageInvoker() {
  return [](CCmdTarget& wnd, WPARAM wParam, LPARAM lParam, LRESULT* result) -> BOOL {
    *result = (Target<Self>(wnd).*Handler)(wParam, lParam);
    return TRUE;
  };
}

template <class Self, auto Handler>
constexpr Entry Message(UINT message) {
  return Entry{EntryKind::Message, message, nullptr, 0, 0, 0, MessageInvoker<Self, Handler>()};
}

template <class Self, auto Handler>
constexpr Entry RegisteredMessage(const UINT* message) {
  return Entry{EntryKind::RegisteredMessage, 0, message, 0, 0, 0, MessageInvoker<Self, Handler>()};
}

// --- window messages: each cracker unpacks WPARAM and LPARAM for the CWnd handler of its
// message. Notifications that the window's class also acts on (focus, size, activation,
// showing) answer FALSE, so that the default procedure still runs after the handler. ---
template <UINT message>
struct Cracker;

inline POINT PointOf(LPARAM lParam) {
  const DWORD_PTR at = static_cast<DWORD_PTR>(lParam);
  return POINT{static_cast<short>(LOWORD(at)), static_cast<short>(HIWORD(at))};
}

#define WF_MSGMAP_CRACKER(msg, signature, handled, call)                                 \
  template <>                                                                            \
  struct Cracker<msg> {                                                                  \
    using Signature = signature;                                                         \
    template <class Self, auto Handler>                                                  \
    static BOOL Invoke(CCmdTarget& wnd, WPARAM wParam, LPARAM lParam, LRESULT* result) { \
      Self& self = Target<Self>(wnd);                                                    \
      (void)wParam;                                                                      \
      (void)lParam;                                                                      \
      (void)result;                                                                      \
      call;                                                                              \
      return handled;                                                                    \
    }                                                                                    \
  };

#define WF_MOUSE_CRACKER(msg)                     \
  WF_MSGMAP_CRACKER(msg, void(UINT, POINT), TRUE, \
                    (self.*Handler)(static_cast<UINT>(wParam), PointOf(lParam)))
#define WF_KEY_CRACKER(msg)                                                              \
  WF_MSGMAP_CRACKER(                                                                     \
      msg, void(UINT, UINT, UINT), TRUE,                                                 \
      (self.*Handler)(static_cast<UINT>(wParam), LOWORD(static_cast<DWORD_PTR>(lParam)), \
                      HIWORD(static_cast<DWORD_PTR>(lParam))))

WF_MSGMAP_CRACKER(WM_CREATE, int(void*), TRUE,
                  *result = (self.*Handler)(reinterpret_cast<void*>(lParam)))
WF_MSGMAP_CRACKER(WM_DESTROY, void(), TRUE, (self.*Handler)())
WF_MSGMAP_CRACKER(WM_CLOSE, void(), TRUE, (self.*Handler)())
WF_MSGMAP_CRACKER(WM_TIMER, void(UINT_PTR), TRUE, (self.*Handler)(static_cast<UINT_PTR>(wParam)))
WF_MSGMAP_CRACKER(WM_COPYDATA, BOOL(CWnd*, COPYDATASTRUCT*), TRUE,
                  *result = (self.*Handler)(WindowOf(reinterpret_cast<HWND>(wParam)),
                                            reinterpret_cast<COPYDATASTRUCT*>(lParam)))
WF_MSGMAP_CRACKER(WM_ACTIVATE, void(UINT, CWnd*, BOOL), FALSE,
                  (self.*Handler)(LOWORD(static_cast<DWORD_PTR>(wParam)),
                                  WindowOf(reinterpret_cast<HWND>(lParam)),
                                  HIWORD(static_cast<DWORD_PTR>(wParam)) != 0))
WF_MSGMAP_CRACKER(WM_SETFOCUS, void(CWnd*), FALSE,
                  (self.*Handler)(WindowOf(reinterpret_cast<HWND>(wParam))))
WF_MSGMAP_CRACKER(WM_KILLFOCUS, void(CWnd*), FALSE,
                  (self.*Handler)(WindowOf(reinterpret_cast<HWND>(wParam))))
WF_MSGMAP_CRACKER(WM_SHOWWINDOW, void(BOOL, UINT), FALSE,
                  (self.*Handler)(static_cast<BOOL>(wParam), static_cast<UINT>(lParam)))
WF_MSGMAP_CRACKER(WM_SIZE, void(UINT, int, int), FALSE,
                  (self.*Handler)(static_cast<UINT>(wParam), LOWORD(static_cast<DWORD_PTR>(lParam)),
                                  HIWORD(static_cast<DWORD_PTR>(lParam))))
WF_MSGMAP_CRACKER(WM_DRAWITEM, void(int, DRAWITEMSTRUCT*), TRUE,
                  (self.*Handler)(static_cast<int>(wParam),
                                  reinterpret_cast<DRAWITEMSTRUCT*>(lParam));
                  *result = TRUE)
WF_MSGMAP_CRACKER(WM_MEASUREITEM, void(int, MEASUREITEMSTRUCT*), TRUE,
                  (self.*Handler)(static_cast<int>(wParam),
                                  reinterpret_cast<MEASUREITEMSTRUCT*>(lParam));
                  *result = TRUE)
WF_MSGMAP_CRACKER(WM_CONTEXTMENU, void(CWnd*, POINT), TRUE,
                  (self.*Handler)(WindowOf(reinterpret_cast<HWND>(wParam)), PointOf(lParam)))
WF_MSGMAP_CRACKER(WM_VSCROLL, void(UINT, UINT, CWnd*), TRUE,
                  (self.*Handler)(LOWORD(static_cast<DWORD_PTR>(wParam)),
                                  HIWORD(static_cast<DWORD_PTR>(wParam)),
                                  WindowOf(reinterpret_cast<HWND>(lParam))))
WF_MOUSE_CRACKER(WM_LBUTTONDOWN)
WF_MOUSE_CRACKER(WM_LBUTTONUP)
WF_MOUSE_CRACKER(WM_LBUTTONDBLCLK)
WF_MOUSE_CRACKER(WM_RBUTTONDOWN)
WF_MOUSE_CRACKER(WM_RBUTTONUP)
WF_MOUSE_CRACKER(WM_MOUSEMOVE)
WF_KEY_CRACKER(WM_CHAR)
WF_KEY_CRACKER(WM_KEYDOWN)
WF_MOUSE_CRACKER(WM_MOUSEHOVER)
WF_MSGMAP_CRACKER(WM_MOUSELEAVE, void(), TRUE, (self.*Handler)())
WF_MSGMAP_CRACKER(WM_PAINT, void(), TRUE, (self.*Handler)())
WF_MSGMAP_CRACKER(WM_SYSCOLORCHANGE, void(), FALSE, (self.*Handler)())
WF_MSGMAP_CRACKER(WM_GETMINMAXINFO, void(MINMAXINFO*), TRUE,
                  (self.*Handler)(reinterpret_cast<MINMAXINFO*>(lParam)))
// WM_CTLCOLOR*: the handler answers the brush of the control's background (nullptr: the
// class's own colours); ctlType is CTLCOLOR_EDIT (1), _LISTBOX (2), _BTN (3), _DLG (4) or
// _STATIC (6).
template <UINT message>
struct CtlColorCracker {
  using Signature = HBRUSH__*(CDC*, CWnd*, UINT);
  template <class Self, auto Handler>
  static BOOL Invoke(CCmdTarget& wnd, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    Self& self = Target<Self>(wnd);
    *result = reinterpret_cast<LRESULT>((self.*Handler)(
        DeviceOf(wParam), WindowOf(reinterpret_cast<HWND>(lParam)), message - 0x0132));
    return TRUE;
  }
};
template <>
struct Cracker<0x0133> : CtlColorCracker<0x0133> {};
template <>
struct Cracker<0x0134> : CtlColorCracker<0x0134> {};
template <>
struct Cracker<0x0135> : CtlColorCracker<0x0135> {};
template <>
struct Cracker<0x0136> : CtlColorCracker<0x0136> {};
template <>
struct Cracker<0x0138> : CtlColorCracker<0x0138> {};

WF_MSGMAP_CRACKER(WM_NCHITTEST, LRESULT(POINT), TRUE, *result = (self.*Handler)(PointOf(lParam)))

#undef WF_KEY_CRACKER
#undef WF_MOUSE_CRACKER
#undef WF_MSGMAP_CRACKER

template <UINT message, class Self, auto Handler>
requires HandlerOf<Self, Handler, typename Cracker<message>::Signature>
constexpr Entry WindowMessage() {
  return Entry{EntryKind::Message,
               message,
               nullptr,
               0,
               0,
               0,
               &Cracker<message>::template Invoke<Self, Handler>};
}

}  // namespace msgmap

// --- declaring and writing a map ---
#define DECLARE_MESSAGE_MAP()                      \
 protected:                                        \
  static const ::msgmap::Map* GetThisMessageMap(); \
  const ::msgmap::Map* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                         \
  const ::msgmap::Map* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
  const ::msgmap::Map* theClass::GetThisMessageMap() {                                 \
    using ThisClass = theClass;                                                        \
    using TheBaseClass = baseClass;                                                    \
    static constexpr ::msgmap::Entry entries[] = {
// clang-format off
#define END_MESSAGE_MAP()                                                          \
    ::msgmap::Entry{}};                                                            \
    static constexpr ::msgmap::Map map{&TheBaseClass::GetThisMessageMap, entries}; \
    return &map;                                                                   \
  }
// clang-format on

// --- rows ---
#define ON_COMMAND(id, handler) ::msgmap::Command<ThisClass, handler>(0, id),
#define ON_COMMAND_RANGE(firstId, lastId, handler) \
  ::msgmap::CommandRange<ThisClass, handler>(0, firstId, lastId),
#define ON_CONTROL(code, id, handler) ::msgmap::Command<ThisClass, handler>(code, id),
#define ON_CONTROL_RANGE(code, firstId, lastId, handler) \
  ::msgmap::CommandRange<ThisClass, handler>(code, firstId, lastId),
#define ON_NOTIFY(code, id, handler) ::msgmap::Notify<ThisClass, handler>(code, id),
#define ON_NOTIFY_RANGE(code, firstId, lastId, handler) \
  ::msgmap::NotifyRange<ThisClass, handler>(code, firstId, lastId),
#define ON_MESSAGE(message, handler) ::msgmap::Message<ThisClass, handler>(message),
// `variable`: a UINT with static storage that holds the number RegisterWindowMessage gave.
#define ON_REGISTERED_MESSAGE(variable, handler) \
  ::msgmap::RegisteredMessage<ThisClass, handler>(&(variable)),

#define ON_BN_CLICKED(id, handler) ON_CONTROL(BN_CLICKED, id, handler)
#define ON_BN_DOUBLECLICKED(id, handler) ON_CONTROL(BN_DOUBLECLICKED, id, handler)
#define ON_BN_SETFOCUS(id, handler) ON_CONTROL(BN_SETFOCUS, id, handler)
#define ON_BN_KILLFOCUS(id, handler) ON_CONTROL(BN_KILLFOCUS, id, handler)
#define ON_EN_CHANGE(id, handler) ON_CONTROL(EN_CHANGE, id, handler)
#define ON_EN_UPDATE(id, handler) ON_CONTROL(EN_UPDATE, id, handler)
#define ON_EN_SETFOCUS(id, handler) ON_CONTROL(EN_SETFOCUS, id, handler)
#define ON_EN_KILLFOCUS(id, handler) ON_CONTROL(EN_KILLFOCUS, id, handler)
#define ON_EN_MAXTEXT(id, handler) ON_CONTROL(EN_MAXTEXT, id, handler)
#define ON_LBN_SELCHANGE(id, handler) ON_CONTROL(LBN_SELCHANGE, id, handler)
#define ON_LBN_DBLCLK(id, handler) ON_CONTROL(LBN_DBLCLK, id, handler)
#define ON_LBN_SELCANCEL(id, handler) ON_CONTROL(LBN_SELCANCEL, id, handler)
#define ON_LBN_SETFOCUS(id, handler) ON_CONTROL(LBN_SETFOCUS, id, handler)
#define ON_LBN_KILLFOCUS(id, handler) ON_CONTROL(LBN_KILLFOCUS, id, handler)
#define ON_CBN_SELCHANGE(id, handler) ON_CONTROL(CBN_SELCHANGE, id, handler)
#define ON_CBN_DBLCLK(id, handler) ON_CONTROL(CBN_DBLCLK, id, handler)
#define ON_CBN_SETFOCUS(id, handler) ON_CONTROL(CBN_SETFOCUS, id, handler)
#define ON_CBN_KILLFOCUS(id, handler) ON_CONTROL(CBN_KILLFOCUS, id, handler)
#define ON_CBN_EDITCHANGE(id, handler) ON_CONTROL(CBN_EDITCHANGE, id, handler)
#define ON_CBN_EDITUPDATE(id, handler) ON_CONTROL(CBN_EDITUPDATE, id, handler)
#define ON_CBN_DROPDOWN(id, handler) ON_CONTROL(CBN_DROPDOWN, id, handler)
#define ON_CBN_CLOSEUP(id, handler) ON_CONTROL(CBN_CLOSEUP, id, handler)
#define ON_CBN_SELENDOK(id, handler) ON_CONTROL(CBN_SELENDOK, id, handler)
#define ON_CBN_SELENDCANCEL(id, handler) ON_CONTROL(CBN_SELENDCANCEL, id, handler)

#define WF_ON_WM(message, handler) \
  ::msgmap::WindowMessage<message, ThisClass, &ThisClass::handler>(),
#define ON_WM_CREATE() WF_ON_WM(WM_CREATE, OnCreate)
#define ON_WM_DESTROY() WF_ON_WM(WM_DESTROY, OnDestroy)
#define ON_WM_CLOSE() WF_ON_WM(WM_CLOSE, OnClose)
#define ON_WM_TIMER() WF_ON_WM(WM_TIMER, OnTimer)
#define ON_WM_COPYDATA() WF_ON_WM(WM_COPYDATA, OnCopyData)
#define ON_WM_ACTIVATE() WF_ON_WM(WM_ACTIVATE, OnActivate)
#define ON_WM_SETFOCUS() WF_ON_WM(WM_SETFOCUS, OnSetFocus)
#define ON_WM_KILLFOCUS() WF_ON_WM(WM_KILLFOCUS, OnKillFocus)
#define ON_WM_SHOWWINDOW() WF_ON_WM(WM_SHOWWINDOW, OnShowWindow)
#define ON_WM_SIZE() WF_ON_WM(WM_SIZE, OnSize)
#define ON_WM_DRAWITEM() WF_ON_WM(WM_DRAWITEM, OnDrawItem)
#define ON_WM_MEASUREITEM() WF_ON_WM(WM_MEASUREITEM, OnMeasureItem)
#define ON_WM_CONTEXTMENU() WF_ON_WM(WM_CONTEXTMENU, OnContextMenu)
#define ON_WM_VSCROLL() WF_ON_WM(WM_VSCROLL, OnVScroll)
#define ON_WM_LBUTTONDOWN() WF_ON_WM(WM_LBUTTONDOWN, OnLButtonDown)
#define ON_WM_LBUTTONUP() WF_ON_WM(WM_LBUTTONUP, OnLButtonUp)
#define ON_WM_LBUTTONDBLCLK() WF_ON_WM(WM_LBUTTONDBLCLK, OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN() WF_ON_WM(WM_RBUTTONDOWN, OnRButtonDown)
#define ON_WM_RBUTTONUP() WF_ON_WM(WM_RBUTTONUP, OnRButtonUp)
#define ON_WM_MOUSEMOVE() WF_ON_WM(WM_MOUSEMOVE, OnMouseMove)
#define ON_WM_CHAR() WF_ON_WM(WM_CHAR, OnChar)
#define ON_WM_KEYDOWN() WF_ON_WM(WM_KEYDOWN, OnKeyDown)
#define ON_WM_MOUSEHOVER() WF_ON_WM(WM_MOUSEHOVER, OnMouseHover)
#define ON_WM_MOUSELEAVE() WF_ON_WM(WM_MOUSELEAVE, OnMouseLeave)
#define ON_WM_PAINT() WF_ON_WM(WM_PAINT, OnPaint)
#define ON_WM_SYSCOLORCHANGE() WF_ON_WM(WM_SYSCOLORCHANGE, OnSysColorChange)
#define ON_WM_GETMINMAXINFO() WF_ON_WM(WM_GETMINMAXINFO, OnGetMinMaxInfo)
#define ON_WM_NCHITTEST() WF_ON_WM(WM_NCHITTEST, OnNcHitTest)
#define ON_WM_CTLCOLOR()                   \
  WF_ON_WM(WM_CTLCOLOREDIT, OnCtlColor)    \
  WF_ON_WM(WM_CTLCOLORLISTBOX, OnCtlColor) \
  WF_ON_WM(WM_CTLCOLORBTN, OnCtlColor)     \
  WF_ON_WM(WM_CTLCOLORDLG, OnCtlColor)     \
  WF_ON_WM(WM_CTLCOLORSTATIC, OnCtlColor)
