// The resizable dialog base: anchors over resizes, the minimum size, the sizing corner and
// grip, and the placement kept in the host's settings.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/classlib/cdc.h"
#include "platform/classlib/messagequeue.h"
#include "platform/classlib/resmodule.h"
#include "platform/classlib/sizing.h"
#include "platform/classlib/sysmetrics.h"
#include "platform/classlib/uidriver.h"
#include "platform/classlib/winstyles.h"
#include "platform/hostlibs/prefdeck/prefdeck.h"
#include "shell/lookup/resizabledlg.h"
#include "tests/support/temp_folder.h"

namespace {

// 200 x 100 units at 20,20: 300 x 163 pixels (6 x 13 pixel cells).
const DlgItemTemplate kItems[] = {
    {2, "Button", "Close", WS_VISIBLE, 0, 4, 84, 40, 12},  // bottom row: moves down
    {3, "ListBox", "", WS_VISIBLE, 0, 152, 4, 44, 76},     // right quarter, full height
    {4, "Edit", "", WS_VISIBLE, 0, 0, 0, 150, 12},         // widens to 75 %
};
// With 6 x 13 cells the width is 200 * 6 / 4 = 300, and the height of 100 * 13 / 8 = 162.5 comes
// out as 163.
const DlgTemplate kDialogs[] = {
    {700, "", WS_POPUP | WS_CAPTION | WS_THICKFRAME, 20, 20, 200, 100, kItems, 3},
};
const ResourceModule& Module() {
  static const ResourceModule module = {"resizable", nullptr, 0, kDialogs, 1, nullptr, 0};
  return module;
}

class Dlg : public CResizableDlg {
 public:
  Dlg() : CResizableDlg(700, nullptr) {}

 protected:
  BOOL OnInitDialog() override {
    CResizableDlg::OnInitDialog();
    // The percentages are for the left, top, right and bottom edges, in that order. -1 for the
    // last two lets the control move without stretching.
    AddAnchor(2, 0, 100, -1, -1);
    AddAnchor(3, 75, 0, 100, 100);
    AddAnchor(4, 0, 0, 75, 0);
    AddAnchor(999, 0, 0, 100, 100);  // no such control: no record
    // This comes after the anchors, so that they are added while the window still has its template
    // size; a stored placement may change it.
    RestorePlacement();
    return TRUE;
  }
};

// Gives a control's rectangle in the dialog's client coordinates, so results compare across moves
// and resizes of the dialog. The control must exist, as the result of GetDlgItem is used
// unchecked.
RECT RectOf(const CWnd& dlg, int id) {
  RECT r;
  dlg.GetDlgItem(id)->GetWindowRect(&r);
  dlg.ScreenToClient(&r);
  return r;
}

struct ResizableTest : ::testing::Test {
  void SetUp() override {
    AfxSetResourceHandle(RegisterResourceModule(Module()));
    settings = folder.Native("parlora.ini");
    ASSERT_EQ(PrefdeckLoad(settings.c_str()), 0);
  }
  void TearDown() override {
    PrefdeckUnload();
    wndlayer::ResetQueue();
    AfxSetResourceHandle(nullptr);
    // Each test keeps its Dlg in a local, which is gone by now, so a count above zero means a
    // window was left behind.
    EXPECT_EQ(LiveWindowCount(), 0);
  }
  testsupport::TempFolder folder{"resizable"};
  std::string settings;
};

TEST_F(ResizableTest, AnchorsMoveAndStretchControlsByTheirPercentages) {
  Dlg dlg;
  ASSERT_TRUE(dlg.Create(700));
  // These are the rectangles at template size, taken before the first resize. An anchored edge
  // keeps its offset from its percentage line: the list's left is 152 * 6 / 4 = 228, or 3 right of
  // 75 % of a client width of 300, so at 600 it belongs at 450 + 3 = 453.
  const RECT button0 = RectOf(dlg, 2), list0 = RectOf(dlg, 3), edit0 = RectOf(dlg, 4);
  RECT client0;
  dlg.GetClientRect(&client0);
  dlg.ShowWindow(SW_SHOW);
  DialogPlayer player(dlg);
  // The sizes grow, then shrink again, so errors that add up over resizes would show. 333 also
  // tests rounding: 333 * 75 / 100 is 249 in integers.
  for (const auto& [w, h] : {std::pair{600, 400}, std::pair{333, 171}, std::pair{300, 162}}) {
    player.Resize(w, h);
    RECT client;
    dlg.GetClientRect(&client);
    const RECT button = RectOf(dlg, 2), list = RectOf(dlg, 3), edit = RectOf(dlg, 4);
    // (0, 100, -1, -1): same size, same distance from the bottom edge.
    EXPECT_EQ(button.left, button0.left);
    EXPECT_EQ(client.bottom - button.bottom, client0.bottom - button0.bottom) << w;
    EXPECT_EQ(button.right - button.left, button0.right - button0.left);
    // (75, 0, 100, 100): the right quarter, full height, margins kept.
    EXPECT_EQ(list.left, client.right * 75 / 100 + (list0.left - client0.right * 75 / 100)) << w;
    EXPECT_EQ(client.right - list.right, client0.right - list0.right);
    EXPECT_EQ(list.top, list0.top);
    EXPECT_EQ(client.bottom - list.bottom, client0.bottom - list0.bottom);
    // (0, 0, 75, 0): widens with the window, keeps its height.
    EXPECT_EQ(edit.right, client.right * 75 / 100 + (edit0.right - client0.right * 75 / 100));
    EXPECT_EQ(edit.bottom - edit.top, edit0.bottom - edit0.top);
  }
}

TEST_F(ResizableTest, TheInitialSizeIsTheLeastAndTheCornerResizes) {
  Dlg dlg;
  ASSERT_TRUE(dlg.Create(700));
  dlg.ShowWindow(SW_SHOW);
  DialogPlayer player(dlg);
  // Both sides are below the template size, so both are held at it.
  player.Resize(120, 60);
  RECT r;
  dlg.GetWindowRect(&r);
  EXPECT_EQ(r.right - r.left, 300);
  EXPECT_EQ(r.bottom - r.top, 163);

  // WM_NCHITTEST takes screen coordinates packed into two words, which is why the points are built
  // from the window rectangle and not from the client one.
  auto hit = [&](LONG x, LONG y) {
    return dlg.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)));
  };
  const int cx = GetSystemMetrics(SM_CXHSCROLL), cy = GetSystemMetrics(SM_CYVSCROLL);
  EXPECT_EQ(hit(r.right - 1, r.bottom - 1), HTBOTTOMRIGHT);
  // The right and bottom of a RECT lie just outside it, so the corner runs from right - cx to
  // right - 1, and likewise downwards. The two checks after this step one pixel out of it to the
  // left and to the top.
  EXPECT_EQ(hit(r.right - cx, r.bottom - cy), HTBOTTOMRIGHT);
  EXPECT_EQ(hit(r.right - cx - 1, r.bottom - 1), HTCLIENT);
  EXPECT_EQ(hit(r.right - 1, r.bottom - cy - 1), HTCLIENT);
  EXPECT_EQ(hit(r.right + 1, r.bottom + 1), HTNOWHERE);

  // The grip is drawn at half the corner's size.
  dlg.UpdateWindow();
  // The grip is 8 x 8 in the lower right: 300 - 8 = 292 and 163 - 8 = 155. Comparing the whole log
  // also proves that nothing else was drawn.
  EXPECT_EQ(GetPaintLog(dlg), (std::vector<std::string>{"frame-control 3 8 292,155-300,163"}));
  player.Resize(400, 200);
  PumpMessages();
  EXPECT_EQ(GetPaintLog(dlg), (std::vector<std::string>{"frame-control 3 8 392,192-400,200"}));
}

