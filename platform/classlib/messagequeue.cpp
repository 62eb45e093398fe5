/*
 * Keeps a message queue, timers, a clock and a cursor for each thread, so nothing here needs a
 * lock. Posted messages and due timers go to the back of the queue; PumpMessages takes them from
 * the front, offers them to the message filters and sends the rest to their windows through
 * DispatchMessage. Time moves only in AdvanceUiClock, which queues the due timers first and pumps
 * last.
 */
#include "platform/classlib/messagequeue.h"

#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <utility>

#include "platform/classlib/cwnd.h"
#include "platform/classlib/internal/windowstate.h"
#include "platform/classlib/mousetrack.h"
#include "platform/win/codepage.h"
#include "platform/win/registeredatoms.h"

namespace {

struct Timer {
  UINT elapse = 0;
  // The clock reading at which it next fires, not a remaining time.
  DWORD due = 0;
};

struct ThreadQueue {
  std::deque<MSG> messages;
  // Keyed by window and id, so two windows can use the same id.
  std::map<std::pair<HWND, UINT_PTR>, Timer> timers;
  DWORD clock = 0;
};

ThreadQueue& Queue() {
  thread_local ThreadQueue queue;
  return queue;
}

}  // namespace

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // A null handle posts to the thread, as the platform's PostThreadMessage does.
  if (hwnd && !wndlayer::Find(hwnd)) return FALSE;
  Queue().messages.push_back(MSG{hwnd, message, wParam, lParam, Queue().clock});
  return TRUE;
}

void PostQuitMessage(int exitCode) {
  Queue().messages.push_back(
      MSG{nullptr, WM_QUIT, static_cast<WPARAM>(exitCode), 0, Queue().clock});
}

int PendingMessageCount() { return static_cast<int>(Queue().messages.size()); }

LRESULT DispatchMessage(const MSG* msg) {
  // The window may have died since the message was posted; messages to the thread itself have no
  // receiver and end here too.
  if (!msg || !msg->hwnd || !wndlayer::Find(msg->hwnd)) return 0;
  return SendMessage(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

BOOL TranslateMessage(const MSG* msg) {
  if (msg == nullptr || msg->message != WM_KEYDOWN || msg->hwnd == nullptr) return FALSE;
  const WPARAM key = msg->wParam;
  char ch = 0;
  // Key codes of letters are the upper-case characters, so 'A' becomes 'a'; the other keys
  // accepted below have the code of their character.
  if (key >= 'A' && key <= 'Z')
    ch = static_cast<char>(key - 'A' + 'a');
  else if ((key >= '0' && key <= '9') || key == ' ' || key == VK_TAB || key == VK_RETURN ||
           key == VK_ESCAPE || key == 0x08)
    ch = static_cast<char>(key);
  if (ch == 0) return FALSE;
  return PostMessage(msg->hwnd, WM_CHAR, static_cast<WPARAM>(static_cast<unsigned char>(ch)),
                     msg->lParam);
}

BOOL PeekMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags) {
  auto& q = Queue().messages;
  for (auto it = q.begin(); it != q.end(); ++it) {
    if (hwnd && it->hwnd != hwnd) continue;
    // Both limits 0 means no filter; otherwise the range includes both ends.
    if ((filterMin || filterMax) && (it->message < filterMin || it->message > filterMax)) continue;
    *msg = *it;
    // The erase invalidates the iterator, so the function has to return right after it.
    if (removeFlags & PM_REMOVE) q.erase(it);
    return TRUE;
  }
  return FALSE;
}

int PumpMessages() {
  int count = 0;
  auto& q = Queue().messages;
  while (!q.empty()) {
    if (q.front().message == WM_QUIT) break;
    // Copied and removed before dispatching, because a handler may post more or pump the queue
    // itself.
    MSG msg = q.front();
    q.pop_front();
    ++count;
    // The windows' message filters see it first, as in the class library's message loop.
    if (msg.hwnd && CWnd::WalkPreTranslateTree(nullptr, &msg)) continue;
    DispatchMessage(&msg);
  }
  return count;
}

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse) {
  if (!wndlayer::Find(hwnd)) return 0;
  // The period must not be 0: AdvanceUiClock divides by it.
  if (elapse == 0) elapse = 1;
  // Setting an existing timer again replaces its period and restarts it from now.
  Queue().timers[{hwnd, id}] = Timer{elapse, Queue().clock + elapse};
  return id;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) {
  if (Queue().timers.erase({hwnd, id}) == 0) return FALSE;
  // A WM_TIMER already posted for it must not arrive after the kill.
  auto& q = Queue().messages;
  for (auto it = q.begin(); it != q.end();) {
    if (it->hwnd == hwnd && it->message == WM_TIMER && it->wParam == id)
      it = q.erase(it);
    else
      ++it;
  }
  return TRUE;
}

DWORD GetUiClock() { return Queue().clock; }

void AdvanceUiClock(DWORD milliseconds) {
  ThreadQueue& tq = Queue();
  tq.clock += milliseconds;
  for (auto& [key, timer] : tq.timers) {
    if (timer.due > tq.clock) continue;
    // Steps past every missed period at once: with period 100, due 100 and clock 350, periods is 3
    // and the next due time 400, for a single WM_TIMER.
    const DWORD periods = (tq.clock - timer.due) / timer.elapse + 1;
    timer.due += periods * timer.elapse;
    bool alreadyWaiting = false;
    for (const MSG& m : tq.messages)
      if (m.hwnd == key.first && m.message == WM_TIMER && m.wParam == key.second)
        alreadyWaiting = true;
    // A WM_TIMER still waiting from an earlier advance stands for this one as well.
    if (!alreadyWaiting) tq.messages.push_back(MSG{key.first, WM_TIMER, key.second, 0, tq.clock});
  }
  wndlayer::DeliverMouseHover(tq.clock);
  // Pumping waits until the loop is over, since handlers may set or kill timers and so change the
  // map being walked.
  PumpMessages();
}

namespace {
POINT& Cursor() {
  thread_local POINT cursor;
  return cursor;
}
}  // namespace

BOOL SetCursorPos(int x, int y) {
  Cursor().x = x;
  Cursor().y = y;
  return TRUE;
}

BOOL GetCursorPos(POINT* point) {
  if (!point) return FALSE;
  *point = Cursor();
  return TRUE;
}

DWORD GetMessagePos() {
  // Each coordinate is cut to 16 bits, so x -1 and y 2 give 0x0002FFFF; callers must read the
  // halves as signed.
  return static_cast<DWORD>(MAKELONG(static_cast<WORD>(Cursor().x), static_cast<WORD>(Cursor().y)));
}

namespace wndlayer {

// Messages already queued for the window stay; DispatchMessage drops them once its handle finds
// nothing.
void DropWindowTimers(HWND hwnd) {
  auto& timers = Queue().timers;
  for (auto it = timers.begin(); it != timers.end();) {
    if (it->first.first == hwnd)
      it = timers.erase(it);
    else
      ++it;
  }
}

// The clock and the cursor keep their values.
void ResetQueue() {
  Queue().messages.clear();
  Queue().timers.clear();
}

}  // namespace wndlayer

// One numbering per process, shared with the clipboard formats and the wide callers.
UINT RegisterWindowMessage(LPCTSTR name) {
  if (!name) return 0;
  return win::RegisterWindowMessageW(win::Cp1252ToUtf16(name));
}
