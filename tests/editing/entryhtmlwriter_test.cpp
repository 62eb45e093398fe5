// The HTML text sink: what each call writes, and the bound of the caller's buffer.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "editing/entryhtmlwriter.h"

namespace {

// Checks the HTML that rendering calls produce in two kinds of output: a buffer owned by the
// caller and one that grows inside the writer. A table pairs calls with their complete expected
// text and is run once for each kind, so both must give the same bytes. The remaining tests fix
// the limits of the caller's buffer: the closing NUL counts against the room, a piece that does
// not fit is refused whole, and later pieces are refused too.
struct Call {
  const char* name;
  std::function<void(CEntryHtmlWriter&)> call;
  const char* html;
};

// A colour value holds red in its lowest byte and blue in its third, while HTML writes red first:
// 0xC80000 has blue 0xC8 and becomes #0000c8.
const Call kCalls[] = {
    {"NewLine", [](CEntryHtmlWriter& w) { w.NewLine(); }, "\n<br>"},
    {"SetColourOpensAFontTagLeftOpen", [](CEntryHtmlWriter& w) { w.SetColour(0xC80000); },
     "<font color=\"#0000c8\">"},
    {"ColourIsRedGreenBlue", [](CEntryHtmlWriter& w) { w.SetColour(RGB(1, 0xAB, 0xFF)); },
     "<font color=\"#01abff\">"},
    {"ColouredText", [](CEntryHtmlWriter& w) { EXPECT_EQ(w.ColouredText("x", 0xC80000), 0); },
     "<font color=\"#0000c8\">x</font>"},
    {"BoldOnOffEvenWhenEmpty",
     [](CEntryHtmlWriter& w) {
       // The tags are written at the moment of the call, so a pair with no text between still
       // appears.
       w.Bold(1);
       w.Bold(0);
     },
     "<b></b>"},
    {"ItalicAndUnderline",
     [](CEntryHtmlWriter& w) {
       // The caller switches off in reverse order, which keeps the tags properly nested.
       w.Italic(1);
       w.Underline(1);
       w.Text("t");
       w.Underline(0);
       w.Italic(0);
     },
     "<i><u>t</u></i>"},
    {"TextIsEscaped", [](CEntryHtmlWriter& w) { w.Text("a<b> & \"c\" 'd'"); },
     "a&lt;b&gt; &amp; &quot;c&quot; &#39;d&#39;"},
    {"ColouredTextIsEscaped", [](CEntryHtmlWriter& w) { w.ColouredText("<&>", 0); },
     "<font color=\"#000000\">&lt;&amp;&gt;</font>"},
    {"AppendRawIsWrittenAsGiven", [](CEntryHtmlWriter& w) { w.AppendRaw("<p class=\"x\">&"); },
     "<p class=\"x\">&"},
    {"TextKeepsWindows1252Bytes", [](CEntryHtmlWriter& w) { w.Text("caf\xE9"); }, "caf\xE9"},
    {"FieldOperationsWriteNothing",
     [](CEntryHtmlWriter& w) {
       // HTML output has no fields: the queries answer -1, and even the text given to FieldText is
       // dropped, as the empty expected string shows.
       EXPECT_EQ(w.FieldText("1. "), -1);
       EXPECT_EQ(w.SelectField(1), -1);
       EXPECT_EQ(w.ReselectField(), -1);
       EXPECT_EQ(w.QueryFieldCount(), -1);
       // Filled beforehand to show that GetFieldText leaves the caller's buffer alone.
       char buffer[8] = "kept";
       w.GetFieldText(1, buffer);
       EXPECT_STREQ(buffer, "kept");
       w.SetFieldText(1, "x");
       w.Clear();
       w.Indent(1);
       w.RestoreBaseFormat();
       w.ConfigureControl();
       w.Show(1);
       w.Reserved(1, 2);
     },
     ""},
};

class WriterCalls : public ::testing::TestWithParam<Call> {};

TEST_P(WriterCalls, WriteIntoTheCallersBuffer) {
  // The '#' filling means a terminating NUL can come only from the writer. The case expecting ""
  // needs one even though no text is written.
  std::vector<char> buffer(256, '#');
  CEntryHtmlWriter writer(buffer.data(), buffer.size());
  GetParam().call(writer);
  EXPECT_STREQ(buffer.data(), GetParam().html);
  EXPECT_FALSE(writer.Overflowed());
}

TEST_P(WriterCalls, WriteIntoAGrowingBuffer) {
  CEntryHtmlWriter writer;
  GetParam().call(writer);
  EXPECT_STREQ(writer.GetOutput(), GetParam().html);
  EXPECT_EQ(writer.GetLength(), std::strlen(GetParam().html));
}

INSTANTIATE_TEST_SUITE_P(EachCall, WriterCalls, ::testing::ValuesIn(kCalls),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(EntryHtmlWriter, WritesAfterTheCallersHead) {
  char buffer[64] = "<HTML>";
  // Starts on the NUL of "<HTML>", which is 6 characters long, and gives up the same 6 bytes of
  // room. Output and length are then counted from that position, so "<b>x" makes 4.
  CEntryHtmlWriter writer(buffer + 6, sizeof buffer - 6);
  writer.AppendRaw("<b>");
  writer.Text("x");
  EXPECT_STREQ(buffer, "<HTML><b>x");
  EXPECT_STREQ(writer.GetOutput(), "<b>x");
  EXPECT_EQ(writer.GetLength(), 4u);
}

// A position into the output would dangle once a growing buffer moves, so the raw append
// answers none; the end is asked for by length.
static_assert(std::is_void_v<decltype(std::declval<CEntryHtmlWriter&>().AppendRaw(""))>);
static_assert(std::is_void_v<decltype(std::declval<CEntryTextView&>().AppendRaw(""))>);

TEST(EntryHtmlWriter, NeverWritesPastTheRoomGiven) {
  char buffer[16];
  std::memset(buffer, '#', sizeof buffer);
  CEntryHtmlWriter writer(buffer, 8);  // 7 bytes and the NUL
  writer.Text("12345");
  writer.Text("678");  // needs 9 in all: refused whole
  writer.Text("6");    // would fit, but the output must stay a prefix
  EXPECT_TRUE(writer.Overflowed());
  EXPECT_STREQ(buffer, "12345");
  // The 8 bytes given end at index 7, so everything from index 8 on must be untouched.
  for (std::size_t i = 8; i < sizeof buffer; ++i) EXPECT_EQ(buffer[i], '#') << i;
}

TEST(EntryHtmlWriter, ExactFitIsNoOverflow) {
  char buffer[6];
  CEntryHtmlWriter writer(buffer, sizeof buffer);
  // Five characters and the NUL fill the 6 bytes exactly.
  writer.AppendRaw("12345");
  EXPECT_FALSE(writer.Overflowed());
  EXPECT_STREQ(buffer, "12345");
}

TEST(EntryHtmlWriter, EscapingCountsAgainstTheRoom) {
  char buffer[8];
  CEntryHtmlWriter writer(buffer, sizeof buffer);
  writer.Text("<<");  // 8 bytes escaped, one too many with the NUL
  EXPECT_TRUE(writer.Overflowed());
  // "&lt;&lt;" is not cut after the first "&lt;", which would have fitted: the text is refused as
  // one piece.
  EXPECT_STREQ(buffer, "");
}

TEST(EntryHtmlWriter, NoRoomWritesNothing) {
  char byte = '#';
  // With room 0 not even the NUL may be written, so the byte keeps its '#'.
  CEntryHtmlWriter writer(&byte, 0);
  writer.Text("x");
  EXPECT_TRUE(writer.Overflowed());
  EXPECT_EQ(byte, '#');
  // A null buffer counts as no room whatever size is claimed, and GetOutput still answers an empty
  // string that can be read.
  CEntryHtmlWriter none(nullptr, 100);
  none.NewLine();
  EXPECT_TRUE(none.Overflowed());
  EXPECT_STREQ(none.GetOutput(), "");
}

TEST(EntryHtmlWriter, GrowingBufferTakesLongRenderings) {
  CEntryHtmlWriter writer;
  const std::string piece(1000, 'a');
  // 300 pieces of 1000 characters give 300000, with no bound from a caller's buffer to overflow.
  for (int i = 0; i < 300; ++i) writer.Text(piece.c_str());
  EXPECT_EQ(writer.GetLength(), 300000u);
  EXPECT_FALSE(writer.Overflowed());
}

}  // namespace
