// Sizing a top-level window (maximise, restore, the minimum size, hit-testing), hover and
// leave reports, bitmaps with the 3D colours mapped and their pixels, painting through
// client devices, and the bitmap button.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bmp_writer.h"
#include "platform/classlib/cbitmapbutton.h"
#include "platform/classlib/cdialog.h"
#include "platform/classlib/cfont.h"
#include "platform/classlib/clientdc.h"
#include "platform/classlib/controls.h"
#include "platform/classlib/loadimage.h"
#include "platform/classlib/messagequeue.h"
#include "platform/classlib/mousetrack.h"
#include "platform/classlib/resmodule.h"
#include "platform/classlib/sizing.h"
#include "platform/classlib/sysmetrics.h"
#include "platform/classlib/uidriver.h"
#include "platform/classlib/winstyles.h"

namespace {

// Runs window-layer calls against a small two-button dialog and checks the rectangles, messages,
// paint logs and pixels that come back. Bitmaps are built in memory and served, with the dialog
// template, by one resource module. The fixture makes that module current before it creates and
// shows the dialog, then destroys the dialog and checks that no window is left. SizingDlg and
// Tracked record what their handlers receive, and the tests compare those records. The two pixel
// tests need no window, so they set the module up with ResourceScope instead.
constexpr std::uint32_t Shadow = 0x808080, Face = 0xC0C0C0, Light = 0xDFDFDF, Red = 0xFF0000;

const std::string& Greys() {
  // Colours here are written 0xRRGGBB and the first row is the top one, so pixel (0, 0) reads back
  // as grey 128 and pixel (3, 0) as RGB(255, 0, 0).
  static const std::string bmp =
      bmptest::WriteBmp(4, {{Shadow, Face, Light, Red}, {Red, Red, Red, Face}});
  return bmp;
}
const std::string& Pressed() {
  static const std::string bmp = bmptest::WriteBmp(2, {{Red, Red}});
  return bmp;
}

// Control 50 is owner-drawn because the bitmap button takes it over; 51 gives the mouse another
// control to move to.
const DlgItemTemplate kItems[] = {
    {50, "Button", "pic", WS_VISIBLE | BS_OWNERDRAW, 0, 10, 10, 20, 10},
    {51, "Button", "other", WS_VISIBLE, 0, 40, 10, 20, 10},
};
const DlgTemplate kDialogs[] = {
    {900, "Sizing", WS_POPUP | WS_CAPTION | WS_THICKFRAME, 10, 20, 200, 100, kItems, 2},
};

const ResourceModule& SizingModule() {
  // The entries point into the strings held by Greys() and Pressed(). Those strings are static
  // too, so the bytes stay in place for as long as the module refers to them.
  static const std::vector<BitmapResource> bitmaps = {
      {7, reinterpret_cast<const unsigned char*>(Greys().data()), Greys().size()},
      {8, reinterpret_cast<const unsigned char*>(Pressed().data()), Pressed().size()}};
  static const ResourceModule module = {"sizing",       nullptr,       0, kDialogs, 1, nullptr, 0,
                                        bitmaps.data(), bitmaps.size()};
  return module;
}

class SizingDlg : public CDialog {
 public:
  SizingDlg() : CDialog(900) {}
  // One entry for each OnSize call, in order, so a test can also tell that no extra size message
  // came.
  std::vector<UINT> sizeKinds;
  POINT minimum{300, 200};
  int paints = 0;

