/*
 * Finds the monitor of a rectangle or window in one process-wide layout guarded by a mutex. An
 * empty list stands for the default screen, whose size is read anew at each query. Handles are
 * packed numbers, not pointers: SetMonitorLayout raises the generation, and GetMonitorInfo then
 * refuses the handles given out before.
 */
#include "platform/classlib/monitors.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <mutex>

#include "platform/classlib/cwnd.h"
#include "platform/classlib/sysmetrics.h"

namespace {

// A handle is the layout's generation and the monitor's index, so a handle of an earlier
// layout is recognised as stale rather than naming another monitor.
struct Layout {
  std::mutex mutex;
  std::vector<RECT> monitors;
  std::uintptr_t generation = 1;
};

Layout& TheLayout() {
  static Layout layout;
  return layout;
}

std::vector<RECT> DefaultMonitors() {
  return {RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}};
}

constexpr std::uintptr_t kIndexBits = 8;

// The low 8 bits hold index + 1, so a handle's slot is never 0: generation 1, index 0 gives 0x101;
// generation 2, index 1 gives 0x202.
HMONITOR MakeHandle(std::uintptr_t generation, std::size_t index) {
  return reinterpret_cast<HMONITOR>((generation << kIndexBits) | (index + 1));
}

long long Overlap(const RECT& a, const RECT& b) {
  const long long w = std::min(a.right, b.right) - std::max(a.left, b.left);
  const long long h = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
  // Both sides are tested because a gap on both axes gives two negative numbers, whose product
  // would look like an area: -10 * -5 = 50.
  return w > 0 && h > 0 ? w * h : 0;
}

// Squared distance between the rectangles (0 when they touch or overlap).
long long Distance(const RECT& a, const RECT& b) {
  // On each axis at most one difference is positive, and that is the gap. A rectangle starting at
  // (1054, 808) beside a 1024 x 768 screen has gaps 30 and 40, so the result is 2500. Squares sort
  // as the distances do, so no root is taken.
  const long long dx = std::max<long long>({0, b.left - a.right, a.left - b.right});
  const long long dy = std::max<long long>({0, b.top - a.bottom, a.top - b.bottom});
  return dx * dx + dy * dy;
}

}  // namespace

HMONITOR MonitorFromRect(const RECT* rect, DWORD flags) {
  if (rect == nullptr) return nullptr;
  Layout& layout = TheLayout();
  std::lock_guard lock(layout.mutex);
  const std::vector<RECT> monitors = layout.monitors.empty() ? DefaultMonitors() : layout.monitors;
  std::size_t best = 0;
  long long bestOverlap = 0;
  for (std::size_t i = 0; i < monitors.size(); ++i) {
    const long long overlap = Overlap(*rect, monitors[i]);
    // Strictly greater, so on a tie the earlier monitor wins.
    if (overlap > bestOverlap) {
      best = i;
      bestOverlap = overlap;
    }
  }
  // Any real overlap decides the matter, whatever the flag.
  if (bestOverlap > 0) return MakeHandle(layout.generation, best);
  // An empty rectangle (a window of no size) counts by its corner.
  if (flags == MONITOR_DEFAULTTONULL) {
    for (std::size_t i = 0; i < monitors.size(); ++i) {
      const RECT& m = monitors[i];
      // Right and bottom edges lie outside, so a corner on the border of two adjoining monitors
      // belongs to one only.
      if (rect->left >= m.left && rect->left < m.right && rect->top >= m.top &&
          rect->top < m.bottom)
        return MakeHandle(layout.generation, i);
    }
    return nullptr;
  }
  // Any other flag value falls through to the nearest monitor.
  if (flags == MONITOR_DEFAULTTOPRIMARY) return MakeHandle(layout.generation, 0);
  long long nearest = std::numeric_limits<long long>::max();
  for (std::size_t i = 0; i < monitors.size(); ++i) {
    const long long d = Distance(*rect, monitors[i]);
    if (d < nearest) {
      nearest = d;
      best = i;
    }
  }
  return MakeHandle(layout.generation, best);
}

HMONITOR MonitorFromWindow(HWND hwnd, DWORD flags) {
  if (!IsWindow(hwnd)) return nullptr;
  RECT rect;
  CWnd::FromHandle(hwnd)->GetWindowRect(&rect);
  return MonitorFromRect(&rect, flags);
}

BOOL GetMonitorInfo(HMONITOR monitor, MONITORINFO* info) {
  if (monitor == nullptr || info == nullptr) return FALSE;
  Layout& layout = TheLayout();
  std::lock_guard lock(layout.mutex);
  const auto value = reinterpret_cast<std::uintptr_t>(monitor);
  const std::size_t slot = value & ((std::uintptr_t{1} << kIndexBits) - 1);
  const std::vector<RECT> monitors = layout.monitors.empty() ? DefaultMonitors() : layout.monitors;
  // Slot 0 must be refused before the index slot - 1 is formed. Handle 0x202 splits into
  // generation 2 and slot 2, which is monitors[1].
  if ((value >> kIndexBits) != layout.generation || slot == 0 || slot > monitors.size())
    return FALSE;
  info->rcMonitor = monitors[slot - 1];
  info->rcWork = info->rcMonitor;
  info->dwFlags = slot == 1 ? MONITORINFOF_PRIMARY : 0;
  return TRUE;
}

void SetMonitorLayout(const std::vector<RECT>& monitors) {
  Layout& layout = TheLayout();
  std::lock_guard lock(layout.mutex);
  // Empty rectangles are dropped and the rest move up, so the first non-empty one becomes the
  // primary monitor. If none is left, the default screen applies.
  layout.monitors.clear();
  for (const RECT& m : monitors)
    if (m.right > m.left && m.bottom > m.top) layout.monitors.push_back(m);
  // At most 255 monitors fit beside the generation in a handle.
  if (layout.monitors.size() >= (std::size_t{1} << kIndexBits))
    layout.monitors.resize((std::size_t{1} << kIndexBits) - 1);
  // Raised even when the same layout is set again, so callers must fetch their handles anew.
  ++layout.generation;
}
