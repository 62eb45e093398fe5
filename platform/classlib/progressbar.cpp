/*
 * Keeps a range and a position for each progress bar in a map keyed by window handle, and answers
 * the PBM_ messages from it. ProgressProc makes the entry on a window's first message and drops it
 * on WM_NCDESTROY. DescribeProgressBar reads the values back through the same messages, so only
 * the window procedure touches the map.
 */
#include "platform/classlib/progressbar.h"

#include <algorithm>
#include <map>
#include <mutex>

#include "platform/classlib/cwnd.h"
#include "platform/classlib/wndclass.h"

namespace {

struct ProgressState {
  int min = 0;
  int max = 100;
  int pos = 0;
};

// The bars of the UI thread, by window.
std::map<HWND, ProgressState>& Bars() {
  static std::map<HWND, ProgressState> bars;
  return bars;
}

LRESULT ProgressProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  ProgressState& bar = Bars()[hwnd];
  switch (message) {
    case PBM_SETRANGE:
      bar.min = LOWORD(static_cast<DWORD_PTR>(lParam));
      bar.max = HIWORD(static_cast<DWORD_PTR>(lParam));
      // std::clamp needs an upper bound that is not below the lower one, so a reversed range
      // shrinks to its minimum: with min 10 and max 5 the position becomes 10.
      bar.pos = std::clamp(bar.pos, bar.min, std::max(bar.min, bar.max));
      return 0;
    case PBM_SETRANGE32:
      bar.min = static_cast<int>(wParam);
      bar.max = static_cast<int>(lParam);
      bar.pos = std::clamp(bar.pos, bar.min, std::max(bar.min, bar.max));
      return 0;
    case PBM_SETPOS: {
      const int before = bar.pos;
      bar.pos = std::clamp(static_cast<int>(wParam), bar.min, std::max(bar.min, bar.max));
      return before;
    }
    case PBM_GETRANGE:
      return wParam ? bar.min : bar.max;
    case PBM_GETPOS:
      return bar.pos;
    case WM_NCDESTROY:
      // The reference bar points into the map and dangles from here on, so nothing after this may
      // use it.
      Bars().erase(hwnd);
      return DefWindowProc(hwnd, message, wParam, lParam);
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

}  // namespace

void RegisterProgressBarClass() {
  static std::once_flag once;
  std::call_once(once, [] { RegisterWindowClass(kProgressBarClass, &ProgressProc); });
}

std::string wndlayer::DescribeProgressBar(HWND hwnd) {
  const auto pos = ::SendMessage(hwnd, PBM_GETPOS, 0, 0);
  const auto min = ::SendMessage(hwnd, PBM_GETRANGE, TRUE, 0);
  const auto max = ::SendMessage(hwnd, PBM_GETRANGE, FALSE, 0);
  return " pos=" + std::to_string(pos) + " range=" + std::to_string(min) + "-" +
         std::to_string(max);
}