 protected:
  void OnSize(UINT type, int, int) override { sizeKinds.push_back(type); }
  // The default runs first, so the minimum written after it is the one that stands.
  void OnGetMinMaxInfo(MINMAXINFO* info) {
    Default();
    info->ptMinTrackSize = minimum;
  }
  // Only a client answer is turned into the corner. With right 300 and bottom 200, (299, 199)
  // passes the limits 296 and 196 and becomes HTBOTTOMRIGHT. A point outside, such as (305, 200),
  // passes them too, but its default answer is not HTCLIENT and is kept.
  LRESULT OnNcHitTest(POINT point) {
    const LRESULT answer = static_cast<LRESULT>(Default());
    RECT r;
    GetWindowRect(&r);
    return answer == HTCLIENT && point.x >= r.right - 4 && point.y >= r.bottom - 4 ? HTBOTTOMRIGHT
                                                                                   : answer;
  }
  // The grip is drawn after Default() so that it adds to the log of this paint; a paint that began
  // later would replace it.
  void OnPaint() {
    ++paints;
    Default();
    CClientDC dc(this);
    RECT grip{0, 0, 8, 8};
    dc.DrawFrameControl(&grip, DFC_SCROLL, DFCS_SCROLLSIZEGRIP);
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(SizingDlg, CDialog)
  ON_WM_GETMINMAXINFO()
  ON_WM_NCHITTEST()
  ON_WM_PAINT()
END_MESSAGE_MAP()

class Tracked : public CButton {
 public:
  std::vector<std::string> heard;

 protected:
  // Each move asks again for both reports. The hover time of 1 lets a test trigger the hover with
  // Wait(1).
  void OnMouseMove(UINT, POINT) override {
    heard.push_back("move");
    TRACKMOUSEEVENT request;
    request.dwFlags = TME_HOVER | TME_LEAVE;
    request.hwndTrack = m_hWnd;
    request.dwHoverTime = 1;
    TrackMouseEvent(&request);
  }
  void OnMouseHover(UINT, POINT at) { heard.push_back("hover " + std::to_string(at.x)); }
  void OnMouseLeave() { heard.push_back("leave"); }
  DECLARE_MESSAGE_MAP()
};

// Hover and leave are plain methods reached through these rows, while OnMouseMove overrides a
// virtual and needs none.
BEGIN_MESSAGE_MAP(Tracked, CButton)
  ON_WM_MOUSEHOVER()
  ON_WM_MOUSELEAVE()
END_MESSAGE_MAP()

struct SizingTest : ::testing::Test {
  void SetUp() override {
    // Must come before Create, which looks up template 900 in the current resource module.
    AfxSetResourceHandle(RegisterResourceModule(SizingModule()));
    ASSERT_TRUE(dialog.Create(900));
    dialog.ShowWindow(SW_SHOW);
  }
  void TearDown() override {
    dialog.DestroyWindow();
    wndlayer::ResetQueue();
    AfxSetResourceHandle(nullptr);
    // Controls go with their dialog, so a count above zero means that a test left a window behind.
    EXPECT_EQ(LiveWindowCount(), 0);
  }
  SizingDlg dialog;
};

TEST_F(SizingTest, MaximiseCoversTheScreenAndRestoreGivesTheNormalRectangleBack) {
  RECT normal;
  dialog.GetWindowRect(&normal);
  DialogPlayer player(dialog);
  player.Maximize();
  EXPECT_TRUE(IsZoomed(dialog));
  RECT r;
  dialog.GetWindowRect(&r);
  EXPECT_EQ(r.right - r.left, GetSystemMetrics(SM_CXMAXIMIZED));
  EXPECT_EQ(r.bottom - r.top, GetSystemMetrics(SM_CYMAXIMIZED));
  WINDOWPLACEMENT placement;
  ASSERT_TRUE(dialog.GetWindowPlacement(&placement));
  EXPECT_EQ(placement.showCmd, static_cast<UINT>(SW_SHOWMAXIMIZED));
  EXPECT_EQ(placement.rcNormalPosition.bottom, normal.bottom);  // the normal one, not the screen

  // A placement set while maximised waits for the restore.
  placement.rcNormalPosition = RECT{5, 5, 405, 305};
  // Keeping showCmd at maximised changes only the stored normal rectangle; the window itself stays
  // maximised until Restore().
  placement.showCmd = SW_SHOWMAXIMIZED;
  dialog.SetWindowPlacement(&placement);
  player.Restore();
  EXPECT_FALSE(IsZoomed(dialog));
  dialog.GetWindowRect(&r);
  EXPECT_EQ(r.right, 405);
  EXPECT_EQ(r.bottom, 305);
  // Exactly two entries: setting the placement in between must not report a size.
  EXPECT_EQ(dialog.sizeKinds, (std::vector<UINT>{SIZE_MAXIMIZED, SIZE_RESTORED}));
}

TEST_F(SizingTest, ResizeStopsAtTheMinimumTheWindowAsksFor) {
  DialogPlayer player(dialog);
  RECT r;
  // Width and height are held to the 300 by 200 minimum separately: 100x100 grows both ways,
  // 400x150 only in height, and 450x260 is left as it is.
  for (const auto& [w, h, ew, eh] : {std::tuple{100, 100, 300, 200}, std::tuple{400, 150, 400, 200},
                                     std::tuple{450, 260, 450, 260}}) {
    player.Resize(w, h);
    dialog.GetWindowRect(&r);
    EXPECT_EQ(r.right - r.left, ew) << w;
    EXPECT_EQ(r.bottom - r.top, eh) << h;
    // The template's x of 10 is in dialog units; 15 is the same place in pixels.
    EXPECT_EQ(r.left, 15);  // the top-left corner stays
  }
}

TEST_F(SizingTest, HitTestAnswersClientNowhereOrTheCornerTheWindowChose) {
  RECT r;
  dialog.GetWindowRect(&r);
  auto hit = [&](LONG x, LONG y) {
    return dialog.SendMessage(WM_NCHITTEST, 0,
                              MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)));
  };
  EXPECT_EQ(hit(r.left + 1, r.top + 1), HTCLIENT);
  EXPECT_EQ(hit(r.right - 1, r.bottom - 1), HTBOTTOMRIGHT);
  EXPECT_EQ(hit(r.right + 5, r.bottom), HTNOWHERE);
}

TEST_F(SizingTest, APaintStartsAfreshAndClientDrawingFollowsTheDefault) {
  dialog.Invalidate();
  dialog.InvalidateRect(nullptr);  // one paint, once the queue is handled
  EXPECT_EQ(dialog.paints, 0);
  PumpMessages();
  EXPECT_EQ(dialog.paints, 1);
  // RDW_UPDATENOW paints inside the call, so the count rises without pumping the queue.
  dialog.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  EXPECT_EQ(dialog.paints, 2);
  // Two paints have run but one entry is expected, since the second began a new log. The 3 and 8
  // are DFC_SCROLL and DFCS_SCROLLSIZEGRIP.
  EXPECT_EQ(GetPaintLog(dialog), (std::vector<std::string>{"frame-control 3 8 0,0-8,8"}));
  {
    CPaintDC dc(&dialog);  // a paint of its own replaces the log
    dc.FillSolidRect(0, 0, 2, 2, 0);
  }
  EXPECT_EQ(GetPaintLog(dialog).size(), 1u);
  EXPECT_NE(GetPaintLog(dialog)[0].find("fill"), std::string::npos);
}

TEST_F(SizingTest, HoverArrivesOnceTheClockPassesAndLeaveWhenTheMouseGoes) {
  Tracked button;
  ASSERT_TRUE(button.SubclassDlgItem(50, &dialog));
  DialogPlayer player(dialog);
  player.MoveMouse(50, 3, 4);
  EXPECT_EQ(button.heard, (std::vector<std::string>{"move"}));  // not yet: the clock stands
  player.Wait(1);
  player.Wait(10);  // one report per request
  EXPECT_EQ(button.heard, (std::vector<std::string>{"move", "hover 3"}));
  player.MoveMouse(51, 1, 1);  // onto another control: leave
  // The mouse has already left button 50 and its request is used up, so this adds no second leave.
  player.Leave();
  EXPECT_EQ(button.heard, (std::vector<std::string>{"move", "hover 3", "leave"}));

  // A request for a window the mouse is not over reports leave at once.
  TRACKMOUSEEVENT request;
  request.dwFlags = TME_LEAVE;
  request.hwndTrack = button.m_hWnd;
  EXPECT_TRUE(TrackMouseEvent(&request));
  // The report travels through the queue, so it is heard only after pumping.
  PumpMessages();
  EXPECT_EQ(button.heard.back(), "leave");
  EXPECT_EQ(button.heard.size(), 4u);
  request.cbSize = 3;
  EXPECT_FALSE(TrackMouseEvent(&request));
}

TEST_F(SizingTest, EditsAndListsAskTheirParentForColoursAsTheyPaint) {
  CEdit edit;
  ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, RECT{0, 0, 50, 12}, &dialog, 60));
  edit.Invalidate();
  EXPECT_EQ(GetPaintLog(edit), (std::vector<std::string>{"colors default"}));
  EXPECT_EQ(BrushHandleColor(CBrush(RGB(1, 2, 3)).GetSafeHandle()), RGB(1, 2, 3));
  EXPECT_EQ(CBrush().GetSafeHandle(), nullptr);
}

