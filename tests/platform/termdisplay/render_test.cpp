// The terminal display in a real terminal (tmux): each control kind drawn by the showcase
// program and compared with the picture a person should see, then worked with keys and
// the mouse. The terminal is the size of the showcase's window, so the window fills it.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/support/tmux_session.h"

namespace {

using testsupport::ReversedTexts;
using testsupport::TmuxSession;
using testsupport::UnderlinedTexts;

class TerminalDisplay : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testsupport::HaveTmux()) GTEST_SKIP() << "no tmux";
  }
  // The showcase of `kind` in a terminal of cols x rows cells, once it is drawn.
  // `env`: variables for the showcase ("TERM=vt100 ").
  std::unique_ptr<TmuxSession> Show(const std::string& kind, int cols = 32, int rows = 8,
                                    const std::string& size = "",
                                    const std::string& env = "") const {
    auto tmux = std::make_unique<TmuxSession>(
        env + std::string(SHOWCASE_PROGRAM) + " " + kind + (size.empty() ? "" : " " + size), cols,
        rows);
    std::string screen;
    EXPECT_TRUE(tmux->WaitFor("Controls", &screen)) << screen;
    return tmux;
  }
};

// Waits until the texts shown reversed (underlined) are `want`; says what they were if not.
::testing::AssertionResult ShowsReversed(const TmuxSession& tmux, const std::string& want) {
  std::string screen;
  if (tmux.WaitUntil([&](const std::string& s) { return ReversedTexts(s) == want; }, &screen, true))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "reversed: \"" << ReversedTexts(screen) << "\"";
}

::testing::AssertionResult ShowsUnderlined(const TmuxSession& tmux, const std::string& want) {
  std::string screen;
  if (tmux.WaitUntil([&](const std::string& s) { return UnderlinedTexts(s) == want; }, &screen,
                     true))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "underlined: \"" << UnderlinedTexts(screen) << "\"";
}

struct Picture {
  const char* kind;
  const char* screen;
};

// One picture per kind of control: frame and caption, each control at its place.
const Picture kPictures[] = {
    {"static",
     "┌ Controls ────────────────────┐\n"
     "│Left text                     │\n"
     "│           Centred            │\n"
     "│                         Right│\n"
     "│A longer text broken          │\n"
     "│onto two rows                 │\n"
     "│                              │\n"
     "└──────────────────────────────┘\n"},
    {"group",
     "┌ Controls ────────────────────┐\n"
     "│┌ Group ─────────────────────┐│\n"
     "││                            ││\n"
     "││ inside                     ││\n"
     "││                            ││\n"
     "│└────────────────────────────┘│\n"
     "│                              │\n"
     "└──────────────────────────────┘\n"},
    {"edit",
     "┌ Controls ────────────────────┐\n"
     "│Haus und Hof                  │\n"
     "│                              │\n"
     "│line one                      │\n"
     "│line two                      │\n"
     "│line three                    │\n"
     "│                              │\n"
     "└──────────────────────────────┘\n"},
    {"buttons",
     "┌ Controls ────────────────────┐\n"
     "│<   OK   >  [ Cancel ]        │\n"
     "│                              │\n"
     "│[x] Check      [ ] Off        │\n"
     "│(*) One        ( ) Two        │\n"
     "│                              │\n"
     "│[ Owner  ]                    │\n"
     "└──────────────────────────────┘\n"},
    {"combo",
     "┌ Controls ────────────────────┐\n"
     "│Birne        [v]              │\n"
     "│Grün         [v]              │\n"
     "│                              │\n"
     "│                              │\n"
     "│                              │\n"
     "│                              │\n"
     "└──────────────────────────────┘\n"},
    {"list",
     "┌ Controls ────────────────────┐\n"
     "│eins             + Recht      │\n"
     "│zwei               - Handel   │\n"
     "│drei                          │\n"
     "│vier           v              │\n"
     "│                              │\n"
     "│                              │\n"
     "└──────────────────────────────┘\n"},
    {"progress",
     "┌ Controls ────────────────────┐\n"
     "│[######..................] 25%│\n"
     "│                              │\n"
     "│                              │\n"
     "│                              │\n"
     "│                              │\n"
     "│                              │\n"
     "└──────────────────────────────┘\n"},
    {"richtext",
     "┌ Controls ────────────────────┐\n"
     "│Haus house                    │\n"
     "│  das Heim                    │\n"
     "│                              │\n"
     "│                              │\n"
     "│                              │\n"
     "│                              │\n"
     "└──────────────────────────────┘\n"},
    {"captions",  // a caption longer than its cells takes the free cells beside it; a row
                  // of buttons is laid out again, a blank between two
     "┌ Controls ────────────────────┐\n"
     "│[Definition hinzufügen]       │\n"
     "│                              │\n"
     "│[ ] Erweiterte Kodierung      │\n"
     "│                              │\n"
     "│[Zusammenführen] [ Weiter ]   │\n"
     "│                              │\n"
     "└──────────────────────────────┘\n"},
    {"states",  // hidden: not drawn; disabled: dim; Windows-1252 shown as UTF-8
     "┌ Controls ────────────────────┐\n"
     "│                              │\n"
     "│[  Disabled  ]                │\n"
     "│€ 5, äöü ß                    │\n"
     "│                              │\n"
     "│                              │\n"
     "│                              │\n"
     "└──────────────────────────────┘\n"},
};

