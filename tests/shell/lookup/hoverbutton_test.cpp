// The hover button: frames of a strip, the frame per state through mouse move, hover and
// leave, and the first pixel's colour drawn in the background.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/classlib/cdc.h"
#include "platform/classlib/cdialog.h"
#include "platform/classlib/messagequeue.h"
#include "platform/classlib/resmodule.h"
#include "platform/classlib/sysmetrics.h"
#include "platform/classlib/uidriver.h"
#include "platform/classlib/winstyles.h"
#include "shell/lookup/hoverbutton.h"
#include "tests/platform/classlib/bmp_writer.h"

namespace {

// 0xRRGGBB as the writer takes them.
constexpr std::uint32_t Black = 0x000000, Key = 0xC80032, Swapped = 0x3200C8, Face = 0xC0C0C0;

// Builds a two-row strip that is Face but for three columns: the first pixel as given, Key at
// column 5 and Swapped at column 6. Both rows are the same, so a test may read either one. The
// width must be at least 7 for row[6] to exist.
std::string Strip(int width, std::uint32_t first) {
  std::vector<std::uint32_t> row(static_cast<std::size_t>(width), Face);
  row[0] = first;
  row[5] = Key;
  row[6] = Swapped;
  return bmptest::WriteBmp(width, {row, row});
}

// The static keeps the bitmap bytes alive for the whole run, since HoverModule hands out pointers
// into these strings. 48 splits evenly into three frames of 16, while 50 leaves two columns over.
const std::vector<std::string>& HoverBitmaps() {
  static const std::vector<std::string> bitmaps = {Strip(48, Black), Strip(50, Key)};
  return bitmaps;
}

const DlgItemTemplate kHoverItems[] = {
    {50, "Button", "a", WS_VISIBLE | BS_OWNERDRAW, 0, 10, 10, 40, 20},
    {51, "Button", "b", WS_VISIBLE | BS_OWNERDRAW, 0, 60, 10, 40, 20},
};
const DlgTemplate kHoverDialogs[] = {{800, "", WS_POPUP, 0, 0, 120, 40, kHoverItems, 2}};

const ResourceModule& HoverModule() {
  // The resource list is static as well and comes before the module, which keeps its data pointer;
  // a local vector would leave that pointer dangling.
  static const std::vector<BitmapResource> resources = {
      {140, reinterpret_cast<const unsigned char*>(HoverBitmaps()[0].data()),
       HoverBitmaps()[0].size()},
      {141, reinterpret_cast<const unsigned char*>(HoverBitmaps()[1].data()),
       HoverBitmaps()[1].size()}};
  static const ResourceModule module = {
      "hover", nullptr, 0, kHoverDialogs, 1, nullptr, 0, resources.data(), resources.size()};
  return module;
}

struct HoverTest : ::testing::Test {
  void SetUp() override {
    // The module must be current before Create looks up template 800, and the buttons can be
    // subclassed only once the dialog has made them.
    AfxSetResourceHandle(RegisterResourceModule(HoverModule()));
    ASSERT_TRUE(dlg.Create(800));
    dlg.ShowWindow(SW_SHOW);
    ASSERT_TRUE(plain.SubclassDlgItem(50, &dlg));
    ASSERT_TRUE(keyed.SubclassDlgItem(51, &dlg));
  }
  void TearDown() override {
    dlg.DestroyWindow();
    wndlayer::ResetQueue();
    AfxSetResourceHandle(nullptr);
    EXPECT_EQ(LiveWindowCount(), 0);
  }
  // Returns the newest line of the button's paint log, or an empty string if nothing has been
  // painted.
  std::string Drawn(const CHoverButton& b) {
    const std::vector<std::string> log = GetPaintLog(b.GetSafeHwnd());
    return log.empty() ? "" : log.back();
  }
  CDialog dlg;
  CHoverButton plain, keyed;
};

TEST_F(HoverTest, AStripHasThreeFramesOfAThirdItsWidthAndSizesTheButton) {
  EXPECT_EQ(plain.LoadStrip(140), 1);
  EXPECT_EQ(keyed.LoadStrip(141), 1);
  EXPECT_EQ(plain.FrameWidth(), 16);
  EXPECT_EQ(keyed.FrameWidth(), 16);  // 50 / 3
  EXPECT_EQ(keyed.FrameHeight(), 2);
  RECT r;
  keyed.GetWindowRect(&r);
  dlg.ScreenToClient(&r);
  EXPECT_EQ(r.right - r.left, 16);
  EXPECT_EQ(r.bottom - r.top, 2);
  EXPECT_EQ(r.left, 90);  // 60 units: it stays where it was

  EXPECT_EQ(plain.LoadStrip(999), 0);  // no such bitmap: the old strip stays
  EXPECT_EQ(plain.FrameWidth(), 16);
  EXPECT_TRUE(plain.Strip().IsLoaded());
}

// The source x of each blit tells the frame: 0 is normal, 16 is pressed and 32 is hover, in steps
// of the frame width.
TEST_F(HoverTest, TheFrameFollowsPressHoverAndLeave) {
  ASSERT_EQ(plain.LoadStrip(140), 1);
  DialogPlayer player(dlg);
  plain.Invalidate();
  EXPECT_EQ(Drawn(plain), "blt 140 0,0 16x2 -> 0,0");
  player.MoveMouse(50, 2, 1);
  EXPECT_EQ(Drawn(plain), "blt 140 0,0 16x2 -> 0,0");  // hover comes with time
  player.Wait(1);
  EXPECT_EQ(Drawn(plain), "blt 140 32,0 16x2 -> 0,0");
  // The mouse is still over the button, so this also shows that pressed wins over hover.
  plain.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, 0);
  plain.Invalidate();
  EXPECT_EQ(Drawn(plain), "blt 140 16,0 16x2 -> 0,0");
  plain.SendMessage(WM_LBUTTONUP, 0, 0);
  plain.EnableWindow(FALSE);
  plain.Invalidate();
  EXPECT_EQ(Drawn(plain), "blt 140 0,0 16x2 -> 0,0");  // disabled: normal, hover or not
  plain.EnableWindow(TRUE);
  player.MoveMouse(51, 1, 1);  // leaves the first
  PumpMessages();
  EXPECT_EQ(Drawn(plain), "blt 140 0,0 16x2 -> 0,0");
  // Moving in again asks for hover anew.
  player.MoveMouse(50, 1, 1).Wait(1);
  EXPECT_EQ(Drawn(plain), "blt 140 32,0 16x2 -> 0,0");
  player.Leave();
  EXPECT_EQ(Drawn(plain), "blt 140 0,0 16x2 -> 0,0");
}

