/*
 * Checks the UTF-16 text helpers, the splitting of a command line into parameters, and a small
 * dialog that shows a text for copying. Most tests walk a table of inputs and expected results,
 * with rows picked at the borders of each rule. The dialog tests work the other way round: a
 * scripted user is registered with the shared UiDriver first, and ShowTextDialog then runs that
 * script while the dialog is open. Code page Windows-1252 matters in several places, since
 * character sets and the dialog work with single bytes while the callers pass UTF-16.
 */
#include "framework/base/unicodeutils.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "framework/base/textdialog.h"
#include "platform/classlib/controls.h"
#include "platform/classlib/uidriver.h"
#include "platform/classlib/winmsg.h"
#include "platform/win/modules.h"

namespace {

TEST(UnicodeUtils, WidePosEx) {
  struct Case {
    std::u16string sub, text;
    int offset, result;
  };
  // Positions count from 1 and 0 means not found. The offset is where the search starts: "b" in
  // "abcb" is found at 2 from offset 1 and at 4 from offset 3. An offset below 1 acts like 1, one
  // past the end finds nothing, an empty search text is never found, and case matters.
  const Case cases[] = {
      {u"b", u"abcb", 1, 2}, {u"b", u"abcb", 3, 4}, {u"b", u"abcb", 5, 0}, {u"b", u"abcb", -2, 2},
      {u"", u"abc", 1, 0},   {u"a", u"", 1, 0},     {u"B", u"abc", 1, 0},  {u"cb", u"abcb", 2, 3},
  };
  for (const Case& c : cases) EXPECT_EQ(WidePosEx(c.sub, c.text, c.offset), c.result);
}

TEST(UnicodeUtils, StartsAndContainsIgnoreCase) {
  EXPECT_TRUE(WideStartsText(u"<mobile", u"<MobileDir>\\x"));
  // Both texts have 11 characters and differ in the last one, so the comparison has to reach the
  // end of the prefix.
  EXPECT_FALSE(WideStartsText(u"<MobileDirX", u"<MobileDir>"));
  EXPECT_TRUE(WideStartsText(u"", u"x"));
  // Ignoring case must work beyond ASCII too: the capital and the small a-umlaut count as equal.
  EXPECT_TRUE(WideContainsText(u"a\u00C4b<SAMEDIR>", u"\u00E4B<samedir"));
  EXPECT_FALSE(WideContainsText(u"abc", u"abd"));
}

TEST(UnicodeUtils, WideCharInSet) {
  // The set holds Windows-1252 bytes, while the characters tested are UTF-16. Byte 0x80 is the
  // euro sign there, so 0x20AC matches, and so does character 0x0080 itself. Character 0x0153 also
  // has a Windows-1252 byte, but not one in this set.
  const TSysCharSet set = MakeCharSet("a!\x80\x85\x86\x87\xE9");
  struct Case {
    char16_t c;
    bool result;
  };
  for (const Case& c :
       {Case{u'a', true}, Case{u'A', false}, Case{u'!', true}, Case{0x20AC, true},
        Case{0x2026, true}, Case{0x2020, true}, Case{0x2021, true}, Case{0x00E9, true},
        Case{0x0080, true}, Case{0x0153, false}, Case{0x4E00, false}}) {
    EXPECT_EQ(WideCharInSet(c.c, set), c.result) << int(c.c);
  }
  // With the last argument true, element 30 stands for letters and digits of any script, and
  // element 31 below for lower-case letters. With false the same set has no such meaning, and 'Z'
  // is not in it.
  TSysCharSet alnum;
  alnum.set(30);
  EXPECT_TRUE(WideCharInSet(u'Z', alnum, true));
  EXPECT_TRUE(WideCharInSet(u'7', alnum, true));
  EXPECT_TRUE(WideCharInSet(0x4E00, alnum, true));
  EXPECT_FALSE(WideCharInSet(u'-', alnum, true));
  EXPECT_FALSE(WideCharInSet(u'Z', alnum, false));
  TSysCharSet lower;
  lower.set(31);
  EXPECT_TRUE(WideCharInSet(0x00E9, lower, true));
  EXPECT_FALSE(WideCharInSet(0x00C9, lower, true));
}

TEST(UnicodeUtils, UnicodeBlocks) {
  struct Case {
    char16_t c;
    const char* name;
  };
  // The rows sit on block edges and gaps: 0x4DB5 is the last character of its block and 0x4DB6
  // already lies outside. "Specials" consists of two separate ranges, 0xFEFF alone and 0xFFF0 to
  // 0xFFFD.
  const Case cases[] = {
      {0x0041, "BasicLatin"},
      {0x00E9, "Latin1Supplement"},
      {0x0530, "Armenian"},
      {0x0500, "Undefined"},  // between Cyrillic and Armenian
      {0x1100, "HangulJamo"},
      {0x2E7F, "Undefined"},
      {0x2E80, "CJKRadicalsSupplement"},
      {0x3042, "Hiragana"},
      {0x30A2, "Katakana"},
      {0x4DB5, "CJKUnifiedIdeographsExtensionA"},
      {0x4DB6, "Undefined"},
      {0x4E00, "CJKUnifiedIdeographs"},
      {0xAC00, "HangulSyllables"},
      {0xD7A4, "Undefined"},
      {0xD800, "HighSurrogates"},
      {0xDB80, "HighPrivateUseSurrogates"},
      {0xE000, "PrivateUse"},
      {0xFE70, "ArabicPresentationFormsB"},
      {0xFEFF, "Specials"},
      {0xFF21, "HalfwidthAndFullwidthForms"},
      {0xFFF0, "Specials"},
      {0xFFFD, "Specials"},
      {0xFFFE, "Undefined"},
      {0xFFFF, "Undefined"},
  };
  for (const Case& c : cases) {
    EXPECT_STREQ(UnicodeBlockNames[static_cast<size_t>(GetUnicodeBlock(c.c))], c.name)
        << std::hex << int(c.c);
  }
  // A set drops duplicates, so its size equals the block count only when no name occurs twice.
  const std::set<std::string> names(UnicodeBlockNames.begin(), UnicodeBlockNames.end());
  EXPECT_EQ(names.size(), size_t{UnicodeBlockCount});
  EXPECT_STREQ(UnicodeBlockNames[ubHangulSyllables], "HangulSyllables");
  EXPECT_STREQ(UnicodeBlockNames[ubHalfwidthAndFullwidthForms], "HalfwidthAndFullwidthForms");
  // This block lies above 0xFFFF, where a single char16_t cannot reach, so its name is checked by
  // index and not through GetUnicodeBlock.
  EXPECT_STREQ(UnicodeBlockNames[96], "Tags");
}

TEST(UnicodeUtils, CommandLineParameters) {
  struct Case {
    std::u16string line;
    std::vector<std::u16string> params;
  };
  // The first token is the program and is not counted. Quotes join blanks into a parameter and
  // vanish, even inside a word: a"b c"d gives "ab cd". A quote left open runs to the end of the
  // line.
  const Case cases[] = {
      {u"prog.exe a b", {u"a", u"b"}},
      {u"\"C:\\Program Files\\prog.exe\" \"x y\" z", {u"x y", u"z"}},
      {u"prog \"\"a \"\" b", {u"a", u"b"}},  // empty quoted pairs before a parameter
      {u"prog a\"b c\"d", {u"ab cd"}},
      {u"prog \"open", {u"open"}},
      {u"prog   \t", {}},
      {u"prog", {}},
      {u"", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WideParamCount(&c.line), static_cast<int>(c.params.size()));
    for (size_t i = 0; i < c.params.size(); ++i) {
      EXPECT_EQ(WideParamStr(static_cast<int>(i) + 1, &c.line), c.params[i]);
    }
    // Asking for one parameter past the last gives an empty text, not an error.
    EXPECT_EQ(WideParamStr(static_cast<int>(c.params.size()) + 1, &c.line), u"");
  }
}

TEST(UnicodeUtils, ParamZeroIsTheModuleFileWhateverTheLine) {
  win::SetModuleFileNameOverride(u"C:\\Programs\\Lodestar\\lodestar.exe");
  const std::u16string line = u"lodestar /x";
  EXPECT_EQ(WideParamStr(0, &line), u"C:\\Programs\\Lodestar\\lodestar.exe");
  win::SetModuleFileNameOverride(std::nullopt);
  // Without a line argument both functions read the command line of the process, replaced here.
  // Both overrides are process-wide and must be taken back for later tests.
  win::SetCommandLineOverride(u"me \"first arg\" second");
  EXPECT_EQ(WideParamCount(), 2);
  EXPECT_EQ(WideParamStr(1), u"first arg");
  win::SetCommandLineOverride(std::nullopt);
  EXPECT_FALSE(WideParamStr(0).empty());
}

TEST(UnicodeUtils, TextDialogLayout) {
  // The text is cut from 300 to 255 characters, and the selection has to cover exactly what is
  // left.
  const TTextDialogLayout shown = MakeTextDialogLayout(u"Caption", std::u16string(300, u'x'));
  EXPECT_EQ(shown.Caption, u"Caption");
  EXPECT_EQ(shown.Text.size(), 255u);
  EXPECT_EQ(shown.SelLength, 255);
  EXPECT_EQ(shown.ButtonLeft, 230);
  EXPECT_EQ(shown.ButtonTop, shown.EditTop + shown.EditHeight + 15);
}

// The person at the screen sees the dialog, finds all of the text selected for copying,
// and closes it; each way of closing ends it.
class TextDialogTest : public ::testing::Test {
 protected:
  // The driver is shared by all tests in the process, so its state is reset before each test and
  // verified after it.
  void SetUp() override { UiDriver::Current().Reset(); }
  void TearDown() override { UiDriver::Current().VerifyDone(); }
};

TEST_F(TextDialogTest, ShowsTheTextSelectedAndClosesEveryWay) {
  const std::function<void(DialogPlayer&)> closers[] = {
      [](DialogPlayer& p) { p.Click(IDOK); },
      [](DialogPlayer& p) { p.PressEnter(); },
      [](DialogPlayer& p) { p.PressEscape(); },
      [](DialogPlayer& p) { p.Close(); },
  };
  for (const auto& close : closers) {
    // The checks inside the script count for nothing if the script never runs; this flag proves
    // that it did, for each way of closing.
    bool seen = false;
    UiDriver::Current().ExpectDialog(kTextDialogTemplate, [&](DialogPlayer& p) {
      seen = true;
      EXPECT_EQ(p.Text(0), "Serial number");
      EXPECT_EQ(p.Text(kTextDialogEdit), "ABCD-\xE9-1234");  // Windows-1252 on screen
      EXPECT_EQ(p.Text(IDOK), "OK");
      EXPECT_EQ(p.FocusId(), kTextDialogEdit);
      // Starting from -1 means a GetSel that writes nothing cannot pass. The text has 11
      // characters, so 0 to 11 is all of it.
      int start = -1, end = -1;
      static_cast<CEdit*>(CWnd::FromHandle(p.Hwnd())->GetDlgItem(kTextDialogEdit))
          ->GetSel(start, end);
      EXPECT_EQ(start, 0);
      EXPECT_EQ(end, 11);
      close(p);
      EXPECT_FALSE(p.IsOpen());
    });
    ShowTextDialog(u"Serial number", u"ABCD-\u00E9-1234");
    EXPECT_TRUE(seen);
  }
}

TEST_F(TextDialogTest, LongTextIsCutAndCannotGrowAndOtherScriptsShowAsQuestionMarks) {
  UiDriver::Current().ExpectDialog(kTextDialogTemplate, [](DialogPlayer& p) {
    // The 254 x's and the Chinese character make up the 255 characters kept, and "cut off" is
    // dropped. That character has no Windows-1252 byte and shows as "?".
    EXPECT_EQ(p.Text(kTextDialogEdit), std::string(254, 'x') + "?");
    p.Type(kTextDialogEdit, std::string(300, 'y'));  // the box holds at most 255
    EXPECT_EQ(p.Text(kTextDialogEdit).size(), 255u);
    p.Click(IDOK);
  });
  ShowTextDialog(u"Key", std::u16string(254, u'x') + u"\u4E2D" + u"cut off");
}

}  // namespace