TEST_F(TerminalDisplay, EachKindOfControlAtItsPlace) {
  for (const Picture& picture : kPictures) {
    const auto tmux = Show(picture.kind);
    std::string screen;
    tmux->WaitFor(picture.screen, &screen);
    EXPECT_EQ(screen, picture.screen) << picture.kind;
  }
}

TEST_F(TerminalDisplay, AttributesShowSelectionFocusFieldsAndAccessKeys) {
  {
    // The selection of the focused edit; the edits' cells underlined as fields.
    const auto tmux = Show("edit");
    EXPECT_TRUE(ShowsReversed(*tmux, "und|"));
  }
  {
    // The fields of an entry text are underlined.
    const auto tmux = Show("richtext");
    EXPECT_TRUE(ShowsUnderlined(*tmux, "house|Heim|"));
  }
  {
    // Access keys underlined, in captions and in a disabled button alike.
    const auto tmux = Show("states");
    EXPECT_TRUE(ShowsUnderlined(*tmux, "D|"));
    const auto buttons = Show("buttons");
    EXPECT_TRUE(ShowsUnderlined(*buttons, "O|C|h|O|T|"));
  }
}

// The window's controls as the showcase printed them after Escape closed it.
// A tick box's caption longer than its cells, the next control right after it on its row:
// the boxes after it move right and the wide one gives up cells its text does not need;
// where no control can, the caption is cut a blank before the next one. Never does a
// caption run into a box.
TEST_F(TerminalDisplay, ATickBoxsCaptionGetsTheRoomOfItsRowOrStopsBeforeTheNextControl) {
  const auto tmux = Show("rowroom", 46, 8, "44 6");
  const std::string want =
      "┌ Controls ──────────────────────────────────┐\n"
      "│┌ Rows ────────────────────────────────────┐│\n"
      "││[ ] mit Prep (1) an [v] etwas         [v] ││\n"
      "││                                          ││\n"
      "││[ ] mit P a text that needs every cell    ││\n"
      "│└──────────────────────────────────────────┘│\n"
      "│                                            │\n"
      "└────────────────────────────────────────────┘\n";
  std::string screen;
  tmux->WaitFor(want, &screen);
  EXPECT_EQ(screen, want);
}

std::string ClosedWith(const TmuxSession& tmux) {
  tmux.SendKeys({"Escape"});
  std::string screen;
  EXPECT_TRUE(tmux.WaitFor("[exit 0]", &screen)) << screen;
  return screen;
}

