// Loading HTML pages through the load message, and reading the fields back.

#include <gtest/gtest.h>

#include "control_fixture.h"
#include "platform/richtext/htmlload.h"
#include "platform/richtext/txtextcontrol.h"

namespace {

using namespace richtext;
using richtext_test::Control;

LPARAM P(const void* p) { return reinterpret_cast<LPARAM>(p); }

// Answers 1 when the page was taken and 0 when it was refused. The version is a parameter so that
// a test can offer one that is too old.
LRESULT Load(const Control& c, const char* html, WORD version = 1012) {
  TX_LOADDESC desc;
  desc.version = version;
  desc.html = html;
  return c.Send(TX_LOAD, 0, P(&desc));
}

std::string Link(const Control& c, int field) {
  TX_FIELDINFO info;
  if (!c.Send(TX_FIELDGETINFO, field, P(&info))) return "<none>";
  // The text is copied before the block is unlocked and freed, since the pointer is good only
  // while it is locked. The receiver of the info record owns that block.
  std::string link = static_cast<const char*>(GlobalLock(info.typeText));
  GlobalUnlock(info.typeText);
  GlobalFree(info.typeText);
  return link;
}

// One page with the shapes an entry uses: a heading, a link around a picture, links with and
// without formatting, entities, and parts that must not show, namely title, style and script. The
// \xE9 is a single byte, and the "<" after it ends the hex escape.
const char kEntry[] =
    "<html><head><title>skip</title><style>p{color:red}</style></head><body>"
    "<h1>Haus</h1>"
    "<p><a href=\"//Gsemtype\"><img src=\"C:\\lib\\Img\\t.png\"></a>"
    "<a href=\"Haus\">Haus</a>, <i>noun</i></p>"
    "<p>1. <a href=\"T1-1-\"><font color=\"#003399\">house</font></a> &amp; "
    "<a href=\"collapsed//descr\">big &lt;old&gt;</a><br>"
    "<b>caf\xE9</b>   <u>x</u></p>"
    "<script>document.write('no')</script>"
    "</body></html>";

TEST(HtmlLoad, EntryPageGivesParagraphsFormatsFieldsAndPictures) {
  Control c;
  ASSERT_EQ(Load(c, kEntry), 1);
  // A link around a picture only becomes a field with empty text, and the picture follows it
  // instead of lying inside. The <br> starts a new paragraph, and the three blanks before "x"
  // shrink to one.
  EXPECT_EQ(c.Text(),
            "Haus\n"
            "[1||//Gsemtype]{C:\\lib\\Img\\t.png}[2|Haus|Haus], noun\n"
            "1. [3|house|T1-1-] & [4|big <old>|collapsed//descr]\n"
            "caf\xE9 x");
  // The heading comes out as a bold paragraph; that it was a heading survives only in the
  // paragraph's style name, checked below.
  EXPECT_EQ(c.Html(),
            "<p><b>Haus</b></p>\n"
            "<p><a data-field=\"1\" href=\"//Gsemtype\"></a><img src=\"C:\\lib\\Img\\t.png\">"
            "<a data-field=\"2\" href=\"Haus\">Haus</a>, <i>noun</i></p>\n"
            "<p>1. <a data-field=\"3\" href=\"T1-1-\"><font color=\"#003399\">house</font></a> "
            "&amp; <a data-field=\"4\" href=\"collapsed//descr\">big &lt;old&gt;</a></p>\n"
            "<p><b>caf\xE9</b> <u>x</u></p>\n");
  EXPECT_EQ(c.Doc().Paragraph(0).style, "Heading 1");
}

TEST(HtmlLoad, FieldsReadBackThroughTheMessages) {
  Control c;
  ASSERT_EQ(Load(c, kEntry), 1);
  std::vector<std::string> links, texts;
  // Id 0 asks for the first link and an answer of 0 ends the loop, so 0 can never be a field's id.
  for (int f = static_cast<int>(c.Send(TX_FIELDNEXT, 0, kFilterLinks)); f;
       f = static_cast<int>(c.Send(TX_FIELDNEXT, f, kFilterLinks))) {
    links.push_back(Link(c, f));
    texts.push_back(c.FieldText(f));
  }
  EXPECT_EQ(links, (std::vector<std::string>{"//Gsemtype", "Haus", "T1-1-", "collapsed//descr"}));
  EXPECT_EQ(texts, (std::vector<std::string>{"", "Haus", "house", "big <old>"}));
  int range[2] = {};
  ASSERT_EQ(c.Send(TX_FIELDGETRANGE, 3, P(range)), 1);
  // The range counts from one and substr from zero, hence the subtraction; 5 is the length of
  // "house".
  EXPECT_EQ(c.Doc().Text().substr(static_cast<std::size_t>(range[0] - 1), 5), "house");
}

TEST(HtmlLoad, LoadingReplacesTheDocumentAndRestartsIds) {
  Control c;
  c.Field("old");
  c.Field("older");
  ASSERT_EQ(Load(c, "<a href=\"a\">A</a>"), 1);
  EXPECT_EQ(c.Text(), "[1|A|a]");
  // Numbering goes on after the loaded fields: the page's only link took 1, so the next is 2 and
  // not 4.
  EXPECT_EQ(c.Field("new"), 2);
}

// Each refusal has to come before the old document is cleared; a load that emptied it first would
// lose "kept". The cases are an old version, an empty page, a record whose html was never set, and
// no record at all.
TEST(HtmlLoad, RefusedLoadsLeaveTheDocument) {
  Control c;
  c.Insert("kept");
  EXPECT_EQ(Load(c, "<p>x</p>", 1011), 0);  // version too old
  EXPECT_EQ(Load(c, ""), 0);
  TX_LOADDESC noText;
  noText.version = 1012;
  EXPECT_EQ(c.Send(TX_LOAD, 0, P(&noText)), 0);
  EXPECT_EQ(c.Send(TX_LOAD, 0, 0), 0);
  EXPECT_EQ(c.Text(), "kept");
}

struct LoadCase {
  const char* html;
  const char* text;
};

class HtmlLoadCases : public ::testing::TestWithParam<LoadCase> {};

// Runs the loader on a bare document, without a window or messages.
TEST_P(HtmlLoadCases, GivesText) {
  Document doc;
  ASSERT_TRUE(LoadHtml(doc, GetParam().html));
  EXPECT_EQ(DumpText(doc), GetParam().text);
}

// Outside <pre> a newline is just a blank; inside it, \r\n counts as one line break. Table cells
// are parted by a blank and rows by a new paragraph. An anchor opened inside another ends the
// outer field. The euro sign and the hard blank have single-byte codes, while U+263A has none and
// becomes "?".
INSTANTIATE_TEST_SUITE_P(
    Shapes, HtmlLoadCases,
    ::testing::Values(LoadCase{"plain  text\n here", "plain text here"},
                      LoadCase{"<div>a</div><div>b</div>", "a\nb"},
                      LoadCase{"<p>a<br>b</p>", "a\nb"},
                      LoadCase{"<pre>a  b\r\nc</pre>", "a  b\nc"},
                      LoadCase{"<table><tr><td>a</td><td>b</td></tr><tr><td>c</td></tr></table>",
                               "a b\nc"},
                      LoadCase{"<a name=\"top\">T</a>", "[1|T|top]"},
                      LoadCase{"<a href=\"o\">x<a href=\"i\">y</a></a>", "[1|x|o][2|y|i]"},
                      LoadCase{"<p>unclosed <b>bold <i>both", "unclosed bold both"},
                      LoadCase{"&euro;&nbsp;&#x263a;", "\x80\xA0?"},
                      LoadCase{"<img src=\"a.png\">x<img src=\"b.png\">", "{a.png}x{b.png}"}));

TEST(HtmlLoad, ColoursFromFontAndStyle) {
  Document doc;
  // The short form #f00 doubles each digit to ff0000, a colour name in a style works like a font
  // colour, and an unknown name leaves the text without colour.
  ASSERT_TRUE(LoadHtml(doc,
                       "<font color=\"#f00\">a</font><span style=\"font-weight:bold; "
                       "color: navy\">b</span><font color=\"bogus\">c</font>"));
  EXPECT_EQ(DumpHtml(doc),
            "<p><font color=\"#ff0000\">a</font><font color=\"#000080\">b</font>c</p>\n");
}

TEST(HtmlLoad, DeepNestingIsCutNotCrashed) {
  std::string html;
  // The spans are never closed. Only the loader's success is asked for, not what remains of the
  // text at that depth.
  for (int i = 0; i < 5000; ++i) html += "<span>";
  html += "deep";
  Document doc;
  EXPECT_TRUE(LoadHtml(doc, html));
}

TEST(TxTextControl, CreateChangeLinkAndPictures) {
  ResetTx32ForTesting();
  richtext_test::RecordingParent parent;
  parent.Create("Parent", "", 0, RECT{0, 0, 300, 300}, nullptr, 0);
  CTXTextControl tx;
  TxFontDesc font;
  font.lfHeight = 18;
  ASSERT_TRUE(tx.Create(&parent, 1000, RECT{0, 0, 200, 200}, nullptr, &font));
  EXPECT_EQ(SettingsOf(tx.m_hWnd)->font.lfHeight, 18);
  EXPECT_TRUE(tx.GetStyle() & WS_VISIBLE);
  TX_LOADDESC desc;
  // The control's own version is sent, cut to its low word because the record's field is a WORD.
  desc.version = static_cast<WORD>(Tx32GetVersion());
  desc.html = "<a href=\"//descr\">text</a>";
  ASSERT_EQ(tx.SendMessage(TX_LOAD, 0, P(&desc)), 1);
  EXPECT_TRUE(tx.ChangeLink(1, "collapsed//descr", 1));
  // The page has one link, so there is no field 2 to change.
  EXPECT_FALSE(tx.ChangeLink(2, "x", 1));
  // Position 2 splits "text" into "te" and "xt", so the picture ends up inside the field. 99 lies
  // beyond the four characters and is refused, as is the null name.
  EXPECT_TRUE(tx.InsertObjHelper("Img\\s.png", 2, 100, 100, 768));
  EXPECT_FALSE(tx.InsertObjHelper("Img\\s.png", 99, 100, 100, 768));
  EXPECT_FALSE(tx.InsertObjHelper(CTXTextControl::szNULL, 0, 100, 100, 768));
  EXPECT_EQ(DumpText(*DocumentOf(tx.m_hWnd)), "[1|te{Img\\s.png}xt|collapsed//descr]");
  EXPECT_EQ(DocumentOf(tx.m_hWnd)->Pictures()[0].flags, 768);
}

TEST(Tx32, CreationFailuresAndTheirErrorCodes) {
  ResetTx32ForTesting();
  EXPECT_GE(Tx32GetVersion() & 0xFFFF, 1012u);
  richtext_test::RecordingParent parent;
  parent.Create("Parent", "", 0, RECT{0, 0, 300, 300}, nullptr, 0);
  // Fails exactly one creation; the next one below succeeds and sets the last error back to 0.
  FailNextCreationsForTesting(1);
  EXPECT_EQ(Tx32CreateControl(parent.m_hWnd, 5, RECT{}, nullptr), nullptr);
  EXPECT_EQ(Tx32GetErrorNumber(), static_cast<long>(kErrCreateRefused));
  // The full code packs the group from bit 24, the module from bit 16 and the error number below
  // them; Tx32GetErrorNumber gives the number alone.
  EXPECT_EQ(Tx32GetLastError(), (kTxGroupWindow << 24) | (kTxModule << 16) | kErrCreateRefused);
  TxFontDesc font;
  font.lfHeight = 180;
  const HWND second = Tx32CreateControl(parent.m_hWnd, 5, RECT{}, &font);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(Tx32GetLastError(), 0u);
  EXPECT_EQ(SettingsOf(second)->font.lfHeight, 180);
  EXPECT_FALSE(CWnd::FromHandle(second)->GetStyle() & WS_VISIBLE);  // the creator shows it
  EXPECT_EQ(GetParent(second), parent.m_hWnd);
  // The handle is saved before the window is destroyed, so that a value which once named a real
  // parent can be passed.
  const HWND dead = parent.m_hWnd;
  parent.DestroyWindow();
  EXPECT_EQ(Tx32CreateControl(dead, 5, RECT{}, nullptr), nullptr);
  EXPECT_EQ(Tx32GetErrorNumber(), static_cast<long>(kErrNoParent));
  SetVersionForTesting(0);
  EXPECT_EQ(Tx32GetVersion(), 0u);
  // Version and error state belong to the library and not to a control, so they are reset for the
  // tests that follow.
  ResetTx32ForTesting();
}

}  // namespace
