/*
 * Tracks, per thread, the top window of each procedure on the stack, and work waiting for those
 * windows to fall idle. Each DispatchFrame pushes its top window when built and pops it when
 * destroyed, so frames must nest strictly. AfterDispatch runs work at once for an idle window and
 * otherwise queues it, and the frame that takes the window's last entry off the stack runs it in
 * queue order.
 */
#include "platform/classlib/dispatchframes.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/classlib/internal/windowstate.h"
#include "platform/classlib/winstyles.h"

namespace wndlayer {
namespace {

struct Waiting {
  HWND top;
  std::function<void()> work;
};

struct Frames {
  std::vector<HWND> running;  // the top window of each procedure on the stack
  std::vector<Waiting> waiting;
};

Frames& ThreadFrames() {
  thread_local Frames frames;
  return frames;
}

// Climbs parents to the first window without WS_CHILD; where the chain breaks, answers the last
// parent handle, which may be null.
HWND TopOf(HWND hwnd) {
  for (const WindowState* s = Find(hwnd); s; s = Find(s->parent)) {
    if (!(s->style & WS_CHILD)) return s->hwnd;
    hwnd = s->parent;
  }
  return hwnd;
}

bool Running(const Frames& frames, HWND top) {
  return std::find(frames.running.begin(), frames.running.end(), top) != frames.running.end();
}

}  // namespace

bool InDispatch(HWND top) { return top && Running(ThreadFrames(), top); }

void AfterDispatch(HWND top, std::function<void()> work) {
  if (!InDispatch(top)) {
    work();
    return;
  }
  ThreadFrames().waiting.push_back({top, std::move(work)});
}

// The top is worked out once and kept, so the destructor compares the same handle even if the
// window is gone by then.
DispatchFrame::DispatchFrame(HWND hwnd) : m_Top(TopOf(hwnd)) {
  ThreadFrames().running.push_back(m_Top);
}

DispatchFrame::~DispatchFrame() {
  Frames& frames = ThreadFrames();
  frames.running.pop_back();
  if (frames.waiting.empty() || Running(frames, m_Top)) return;
  // Out of the list before it runs: the work sends messages, which end frames again.
  std::vector<std::function<void()>> ready;
  for (auto it = frames.waiting.begin(); it != frames.waiting.end();) {
    if (it->top == m_Top) {
      ready.push_back(std::move(it->work));
      it = frames.waiting.erase(it);
    } else {
      ++it;
    }
  }
  for (const auto& work : ready) work();
}

}  // namespace wndlayer