TEST_F(TerminalDisplay, TabSpaceArrowsAndAccessKeysWorkTheButtons) {
  const auto tmux = Show("buttons");
  // The focus starts nowhere: Tab goes to OK, then Cancel, then the check box.
  tmux->SendKeys({"Tab"});
  EXPECT_TRUE(ShowsReversed(*tmux, "<   OK   >|"));
  tmux->SendKeys({"Tab", "Tab", "Space"});
  std::string screen;
  EXPECT_TRUE(tmux->WaitFor("[ ] Check", &screen)) << screen;
  // Shift-Tab comes back; Alt+T checks the radio button Two; Down in the group goes round.
  tmux->SendKeys({"BTab", "M-t"});
  EXPECT_TRUE(tmux->WaitFor("( ) One        (*) Two", &screen)) << screen;
  tmux->SendKeys({"Down"});
  EXPECT_TRUE(tmux->WaitFor("(*) One        ( ) Two", &screen)) << screen;
  const std::string closed = ClosedWith(*tmux);
  EXPECT_NE(closed.find("12 check \"C&heck\"\n"), std::string::npos) << closed;
  EXPECT_NE(closed.find("14 radio \"&One\" checked"), std::string::npos) << closed;
}

TEST_F(TerminalDisplay, TypingEditsTheFocusedEdit) {
  const auto tmux = Show("edit");
  // Typing replaces the selection; the arrows, Home, End and Delete move and delete.
  tmux->SendText("&");
  tmux->SendKeys({"Home", "Delete", "End", "Left", "BSpace"});
  tmux->SendText("f!");
  ASSERT_TRUE(tmux->WaitFor("aus & Hf!f")) << tmux->Screen();
  // Tab selects the next edit's whole text, the caret at its end; Home goes to the start of
  // that line, Up a line up, End to that line's end.
  tmux->SendKeys({"Tab", "Home", "Up", "End"});
  tmux->SendText(" 2");
  EXPECT_TRUE(tmux->WaitFor("line three 2")) << tmux->Screen();
  const std::string closed = ClosedWith(*tmux);
  EXPECT_NE(closed.find("10 edit \"aus & Hf!f\""), std::string::npos) << closed;
}

TEST_F(TerminalDisplay, ACharacterOutsideWindows1252LeavesTheEditAndSaysSo) {
  const auto tmux = Show("edit", 100, 8);
  // "Ł" has no Windows-1252 form: the edit keeps its text and its selection ("und"), and
  // the status line names the character; the next key takes the note away.
  tmux->SendText("\xC5\x81");
  std::string screen;
  ASSERT_TRUE(tmux->WaitForAll({"\"\xC5\x81\" cannot be typed here", "Haus und Hof"}, &screen))
      << screen;
  tmux->SendText("x");
  ASSERT_TRUE(tmux->WaitForGone("cannot be typed", &screen)) << screen;
  const std::string closed = ClosedWith(*tmux);
  EXPECT_NE(closed.find("10 edit \"Haus x Hof\""), std::string::npos) << closed;
}

TEST_F(TerminalDisplay, KeysTheTerminalLibraryDoesNotDecodeAreNotTyped) {
  // The terminal description is a vt100's: F12, Insert and Page Down of this terminal mean
  // nothing to it, and must not arrive as "[24~" and the like.
  const auto tmux = Show("edit", 32, 8, "", "TERM=vt100 ");
  tmux->SendKeys({"F12", "IC", "NPage"});
  tmux->SendText("x");
  std::string screen;
  ASSERT_TRUE(tmux->WaitFor("Haus x Hof", &screen)) << screen;
  const std::string closed = ClosedWith(*tmux);
  EXPECT_NE(closed.find("10 edit \"Haus x Hof\""), std::string::npos) << closed;
}

