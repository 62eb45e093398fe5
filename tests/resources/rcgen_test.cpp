// The resource compiler: what a script turns into, and the errors that stop the build.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/classlib/winstyles.h"
#include "resources/rcgen/rcemit.h"
#include "resources/rcgen/rcparse.h"
#include "tests/platform/classlib/bmp_writer.h"
#include "tests/support/temp_folder.h"

namespace {

// Runs both stages under the name t.rc, which the expected error texts start with. ParseScript
// fills the Script and SortAndCheck then orders its tables and rejects duplicate numbers, so a
// ParseError from either stage reaches the caller.
rc::Script Parse(const std::string& text) {
  rc::Script s;
  rc::ParseScript(text, "t.rc", s);
  rc::SortAndCheck(s);
  return s;
}

TEST(RcParse, ControlStatementsGetTheirClassAndDefaultStyles) {
  const rc::Script s = Parse(R"(
5 DIALOG 1, 2, 30, 40
CAPTION "Cap"
BEGIN
  LTEXT "a", -1, 0, 0, 1, 1
  PUSHBUTTON "b", 10, 0, 0, 1, 1
  DEFPUSHBUTTON "c", 11, 0, 0, 1, 1, NOT WS_TABSTOP
  EDITTEXT 12, 0, 0, 1, 1, ES_MULTILINE | ES_WANTRETURN
  COMBOBOX 13, 0, 0, 1, 1, CBS_DROPDOWN | CBS_SORT
  LISTBOX 14, 0, 0, 1, 1, LBS_STANDARD
  AUTOCHECKBOX "d", 15, 0, 0, 1, 1
  GROUPBOX "e", 16, 0, 0, 1, 1
  CONTROL "f", 17, "SysListView32", 0x5 | WS_BORDER, 4, 5, 6, 7, WS_EX_CLIENTEDGE
  AUTORADIOBUTTON "g", 18, 0, 0, 1, 1, WS_GROUP
  AUTORADIOBUTTON "h", 19, 0, 0, 1, 1
  RADIOBUTTON "i", 20, 0, 0, 1, 1, WS_GROUP
  AUTORADIOBUTTON "j", 21, 0, 0, 1, 1, NOT WS_TABSTOP
END)");
  ASSERT_EQ(s.dialogs.size(), 1u);
  const rc::Dialog& d = s.dialogs[0];
  EXPECT_EQ(d.caption, "Cap");
  // The script has no STYLE statement, so the caption bits can only come from CAPTION.
  EXPECT_TRUE(d.style & WS_CAPTION);
  struct Case {
    int id;
    const char* cls;
    std::uint32_t style;
  };
  // Styles are compared whole, so a missing default bit fails as surely as an extra one. NOT
  // removes a default: control 11 loses the WS_TABSTOP that control 10 keeps. LISTBOX and CONTROL
  // get no tab stop of their own.
  const Case cases[] = {
      {-1, "Static", WS_CHILD | WS_VISIBLE | SS_LEFT | WS_GROUP},
      {10, "Button", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON | WS_TABSTOP},
      {11, "Button", WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON},
      {12, "Edit", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_MULTILINE | ES_WANTRETURN},
      {13, "ComboBox", WS_CHILD | WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWN | CBS_SORT},
      {14, "ListBox", WS_CHILD | WS_VISIBLE | LBS_STANDARD},
      {15, "Button", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX | WS_TABSTOP},
      {16, "Button", WS_CHILD | WS_VISIBLE | BS_GROUPBOX},
      {17, "SysListView32", WS_CHILD | WS_VISIBLE | 0x5 | WS_BORDER},
      // Radio buttons are tab stops unless the statement takes it away: the dialog
      // keyboard enters their group at its checked button.
      {18, "Button", WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP},
      {19, "Button", WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON | WS_TABSTOP},
      {20, "Button", WS_CHILD | WS_VISIBLE | BS_RADIOBUTTON | WS_TABSTOP | WS_GROUP},
      {21, "Button", WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON},
  };
  // The count must match before the loop, which uses one index for both lists. The cases therefore
  // stand in the order of the statements in the script.
  ASSERT_EQ(d.controls.size(), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(d.controls[i].id, cases[i].id);
    EXPECT_EQ(d.controls[i].className, cases[i].cls);
    EXPECT_EQ(d.controls[i].style, cases[i].style);
  }
  // Index 8 is the CONTROL statement, the ninth in the script. Its rectangle is 4, 5, 6, 7, so x
  // and cy check both ends of it, and the extended style is the value after it.
  EXPECT_EQ(d.controls[8].exStyle, WS_EX_CLIENTEDGE);
  EXPECT_EQ(d.controls[8].x, 4);
  EXPECT_EQ(d.controls[8].cy, 7);
}

TEST(RcParse, TextsBecomeWindows1252WithEscapes) {
  const rc::Script s =
      Parse("STRINGTABLE BEGIN 1 \"\xC3\xA4\xE2\x82\xAC\" 2, \"a\"\"b\\n\\\\\" END");
  ASSERT_EQ(s.strings.size(), 2u);
  EXPECT_EQ(s.strings[0].text, "\xE4\x80");
  EXPECT_EQ(s.strings[1].text, "a\"b\n\\");
}

TEST(RcParse, CaptionGivesATitleBarWhereverStyleStands) {
  for (const char* script : {"5 DIALOG 0,0,1,1\nCAPTION \"x\"\nSTYLE WS_POPUP\nBEGIN END",
                             "5 DIALOG 0,0,1,1\nSTYLE WS_POPUP\nCAPTION \"x\"\nBEGIN END"}) {
    SCOPED_TRACE(script);
    const rc::Script s = Parse(script);
    ASSERT_EQ(s.dialogs.size(), 1u);
    // Equality shows that neither statement overwrites the other: a STYLE that comes after CAPTION
    // must keep the caption bits already set.
    EXPECT_EQ(s.dialogs[0].style, WS_POPUP | WS_CAPTION);
  }
  // Without CAPTION an explicit STYLE stands alone, with no default bits added to it.
  EXPECT_EQ(Parse("5 DIALOG 0,0,1,1 STYLE WS_POPUP BEGIN END").dialogs[0].style, WS_POPUP);
}

TEST(RcParse, TablesAreSortedByNumber) {
  const rc::Script s =
      Parse("STRINGTABLE BEGIN 30 \"c\" 10 \"a\" END STRINGTABLE BEGIN 20 \"b\" END");
  // Both STRINGTABLE blocks feed one table, so 20 from the second block must land between 10 and
  // 30 from the first.
  ASSERT_EQ(s.strings.size(), 3u);
  EXPECT_EQ(s.strings[0].id, 10u);
  EXPECT_EQ(s.strings[1].id, 20u);
  EXPECT_EQ(s.strings[2].id, 30u);
}

TEST(RcParse, MenusNestPopups) {
  const rc::Script s = Parse(R"(
#define IDM 7
IDM MENU
BEGIN
  POPUP "P"
  BEGIN
    MENUITEM "A", 100, CHECKED
    MENUITEM SEPARATOR
    POPUP "Q", GRAYED
    BEGIN
      MENUITEM "B", 101, GRAYED
    END
  END
END)");
  ASSERT_EQ(s.menus.size(), 1u);
  EXPECT_EQ(s.menus[0].id, 7u);
  // The use of at() makes a missing item throw and fail the test instead of reading past the end.
  // The reference points into s, which outlives it.
  const rc::MenuItem& p = s.menus[0].items.at(0);
  EXPECT_EQ(p.flags, MF_POPUP);
  ASSERT_EQ(p.children.size(), 3u);
  EXPECT_EQ(p.children[0].flags, MF_CHECKED);
  EXPECT_EQ(p.children[1].flags, MF_SEPARATOR);
  // An option on a nested POPUP is added to MF_POPUP and does not replace it.
  EXPECT_EQ(p.children[2].flags, MF_POPUP | MF_GRAYED);
  EXPECT_EQ(p.children[2].children.at(0).id, 101u);
}

// Every malformed script names the line at fault.
TEST(RcParse, MalformedScriptsReportTheirLine) {
  struct Case {
    const char* script;
    const char* message;  // expected prefix "t.rc:<line>: ..."
  };
  const Case cases[] = {
      {"STRINGTABLE\nBEGIN\n1 \"a\n END", "t.rc:3: text is not closed"},
      {"STRINGTABLE\nBEGIN\n1 \"a\"\n", "t.rc:4: STRINGTABLE is not closed by END"},
      {"5 DIALOG 0,0,1,1\nBEGIN\n  BUTTONX \"a\", 1, 0,0,1,1\nEND", "t.rc:3: unknown control"},
      {"5 DIALOG 0,0,1,1\nBEGIN\n  EDITTEXT 1, 0, 0, 1\nEND", "t.rc:4: expected ','"},
      {"5 DIALOG 0,0,1,1\nSTYLE WS_CHILD | WS_NONSENSE\nBEGIN END",
       "t.rc:2: unknown name WS_NONSENSE"},
      {"\n\n/* open", "t.rc:3: comment is not closed"},
      {"#include \"x.h\"", "t.rc:1: unsupported directive #include"},
      {"#define A\n", "t.rc:1: #define A needs a number"},
      {"5 CURSOR \"x.cur\"", "t.rc:1: expected DIALOG, DIALOGEX, MENU, BITMAP or ICON"},
      {"70000 MENU BEGIN END", "t.rc:1: resource number out of range"},
      {"STRINGTABLE BEGIN\n1 \"\xE4\" END", "t.rc:2: text holds a character without"},
      {"STRINGTABLE BEGIN\n1 \"\xE2\x82\xAA\" END", "t.rc:2: text holds a character without"},
      {"STRINGTABLE BEGIN 1 \"a\\q\" END", "t.rc:1: unknown escape"},
      {"1 MENU BEGIN\nPOPUP \"a\" BEGIN\nMENUITEM \"b\"\nEND END", "t.rc:4: expected ','"},
      {"UNKNOWN 1", "t.rc:1: unknown statement or name UNKNOWN"},
      {"STRINGTABLE BEGIN\n(((((1)))) \"a\" END", "t.rc:2: expected ')'"},
  };
  // A runaway nesting of signs or parentheses is reported, not followed down the stack.
  for (const std::string open : {"(", "-"}) {
    std::string script = "STRINGTABLE BEGIN\n";
    // A long run of minus signs before 1 would otherwise be a valid expression, so only a depth
    // limit can reject it. For parentheses the depth must be reported before the missing closing
    // ones are noticed.
    for (int i = 0; i < 100000; ++i) script += open;
    try {
      Parse(script + "1 \"a\" END");
      // ADD_FAILURE records the failure and lets the loop go on to the next case, where FAIL would
      // leave the test.
      ADD_FAILURE() << "accepted";
    } catch (const rc::ParseError& e) {
      EXPECT_EQ(std::string(e.what()).rfind("t.rc:2: expression nested too deeply", 0), 0u)
          << e.what();
    }
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    try {
      Parse(c.script);
      ADD_FAILURE() << "accepted";
    } catch (const rc::ParseError& e) {
      // Searching backwards from position 0 can match only at the start, so this is a prefix test
      // and the rest of the message is free to vary.
      EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
    }
  }
}

TEST(RcParse, DuplicateNumbersNameBothPlaces) {
  rc::Script s;
  rc::ParseScript("STRINGTABLE BEGIN\n 5 \"a\"\nEND", "de.rc", s);
  rc::ParseScript("\nSTRINGTABLE BEGIN\n\n 5 \"b\"\nEND", "en.rc", s);
  try {
    rc::SortAndCheck(s);
    FAIL() << "accepted";
  } catch (const rc::ParseError& e) {
    EXPECT_STREQ(e.what(), "en.rc:4: string 5 is already defined at de.rc:2");
  }
}

TEST(RcEmit, EscapesBytesThatCannotStandInALiteral) {
  rc::Script s;
  // The literal is split before the 1 because a hex escape takes every hex digit that follows, and
  // \xA41 would be read as one escape.
  rc::ParseScript(
      "STRINGTABLE BEGIN 1 \"a\\\"?\xC3\xA4"
      "1\" END",
      "t.rc", s);
  // In the row expected below, 5 is the number of bytes in the text (a, quote, question mark, E4
  // and 1), not of characters in the escaped source. An octal escape ends after three digits, so
  // \344 leaves the 1 alone.
  const std::string code = rc::EmitModule(s, "m", "Fn");
  // 0xE4 is followed by '1': an octal escape keeps them apart.
  EXPECT_NE(code.find(R"({1u, "a\"\077\3441", 5})"), std::string::npos) << code;
  EXPECT_NE(code.find("const ResourceModule& Fn()"), std::string::npos);
}

}  // namespace

