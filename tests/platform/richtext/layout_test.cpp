// The control's lines: long paragraphs broken at blanks to the control's width, and the
// keys, the scroll range, the points and the fields following those lines; the text itself
// stays as it was given.

#include "platform/richtext/layout.h"

#include <gtest/gtest.h>

#include <string>

#include "control_fixture.h"

namespace richtext_layout_test {

using namespace richtext;
using richtext_test::Control;

LPARAM P(const void* p) { return reinterpret_cast<LPARAM>(p); }

// Ten words of nine letters and a blank: 100 characters, five words to a line of the
// fixture's 400 pixels (50 characters).
std::string TenWords() {
  std::string text;
  for (int i = 0; i < 10; ++i) text += std::string(9, static_cast<char>('a' + i)) + " ";
  text.pop_back();
  return text;
}

std::string Shown(const Control& c, const Line& line) {
  return c.Doc().Text().substr(static_cast<std::size_t>(line.start),
                               static_cast<std::size_t>(line.end - line.start));
}

TEST(RichTextLayout, AParagraphWiderThanTheControlBreaksAtBlanks) {
  Control c;
  const std::string words = TenWords();
  c.Insert(("first\n" + words + "\nlast").c_str());
  const auto lines = LinesOf(c.hwnd);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(Shown(c, lines[0]), "first");
  EXPECT_EQ(Shown(c, lines[1]), words.substr(0, 50));
  EXPECT_EQ(Shown(c, lines[2]), words.substr(50));
  EXPECT_EQ(Shown(c, lines[3]), "last");
  EXPECT_FALSE(lines[1].last);
  EXPECT_TRUE(lines[2].last);
  EXPECT_EQ(lines[2].paragraph, 1);
  EXPECT_EQ(c.Send(TX_GETTEXTHEIGHT), 4 * kLineHeightTwips);
  // The text is the one given: no line break was written into it.
  EXPECT_EQ(c.Text(), "first\n" + words + "\nlast");
}

TEST(RichTextLayout, TheIndentNarrowsEveryLineOfItsParagraph) {
  Control c;
  int format[5] = {4 * kCharWidthTwips, 0, 0, 0, 0};
  c.Send(TX_SETPARAFORMAT, 0, P(format));
  c.Insert(TenWords().c_str());
  const auto lines = LinesOf(c.hwnd);
  ASSERT_EQ(lines.size(), 3u);  // 46 columns: four words a line
  for (const Line& line : lines) EXPECT_EQ(line.indent, 4);
  EXPECT_EQ(lines[1].start, 40);
}

// A point, a caret moved up and down, and a field scrolled to, all by the lines shown.
TEST(RichTextLayout, PointsKeysAndFieldsFollowTheBrokenLines) {
  Control c;
  c.Insert(TenWords().c_str());
  POINT p{3 * 8 + 1, 16 + 1};  // the fourth column of the second line
  EXPECT_EQ(c.Send(TX_INPUTPOSFROMPOINT, 0, P(&p)), 53);
  p.x = 2000;  // past the end of the first line: its last character, not the next line's
  p.y = 1;
  EXPECT_EQ(c.Send(TX_INPUTPOSFROMPOINT, 0, P(&p)), 49);
  p.y = 16 + 1;  // past the end of the paragraph's last line: its end
  EXPECT_EQ(c.Send(TX_INPUTPOSFROMPOINT, 0, P(&p)), 99);
  c.Select(3, 3);
  c.Send(WM_KEYDOWN, VK_DOWN);
  EXPECT_EQ(c.Doc().SelEnd(), 53);
  c.Send(WM_KEYDOWN, VK_DOWN);  // no line below
  EXPECT_EQ(c.Doc().SelEnd(), 53);
  c.Send(WM_KEYDOWN, VK_UP);
  EXPECT_EQ(c.Doc().SelEnd(), 3);

  // A field on the last of many broken lines scrolls into view by those lines.
  Control deep;
  for (int i = 0; i < 8; ++i) deep.Insert((TenWords() + "\n").c_str());
  const int id = deep.Field("deep");
  ASSERT_EQ(LinesOf(deep.hwnd).size(), 17u);
  EXPECT_EQ(deep.Send(TX_FIELDSCROLLTO, 0, id), 1);
  const LRESULT scroll = deep.Send(TX_GETPROPERTY, kPropVertScroll);
  EXPECT_LE(scroll, 16 * kLineHeightTwips);
  EXPECT_GE(scroll + 1500, 17 * kLineHeightTwips);
  // End reaches the last line, Home the first.
  deep.Send(WM_KEYDOWN, 0x23);
  EXPECT_EQ(deep.Send(TX_GETPROPERTY, kPropVertScroll), 17 * kLineHeightTwips - 1500);
  deep.Send(WM_KEYDOWN, 0x24);
  EXPECT_EQ(deep.Send(TX_GETPROPERTY, kPropVertScroll), 0);
}

// A display that shows a character a cell sets the width; the line at the top keeps its
// first character in view, and the same width twice changes nothing.
TEST(RichTextLayout, TheShownWidthBreaksTheLinesAndKeepsTheTopInView) {
  Control c;
  for (int i = 0; i < 8; ++i) c.Insert((TenWords() + "\n").c_str());
  c.Send(TX_SETSCROLLPOS, kPropVertScroll, 3 * kLineHeightTwips);  // second paragraph, line 2
  const int topChar = LinesOf(c.hwnd)[3].start;
  for (int twice = 0; twice < 2; ++twice) {
    SetShownColumns(c.hwnd, 25);  // two words a line
    const auto lines = LinesOf(c.hwnd);
    EXPECT_EQ(lines.size(), 8u * 5 + 1);
    const int top = static_cast<int>(c.Send(TX_GETPROPERTY, kPropVertScroll)) / kLineHeightTwips;
    EXPECT_EQ(LineOf(lines, topChar), top);
  }
  SetShownColumns(c.hwnd, 0);  // the font metric's width again
  EXPECT_EQ(LinesOf(c.hwnd).size(), 8u * 2 + 1);
}

// A control without width keeps a line per paragraph.
TEST(RichTextLayout, AControlWithoutWidthKeepsALinePerParagraph) {
  richtext::ResetTx32ForTesting();
  richtext_test::RecordingParent parent;
  parent.Create("Parent", "", 0, RECT{0, 0, 640, 480}, nullptr, 0);
  const HWND hwnd = Tx32CreateControl(parent.m_hWnd, 1010, RECT{10, 10, 10, 110}, nullptr);
  ::SendMessage(hwnd, TX_INSERTTEXT, 0, P((TenWords() + "\nb").c_str()));
  EXPECT_EQ(LinesOf(hwnd).size(), 2u);
}

// Positions and columns at the lines' edges.
TEST(RichTextLayout, ThePositionOfAColumnAndTheLineOfAPosition) {
  Control c;
  c.Insert(TenWords().c_str());
  const auto lines = LinesOf(c.hwnd);
  EXPECT_EQ(LineOf(lines, 0), 0);
  EXPECT_EQ(LineOf(lines, 49), 0);
  EXPECT_EQ(LineOf(lines, 50), 1);  // where the line breaks: the next line's start
  EXPECT_EQ(LineOf(lines, 99), 1);  // the end of the text
  EXPECT_EQ(ColumnOf(c.Doc(), lines[1], 53), 3);
  EXPECT_EQ(PositionAt(c.Doc(), lines[1], 3), 53);
  EXPECT_EQ(PositionAt(c.Doc(), lines[0], 80), 49);
  EXPECT_EQ(PositionAt(c.Doc(), lines[1], 80), 99);
}

}  // namespace richtext_layout_test
