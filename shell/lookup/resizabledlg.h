#pragma once
// CResizableDlg: a dialog base whose window the user can resize. Each anchored control
// follows the client area's edges by percentages:
//
//   left = W * left% / 100 + left offset      top = H * top% / 100 + top offset
//   right = W * right% / 100 + right offset   bottom = H * bottom% / 100 + bottom offset
//
// (W, H the client size, integer arithmetic). The offsets are taken when the anchor is
// added, so that the formula gives the control's rectangle at that moment: (0, 100) keeps a
// button at its distance from the bottom edge, (75, 0, 100, 100) lets a list take the right
// quarter and the full height. The window cannot become smaller than its size after
// OnInitDialog; its bottom-right corner resizes it and shows a size grip. The placement is
// one record of the host's dictionary settings (Prefdeck), shared by every resizable
// dialog: restored hidden in the set-up, saved on cancel and on destruction.

#include <vector>

#include "platform/classlib/cdialog.h"

class CResizableDlg : public CDialog {
 public:
  CResizableDlg(UINT templateId, CWnd* parent);
  ~CResizableDlg() override;

  // Right and bottom both -1: the control keeps its size and only moves (they take left
  // and top). Nothing happens for a control the dialog does not have.
  void AddAnchor(int id, int left, int top, int right, int bottom);
  // Anchors the control anew; its record moves to the end, the count stays.
  void ReplaceAnchor(int id, int left, int top, int right, int bottom);
  // Shows the window and records the command for the saved placement.
  BOOL ShowWindow(int cmd);
  // The stored placement (or the window's own without settings), applied hidden.
  void RestorePlacement();
  void SavePlacement();

 protected:
  BOOL OnInitDialog() override;
  void OnCancel() override;
  void OnSize(UINT type, int cx, int cy) override;
  void OnDestroy() override;
  void OnGetMinMaxInfo(MINMAXINFO* info);
  LRESULT OnNcHitTest(POINT point);
  void OnPaint();

  struct Anchor {
    int id = 0;
    HWND control = nullptr;  // by handle: a control subclassed later keeps its anchor
    int leftPercent = 0, topPercent = 0, rightPercent = 0, bottomPercent = 0;
    int leftOffset = 0, topOffset = 0, rightOffset = 0, bottomOffset = 0;
  };

  int m_minWidth = 0;
  int m_minHeight = 0;
  RECT m_gripRect{};
  int m_scrollBarWidth = 0;
  int m_scrollBarHeight = 0;
  int m_showState = 5;  // SW_SHOW
  std::vector<Anchor> m_anchors;

  DECLARE_MESSAGE_MAP()

 private:
  bool MakeAnchor(int id, int left, int top, int right, int bottom, Anchor& out) const;
};