namespace {

// Bitmaps are files beside the script; the script's own path decides where they are found.
class RcBitmap : public ::testing::Test {
 protected:
  // Unlike Parse, this passes a real path in the temporary folder, since file names in the script
  // are looked up relative to it.
  rc::Script ParseFile(const std::string& script) {
    rc::Script s;
    rc::ParseScript(script, temp_.Native("t.rc"), s);
    rc::SortAndCheck(s);
    return s;
  }
  // Binary mode keeps the bytes unchanged. The stream is a temporary that closes at the end of the
  // statement, so the file is complete before a script reads it.
  void Write(const std::string& name, const std::string& bytes) {
    std::ofstream(temp_.Native(name), std::ios::binary) << bytes;
  }
  // Gives the message of the ParseError, or an empty text when the script is accepted. Callers
  // search for a non-empty text, so an accepted script fails their check.
  std::string Error(const std::string& script) {
    try {
      ParseFile(script);
    } catch (const rc::ParseError& e) {
      return e.what();
    }
    return "";
  }
  testsupport::TempFolder temp_{"rcgen_bitmap"};
};

TEST_F(RcBitmap, ReadsTheFileAndEmitsItsBytes) {
  const std::string bmp = bmptest::WriteBmp(2, {{0xFF0000, 0x00FF00}});
  Write("one.bmp", bmp);
  // The folder must exist before the next write, because an output stream does not create folders.
  std::filesystem::create_directories(temp_.path() / "sub");
  Write("sub/two.bmp", bmp);
  const rc::Script s = ParseFile(
      "#define IDB 20002\nIDB BITMAP \"one.bmp\"\n20001 BITMAP "
      "DISCARDABLE \"sub/two.bmp\"");
  ASSERT_EQ(s.bitmaps.size(), 2u);
  // Sorting puts 20001 first although the script names it second, so index 1 below is 20002, read
  // from one.bmp.
  EXPECT_EQ(s.bitmaps[0].id, 20001u);
  EXPECT_EQ(s.bitmaps[1].bytes, bmp);
  EXPECT_EQ(s.filesRead.size(), 2u);
  const std::string code = rc::EmitModule(s, "m", "M");
  // A row holds the number, an array name built from that number, and the size in bytes.
  EXPECT_NE(code.find("{20001u, bitmapBytes20001, " + std::to_string(bmp.size()) + "}"),
            std::string::npos);
  EXPECT_NE(code.find("bitmaps, 2};"), std::string::npos);
}

TEST_F(RcBitmap, MissingDamagedOrRepeatedBitmapsStopTheBuild) {
  std::string bad = bmptest::WriteBmp(2, {{0, 0}});
  // Offset 28 is the bits-per-pixel field of a bitmap: 14 bytes of file header plus 14 into the
  // info header. Setting it to 8 leaves a readable file of an unsupported depth, which the last
  // check expects to be refused with a mention of 24 bits.
  bmptest::Put16(bad, 28, 8);
  Write("bad.bmp", bad);
  Write("good.bmp", bmptest::WriteBmp(1, {{0}}));
  struct Case {
    const char* script;
    const char* error;
  };
  const Case cases[] = {
      {"1 BITMAP \"nowhere.bmp\"", "t.rc:1: bitmap"},
      {"\n1 BITMAP \"bad.bmp\"", "t.rc:2: bitmap"},
      {"1 BITMAP \"\"", "needs a file name"},
      {"1 BITMAP nofile", "expected a quoted text"},
      {"1 BITMAP \"good.bmp\"\n1 BITMAP \"good.bmp\"", "bitmap 1 is already defined"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    const std::string error = Error(c.script);
    // The message begins with the script's full temporary path, so the expected text is searched
    // for anywhere and not only at the start.
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
  EXPECT_NE(Error("1 BITMAP \"bad.bmp\"").find("24 bits"), std::string::npos);
}

// An icon file of one 16 by 16 image whose bytes are only counted.
std::string IconFile() {
  // The bytes are given as a list because a string built from a literal would end at the first
  // zero.
  std::string ico = {0, 0, 1, 0, 1, 0};                                    // icon, one image
  // The image starts at 22 because the header takes 6 bytes and this one entry 16. With the 4
  // image bytes the file has 26, the size expected in the emitted row.
  ico += std::string{16, 16, 0, 0, 1, 0, 32, 0, 4, 0, 0, 0, 22, 0, 0, 0};  // 4 bytes at 22
  ico += "\x01\x02\x03\x04";
  return ico;
}

using RcIcon = RcBitmap;

TEST_F(RcIcon, ReadsTheFileAndEmitsItsBytesAfterTheStringFallback) {
  Write("arrow.ico", IconFile());
  const rc::Script s = ParseFile("535 ICON \"arrow.ico\"");
  ASSERT_EQ(s.icons.size(), 1u);
  EXPECT_EQ(s.icons[0].bytes, IconFile());
  const std::string code = rc::EmitModule(s, "m", "M");
  EXPECT_NE(code.find("{535u, iconBytes535, 26}"), std::string::npos) << code;
  // The initialiser is positional, so once icons are emitted the field before them needs a nullptr
  // to hold its place. Without icons it can end at the bitmaps, as the bitmap test expects.
  EXPECT_NE(code.find(", nullptr, icons, 1};"), std::string::npos) << code;
}

TEST_F(RcIcon, MissingOrDamagedIconsStopTheBuild) {
  std::string bad = IconFile();
  // Byte 2 is the low byte of the type field, where 1 means icon. The rest of the file stays
  // valid, so the type alone must cause the refusal.
  bad[2] = 2;  // a cursor file
  Write("bad.ico", bad);
  Write("good.ico", IconFile());
  const std::pair<const char*, const char*> cases[] = {
      {"1 ICON \"nowhere.ico\"", "t.rc:1: icon"},
      {"\n1 ICON \"bad.ico\"", "not an icon file"},
      {"1 ICON \"\"", "needs a file name"},
      {"1 ICON \"good.ico\"\n1 ICON \"good.ico\"", "icon 1 is already defined"},
  };
  for (const auto& [script, expected] : cases) {
    SCOPED_TRACE(script);
    // Error runs a second time only to print the message, and each run parses into a fresh Script,
    // so no duplicate arises from the repetition.
    EXPECT_NE(Error(script).find(expected), std::string::npos) << Error(script);
  }
}

}  // namespace
