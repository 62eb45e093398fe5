/*
 * Places a window in one call: restacking comes first, then moving or sizing, then showing or
 * hiding, with flags to choose the steps. A batch is a per-thread list of such placements behind a
 * handle; nothing moves until EndDeferWindowPos runs each entry through SetWindowPos in the order
 * added. The handle is dead after that call, and also after a DeferWindowPos that met a dead
 * window.
 */
#include "platform/classlib/windowpos.h"

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "platform/classlib/cwnd.h"
#include "platform/classlib/internal/windowstate.h"

namespace {

struct Placement {
  HWND hwnd;
  HWND after;
  int x, y, cx, cy;
  UINT flags;
};

std::map<HDWP, std::unique_ptr<std::vector<Placement>>>& Batches() {
  thread_local std::map<HDWP, std::unique_ptr<std::vector<Placement>>> batches;
  return batches;
}

void Restack(wndlayer::WindowState& s, HWND after) {
  wndlayer::WindowState* parent = wndlayer::Find(s.parent);
  if (!parent || !(s.style & WS_CHILD) || after == s.hwnd) return;
  auto& sib = parent->children;
  if (after != HWND_TOP && after != HWND_BOTTOM &&
      std::find(sib.begin(), sib.end(), after) == sib.end())
    return;  // not a sibling: the order stays
  // The window leaves the list before `after` is looked up for the insertion, because erasing
  // shifts positions: with siblings A, B, C, putting A after C gives B, C and then B, C, A.
  sib.erase(std::remove(sib.begin(), sib.end(), s.hwnd), sib.end());
  if (after == HWND_TOP)
    sib.insert(sib.begin(), s.hwnd);
  else if (after == HWND_BOTTOM)
    sib.push_back(s.hwnd);
  else
    sib.insert(std::find(sib.begin(), sib.end(), after) + 1, s.hwnd);
}

}  // namespace

BOOL SetWindowPos(HWND hwnd, HWND after, int x, int y, int cx, int cy, UINT flags) {
  wndlayer::WindowState* s = wndlayer::Find(hwnd);
  if (!s) return FALSE;
  if (!(flags & SWP_NOZORDER)) Restack(*s, after);
  const RECT r = s->rect;
  const int left = (flags & SWP_NOMOVE) ? r.left : x;
  const int top = (flags & SWP_NOMOVE) ? r.top : y;
  const int width = (flags & SWP_NOSIZE) ? r.right - r.left : cx;
  const int height = (flags & SWP_NOSIZE) ? r.bottom - r.top : cy;
  CWnd* wnd = CWnd::FromHandle(hwnd);
  if (!(flags & SWP_NOMOVE) || !(flags & SWP_NOSIZE)) wnd->MoveWindow(left, top, width, height);
  if (!IsWindow(hwnd)) return TRUE;  // its WM_SIZE handler destroyed it
  if (flags & SWP_SHOWWINDOW)
    wnd->ShowWindow(SW_SHOWNA);
  else if (flags & SWP_HIDEWINDOW)
    wnd->ShowWindow(SW_HIDE);
  return TRUE;
}

HDWP BeginDeferWindowPos(int count) {
  if (count < 0) return nullptr;
  auto batch = std::make_unique<std::vector<Placement>>();
  batch->reserve(static_cast<std::size_t>(count));
  // The list's own address serves as the handle. It stays valid because moving the unique_ptr into
  // the map does not move the list.
  const HDWP h = reinterpret_cast<HDWP>(batch.get());
  Batches().emplace(h, std::move(batch));
  return h;
}

HDWP DeferWindowPos(HDWP batch, HWND hwnd, HWND after, int x, int y, int cx, int cy, UINT flags) {
  const auto it = Batches().find(batch);
  if (it == Batches().end()) return nullptr;
  if (!IsWindow(hwnd)) {
    Batches().erase(it);
    return nullptr;
  }
  it->second->push_back(Placement{hwnd, after, x, y, cx, cy, flags});
  return batch;
}

BOOL EndDeferWindowPos(HDWP batch) {
  // Taking the batch out of the map first keeps its list alive and unchanged by DeferWindowPos
  // while the moves run window handlers.
  auto node = Batches().extract(batch);
  if (node.empty()) return FALSE;
  for (const Placement& p : *node.mapped())
    SetWindowPos(p.hwnd, p.after, p.x, p.y, p.cx, p.cy, p.flags);
  return TRUE;
}

BOOL CWnd::SetWindowPos(const CWnd* after, int x, int y, int cx, int cy, UINT flags) {
  return ::SetWindowPos(m_hWnd, after ? after->m_hWnd : HWND_TOP, x, y, cx, cy, flags);
}
