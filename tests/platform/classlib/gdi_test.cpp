// Fonts, brushes and bitmaps on the recording device: what an owner-drawn control's paint
// log shows, bitmaps read from a module's resources, and the checked bitmap reader.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bmp_writer.h"
#include "platform/classlib/bmpimage.h"
#include "platform/classlib/cbitmap.h"
#include "platform/classlib/cdc.h"
#include "platform/classlib/cfont.h"
#include "platform/classlib/geometry.h"
#include "platform/classlib/resmodule.h"

namespace {

// Checks fonts, brushes, bitmaps and module handles by what can be read back: descriptions,
// pixels, return values and the text log of a paint surface. The bitmap tests share a 3 x 2
// picture, offered as resource 7 beside a broken resource 8, and their fixture makes that module
// current before each load. The paint tests attach a device to a surface, draw, and compare the
// log once at the end. The reader tests hand bytes straight to ReadBmp and need no module. Picture
// colours are written 0xRRGGBB, while the expected pixels use RGB(), which keeps red in the low
// byte.
constexpr std::uint32_t R = 0xFF0000, G = 0x00FF00, B = 0x0000FF, W = 0xFFFFFF;

const std::string& Picture() {
  // 3 x 2: the padding of a 9-byte row and the row order both matter.
  static const std::string bmp = bmptest::WriteBmp(3, {{R, G, B}, {W, R, G}});
  return bmp;
}

// The entries are made from raw pointers, so both strings are static and their bytes stay in place
// after this function returns.
std::vector<BitmapResource> Bitmaps() {
  const auto* bytes = reinterpret_cast<const unsigned char*>(Picture().data());
  static const std::string broken = "BM not a picture";
  return {{7, bytes, Picture().size()},
          {8, reinterpret_cast<const unsigned char*>(broken.data()), broken.size()}};
}

// The table must be static and come before the module, which takes its data pointer and size; a
// local vector would leave that pointer dangling.
const ResourceModule& Module() {
  static const std::vector<BitmapResource> bitmaps = Bitmaps();
  static const ResourceModule module = {"pictures",     nullptr,       0, nullptr, 0, nullptr, 0,
                                        bitmaps.data(), bitmaps.size()};
  return module;
}

// A paint of its own: a surface that lives for the test.
struct Paint {
  // Declared before dc, so it is destroyed after it. The destructor body runs before either member
  // goes, so dc has already let go of the surface's handle by then.
  wndlayer::PaintSurface surface;
  CDC dc;
  Paint() { dc.Attach(surface.Handle()); }
  ~Paint() { dc.Detach(); }
};

TEST(Geometry, SizeCarriesItsMeasures) {
  const CSize s(19, 16);
  EXPECT_EQ(s.cx, 19);
  EXPECT_EQ(s.cy, 16);
  EXPECT_EQ(CSize(SIZE{19, 16}), s);
}

TEST(Font, CreateFontKeepsTheDescriptionAndCutsTheFace) {
  CFont font;
  ASSERT_TRUE(
      font.CreateFont(16, 0, 0, 0, FW_DONTCARE, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial"));
  // An object that already holds a font refuses a second one, and the checks below find the first
  // description intact: height 16 rather than 12, Arial rather than Other.
  EXPECT_FALSE(font.CreateFont(12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "Other"));
  LOGFONT f;
  ASSERT_TRUE(font.GetLogFont(&f));
  EXPECT_EQ(f.lfHeight, 16);
  EXPECT_EQ(f.lfWeight, 0);
  EXPECT_EQ(f.lfCharSet, ANSI_CHARSET);
  EXPECT_STREQ(f.lfFaceName, "Arial");

  CFont longName;
  // A LOGFONT face has room for 32 characters with the terminating zero, so a name of 40 is cut to
  // 31.
  const std::string face(40, 'x');
  ASSERT_TRUE(longName.CreateFont(8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, face.c_str()));
  ASSERT_TRUE(longName.GetLogFont(&f));
  EXPECT_EQ(std::string(f.lfFaceName), std::string(31, 'x'));
  EXPECT_TRUE(longName.DeleteObject());
  EXPECT_FALSE(longName.GetLogFont(&f));
}

TEST(PaintLog, NamesFontsBrushesAndShapes) {
  Paint p;
  CFont font;
  font.CreateFont(16, 0, 0, 0, FW_DONTCARE, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
  CBrush tip(RGB(255, 255, 225));
  CBrush white(RGB(255, 255, 255));
  const CRect row(0, 0, 200, 18);
  // SelectObject returns what was selected before, which is null on a fresh device.
  EXPECT_EQ(p.dc.SelectObject(&font), nullptr);
  // FillRect and FrameRect use the brush passed to them and leave the selected one alone, so the
  // Rectangle after them still draws with the default.
  p.dc.FillRect(&row, &tip);
  p.dc.FrameRect(&row, &white);
  EXPECT_TRUE(p.dc.Rectangle(&row));  // the default brush is white
  EXPECT_EQ(p.dc.SelectObject(&tip), nullptr);
  EXPECT_TRUE(p.dc.Rectangle(1, 2, 3, 4));
  // The cast picks the overload, as a bare nullptr would fit both brush and font. Selecting null
  // hands back the previous object.
  EXPECT_EQ(p.dc.SelectObject(static_cast<CBrush*>(nullptr)), &tip);
  EXPECT_EQ(p.dc.SelectObject(static_cast<CFont*>(nullptr)), &font);
  // Selecting a font writes a line of its own, but a brush shows up only in the shape drawn with
  // it, so nine calls leave five lines. RGB(255, 255, 225) reads #ffffe1.
  EXPECT_EQ(p.surface.TakeLog(),
            (std::vector<std::string>{
                "font Arial 16 weight 0 charset 0", "fill 0,0-200,18 brush #ffffe1",
                "frame 0,0-200,18 brush #ffffff", "rectangle 0,0-200,18 brush #ffffff",
                "rectangle 1,2-3,4 brush #ffffe1"}));
}

TEST(PaintLog, BrushSelectedOutlivesTheObject) {
  Paint p;
  {
    CBrush gone(RGB(1, 2, 3));
    p.dc.SelectObject(&gone);
  }
  // The device copied the colour; the object is never read again.
  EXPECT_TRUE(p.dc.Rectangle(0, 0, 1, 1));
  EXPECT_EQ(p.surface.TakeLog().back(), "rectangle 0,0-1,1 brush #010203");
}

class BitmapTest : public ::testing::Test {
 protected:
  // LoadBitmap takes only a number and looks in the current module, so this has to run before any
  // load.
  void SetUp() override { AfxSetResourceHandle(RegisterResourceModule(Module())); }
  void TearDown() override { AfxSetResourceHandle(nullptr); }
};

TEST_F(BitmapTest, LoadsFromTheCurrentModuleWithReadablePixels) {
  CBitmap bitmap;
  ASSERT_TRUE(bitmap.LoadBitmap(7));
  EXPECT_FALSE(bitmap.LoadBitmap(7));  // holds one already
  BITMAP info;
  // GetBitmap returns the number of bytes filled in, or 0 when the object holds no bitmap.
  ASSERT_EQ(bitmap.GetBitmap(&info), static_cast<int>(sizeof info));
  EXPECT_EQ(info.bmWidth, 3);
  EXPECT_EQ(info.bmHeight, 2);
  EXPECT_EQ(info.bmBitsPixel, 24);
  // The four pixels tell the likely mistakes apart: swapped colour bytes would turn the red at 0,0
  // blue, flipped rows would put white there, and rows read without their 3 padding bytes would
  // shift the second row.
  EXPECT_EQ(bitmap.GetPixel(0, 0), RGB(255, 0, 0));
  EXPECT_EQ(bitmap.GetPixel(2, 0), RGB(0, 0, 255));
  EXPECT_EQ(bitmap.GetPixel(0, 1), RGB(255, 255, 255));
  EXPECT_EQ(bitmap.GetPixel(2, 1), RGB(0, 255, 0));
  EXPECT_EQ(bitmap.GetPixel(3, 0), CLR_INVALID);
  EXPECT_EQ(bitmap.GetPixel(0, -1), CLR_INVALID);
}

TEST_F(BitmapTest, MissingOrBrokenBitmapsDoNotLoad) {
  CBitmap missing, broken;
  EXPECT_FALSE(missing.LoadBitmap(9));
  // The 16 bytes begin with the right letters but are far too short for the headers. The failed
  // load leaves the object empty.
  EXPECT_FALSE(broken.LoadBitmap(8));
  BITMAP info;
  EXPECT_EQ(broken.GetBitmap(&info), 0);
  // Number 7 loads in the other tests, so only the lack of a current module can make it fail here.
  AfxSetResourceHandle(nullptr);
  CBitmap noModule;
  EXPECT_FALSE(noModule.LoadBitmap(7));
}

TEST_F(BitmapTest, BitBltLogsTheBlockOfTheSelectedBitmap) {
  Paint p;
  CBitmap bitmap;
  ASSERT_TRUE(bitmap.LoadBitmap(7));
  CDC memory;
  ASSERT_TRUE(memory.CreateCompatibleDC(&p.dc));
  // A device object that already holds a device refuses to create another.
  EXPECT_FALSE(memory.CreateCompatibleDC(&p.dc));
  EXPECT_FALSE(p.dc.BitBlt(0, 0, 3, 2, &memory, 0, 0, SRCCOPY));  // nothing selected yet
  EXPECT_EQ(memory.SelectObject(&bitmap), nullptr);
  EXPECT_TRUE(p.dc.BitBlt(40, 1, 3, 2, &memory, 0, 0, SRCCOPY));
  // The last pixel of the picture: 2 + 1 = 3 and 1 + 1 = 2 just reach its edges. The next call
  // asks for columns 1 to 3 of a picture whose last column is 2.
  EXPECT_TRUE(p.dc.BitBlt(5, 6, 1, 1, &memory, 2, 1, SRCCOPY));
  EXPECT_FALSE(p.dc.BitBlt(0, 0, 3, 2, &memory, 1, 0, SRCCOPY));  // outside the picture
  EXPECT_FALSE(p.dc.BitBlt(0, 0, 1, 1, &memory, 0, 0, 0x00EE0086));
  // Each line gives the resource number, source corner, size and target corner. The refused calls
  // leave no line.
  EXPECT_EQ(p.surface.TakeLog(),
            (std::vector<std::string>{"blt 7 0,0 3x2 -> 40,1", "blt 7 2,1 1x1 -> 5,6"}));
  EXPECT_TRUE(memory.DeleteDC());
  EXPECT_FALSE(p.dc.BitBlt(0, 0, 1, 1, &memory, 0, 0, SRCCOPY));
}

TEST(ModuleHandle, FindsARegisteredModuleByItsFileName) {
  static const ResourceModule mine = {"mine", nullptr, 0, nullptr, 0, nullptr, 0};
  const HINSTANCE h = RegisterResourceModule(mine);
  EXPECT_EQ(GetModuleHandle("Mine32.dll"), nullptr);  // no file yet
  SetModuleFileName(h, "C:\\Program Files\\Parlora\\Mine32.dll");
  // The last part of the path is compared whole and without regard to case. A full path matches
  // too, but a partial path or the tail of a name does not.
  EXPECT_EQ(GetModuleHandle("Mine32.dll"), h);
  EXPECT_EQ(GetModuleHandle("mine32.DLL"), h);
  EXPECT_EQ(GetModuleHandle("C:\\Program Files\\Parlora\\Mine32.dll"), h);
  EXPECT_EQ(GetModuleHandle("Parlora\\Mine32.dll"), nullptr);
  EXPECT_EQ(GetModuleHandle("ine32.dll"), nullptr);
  SetModuleFileName(h, "Z:\\build\\lib\\libMine.so");  // a shared object stands for Mine.dll
  EXPECT_EQ(GetModuleHandle("Mine.dll"), h);
  EXPECT_EQ(GetModuleHandle("libMine.so"), h);
  // The shared object answers to its own name or to the translated one, not to a mixture with only
  // the prefix dropped.
  EXPECT_EQ(GetModuleHandle("Mine.so"), nullptr);
  EXPECT_EQ(GetModuleHandle(".dll"), nullptr);
  EXPECT_EQ(GetModuleHandle(""), nullptr);
  EXPECT_EQ(GetModuleHandle(nullptr), nullptr);
  UnregisterResourceModule(h);
  EXPECT_EQ(GetModuleHandle("Mine32.dll"), nullptr);
}

// --- the reader: every field checked against the bytes present ---

TEST(BmpReader, ReadsBothRowOrders) {
  // Pixel counts rows from the top whichever way the file stores them, so both files must give the
  // same answers.
  for (const bool bottomUp : {true, false}) {
    const std::string bmp = bmptest::WriteBmp(3, {{R, G, B}, {W, R, G}}, bottomUp);
    BmpImage image;
    std::string error;
    ASSERT_TRUE(
        ReadBmp(reinterpret_cast<const unsigned char*>(bmp.data()), bmp.size(), image, error))
        << error;
    EXPECT_EQ(image.width, 3);
    EXPECT_EQ(image.height, 2);
    EXPECT_EQ(image.Pixel(1, 0), RGB(0, 255, 0));
    EXPECT_EQ(image.Pixel(0, 1), RGB(255, 255, 255));
  }
}

TEST(BmpReader, RefusesDamagedFiles) {
  const std::string good = bmptest::WriteBmp(3, {{R, G, B}, {W, R, G}});  // 54 + 2 x 12 bytes
  struct Case {
    const char* what;
    std::size_t at;  // 0: leave the fields, cut the file to `value` bytes
    int width;       // 2 or 4 bytes
    std::uint32_t value;
    const char* reason;
  };
  // Many values lie one step beyond what the good file allows. It has 78 bytes, so a size of 79 is
  // too large; its rows take 24, so 23 and 25 are both wrong; its headers end at 54, so rows at 53
  // overlap them and rows at 55 end at 79. An offset of 0xFFFFFFFF plus 24 would wrap to 23 in 32
  // bits, and INT_MIN has no positive counterpart in an int.
  const Case cases[] = {
      {"magic", 1, 2, 0x4142, "not a BMP"},  // written at 0
      {"file size beyond", 2, 4, 79, "file size"},
      {"info header too small", 14, 4, 12, "info header"},
      {"info header beyond the file", 14, 4, 0xFFFFFFF0u, "info header"},
      {"width 0", 18, 4, 0, "width"},
      {"width 4097", 18, 4, 4097, "width"},
      {"negative width", 18, 4, 0xFFFFFFFFu, "width"},
      {"height 0", 22, 4, 0, "height"},
      {"height 4097", 22, 4, 4097, "height"},
      {"height INT_MIN", 22, 4, 0x80000000u, "height"},
      {"planes 2", 26, 2, 2, "planes"},
      {"8 bits", 28, 2, 8, "24 bits"},
      {"compressed", 30, 4, 1, "compressed"},
      {"image size below the rows", 34, 4, 23, "image size"},
      {"image size beyond", 34, 4, 25, "image size"},
      {"rows inside the headers", 10, 4, 53, "overlap"},
      {"rows beyond the end", 10, 4, 55, "beyond"},
      {"offset far beyond", 10, 4, 0xFFFFFFFFu, "beyond"},
      {"cut in the rows", 0, 0, 77, "beyond"},
      {"cut in the header", 0, 0, 53, "shorter"},
      {"more rows than bytes", 22, 4, 3, "beyond"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string bmp = good;
    if (c.at == 0 && c.width == 0) {
      // Cut, with the sizes that would give it away cleared.
      bmptest::Put32(bmp, 2, 0);
      bmptest::Put32(bmp, 34, 0);
      bmp.resize(c.value);
    } else if (c.width == 2) {
      // The magic case carries 1 in the table and is turned back into offset 0 here, because 0
      // there marks a cut.
      bmptest::Put16(bmp, c.at == 1 ? 0 : c.at, static_cast<std::uint16_t>(c.value));
    } else {
      bmptest::Put32(bmp, c.at, c.value);
    }
    // Three rows need 36 bytes, which no longer agrees with the stored 24. With that field
    // cleared, the refusal has to come from the rows themselves: 54 + 36 = 90 is beyond 78.
    if (c.at == 22 && c.value == 3) bmptest::Put32(bmp, 34, 0);  // only the rows tell
    BmpImage image;
    // A marker no file here would give, to show that a failed read leaves the caller's image
    // alone.
    image.width = 99;
    std::string error;
    EXPECT_FALSE(
        ReadBmp(reinterpret_cast<const unsigned char*>(bmp.data()), bmp.size(), image, error));
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    EXPECT_EQ(image.width, 99);  // untouched
  }
  BmpImage image;
  std::string error;
  // The size claims 100 bytes, so the null pointer itself must be noticed before anything is read.
  EXPECT_FALSE(ReadBmp(nullptr, 100, image, error));
}

}  // namespace
