// The cursor position that message filters read, and the screen device's resolution.

#include <gtest/gtest.h>

#include "platform/classlib/cdc.h"
#include "platform/classlib/geometry.h"
#include "platform/classlib/messagequeue.h"

namespace {

// The packed position has x in the low word and y in the high word. The casts to short restore the
// sign: -5 travels as 0xFFFB and would read as 65531 without them.
TEST(MessagePos, PacksSignedCoordinates) {
  struct Case {
    int x, y;
  };
  for (const Case& c : {Case{0, 0}, Case{640, 480}, Case{-5, 7}, Case{12, -300}}) {
    SetCursorPos(c.x, c.y);
    POINT p;
    ASSERT_TRUE(GetCursorPos(&p));
    EXPECT_EQ(p.x, c.x);
    EXPECT_EQ(p.y, c.y);
    const DWORD pos = GetMessagePos();
    EXPECT_EQ(static_cast<short>(LOWORD(pos)), c.x);
    EXPECT_EQ(static_cast<short>(HIWORD(pos)), c.y);
  }
  EXPECT_FALSE(GetCursorPos(nullptr));
  // The cursor position outlives the test, so it goes back to the origin for the next reader.
  SetCursorPos(0, 0);
}

TEST(ScreenDevice, NinetySixPixelsAnInch) {
  const HDC screen = GetDC(nullptr);
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSY), 96);
  EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSX), 96);
  // An unknown capability gives 0, and so does a null device.
  EXPECT_EQ(GetDeviceCaps(screen, 12345), 0);
  EXPECT_EQ(GetDeviceCaps(nullptr, LOGPIXELSY), 0);
  EXPECT_EQ(ReleaseDC(nullptr, screen), 1);
  EXPECT_EQ(CDC::FromHandle(screen), nullptr);  // nothing paints on it
}

TEST(Geometry, RectMeasuresAndPointTest) {
  const CRect r(10, 20, 110, 70);
  EXPECT_EQ(r.Width(), 100);
  EXPECT_EQ(r.Height(), 50);
  EXPECT_TRUE(r.PtInRect(CPoint(10, 20)));
  // The last column inside is 109: 10 to 109 makes the width of 100.
  EXPECT_TRUE(r.PtInRect(CPoint(109, 69)));
  EXPECT_FALSE(r.PtInRect(CPoint(110, 20)));  // right and bottom edges are outside
  EXPECT_FALSE(r.PtInRect(CPoint(10, 70)));
}

}  // namespace