TEST_F(ResizableTest, PlacementIsRestoredHiddenAndSavedOnCancel) {
  PrefPlacement stored;
  stored.showCmd = SW_SHOWNORMAL;
  stored.left = 40;
  stored.top = 50;
  stored.right = 540;
  stored.bottom = 350;
  // The placement must be stored before Create, because OnInitDialog is what restores it.
  GetPWoerterbuecher()->SetWindowPlacement(stored);
  {
    Dlg dlg;
    ASSERT_TRUE(dlg.Create(700));
    EXPECT_FALSE(dlg.IsWindowVisible());  // restored hidden
    RECT r;
    dlg.GetWindowRect(&r);
    EXPECT_EQ(r.left, 40);
    EXPECT_EQ(r.right, 540);
    EXPECT_EQ(r.bottom, 350);
    dlg.ShowWindow(SW_SHOWNORMAL);
    dlg.MoveWindow(10, 10, 400, 300);
    DialogPlayer(dlg).Close();
  }
  // Read back from the file, as the next run would.
  PrefdeckUnload();
  ASSERT_EQ(PrefdeckLoad(settings.c_str()), 0);
  PrefPlacement saved;
  ASSERT_TRUE(GetPWoerterbuecher()->GetWindowPlacement(&saved));
  EXPECT_EQ(saved.left, 10);
  // A placement holds edges, not sizes: 10 + 400 = 410 here and 10 + 300 = 310 for the bottom.
  EXPECT_EQ(saved.right, 410);
  EXPECT_EQ(saved.bottom, 310);
  EXPECT_EQ(saved.showCmd, static_cast<unsigned>(SW_SHOWNORMAL));
}

TEST_F(ResizableTest, AStoredPlacementOffTheScreenOrTooSmallIsTakenInTheWindowsBounds) {
  // The first rectangle lies off the screen, the second has its right and bottom before its left
  // and top, and the third is only 10 x 10, below the least size.
  for (const RECT& bad : {RECT{5000, 5000, 5300, 5200}, RECT{10, 10, 5, 5}, RECT{30, 30, 40, 40}}) {
    PrefPlacement stored;
    stored.left = bad.left;
    stored.top = bad.top;
    stored.right = bad.right;
    stored.bottom = bad.bottom;
    GetPWoerterbuecher()->SetWindowPlacement(stored);
    Dlg dlg;
    ASSERT_TRUE(dlg.Create(700));
    RECT r;
    dlg.GetWindowRect(&r);
    EXPECT_LT(r.left, GetSystemMetrics(SM_CXSCREEN)) << bad.left;
    EXPECT_GE(r.right - r.left, 300) << bad.left;
    EXPECT_GE(r.bottom - r.top, 162) << bad.left;
    dlg.DestroyWindow();
  }
}

TEST_F(ResizableTest, WithoutSettingsTheWindowKeepsItsOwnPlacement) {
  // TearDown unloads once more after this, so PrefdeckUnload has to accept a call with nothing
  // loaded.
  PrefdeckUnload();
  Dlg dlg;
  ASSERT_TRUE(dlg.Create(700));
  RECT r;
  dlg.GetWindowRect(&r);
  EXPECT_EQ(r.right - r.left, 300);
  // The template has no WS_VISIBLE and the test never shows the window, so it is still hidden.
  EXPECT_FALSE(dlg.IsWindowVisible());
  DialogPlayer(dlg).Close();  // nothing to save to, nothing fails
}

}  // namespace