TEST(LoadImage, MapsTheThreeGreysToThe3DColoursAndKeepsTheRest) {
  // The load with a null module below depends on this scope; the mapped load names its module
  // outright.
  ResourceScope scope(RegisterResourceModule(SizingModule()));
  CBitmap plain, mapped;
  ASSERT_TRUE(plain.Attach(LoadImage(nullptr, MAKEINTRESOURCE(7), IMAGE_BITMAP, 0, 0, 0)));
  const HINSTANCE module = RegisterResourceModule(SizingModule());
  ASSERT_TRUE(
      mapped.Attach(LoadImage(module, MAKEINTRESOURCE(7), IMAGE_BITMAP, 0, 0, LR_LOADMAP3DCOLORS)));
  EXPECT_EQ(plain.GetPixel(0, 0), RGB(128, 128, 128));
  EXPECT_EQ(mapped.GetPixel(0, 0), GetSysColor(COLOR_3DSHADOW));
  EXPECT_EQ(mapped.GetPixel(1, 0), GetSysColor(COLOR_3DFACE));
  EXPECT_EQ(mapped.GetPixel(2, 0), GetSysColor(COLOR_3DLIGHT));
  EXPECT_EQ(mapped.GetPixel(3, 0), RGB(255, 0, 0));
  EXPECT_EQ(mapped.GetResourceId(), 7u);

  EXPECT_EQ(LoadImage(module, MAKEINTRESOURCE(99), IMAGE_BITMAP, 0, 0, 0), nullptr);
  const HBITMAP unused = LoadImage(module, MAKEINTRESOURCE(7), IMAGE_BITMAP, 0, 0, 0);
  EXPECT_FALSE(mapped.Attach(unused));  // holds one already
  // The refused Attach took no ownership, so the handle is still the caller's to delete.
  EXPECT_TRUE(DeleteObject(unused));
  CBitmap late;
  EXPECT_FALSE(late.Attach(unused));  // freed
}