TEST_F(HoverTest, ABlackFirstPixelKeepsTheStripAColouredOneIsDrawnInTheBackground) {
  ASSERT_EQ(plain.LoadStrip(140), 1);
  ASSERT_EQ(keyed.LoadStrip(141), 1);
  plain.Invalidate();
  keyed.Invalidate();
  EXPECT_EQ(plain.Strip().GetPixel(0, 0), RGB(0, 0, 0));
  // Column 5 has the very colour that is replaced in the other strip; a black first pixel leaves
  // it alone.
  EXPECT_EQ(plain.Strip().GetPixel(5, 1), RGB(200, 0, 50));
  // The first pixel is read in its real byte order: red 200, blue 50.
  EXPECT_EQ(keyed.KeyColor(), RGB(200, 0, 50));
  const COLORREF background = RGB(255, 255, 255);
  EXPECT_EQ(keyed.Strip().GetPixel(0, 0), background);
  EXPECT_EQ(keyed.Strip().GetPixel(5, 1), background);
  // Key is red 200, blue 50 and Swapped is red 50, blue 200. A key read with red and blue
  // exchanged would clear column 6 in place of column 5.
  EXPECT_EQ(keyed.Strip().GetPixel(6, 1), RGB(50, 0, 200));            // the swapped colour stays
  EXPECT_EQ(keyed.Strip().GetPixel(7, 0), GetSysColor(COLOR_3DFACE));  // greys mapped
}

}  // namespace
