#pragma once
// The end of life of the library's long-lived windows (the modeless look-up window, the
// translation-list popup, the export dialog), one rule for all of them:
// - A window ended while a procedure of it or of a control inside it runs (a handler, a
//   modal dialog it opened, a loop that pumps messages, a message filter) is hidden at
//   once; the window and its object go when the last of those procedures has returned. The
//   window layer's dispatch frames tell which run. Ended otherwise, both go at once.
// - A record keeps the handle of the window it holds. A window destroyed with its owner is
//   still known by that handle (handles are never given out twice), so the procedures of
//   it that still run are still seen; the record drops such a window and makes a new one
//   on the next start.
// - A window of the host (owner, notify window) is kept as a handle and used only while
//   IsWindow answers TRUE, never as an object: its stand-in object dies with it.
//
// The window class holds an EndMark and hands it out as `EndMark& Ending()`; the exports
// hold the window in a WindowRecord that lives as long as the process (ProcessLifetime).

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "platform/classlib/cwnd.h"
#include "platform/classlib/dispatchframes.h"
#include "platform/classlib/winmsg.h"

// Set on a window ended while its procedures run: it is about to go and asks nobody
// anything any more.
class EndMark {
 public:
  bool Ended() const { return m_Ended; }

 private:
  template <class Window>
  friend class WindowRecord;
  bool m_Ended = false;
};

// Holds the one window of a kind. Window is a CWnd with `EndMark& Ending()`. A record must
// outlive every window it held: a window ended during a procedure calls back into it.
template <class Window>
class WindowRecord {
 public:
  // The window held, nullptr when none is or its window has gone on its own.
  Window* Get() {
    if (m_Current && !::IsWindow(m_Hwnd)) End();
    return m_Current.get();
  }

  // The object held, its window gone or not.
  Window* Held() const { return m_Current.get(); }

  // Takes a window that has been created.
  Window* Hold(std::unique_ptr<Window> window) {
    End();
    m_Hwnd = window->GetSafeHwnd();
    m_Current = std::move(window);
    return m_Current.get();
  }

  // Ends the window held (see above); answers whether one was held.
  bool End() {
    if (!m_Current) return false;
    std::unique_ptr<Window> window = std::move(m_Current);
    const HWND hwnd = std::exchange(m_Hwnd, nullptr);
    if (!wndlayer::InDispatch(hwnd)) return true;  // `window` takes the window
    window->Ending().m_Ended = true;
    if (::IsWindow(hwnd)) window->ShowWindow(SW_HIDE);
    const Window* ended = window.get();
    m_Ended.push_back(std::move(window));
    wndlayer::AfterDispatch(hwnd, [this, ended] { Free(ended); });
    return true;
  }

 private:
  void Free(const Window* ended) {
    const auto it = std::find_if(m_Ended.begin(), m_Ended.end(),
                                 [ended](const auto& held) { return held.get() == ended; });
    if (it == m_Ended.end()) return;
    // Out of the list first: its destructor's messages may reach this record again.
    const std::unique_ptr<Window> last = std::move(*it);
    m_Ended.erase(it);
  }

  std::unique_ptr<Window> m_Current;
  HWND m_Hwnd = nullptr;                         // the handle m_Current was held with
  std::vector<std::unique_ptr<Window>> m_Ended;  // hidden, waiting for their procedures
};

// The one object of a type that the exports keep for the whole process. It is never
// destroyed: at exit the window layer (per thread) is gone before statics would be, and the
// destructor of a window still held would reach into it.
template <class T>
T& ProcessLifetime() {
  static T& object = *new T;
  return object;
}