TEST(BitmapPixels, BitsAreTopRowFirstBlueFirstAndWritesCopyASharedImage) {
  ResourceScope scope(RegisterResourceModule(SizingModule()));
  CBitmap bitmap;
  ASSERT_TRUE(bitmap.LoadBitmap(7));
  unsigned char bits[64] = {};
  BITMAP info;
  bitmap.GetBitmap(&info);
  ASSERT_EQ(bitmap.GetBitmapBits(sizeof bits, bits), 2 * info.bmWidthBytes);
  // At three bytes a pixel, pixel 3 starts at byte 9, with its blue there and its red at 11.
  EXPECT_EQ(bits[9], 0x00);  // pixel 3 of the top row is red: blue, green, red
  EXPECT_EQ(bits[11], 0xFF);
  EXPECT_EQ(bits[info.bmWidthBytes + 2], 0xFF);  // the second row starts red
  // A buffer smaller than the image gets just the bytes asked for, and the count says so.
  EXPECT_EQ(bitmap.GetBitmapBits(2, bits), 2);

  // Holding the image here makes it shared, which forces the next write to copy it.
  const auto before = bitmap.Image();
  EXPECT_EQ(bitmap.SetPixel(0, 0, RGB(1, 2, 3)), RGB(1, 2, 3));
  EXPECT_EQ(bitmap.GetPixel(0, 0), RGB(1, 2, 3));
  EXPECT_EQ(before->Pixel(0, 0), RGB(128, 128, 128));  // the other holder keeps its picture
  // Valid columns are 0 to 3, so x = 4 is just outside and the write fails.
  EXPECT_EQ(bitmap.SetPixel(4, 0, 0), static_cast<COLORREF>(-1));

  // Through a memory device the selected bitmap itself changes.
  CDC memory;
  ASSERT_TRUE(memory.CreateCompatibleDC(nullptr));
  memory.SelectObject(&bitmap);
  memory.SetPixel(1, 1, RGB(9, 9, 9));
  EXPECT_EQ(memory.GetPixel(1, 1), RGB(9, 9, 9));
  EXPECT_EQ(bitmap.GetPixel(1, 1), RGB(9, 9, 9));
}

TEST_F(SizingTest, BitmapButtonDrawsThePictureOfItsState) {
  CBitmapButton button;
  ASSERT_TRUE(button.SubclassDlgItem(50, &dialog));
  EXPECT_FALSE(button.LoadBitmaps(99));
  ASSERT_TRUE(button.LoadBitmaps(7, 8));
  // Takes the size of picture 7, 4 by 2, in place of the template's size.
  button.SizeToContent();
  RECT r;
  button.GetClientRect(&r);
  EXPECT_EQ(r.right, 4);
  EXPECT_EQ(r.bottom, 2);
  button.Invalidate();
  EXPECT_EQ(GetPaintLog(button), (std::vector<std::string>{"blt 7 0,0 4x2 -> 0,0"}));
  button.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, 0);
  button.Invalidate();
  // The pressed picture is drawn at its own 2 by 1 size, not stretched to the button.
  EXPECT_EQ(GetPaintLog(button), (std::vector<std::string>{"blt 8 0,0 2x1 -> 0,0"}));
  // Ends the press before the fixture destroys the dialog.
  button.SendMessage(WM_LBUTTONUP, 0, 0);
}

}  // namespace
