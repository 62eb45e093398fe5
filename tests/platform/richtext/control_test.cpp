// The control through its messages.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "control_fixture.h"

namespace {

using namespace richtext;
using richtext_test::Control;

// Serves for input and output records alike, since the cast to an integer drops the const.
// SendMessage returns only after the message is handled, so pointers to locals are good for the
// whole call.
LPARAM P(const void* p) { return reinterpret_cast<LPARAM>(p); }

// The name becomes part of the test's name, so it must be unique and made of letters and digits. A
// script may hold expectations of its own on the answers along the way.
struct Case {
  const char* name;
  std::function<void(const Control&)> script;
  const char* text;  // DumpText afterwards
};

// In the expected text a field reads [id|text], so "Haus [1|1. ]house" is plain text, field 1
// holding "1. ", and plain text again. Each insertion leaves the caret behind the new text, which
// is why consecutive calls append.
const Case kCases[] = {
    {"TextAndFieldsInOrder",
     [](const Control& c) {
       c.Insert("Haus ");
       c.Field("1. ");
       c.Insert("house");
     },
     "Haus [1|1. ]house"},
    {"FieldIdsCountFromOne",
     [](const Control& c) {
       EXPECT_EQ(c.Field("a"), 1);
       EXPECT_EQ(c.Field("b"), 2);
       EXPECT_EQ(c.Field("c"), 3);
     },
     "[1|a][2|b][3|c]"},
    {"SetWindowTextEmptyRestartsIdsAtOne",
     [](const Control& c) {
       c.Field("a");
       c.Field("b");
       c.Send(WM_SETTEXT, 0, P(""));
       EXPECT_EQ(c.Field("x"), 1);
     },
     "[1|x]"},
    {"ClearMessageRestartsIdsAtOne",
     [](const Control& c) {
       c.Field("a");
       c.Send(TX_CLEAR);
       EXPECT_EQ(c.Field("y"), 1);
     },
     "[1|y]"},
    {"TextInsertedAtCaretNotAtEnd",
     [](const Control& c) {
       c.Insert("ac");
       c.Select(1, 1);
       c.Insert("b");
     },
     "abc"},
    {"InsertingAtAFieldStartShiftsTheField",
     [](const Control& c) {
       c.Field("f");
       // Position 0 is the field's edge and not its inside, so the new text lands before the field
       // and stays out of it.
       c.Select(0, 0);
       c.Insert("x");
     },
     "x[1|f]"},
    {"InsertingInsideAFieldGrowsIt",
     [](const Control& c) {
       c.Field("ac");
       // Position 1 lies between the field's two characters, so the insertion belongs to the
       // field, which grows from two characters to three.
       c.Select(1, 1);
       c.Insert("b");
     },
     "[1|abc]"},
    {"ReplacingASelectedFieldRemovesIt",
     [](const Control& c) {
       c.Insert("x ");
       c.Field("old");
       // "x " takes positions 0 and 1, so 2 to 5 covers exactly "old". With all its text replaced
       // the field goes too, and "new" is plain text.
       c.Select(2, 5);
       c.Insert("new");
     },
     "x new"},
    {"SetFieldTextKeepsIdAndMovesLaterFields",
     [](const Control& c) {
       c.Field("a");
       c.Insert(" ");
       c.Field("b");
       EXPECT_EQ(c.Send(TX_FIELDSETTEXT, 1, P("long")), 1);
       int range[2] = {};
       EXPECT_EQ(c.Send(TX_FIELDGETRANGE, 2, P(range)), 1);
       // "long" is characters 1 to 4 and the blank is 5, so the one-character field 2 begins and
       // ends at 6. Before the change it stood at 3.
       EXPECT_EQ(range[0], 6);
       EXPECT_EQ(range[1], 6);
     },
     "[1|long] [2|b]"},
    {"NewlineSplitsParagraphKeepingFormat",
     [](const Control& c) {
       int format[5] = {300, 0, -100, 0, 0};
       c.Send(TX_SETPARAFORMAT, 0, P(format));
       c.Insert("a\nb");
       int read[5] = {};
       // The caret is now in the second paragraph, so this reads the format the newline carried
       // over. The first paragraph is checked through the document below.
       c.Send(TX_GETPARAFORMAT, 0, P(read));
       EXPECT_EQ(read[0], 300);
       EXPECT_EQ(read[2], -100);
       EXPECT_EQ(c.Doc().ParagraphCount(), 2);
       EXPECT_EQ(c.Doc().Paragraph(0).values[0], 300);
     },
     "a\nb"},
};

class ControlCases : public ::testing::TestWithParam<Case> {};

// Each case gets a new control, so ids and text start afresh. The handle is asserted first because
// the script and the dump both need a living window.
TEST_P(ControlCases, GivesTheDocument) {
  Control c;
  ASSERT_NE(c.hwnd, nullptr);
  GetParam().script(c);
  EXPECT_EQ(c.Text(), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Messages, ControlCases, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RichTextControl, FieldRangeIsFirstAndLastCharacterCountedFromOne) {
  Control c;
  c.Insert("ab");
  const int id = c.Field("cde");
  int range[2] = {};
  ASSERT_EQ(c.Send(TX_FIELDGETRANGE, id, P(range)), 1);
  // "ab" is characters 1 and 2, so "cde" is 3 to 5. As a selection, counted from zero with an
  // exclusive end, the same field is 2 to 5: only the start differs.
  EXPECT_EQ(range[0], 3);
  EXPECT_EQ(range[1], 5);
  // Selecting one before the start to the end selects exactly the field.
  range[0] -= 1;
  c.Send(TX_SETSEL, 1, P(range));
  EXPECT_EQ(c.Doc().SelStart(), 2);
  EXPECT_EQ(c.Doc().SelEnd(), 5);
  EXPECT_EQ(c.FieldText(id), "cde");
}

TEST(RichTextControl, QueriesOnAMissingFieldAnswerZeroAndWriteNothing) {
  Control c;
  c.Field("a");
  // The -7 is a marker: if it survives, the refused query did not touch the caller's record.
  int range[2] = {-7, -7};
  EXPECT_EQ(c.Send(TX_FIELDGETRANGE, 9, P(range)), 0);
  EXPECT_EQ(range[0], -7);
  char buffer[8] = "keep";
  EXPECT_EQ(c.Send(TX_FIELDGETTEXT, 9, P(buffer)), 0);
  EXPECT_STREQ(buffer, "keep");
  EXPECT_EQ(c.Send(TX_FIELDGETRANGE, 1, 0), 0);  // null record
  EXPECT_EQ(c.Send(TX_SETSEL, 1, 0), 0);
}

TEST(RichTextControl, FieldTextIsCutToTheFieldBufferSize) {
  Control c;
  const std::string longText(5000, 'x');
  const int id = c.Field(longText.c_str());
  // The 16 spare bytes filled with '#' show a write past the limit. The answer counts the
  // characters without the NUL, which takes the last byte inside the limit.
  std::vector<char> buffer(kMaxFieldText + 16, '#');
  EXPECT_EQ(c.Send(TX_FIELDGETTEXT, id, P(buffer.data())), kMaxFieldText - 1);
  EXPECT_EQ(buffer[kMaxFieldText - 1], '\0');
  EXPECT_EQ(buffer[kMaxFieldText], '#');
}

TEST(RichTextControl, CharacterFormatSwitchesOnAndOff) {
  Control c;
  c.Send(TX_SETCHARFORMAT, kBoldOn);
  c.Insert("b");
  // On and off are separate bits, so one message can end one attribute and begin another. An
  // attribute that is not named stays as it was, hence the explicit off for each earlier one.
  c.Send(TX_SETCHARFORMAT, kBoldOff | kItalicOn);
  c.Insert("i");
  c.Send(TX_SETCHARFORMAT, kItalicOff | kUnderlineOn);
  c.Insert("u");
  c.Send(TX_SETCHARFORMAT, kUnderlineOff);
  c.Insert("n");
  EXPECT_EQ(c.Html(), "<p><b>b</b><i>i</i><u>u</u>n</p>\n");
  // The caret stands between the bold "b" and the italic "i"; with nothing selected the answer is
  // the format of the character after it.
  c.Select(1, 1);
  EXPECT_EQ(c.Send(TX_GETCHARFORMAT), static_cast<LRESULT>(kItalicOn));
}

TEST(RichTextControl, TextColourIsReadAndRestored) {
  Control c;
  COLORREF colour = 1;
  EXPECT_EQ(c.Send(TX_GETTEXTCOLOR, 0, P(&colour)), 1);  // the default colour
  // A COLORREF holds blue in the high byte and red in the low one: 0x7D7D00 is red 00, green 7D,
  // blue 7D, which HTML writes as #007d7d. The answer of the query is 1 for the default colour and
  // 0 for one that was set.
  c.Send(TX_SETTEXTCOLOR, kColourFollowing, 0x7D7D00);
  EXPECT_EQ(c.Send(TX_GETTEXTCOLOR, 0, P(&colour)), 0);
  EXPECT_EQ(colour, 0x7D7D00u);
  c.Field("f");
  // Affects only what is typed from here on: "f" keeps its colour and "t" gets no font tag.
  c.Send(TX_SETTEXTCOLOR, kColourDefault, 0);
  c.Insert("t");
  EXPECT_EQ(c.Html(), "<p><a data-field=\"1\"><font color=\"#007d7d\">f</font></a>t</p>\n");
}

TEST(RichTextControl, SelectionColourColoursOnlyTheSelection) {
  Control c;
  c.Insert("abc");
  c.Select(1, 2);
  c.Send(TX_SETTEXTCOLOR, kColourSelection, RGB(0, 0, 153));
  EXPECT_EQ(c.Html(), "<p>a<font color=\"#000099\">b</font>c</p>\n");
}

TEST(RichTextControl, WindowTextIsTheWholeText) {
  Control c;
  c.Insert("one\ntwo");
  // The newline counts as one character: 3 + 1 + 3.
  EXPECT_EQ(c.Send(WM_GETTEXTLENGTH), 7);
  char buffer[5];
  // The size includes the NUL, so five bytes hold four characters.
  EXPECT_EQ(c.Send(WM_GETTEXT, sizeof buffer, P(buffer)), 4);
  EXPECT_STREQ(buffer, "one\n");
}

// The walk starts from id 0 and answers 0 when no field follows. An anchor with only a name passes
// the link filter as well as one with an href, while a field inserted as plain text does not.
TEST(RichTextControl, NextFieldWalksInTextOrderWithTheLinkFilter) {
  Control c;
  const char* html = "<p>a <a href=\"x\">X</a> b <a name=\"t\">T</a></p>";
  TX_LOADDESC desc;
  desc.version = 1012;
  desc.html = html;
  ASSERT_EQ(c.Send(TX_LOAD, 0, P(&desc)), 1);
  // Insertions go to the caret, so it is moved behind the loaded text to make the plain field the
  // last one.
  c.Select(c.Doc().Length(), c.Doc().Length());
  c.Insert(" ");
  const int plain = c.Field("p");
  EXPECT_EQ(c.Send(TX_FIELDNEXT, 0, kFilterLinks), 1);
  EXPECT_EQ(c.Send(TX_FIELDNEXT, 1, kFilterLinks), 2);
  EXPECT_EQ(c.Send(TX_FIELDNEXT, 2, kFilterLinks), 0);
  // With no filter the same step from field 2 finds the plain field that the filtered walk passed
  // over.
  EXPECT_EQ(c.Send(TX_FIELDNEXT, 2, 0), plain);
  EXPECT_EQ(c.Send(TX_FIELDCOUNT), 3);
}

TEST(RichTextControl, FieldDataRoundTripsThroughAGlobalBlock) {
  Control c;
  const int id = c.Field("word");
  const char text[] = "hidden text ";
  TX_FIELDDATA set;
  set.length = sizeof text;  // the callers count the NUL
  set.data = text;
  ASSERT_EQ(c.Send(TX_FIELDSETDATA, id, P(&set)), 1);
  TX_FIELDDATA get;
  ASSERT_EQ(c.Send(TX_FIELDGETDATA, id, P(&get)), 1);
  // The block belongs to the caller, who locks it to read and then unlocks and frees it.
  ASSERT_NE(get.handle, nullptr);
  EXPECT_STREQ(static_cast<const char*>(GlobalLock(get.handle)), "hidden text ");
  GlobalUnlock(get.handle);
  GlobalFree(get.handle);
  // An empty text clears the data.
  TX_FIELDDATA clear;
  // The length counts the NUL, so 1 means there is no text in front of it.
  clear.length = 1;
  clear.data = "";
  c.Send(TX_FIELDSETDATA, id, P(&clear));
  EXPECT_EQ(c.Doc().FindField(id)->data, "");
}

TEST(RichTextControl, FieldInfoGivesTypeAndLinkForTheRecordSize23Only) {
  Control c;
  TX_LOADDESC desc;
  desc.version = 1012;
  desc.html = "<a href=\"T12-3-\">tree</a>";
  ASSERT_EQ(c.Send(TX_LOAD, 0, P(&desc)), 1);
  TX_FIELDINFO info;
  ASSERT_EQ(c.Send(TX_FIELDGETINFO, 1, P(&info)), 1);
  EXPECT_EQ(info.type, kLinkField);
  EXPECT_STREQ(static_cast<const char*>(GlobalLock(info.typeText)), "T12-3-");
  GlobalUnlock(info.typeText);
  GlobalFree(info.typeText);
  // The record's size field is checked before anything is answered: the default size passed above,
  // and one of 22 is refused although the field exists.
  TX_FIELDINFO wrong;
  wrong.cbSize = 22;
  EXPECT_EQ(c.Send(TX_FIELDGETINFO, 1, P(&wrong)), 0);
}

TEST(RichTextControl, AttributesAndMarkingAreKept) {
  Control c;
  const int id = c.Field("f");
  c.Send(TX_FIELDSETATTRIBUTES, id, 5122);
  c.Send(TX_FIELDSETMARKED, id, 1);
  EXPECT_EQ(c.Doc().FindField(id)->attributes, 5122);
  EXPECT_TRUE(c.Doc().FindField(id)->marked);
}

TEST(RichTextControl, ClickOnAFieldNotifiesTheParent) {
  Control c;
  c.Insert("ab");
  const int id = c.Field("field");
  // Characters are 8 pixels wide: x 20 is the third character, the field's first.
  c.Send(WM_LBUTTONDOWN, 0, MAKELPARAM(20, 3));
  ASSERT_EQ(c.parent.commands.size(), 1u);
  EXPECT_EQ(c.parent.commands[0].low, id);
  EXPECT_EQ(c.parent.commands[0].code, TXN_FIELDCLICKED);
  EXPECT_EQ(c.parent.commands[0].from, c.hwnd);
  EXPECT_EQ(c.Send(TX_FIELDATINPUTPOS), id);
  // x 30 is column 3, still inside the field at positions 2 to 6. Only the double-click message is
  // sent, so exactly one more command arrives.
  c.Send(WM_LBUTTONDBLCLK, 0, MAKELPARAM(30, 3));
  ASSERT_EQ(c.parent.commands.size(), 2u);
  EXPECT_EQ(c.parent.commands[1].code, TXN_FIELDCHOSEN);
  // Outside any field: the caret moves, nobody hears of it.
  c.Send(WM_LBUTTONDOWN, 0, MAKELPARAM(2, 3));
  EXPECT_EQ(c.parent.commands.size(), 2u);
  EXPECT_EQ(c.Send(TX_FIELDATINPUTPOS), 0);
}

TEST(RichTextControl, InputPositionFollowsIndentAndLines) {
  Control c;
  c.Insert("first\n");
  // Sent after the newline, so only the second paragraph is indented. At 15 twips to the pixel,
  // 240 twips are 16 pixels.
  int format[5] = {240, 0, 0, 0, 0};  // 16 pixels
  c.Send(TX_SETPARAFORMAT, 0, P(format));
  c.Insert("second");
  POINT p;
  // Past the 16-pixel indent and two 8-pixel characters, so column 2; y 17 is in the second line.
  // That line starts at position 6, behind "first" and its newline, which gives 8.
  p.x = 16 + 8 * 2 + 1;
  p.y = 17;
  EXPECT_EQ(c.Send(TX_INPUTPOSFROMPOINT, 0, P(&p)), 6 + 2);
  EXPECT_EQ(c.Doc().SelEnd(), 12);  // flag 0: the caret stays
  EXPECT_EQ(c.Send(TX_INPUTPOSFROMPOINT, 1, P(&p)), 8);
  EXPECT_EQ(c.Doc().SelEnd(), 8);
  p.x = 2000;  // past the end of the line
  EXPECT_EQ(c.Send(TX_INPUTPOSFROMPOINT, 0, P(&p)), 12);
}

TEST(RichTextControl, TextHeightAndScrollPositionInTwips) {
  Control c;  // 100 pixels high: 1500 twips
  EXPECT_EQ(c.Send(TX_GETTEXTHEIGHT), 0);
  c.Insert("a\nb\nc");
  EXPECT_EQ(c.Send(TX_GETTEXTHEIGHT), 3 * kLineHeightTwips);
  c.Send(TX_SETSCROLLPOS, kPropVertScroll, 500);
  EXPECT_EQ(c.Send(TX_GETPROPERTY, kPropVertScroll), 0);  // everything fits
  // Each insertion adds a line to the three already there, making 13.
  for (int i = 0; i < 10; ++i) c.Insert("\nline");
  c.Send(TX_SETSCROLLPOS, kPropVertScroll, 500);
  EXPECT_EQ(c.Send(TX_GETPROPERTY, kPropVertScroll), 500);
  c.Send(TX_SETSCROLLPOS, kPropVertScroll, 99999);
  // The position is held between 0 and the text height less the view height, so 99999 stops where
  // the last line touches the bottom edge.
  EXPECT_EQ(c.Send(TX_GETPROPERTY, kPropVertScroll), 13 * kLineHeightTwips - 1500);
  c.Send(TX_SETSCROLLPOS, kPropVertScroll, -5);
  EXPECT_EQ(c.Send(TX_GETPROPERTY, kPropVertScroll), 0);
}

TEST(RichTextControl, ScrollingAFieldIntoView) {
  Control c;
  for (int i = 0; i < 20; ++i) c.Insert("line\n");
  const int id = c.Field("deep");
  EXPECT_EQ(c.Send(TX_FIELDSCROLLTO, 0, id), 1);
  const LRESULT pos = c.Send(TX_GETPROPERTY, kPropVertScroll);
  EXPECT_GT(pos, 0);
  // The field is on the line with index 20. The view must start no lower than that line's top, at
  // 20 line heights, and its bottom edge must reach the line's end, at 21.
  EXPECT_LE(pos, 20 * kLineHeightTwips);
  EXPECT_GE(pos + 1500, 21 * kLineHeightTwips);
}

// The view follows the selection, whoever moves it: the owner (TX_SETSEL) or the keys.
// The control is 100 pixels high: 1500 twips, six whole lines of 30.
TEST(RichTextControl, TheViewFollowsTheSelectionAndPagesWithTheKeys) {
  Control c;
  // "line" and its newline are five characters, so line n starts at position 5n. The last piece
  // has no newline, which keeps the count at 30 without an empty line at the end.
  for (int i = 0; i < 30; ++i) c.Insert(i < 29 ? "line\n" : "last");
  const auto scroll = [&c] { return static_cast<int>(c.Send(TX_GETPROPERTY, kPropVertScroll)); };
  // Paragraph and line numbers agree here because no paragraph is wide enough to be broken.
  const auto line = [&c] { return c.Doc().ParagraphOf(c.Doc().SelEnd()); };
  int range[2] = {20 * 5, 20 * 5 + 4};  // line 20
  c.Send(TX_SETSEL, 1, P(range));
  // The view moves no further than needed: going down, the line's lower edge meets the bottom of
  // the view; going up, its upper edge meets the top.
  EXPECT_EQ(scroll(), 21 * kLineHeightTwips - 1500);  // its line just in view at the bottom
  range[0] = range[1] = 2 * 5;
  c.Send(TX_SETSEL, 1, P(range));
  EXPECT_EQ(scroll(), 2 * kLineHeightTwips);  // at the top
  struct Step {
    UINT key;
    int line;
    int scroll;
  };
  const int most = 30 * kLineHeightTwips - 1500;
  // The steps build on each other, each key starting from the caret and scroll position the one
  // before left. A page is five lines, and both caret and view move by it until the top or the end
  // of the text stops them.
  const Step steps[] = {
      {0x24, 0, 0},                             // Home: the start of the text
      {0x22, 5, 5 * kLineHeightTwips},          // PageDown: the lines shown, less one
      {0x22, 10, 10 * kLineHeightTwips},        //
      {0x23, 29, most},                         // End: the end of the text
      {0x21, 24, most - 5 * kLineHeightTwips},  // PageUp
      {0x26, 23, most - 5 * kLineHeightTwips},  // Up: still in view, no scroll
      {0x24, 0, 0},                             //
      {0x21, 0, 0},                             // PageUp at the top stays
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.key);
    c.Send(WM_KEYDOWN, step.key, 0);
    EXPECT_EQ(line(), step.line);
    EXPECT_EQ(scroll(), step.scroll);
  }
}

TEST(RichTextControl, ViewSettingsAreKept) {
  Control c;
  c.Send(TX_SETVIEWMODE, 2089);
  EXPECT_EQ(c.Send(TX_GETVIEWMODE), 2089);
  c.Send(TX_SETBACKCOLOR, 0, RGB(249, 243, 231));
  c.Send(TX_SETSCROLLBARS, 0x8006, static_cast<LPARAM>(0xFFFF0000u));
  c.Send(TX_SETSETTINGS, 10);
  const ViewSettings* v = SettingsOf(c.hwnd);
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->background, RGB(249, 243, 231));
  EXPECT_EQ(v->scrollBars, 0x8006u);
  EXPECT_EQ(c.Send(TX_GETPROPERTY, kPropSettings), 10);
  for (UINT m : {TX_INIT, TX_INIT2, TX_INIT3, TX_REFRESH}) EXPECT_EQ(c.Send(m), 1);
  char style[256];
  // The answer is the length of the name without its NUL.
  EXPECT_EQ(c.Send(TX_GETSTYLENAME, sizeof style, P(style)), 6);
  EXPECT_STREQ(style, "Normal");
}