TEST_F(TerminalDisplay, HelpAndFilesToOpenGetANote) {
  const auto tmux = Show("requests", 60, 10, "40 6");
  std::string screen;
  // Help: the window it was asked from, never the topic's number or the help file's name.
  tmux->SendKeys({"M-h"});
  ASSERT_TRUE(tmux->WaitFor("No help text is installed for \"Controls\".", &screen)) << screen;
  EXPECT_EQ(screen.find("131563"), std::string::npos) << screen;
  EXPECT_EQ(screen.find(".chm"), std::string::npos) << screen;
  tmux->SendKeys({"Enter"});
  ASSERT_TRUE(tmux->WaitForGone("No help text", &screen)) << screen;
  // A program asked to open a file: the file is named.
  tmux->SendKeys({"M-v"});
  ASSERT_TRUE(
      tmux->WaitForAll({"C:\\Export\\words.dic", "Files are not opened at a terminal"}, &screen))
      << screen;
  tmux->SendKeys({"Escape"});
  ASSERT_TRUE(tmux->WaitForGone("words.dic", &screen)) << screen;
  ClosedWith(*tmux);
}

TEST_F(TerminalDisplay, MessageBoxesSpeakTheInterfaceLanguageAndEscapeDeclines) {
  const auto tmux = Show("messagebox", 40, 10, "", "SHOWCASE_UI=de ");
  std::string screen;
  tmux->SendKeys({"M-a"});
  ASSERT_TRUE(tmux->WaitFor("< Ja > [ Nein ] [ Abbrechen ]", &screen)) << screen;
  tmux->SendKeys({"Escape"});  // Cancel
  ASSERT_TRUE(tmux->WaitFor("answer 2", &screen)) << screen;
  // A box without Cancel: Escape answers No.
  tmux->SendKeys({"M-q"});
  ASSERT_TRUE(tmux->WaitFor("< Ja > [ Nein ]", &screen)) << screen;
  // The button Enter presses is in angle brackets, and they follow the arrow keys.
  tmux->SendKeys({"Right"});
  ASSERT_TRUE(tmux->WaitFor("[ Ja ] < Nein >", &screen)) << screen;
  tmux->SendKeys({"Escape"});
  ASSERT_TRUE(tmux->WaitFor("answer 7", &screen)) << screen;
}

TEST_F(TerminalDisplay, ComboBoxesOpenChooseAndTakeTyping) {
  const auto tmux = Show("combo");
  // F4 opens the list below the box; Down and Enter choose.
  tmux->SendKeys({"F4"});
  std::string screen;
  ASSERT_TRUE(tmux->WaitForAll({"│Apfel", "│Birne        [^]", "│Kirsche"}, &screen)) << screen;
  tmux->SendKeys({"Down", "Enter"});
  ASSERT_TRUE(tmux->WaitFor("│Kirsche      [v]", &screen)) << screen;
  // Up chooses in a closed list; the editable box takes typing.
  tmux->SendKeys({"Up", "Tab", "End"});
  tmux->SendText("e");
  const std::string closed = ClosedWith(*tmux);
  EXPECT_NE(closed.find("10 combo \"Birne\""), std::string::npos) << closed;
  EXPECT_NE(closed.find("11 combo \"Gr\xC3\xBCne\""), std::string::npos) << closed;
}

TEST_F(TerminalDisplay, AFocusedEditableComboShowsItsChosenText) {
  // Tab into the editable box chooses its whole text, which shows reversed as in an edit:
  // the focus shows where it went. Home leaves nothing chosen, only the caret.
  const auto tmux = Show("combo");
  EXPECT_TRUE(ShowsReversed(*tmux, "Birne|"));
  tmux->SendKeys({"Tab"});
  EXPECT_TRUE(ShowsReversed(*tmux, "Gr\xC3\xBCn|"));
  tmux->SendKeys({"Home"});
  EXPECT_TRUE(ShowsReversed(*tmux, ""));
  tmux->SendKeys({"BTab"});
  EXPECT_TRUE(ShowsReversed(*tmux, "Birne|"));
  ClosedWith(*tmux);
}

