// The small pictures of owner-drawn rows as the cells a terminal shows for them: the marks
// of the subject-area tree, drawn here in ink on white as its glyphs are.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/termdisplay/ownerrows.h"

namespace {

// A 19 x 16 picture from rows of '#' (ink), '+' (grey) and '.' (white).
wndlayer::DrawnPiece GlyphPiece(const std::vector<std::string>& rows) {
  auto image = std::make_shared<BmpImage>();
  image->width = 19;
  image->height = 16;
  // White everywhere first, so rows left out at the bottom stay white, and an empty list gives a
  // blank picture.
  image->pixels.assign(19 * 16, RGB(255, 255, 255));
  // The rows must fit the image, at most 16 of 19 characters: pixels are stored row by row, so x =
  // 2 in row 2 is index 2 * 19 + 2 = 40, and a longer row would spill into the next.
  for (std::size_t y = 0; y < rows.size(); ++y)
    for (std::size_t x = 0; x < rows[y].size(); ++x)
      if (rows[y][x] != '.')
        image->pixels[y * 19 + x] = rows[y][x] == '#' ? RGB(0, 0, 0) : RGB(128, 128, 128);
  return wndlayer::DrawnPiece{0, 0, {}, image, 0, 0, 19, 16};
}

// The outline covers columns 2 to 14 and rows 2 to 13.
const std::vector<std::string> kGlyphEmptyBox = {
    "...................", "...................", "..#############....", "..#...........#....",
    "..#...........#....", "..#...........#....", "..#...........#....", "..#...........#....",
    "..#...........#....", "..#...........#....", "..#...........#....", "..#...........#....",
    "..#...........#....", "..#############...."};
// The same outline as the empty box, so only the ink inside tells them apart. The tick touches the
// right edge in row 4, where columns 13 and 14 are both ink.
const std::vector<std::string> kGlyphTickedBox = {
    "...................", "...................", "..#############....", "..#...........#....",
    "..#..........##....", "..#.........###....", "..#........###.....", "..#.##....###.#....",
    "..#.###..###..#....", "..#..######...#....", "..#...####....#....", "..#....##.....#....",
    "..#...........#....", "..#############...."};
// Here '+' is a grey pixel, not a plus sign: a grey frame in columns 4 to 12 around an ink bar in
// row 7, columns 6 to 10.
const std::vector<std::string> kGlyphMinusBox = {
    "...................", "...................", "...................", "....+++++++++......",
    "....+.......+......", "....+.......+......", "....+.......+......", "....+.#####.+......",
    "....+.......+......", "....+.......+......", "....+.......+......", "....+++++++++......"};
// The minus box with an upright stroke added in column 8, rows 5 to 9.
const std::vector<std::string> kGlyphPlusBox = {
    "...................", "...................", "...................", "....+++++++++......",
    "....+.......+......", "....+...#...+......", "....+...#...+......", "....+.#####.+......",
    "....+...#...+......", "....+...#...+......", "....+.......+......", "....+++++++++......"};
// Ink without a frame, four pixels across at its widest, so the mark is expected with blanks in
// place of brackets.
const std::vector<std::string> kGlyphDot = {
    "...................", "...................", "...................", "...................",
    "...................", "...................", "........##.........", ".......####........",
    ".......####........", "........##........."};

TEST(OwnerDrawnRows, SmallPicturesReadAsTheMarksTheyShow) {
  struct Case {
    const char* name;
    std::vector<std::string> rows;
    std::u32string unicode;
    std::u32string ascii;
  };
  // Each picture becomes three cells. Only the dot differs between the two character sets: a
  // middle dot in Unicode, a full stop in ASCII.
  const std::vector<Case> cases = {
      {"empty box", kGlyphEmptyBox, U"[ ]", U"[ ]"},
      {"ticked box", kGlyphTickedBox, U"[x]", U"[x]"},
      {"minus", kGlyphMinusBox, U"[-]", U"[-]"},
      {"plus", kGlyphPlusBox, U"[+]", U"[+]"},
      {"dot", kGlyphDot, U" \u00B7 ", U" . "},
      {"blank", {}, U"   ", U"   "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const wndlayer::DrawnPiece piece = GlyphPiece(c.rows);
    // A failure prints the expression but not the two strings, so the trace above is what names
    // the case.
    EXPECT_TRUE(termdisplay::PictureCells(piece, true) == c.unicode);
    EXPECT_TRUE(termdisplay::PictureCells(piece, false) == c.ascii);
  }
}

TEST(OwnerDrawnRows, APieceWithoutAPictureOrOutsideItsImageIsBlank) {
  wndlayer::DrawnPiece piece = GlyphPiece(kGlyphTickedBox);
  // The ticked box would show "[x]" if anything were read; without a picture the piece still fills
  // three cells.
  piece.picture = nullptr;
  EXPECT_TRUE(termdisplay::PictureCells(piece, true) == U"   ");
  piece = GlyphPiece(kGlyphTickedBox);
  // 5 + 19 = 24 runs past the 19 columns of the image. The whole piece turns blank, though columns
  // 5 to 18 do exist.
  piece.sourceX = 5;  // past the picture's right edge
  EXPECT_TRUE(termdisplay::PictureCells(piece, true) == U"   ");
  piece = GlyphPiece(kGlyphTickedBox);
  // Even a piece of no width takes one blank cell, not an empty string.
  piece.width = 0;
  EXPECT_TRUE(termdisplay::PictureCells(piece, true) == U" ");
}

}  // namespace
