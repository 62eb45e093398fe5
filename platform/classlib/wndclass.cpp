/*
 * Keeps a process-wide table from class name to window procedure and creates windows from built-in
 * or registered classes. A class that is not built in must be registered before CreateWindowEx can
 * use it. Creation checks its arguments, fills in the window's state, then sends WM_CREATE, whose
 * answer decides whether the window stays. One mutex guards the table and is held only inside the
 * two functions that touch it.
 */
#include "platform/classlib/wndclass.h"

#include <map>
#include <mutex>
#include <string>

#include "platform/classlib/cwnd.h"
#include "platform/classlib/internal/classproc.h"
#include "platform/classlib/internal/windowstate.h"
#include "platform/classlib/winstyles.h"
#include "platform/win/charcase.h"

namespace {

// Class names compare without case, as the platform's do.
struct NoCase {
  bool operator()(const std::string& a, const std::string& b) const {
    return win::CompareNoCase1252(a, b) < 0;
  }
};

// Classes belong to the process, as on the platform; windows to the thread that made them.
std::map<std::string, WNDPROC, NoCase>& Classes() {
  // Built on first use, so a registration made while other static objects are being constructed
  // still finds a ready table.
  static std::map<std::string, WNDPROC, NoCase> classes;
  return classes;
}

std::mutex& ClassesLock() {
  static std::mutex lock;
  return lock;
}

}  // namespace

BOOL RegisterWindowClass(const char* className, WNDPROC proc) {
  if (!className || !*className || !proc) return FALSE;
  if (wndlayer::KindOfClass(className) != wndlayer::Kind::Generic) return FALSE;
  const std::lock_guard<std::mutex> guard(ClassesLock());
  // emplace never replaces an entry: after "MyBox", registering "MYBOX" answers FALSE and the
  // first procedure stays.
  return Classes().emplace(className, proc).second ? TRUE : FALSE;
}

WNDPROC GetWindowClassProc(const char* className) {
  if (!className) return nullptr;
  const std::lock_guard<std::mutex> guard(ClassesLock());
  const auto it = Classes().find(className);
  return it == Classes().end() ? nullptr : it->second;
}

HWND CreateWindowEx(DWORD exStyle, const char* className, const char* windowName, DWORD style,
                    const RECT& rect, HWND parent, int id, void* createParams) {
  const std::string name = className ? className : "";
  const wndlayer::Kind kind = wndlayer::KindOfClass(name);
  // These refusals come before Register, so a failed check leaves no window state behind.
  if (kind == wndlayer::Kind::Generic && !GetWindowClassProc(name.c_str())) return nullptr;
  if (parent && !wndlayer::Find(parent)) return nullptr;
  if ((style & WS_CHILD) && !parent) return nullptr;
  wndlayer::WindowState& s = wndlayer::Register();
  s.parent = parent;
  s.id = id;
  s.className = name;
  s.kind = kind;
  s.text = windowName ? windowName : "";
  s.style = style;
  s.exStyle = exStyle;
  s.rect = rect;
  if (wndlayer::WindowState* p = wndlayer::Find(parent); p && (style & WS_CHILD))
    p->children.push_back(s.hwnd);
  // The handle is copied because a WM_CREATE handler may destroy the window, after which s must
  // not be used.
  const HWND hwnd = s.hwnd;
  wndlayer::InitControl(s);
  CREATESTRUCT cs;
  cs.lpCreateParams = createParams;
  cs.hwndParent = parent;
  cs.id = id;
  cs.style = style;
  cs.rect = rect;
  if (::SendMessage(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
    wndlayer::Destroy(hwnd);
    return nullptr;
  }
  // Looked up again, since the handler may have destroyed the window without answering -1.
  return wndlayer::Find(hwnd) ? hwnd : nullptr;
}

LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  wndlayer::WindowState* s = wndlayer::Find(hwnd);
  return s ? wndlayer::SharedProc(*s, message, wParam, lParam) : 0;
}
