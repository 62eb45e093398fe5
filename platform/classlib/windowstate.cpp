#include "platform/classlib/internal/windowstate.h"

#include <algorithm>
#include <atomic>
#include <map>

#include "platform/classlib/cmenu.h"
#include "platform/classlib/cwnd.h"
#include "platform/classlib/internal/winfocus.h"
#include "platform/classlib/messagequeue.h"
#include "platform/classlib/mousetrack.h"
#include "platform/classlib/windowview.h"

namespace wndlayer {
namespace {

// Handles come from one process-wide counter so that no handle is ever given twice; the
// windows themselves belong to the thread that made them.
std::atomic<std::uintptr_t> g_nextHandle{0x1000};

std::map<HWND, std::unique_ptr<WindowState>>& Registry() {
  thread_local std::map<HWND, std::unique_ptr<WindowState>> registry;
  return registry;
}

}  // namespace

WindowState& Register() {
  auto state = std::make_unique<WindowState>();
  state->hwnd = reinterpret_cast<HWND>(g_nextHandle.fetch_add(4));
  WindowState& ref = *state;
  Registry().emplace(ref.hwnd, std::move(state));
  return ref;
}

WindowState* Find(HWND hwnd) {
  if (!hwnd) return nullptr;
  auto& reg = Registry();
  const auto it = reg.find(hwnd);
  return it == reg.end() || !it->second ? nullptr : it->second.get();
}

void Destroy(HWND hwnd) {
  WindowState* s = Find(hwnd);
  if (!s || s->destroying) return;
  s->destroying = true;
  // The windows it owns (popups such as tool tips and the dialogs it opened) go first.
  std::vector<HWND> owned;
  for (const auto& [h, state] : Registry())
    if (state && state->parent == hwnd && !(state->style & WS_CHILD) && !state->destroying)
      owned.push_back(h);
  for (HWND h : owned) Destroy(h);
  if (!Find(hwnd)) return;
  SendMessage(hwnd, WM_DESTROY);
  // Children go after their parent has heard WM_DESTROY and before WM_NCDESTROY.
  if ((s = Find(hwnd)) == nullptr) return;
  const std::vector<HWND> children = s->children;
  for (HWND child : children) Destroy(child);
  if ((s = Find(hwnd)) == nullptr) return;
  SendMessage(hwnd, WM_NCDESTROY);
  if ((s = Find(hwnd)) == nullptr) return;
  if (WindowState* parent = Find(s->parent)) {
    auto& siblings = parent->children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), hwnd), siblings.end());
  }
  DropWindowTimers(hwnd);
  DropMouseTracking(hwnd);
  ForgetFocus(hwnd);
  if (s->systemMenu != nullptr) {
    CMenu menu;
    menu.Attach(s->systemMenu);  // destroyed with `menu`
    s->systemMenu = nullptr;
  }
  CWnd* object = s->object;
  s->object = nullptr;
  // The registry entry goes before PostNcDestroy, which may delete the object.
  auto node = Registry().extract(hwnd);
  if (object) {
    object->m_hWnd = nullptr;
    CWndAccess::PostNcDestroy(*object);
  }
}

int LiveWindowCount() { return static_cast<int>(Registry().size()); }

std::vector<HWND> TopLevelWindows() {
  std::vector<HWND> windows;
  // Handles grow with every window made, so the map's order is the order of creation.
  for (const auto& [h, state] : Registry())
    if (state && !state->destroying && !(state->style & WS_CHILD)) windows.push_back(h);
  return windows;
}

const WindowState* InspectWindow(HWND hwnd) { return Find(hwnd); }
std::vector<HWND> InspectTopLevelWindows() { return TopLevelWindows(); }

}  // namespace wndlayer
