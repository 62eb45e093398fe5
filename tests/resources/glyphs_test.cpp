// The glyphs of the subject-area tree as Wordforge's resources hold them.

#include <gtest/gtest.h>

#include "platform/classlib/cbitmap.h"
#include "platform/classlib/resmodule.h"
#include "resources/wordforge_resources.h"

namespace {

// LoadBitmap takes a bare number and looks in the current resource handle, so the fixture sets
// that handle before a test and clears it afterwards.
class Glyphs : public ::testing::Test {
 protected:
  void SetUp() override { AfxSetResourceHandle(RegisterResourceModule(WordforgeResources())); }
  void TearDown() override { AfxSetResourceHandle(nullptr); }

  // Counts the pixels that differ among the 19 * 16 = 304 of a glyph; a comparison adds 0 or 1.
  // Both bitmaps must be loaded and at least that large.
  static int Differences(const CBitmap& a, const CBitmap& b) {
    int n = 0;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 19; ++x) n += a.GetPixel(x, y) != b.GetPixel(x, y);
    return n;
  }
};

TEST_F(Glyphs, FiveGlyphsOf19By16OnWhite) {
  for (UINT id = 20000; id <= 20004; ++id) {
    SCOPED_TRACE(id);
    CBitmap glyph;
    ASSERT_TRUE(glyph.LoadBitmap(id));
    BITMAP info;
    ASSERT_TRUE(glyph.GetBitmap(&info));
    EXPECT_EQ(info.bmWidth, 19);
    EXPECT_EQ(info.bmHeight, 16);
    EXPECT_EQ(glyph.GetPixel(0, 0), RGB(255, 255, 255));
    // Pixels count from 0, so (18, 15) is the corner opposite (0, 0).
    EXPECT_EQ(glyph.GetPixel(18, 15), RGB(255, 255, 255));
  }
}

TEST_F(Glyphs, EachPairOfStatesLooksDifferent) {
  CBitmap expanded, collapsed, marked, unmarked, leaf;
  ASSERT_TRUE(expanded.LoadBitmap(20000));
  ASSERT_TRUE(leaf.LoadBitmap(20001));
  ASSERT_TRUE(collapsed.LoadBitmap(20002));
  ASSERT_TRUE(marked.LoadBitmap(20003));
  ASSERT_TRUE(unmarked.LoadBitmap(20004));
  // The plus differs from the minus by its upright bar; a tick fills the empty box.
  EXPECT_EQ(Differences(expanded, collapsed), 4);
  EXPECT_GT(Differences(marked, unmarked), 10);
  EXPECT_GT(Differences(leaf, collapsed), 10);
  // A point on the upright bar: black here and white in the other, which makes the collapsed glyph
  // the plus.
  EXPECT_EQ(collapsed.GetPixel(8, 5), RGB(0, 0, 0));
  EXPECT_EQ(expanded.GetPixel(8, 5), RGB(255, 255, 255));
}

}  // namespace
