/*
 * Keeps a dialog's controls in step with its client area and carries its placement over through
 * the settings. Anchoring stores percentages and pixel offsets, from which OnSize computes the
 * rectangles again and moves the controls in one batch. OnInitDialog has to run before
 * RestorePlacement, because it records the least size that the stored rectangle is checked
 * against. ShowWindow notes the command that SavePlacement later writes.
 */
#include "shell/lookup/resizabledlg.h"

#include <algorithm>

#include "platform/classlib/cdc.h"
#include "platform/classlib/clientdc.h"
#include "platform/classlib/sizing.h"
#include "platform/classlib/sysmetrics.h"
#include "platform/classlib/windowpos.h"
#include "platform/hostlibs/prefdeck/prefdeck.h"

namespace {

WINDOWPLACEMENT FromSettings(const PrefPlacement& p) {
  WINDOWPLACEMENT wp;
  wp.flags = p.flags;
  wp.showCmd = p.showCmd;
  wp.ptMinPosition = POINT{p.minX, p.minY};
  wp.ptMaxPosition = POINT{p.maxX, p.maxY};
  wp.rcNormalPosition = RECT{p.left, p.top, p.right, p.bottom};
  return wp;
}

PrefPlacement ToSettings(const WINDOWPLACEMENT& wp) {
  PrefPlacement p;
  p.flags = wp.flags;
  p.showCmd = wp.showCmd;
  p.minX = wp.ptMinPosition.x;
  p.minY = wp.ptMinPosition.y;
  p.maxX = wp.ptMaxPosition.x;
  p.maxY = wp.ptMaxPosition.y;
  p.left = wp.rcNormalPosition.left;
  p.top = wp.rcNormalPosition.top;
  p.right = wp.rcNormalPosition.right;
  p.bottom = wp.rcNormalPosition.bottom;
  return p;
}

// A stored rectangle is the user's file: one that lies wholly off the screen or is
// smaller than the window may be is taken at the window's own place and least size.
RECT Sane(const RECT& stored, const RECT& own, int minWidth, int minHeight) {
  RECT r = stored;
  // Touching the edge counts as off: on a screen 1920 wide, a stored left of 1920 fails and the
  // window's own rectangle is taken.
  const bool onScreen = r.right > 0 && r.bottom > 0 && r.left < GetSystemMetrics(SM_CXSCREEN) &&
                        r.top < GetSystemMetrics(SM_CYSCREEN);
  if (!onScreen || r.right <= r.left || r.bottom <= r.top) r = own;
  // The left and top edges stay: left 100 and right 300 with a least width of 400 give right 500.
  r.right = std::max<LONG>(r.right, r.left + minWidth);
  r.bottom = std::max<LONG>(r.bottom, r.top + minHeight);
  return r;
}

}  // namespace

// clang-format off
BEGIN_MESSAGE_MAP(CResizableDlg, CDialog)
  ON_WM_SIZE()
  ON_WM_GETMINMAXINFO()
  ON_WM_NCHITTEST()
  ON_WM_PAINT()
  ON_WM_DESTROY()
END_MESSAGE_MAP()
// clang-format on

CResizableDlg::CResizableDlg(UINT templateId, CWnd* parent)
    : CDialog(templateId, parent),
      m_scrollBarWidth(GetSystemMetrics(SM_CXVSCROLL)),
      m_scrollBarHeight(GetSystemMetrics(SM_CYHSCROLL)) {}

CResizableDlg::~CResizableDlg() = default;

bool CResizableDlg::MakeAnchor(int id, int left, int top, int right, int bottom,
                               Anchor& out) const {
  CWnd* control = GetDlgItem(id);
  if (!control) return false;
  if (right == -1 && bottom == -1) {
    right = left;
    bottom = top;
  }
  RECT client;
  GetClientRect(&client);
  RECT r;
  control->GetWindowRect(&r);
  ScreenToClient(&r);
  const LONG w = client.right, h = client.bottom;
  // In a client area 400 wide, a control at x = 310 with left 75 gets the offset 310 - 300 = 10;
  // at a width of 600 it then stands at 450 + 10 = 460.
  out = Anchor{id,
               control->GetSafeHwnd(),
               left,
               top,
               right,
               bottom,
               static_cast<int>(r.left - w * left / 100),
               static_cast<int>(r.top - h * top / 100),
               static_cast<int>(r.right - w * right / 100),
               static_cast<int>(r.bottom - h * bottom / 100)};
  return true;
}

void CResizableDlg::AddAnchor(int id, int left, int top, int right, int bottom) {
  Anchor anchor;
  if (MakeAnchor(id, left, top, right, bottom, anchor)) m_anchors.push_back(anchor);
}

void CResizableDlg::ReplaceAnchor(int id, int left, int top, int right, int bottom) {
  Anchor anchor;
  // Leaving before the erase keeps an existing record when the control cannot be found.
  if (!MakeAnchor(id, left, top, right, bottom, anchor)) return;
  std::erase_if(m_anchors, [id](const Anchor& a) { return a.id == id; });
  m_anchors.push_back(anchor);
}