TEST_F(TerminalDisplay, ListBoxesMoveTheSelectionAndScroll) {
  const auto tmux = Show("list");
  tmux->SendKeys({"Down", "Down", "Down"});
  std::string screen;
  // "fünf" is chosen: the list scrolled one row, with marks above and below.
  ASSERT_TRUE(tmux->WaitForAll({"│zwei           ^", "│f\xC3\xBCnf           v"}, &screen))
      << screen;
  EXPECT_TRUE(ShowsReversed(*tmux, "f\xC3\xBCnf           |"));
  tmux->SendText("z");  // the first letter chooses
  const std::string closed = ClosedWith(*tmux);
  EXPECT_NE(closed.find("sel=1"), std::string::npos) << closed;
}

TEST_F(TerminalDisplay, TheButtonEnterPressesIsTheOneDrawnAsTheDefault) {
  const auto tmux = Show("buttons");
  std::string screen;
  // Nothing has the focus: Enter would press OK, the default.
  ASSERT_TRUE(tmux->WaitForAll({"<   OK   >  [ Cancel ]", "[ Owner  ]"}, &screen)) << screen;
  // Shift-Tab from nowhere reaches the last stop, the owner-drawn button: Enter presses it
  // now, and it is drawn so.
  tmux->SendKeys({"BTab"});
  ASSERT_TRUE(tmux->WaitForAll({"< Owner  >", "[   OK   ]  [ Cancel ]"}, &screen)) << screen;
  tmux->SendKeys({"Enter", "Tab"});
  EXPECT_TRUE(ShowsReversed(*tmux, "<   OK   >|"));
  const std::string closed = ClosedWith(*tmux);
  EXPECT_NE(closed.find("closed, pressed: 16 2\n"), std::string::npos) << closed;
}

TEST_F(TerminalDisplay, TwoEscapesTogetherCloseTheBoxAndThenTheWindow) {
  const auto tmux = Show("messagebox", 40, 10);
  tmux->SendKeys({"M-a"});
  std::string screen;
  ASSERT_TRUE(tmux->WaitFor("Save the changes?", &screen)) << screen;
  // Both Escapes in one write: the second comes within the time that makes Escape and a
  // letter Alt+letter, and is a key of its own all the same.
  tmux->SendText("\x1b\x1b");
  ASSERT_TRUE(tmux->WaitFor("[exit 0]", &screen)) << screen;
  EXPECT_NE(screen.find("answer 2"), std::string::npos) << screen;
  EXPECT_NE(screen.find("closed, pressed: 2\n"), std::string::npos) << screen;
}

TEST_F(TerminalDisplay, AFocusedListWithoutAChoiceShowsWhereTheFocusIs) {
  const auto tmux = Show("emptycombo");
  EXPECT_TRUE(ShowsReversed(*tmux, "             |"));
  // Tab on to Cancel; the label's access key brings the focus back to the list.
  tmux->SendKeys({"Tab"});
  EXPECT_TRUE(ShowsReversed(*tmux, "< Cancel >|"));
  tmux->SendKeys({"M-f"});
  EXPECT_TRUE(ShowsReversed(*tmux, "             |"));
  tmux->SendKeys({"Down"});
  EXPECT_TRUE(ShowsReversed(*tmux, "Apfel|"));
  const std::string closed = ClosedWith(*tmux);
  EXPECT_NE(closed.find("sel=0"), std::string::npos) << closed;
}

TEST_F(TerminalDisplay, AFocusedEditableComboWithoutTextShowsWhereTheFocusIs) {
  // Its field shows reversed, as a list's without a choice does; typing fills it.
  const auto tmux = Show("emptycombo");
  EXPECT_TRUE(ShowsReversed(*tmux, "             |"));
  tmux->SendKeys({"BTab"});
  EXPECT_TRUE(ShowsReversed(*tmux, "         |"));
  tmux->SendText("Rot");
  EXPECT_TRUE(ShowsReversed(*tmux, ""));
  const std::string closed = ClosedWith(*tmux);
  EXPECT_NE(closed.find("11 combo \"Rot\""), std::string::npos) << closed;
}