TEST(RichTextControl, KeysEditAndCopyCopiesTheSelection) {
  Control c;
  c.Insert("abc");
  // From the end of "abc", Left goes to 2, X makes "abXc", and Backspace takes the X away again.
  // The second Left goes to 1, where Delete removes the "b" behind the caret.
  c.Send(WM_KEYDOWN, VK_LEFT);
  c.Send(WM_CHAR, 'X');
  c.Send(WM_CHAR, 8);  // Backspace
  c.Send(WM_KEYDOWN, VK_LEFT);
  c.Send(WM_KEYDOWN, VK_DELETE);
  EXPECT_EQ(c.Text(), "ac");
  c.Select(0, 2);
  c.Send(WM_COPY);
  std::string clip;
  ASSERT_TRUE(GetClipboardText(clip));
  EXPECT_EQ(clip, "ac");
}

TEST(RichTextControl, StateGoesWithTheWindow) {
  Control c;
  c.Insert("x");
  // The handle is kept as a plain value: once the window is gone it finds no document, and a
  // message sent to it answers 0.
  const HWND hwnd = c.hwnd;
  ASSERT_TRUE(DestroyWindow(hwnd));
  EXPECT_EQ(DocumentOf(hwnd), nullptr);
  EXPECT_EQ(::SendMessage(hwnd, TX_GETTEXTHEIGHT), 0);
}

}  // namespace