BOOL CResizableDlg::ShowWindow(int cmd) {
  m_showState = cmd;
  return CDialog::ShowWindow(cmd);
}

void CResizableDlg::RestorePlacement() {
  WINDOWPLACEMENT own;
  if (!GetWindowPlacement(&own)) return;
  WINDOWPLACEMENT wp = own;
  PrefPlacement stored;
  if (CWoerterbuecher* settings = GetPWoerterbuecher();
      settings && settings->GetWindowPlacement(&stored)) {
    wp = FromSettings(stored);
    wp.rcNormalPosition = Sane(wp.rcNormalPosition, own.rcNormalPosition, m_minWidth, m_minHeight);
  }
  // Setting a placement also applies its show command, so the stored one is replaced to keep the
  // window hidden. Until ShowWindow is called, a save would record SW_HIDE.
  wp.showCmd = SW_HIDE;
  m_showState = SW_HIDE;
  SetWindowPlacement(&wp);
}

void CResizableDlg::SavePlacement() {
  WINDOWPLACEMENT wp;
  if (!GetWindowPlacement(&wp)) return;
  // The record takes the last command given to ShowWindow, not the state Windows reports.
  wp.showCmd = static_cast<UINT>(m_showState);
  if (CWoerterbuecher* settings = GetPWoerterbuecher()) {
    settings->SetWindowPlacement(ToSettings(wp));
    settings->WriteReg();
  }
}

BOOL CResizableDlg::OnInitDialog() {
  const BOOL result = CDialog::OnInitDialog();
  RECT r;
  // Measured right after the base set-up, so a size restored or set later does not raise the
  // minimum.
  GetWindowRect(&r);
  m_minWidth = r.right - r.left;
  m_minHeight = r.bottom - r.top;
  return result;
}

void CResizableDlg::OnCancel() {
  CDialog::OnCancel();
  SavePlacement();
}

void CResizableDlg::OnDestroy() {
  // The window handle is still valid while WM_DESTROY is handled, so the placement can be read
  // here.
  CDialog::OnDestroy();
  SavePlacement();
}

void CResizableDlg::OnSize(UINT type, int cx, int cy) {
  CDialog::OnSize(type, cx, cy);
  // Must come before the rectangle is replaced, or the grip drawn at the former corner would stay
  // on the screen.
  InvalidateRect(&m_gripRect, TRUE);
  RECT client;
  GetClientRect(&client);
  m_gripRect = RECT{client.right - m_scrollBarWidth, client.bottom - m_scrollBarHeight,
                    client.right, client.bottom};
  // Controls that went meanwhile are left out, so that the others still move.
  std::vector<const Anchor*> live;
  for (const Anchor& a : m_anchors)
    if (IsWindow(a.control)) live.push_back(&a);
  HDWP batch = BeginDeferWindowPos(static_cast<int>(live.size()));
  const LONG w = client.right, h = client.bottom;
  for (const Anchor* a : live) {
    const LONG left = w * a->leftPercent / 100 + a->leftOffset;
    const LONG top = h * a->topPercent / 100 + a->topOffset;
    const LONG right = w * a->rightPercent / 100 + a->rightOffset;
    const LONG bottom = h * a->bottomPercent / 100 + a->bottomOffset;
    // The call may return a different handle, which the next one must use. After null the batch is
    // gone and must not be ended.
    batch = DeferWindowPos(batch, a->control, nullptr, left, top, right - left, bottom - top,
                           SWP_NOZORDER | SWP_NOACTIVATE);
    if (!batch) return;
  }
  EndDeferWindowPos(batch);
}

void CResizableDlg::OnGetMinMaxInfo(MINMAXINFO* info) {
  // Windows fills in its defaults first; then the least tracking size alone is replaced.
  Default();
  if (info) info->ptMinTrackSize = POINT{m_minWidth, m_minHeight};
}

LRESULT CResizableDlg::OnNcHitTest(POINT point) {
  const LRESULT hit = Default();
  // Borders and caption keep their own codes. For a client hit in the corner, HTBOTTOMRIGHT makes
  // Windows start sizing as if the frame had been caught.
  if (hit != HTCLIENT) return hit;
  RECT r;
  GetWindowRect(&r);
  const bool inCorner = point.x >= r.right - GetSystemMetrics(SM_CXHSCROLL) &&
                        point.y >= r.bottom - GetSystemMetrics(SM_CYVSCROLL);
  return inCorner ? HTBOTTOMRIGHT : hit;
}

void CResizableDlg::OnPaint() {
  // The default handling has to paint first, since it validates the update region; the grip is
  // then drawn on top through a client DC, which is not clipped to that region.
  Default();
  RECT client;
  GetClientRect(&client);
  m_gripRect =
      RECT{client.right - GetSystemMetrics(SM_CXHSCROLL) / 2,
           client.bottom - GetSystemMetrics(SM_CYVSCROLL) / 2, client.right, client.bottom};
  CClientDC dc(this);
  dc.DrawFrameControl(&m_gripRect, DFC_SCROLL, DFCS_SCROLLSIZEGRIP);
}