TEST_F(TerminalDisplay, TheMouseClicksControls) {
  const auto tmux = Show("buttons");
  tmux->Click(17, 3);  // "[ ] Off"
  std::string screen;
  ASSERT_TRUE(tmux->WaitFor("[x] Off", &screen)) << screen;
  tmux->Click(14, 1);  // Cancel closes the window
  ASSERT_TRUE(tmux->WaitFor("[exit 0]", &screen)) << screen;
  EXPECT_NE(screen.find("13 check \"Off\" checked"), std::string::npos) << screen;
}

// A paragraph wider than its control breaks at a blank onto the next row; a click on the
// second row puts the caret before the character clicked, and a typed letter goes there.
TEST_F(TerminalDisplay, ARichTextParagraphBreaksAtBlanksAndAClickFindsItsCharacter) {
  const auto tmux = Show("richwrap");
  std::string screen;
  ASSERT_TRUE(tmux->WaitForAll(
      {"│Haus house home building      │", "│dwelling residence            │"}, &screen))
      << screen;
  const auto [col, row] = testsupport::CellOf(screen, "residence");
  tmux->Click(col + 3, row);  // the "i"
  tmux->SendText("X");
  ASSERT_TRUE(tmux->WaitFor("dwelling resXidence", &screen)) << screen;
  // Up goes to the first row at the same column.
  tmux->SendKeys({"Up"});
  tmux->SendText("Y");
  ASSERT_TRUE(tmux->WaitFor("Haus house hoYme building", &screen)) << screen;
  tmux->SendKeys({"Escape"});
  ASSERT_TRUE(tmux->WaitFor("[exit 0]", &screen)) << screen;
}

TEST_F(TerminalDisplay, MessageBoxesShowTheirIconTextAndButtons) {
  const auto tmux = Show("messagebox", 40, 10);
  tmux->SendKeys({"M-a"});
  std::string screen;
  // The box whole: its frame, the icon and text, then the buttons.
  ASSERT_TRUE(tmux->WaitForAll({"┌ Showcase", "(?) Save the changes?", "< Yes > [ No ] [ Cancel ]"},
                               &screen))
      << screen;
  tmux->SendKeys({"n"});  // No, by its letter
  ASSERT_TRUE(tmux->WaitFor("answer 7", &screen)) << screen;
}

TEST_F(TerminalDisplay, AWindowLargerThanTheTerminalScrollsAndAResizeRedraws) {
  // 60 x 30 cells in a terminal of 32 x 8: the window starts at the corner, clipped.
  const auto tmux = Show("buttons", 32, 8, "60 30");
  std::string screen;
  ASSERT_TRUE(tmux->WaitFor("│<   OK   >  [ Cancel ]", &screen)) << screen;
  EXPECT_EQ(screen.rfind("┌ Controls", 0), 0u) << screen;
  // The cut edges say that more lies beyond them: the right column and the bottom row.
  const auto edgesMarked = [](const std::string& shown) {
    std::istringstream rows(shown);
    std::vector<std::string> lines;
    for (std::string line; std::getline(rows, line);) lines.push_back(line);
    if (lines.size() < 8) return false;
    for (std::size_t r = 0; r + 1 < 8; ++r)
      if (lines[r].size() < 3 || lines[r].compare(lines[r].size() - 3, 3, "›") != 0) return false;
    return lines[7].find("˅˅˅˅˅˅˅˅") != std::string::npos;
  };
  EXPECT_TRUE(tmux->WaitUntil(edgesMarked, &screen)) << screen;
  // The terminal grows: the window is drawn again, in the middle.
  tmux->Resize(70, 34);
  ASSERT_TRUE(tmux->WaitForAll({"    ┌ Controls", "    └─────"}, &screen)) << screen;
}

}  // namespace
