#pragma once
// The end of life of the library's long-lived windows (the modeless look-up window, the
// translation-list popup, the export dialog), one rule for all of them:
// - A window ended while one of its handlers runs (a modal dialog it opened, a loop that
//   pumps messages) is hidden at once; the window and its object go when the outermost
//   handler returns. Ended otherwise, both go at once.
// - A record that holds a window drops it when the window has gone on its own (destroyed
//   with its owner) and so makes a new one on the next start.
// - A window of the host (owner, notify window) is kept as a handle and used only while
//   IsWindow answers TRUE, never as an object: its stand-in object dies with it.
//
// The window class holds a HandlerDepth and opens a HandlerDepth::Scope in its WindowProc;
// the exports hold the window in a WindowRecord. A handler also runs while the procedure
// of one of the window's controls is on the stack (a button's click reaches the dialog
// from inside the button's own procedure): the window layer's dispatch frames count those,
// and the object goes only after the last of them returned.

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/classlib/cwnd.h"
#include "platform/classlib/dispatchframes.h"
#include "platform/classlib/winmsg.h"

class HandlerDepth {
 public:
  bool InHandler() const { return m_Depth > 0; }
  // The window was ended while a handler ran: it is about to go, and asks nobody anything.
  bool Ending() const { return m_Ending; }

  // One message being handled; the last one to end frees an ended window's object, which
  // must be the last thing its WindowProc does.
  class Scope {
   public:
    explicit Scope(HandlerDepth& depth) : m_Depth(depth) { ++m_Depth.m_Depth; }
    ~Scope() {
      if (--m_Depth.m_Depth > 0 || !m_Depth.m_Free) return;
      const std::function<void()> free = std::exchange(m_Depth.m_Free, nullptr);
      free();  // the object may be gone now, and this depth with it
    }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    HandlerDepth& m_Depth;
  };

 private:
  template <class Window>
  friend class WindowRecord;
  int m_Depth = 0;
  bool m_Ending = false;
  std::function<void()> m_Free;
};

// Holds the one window of a kind. Window is a CWnd with `HandlerDepth& Handlers()`. A record
// lives as long as the process: a window ended during a handler calls back into it.
template <class Window>
class WindowRecord {
 public:
  // The window held, nullptr when none is or its window has gone on its own.
  Window* Get() {
    if (m_Current && !::IsWindow(m_Current->GetSafeHwnd())) End();
    return m_Current.get();
  }

  // The object held, its window gone or not.
  Window* Held() const { return m_Current.get(); }

  Window* Hold(std::unique_ptr<Window> window) {
    End();
    m_Current = std::move(window);
    return m_Current.get();
  }

  // Ends the window held (see above); answers whether one was held.
  bool End() {
    if (!m_Current) return false;
    std::unique_ptr<Window> window = std::move(m_Current);
    HandlerDepth& handlers = window->Handlers();
    const HWND hwnd = ::IsWindow(window->GetSafeHwnd()) ? window->GetSafeHwnd() : nullptr;
    const bool dispatching = wndlayer::InDispatch(hwnd);
    if (!handlers.InHandler() && !dispatching) return true;  // `window` takes the window
    handlers.m_Ending = true;
    if (hwnd) window->ShowWindow(SW_HIDE);
    const Window* ended = window.get();
    m_Ended.push_back(std::move(window));
    std::function<void()> free = [this, hwnd, ended] {
      wndlayer::AfterDispatch(hwnd, [this, ended] { Free(ended); });
    };
    if (handlers.InHandler())
      handlers.m_Free = std::move(free);
    else
      free();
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
  std::vector<std::unique_ptr<Window>> m_Ended;  // hidden, waiting for their handlers
};
