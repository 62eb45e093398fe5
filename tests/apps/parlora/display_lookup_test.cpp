// The look-up window and the entry text at a real terminal (tmux), as a person reads and
// works them: the window at the terminal's size, entry text that scrolls, subject areas
// with their ticks, Edit on an entry only the demo holds, the mouse in the entry, an entry
// that someone else is editing, and keys that never edit the shown entry. Each test has
// its own user folder and reads what was stored back with `parlora look`.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "parlorarun.h"
#include "tests/support/temp_folder.h"
#include "tests/support/tmux_session.h"

namespace {

using testsupport::CellOf;
using testsupport::ReversedTexts;
using testsupport::ScreenRow;
using testsupport::TmuxSession;

class ParloraLookupDisplay : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testsupport::HaveTmux()) GTEST_SKIP() << "no tmux";
  }

  // The program with its user folder, options and the English interface.
  std::string Program() const {
    return "XDG_CONFIG_HOME=" + folder_.Native("config") + " " + PARLORA_PROGRAM + " --user-dict " +
           folder_.Native("user.lxd") + " --ui en ";
  }
  std::string Parlora() const { return "cd " + folder_.Native() + " && " + Program(); }

  // parlora with these arguments in a terminal of cols x rows cells.
  std::unique_ptr<TmuxSession> Start(const std::string& args, int cols = 80, int rows = 24) const {
    return std::make_unique<TmuxSession>(Parlora() + args, cols, rows);
  }

  // A command through pipes, nobody at the terminal; its standard output.
  std::string Run(const std::string& args, const std::string& input = "") const {
    const std::string out = folder_.Native("run.txt");
    const std::string command = "cd " + folder_.Native() + " && printf '" + input + "' | " +
                                Program() + args + " >" + out + " 2>&1";
    std::system(command.c_str());
    return parloratest::ReadFile(out);
  }

  // Your dictionary gets Tisch with `count` translations: an entry longer than any screen.
  void ImportLongEntry(int count) const {
    {
      std::ofstream words(folder_.Native("long.txt"));
      for (int i = 1; i <= count; ++i)
        words << "Tisch@@@table" << (i < 10 ? "0" : "") << i << "@@@n\n";
    }
    const std::string command =
        "cd " + folder_.Native() + " && XDG_CONFIG_HOME=" + folder_.Native("config") + " " +
        PARLORA_PROGRAM + " --ui en import long.txt --dict user.lxd --run >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
  }

  testsupport::TempFolder folder_{"parlora-lookup-display"};
};

// The window's frame: the row that holds its caption.
std::string FrameTop(const std::string& screen) {
  return ScreenRow(screen, CellOf(screen, "Dictionary").second);
}

// Waits until the focus shows on the control whose text, shown reversed, is `want`: a
// screen drawn in part shows a row in part, two controls reversed or none, never `want`
// alone. Says where the focus showed if it did not.
::testing::AssertionResult FocusIs(const TmuxSession& tmux, const std::string& want) {
  std::string screen;
  if (tmux.WaitUntil([&want](const std::string& s) { return ReversedTexts(s) == want + "|"; },
                     &screen, true))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "reversed: \"" << ReversedTexts(screen) << "\"";
}

// The whole window: the entry and, on the last row inside the frame, the buttons.
bool LookupShown(const std::string& screen, int buttonsRow) {
  return screen.find("building noun") != std::string::npos &&
         ScreenRow(screen, buttonsRow).find("Show word list]") != std::string::npos;
}

TEST_F(ParloraLookupDisplay, TheWindowTakesTheTerminalsSizeAndFollowsItsResizes) {
  const auto tmux = Start("lookup Haus", 80, 24);
  std::string screen;
  ASSERT_TRUE(tmux->WaitUntil([](const std::string& s) { return LookupShown(s, 22); }, &screen))
      << screen;
  // The frame spans the terminal; the entry's lines are whole, the list beside them.
  EXPECT_EQ(CellOf(screen, "\xE2\x94\x8C Dictionary"), std::make_pair(0, 0)) << screen;
  EXPECT_EQ(FrameTop(screen).substr(FrameTop(screen).size() - 3), "\xE2\x94\x90") << screen;
  EXPECT_NE(screen.find("Haus noun das; pl.: H\xC3\xA4user Description: Geb\xC3\xA4ude"),
            std::string::npos)
      << screen;
  EXPECT_NE(ScreenRow(screen, 22).find("\xE2\x94\x82"), std::string::npos) << screen;
  // The picture buttons' captions are whole, a blank between two.
  EXPECT_NE(ScreenRow(screen, 22).find("<Edit (B)> [Idioms...] [Copy (K)] [Help] [Show word list]"),
            std::string::npos)
      << screen;

  // A redraw after a resize need not go from the top down: the wait is for each part read.
  tmux->Resize(120, 40);
  ASSERT_TRUE(tmux->WaitUntil(
      [](const std::string& s) {
        return ScreenRow(s, 39).rfind("\xE2\x94\x94", 0) == 0 &&
               CellOf(s, "\xE2\x94\x8C Dictionary") == std::make_pair(0, 0) &&
               CellOf(FrameTop(s), "\xE2\x94\x90").first == 119 &&
               s.find("building noun") != std::string::npos &&
               ScreenRow(s, 38).find("Copy") != std::string::npos;
      },
      &screen))
      << screen;
  EXPECT_EQ(CellOf(screen, "\xE2\x94\x8C Dictionary"), std::make_pair(0, 0)) << screen;
  EXPECT_EQ(CellOf(FrameTop(screen), "\xE2\x94\x90").first, 119) << screen;
  EXPECT_NE(screen.find("building noun"), std::string::npos) << screen;
  // The buttons moved down with the window's lower edge.
  EXPECT_NE(ScreenRow(screen, 38).find("Copy"), std::string::npos) << screen;

  tmux->Resize(80, 24);
  ASSERT_TRUE(tmux->WaitUntil(
      [](const std::string& s) {
        return ScreenRow(s, 23).rfind("\xE2\x94\x94", 0) == 0 &&
               s.find("building noun") != std::string::npos;
      },
      &screen))
      << screen;
  EXPECT_NE(screen.find("building noun"), std::string::npos) << screen;
  tmux->SendKeys({"Escape"});
  ASSERT_TRUE(tmux->WaitFor("[exit 0]", &screen)) << screen;
}

// The picture buttons show captions in the interface's language (with the form's access
// keys); the word-list button is named for what it does, and does it: the list opens
// beside the entry, from the word.
TEST_F(ParloraLookupDisplay, ThePictureButtonsSpeakTheInterfacesLanguage) {
  const auto tmux = Start("lookup Haus", 100, 24);
  std::string screen;
  ASSERT_TRUE(tmux->WaitUntil([](const std::string& s) { return LookupShown(s, 22); }, &screen))
      << screen;
  const std::string buttons = ScreenRow(screen, 22);
  EXPECT_NE(buttons.find("<Edit (B)> [Idioms...] [Copy (K)] [Help] [Show word list]"),
            std::string::npos)
      << screen;
  for (const char* german : {"Bearbeiten", "Kopieren", "Hilfe", "Button1"})
    EXPECT_EQ(screen.find(german), std::string::npos) << german << "\n" << screen;
  const auto [col, row] = CellOf(screen, "Show word list");
  tmux->Click(col + 1, row);
  ASSERT_TRUE(tmux->WaitFor("Do not show word list", &screen)) << screen;
  // The search word stays, the entry too, and the list starts at the word.
  EXPECT_EQ(ScreenRow(screen, 1).rfind("\xE2\x94\x82Haus ", 0), 0u) << screen;
  EXPECT_NE(screen.find("building noun"), std::string::npos) << screen;
  EXPECT_EQ(screen.find("Abend"), std::string::npos) << screen;
  EXPECT_NE(ScreenRow(screen, 2).find("Haus"), std::string::npos) << screen;
  const auto [hideCol, hideRow] = CellOf(screen, "Do not show word list");
  tmux->Click(hideCol + 1, hideRow);
  ASSERT_TRUE(tmux->WaitForGone("Do not show word list", &screen)) << screen;
  // From the keyboard: Tab to the button and Space. The button gives the search field the
  // focus, and the Space does not go on into it (it would replace the word). Each Tab is
  // taken once its focus shows.
  ASSERT_TRUE(FocusIs(*tmux, "Haus"));
  for (const char* next : {"all dictionaries", "<Edit (B)>", "<Idioms...>", "<Copy (K)>", "<Help>",
                           "<Show word list>"}) {
    tmux->SendKeys({"Tab"});
    ASSERT_TRUE(FocusIs(*tmux, next));
  }
  tmux->SendKeys({"Space"});
  ASSERT_TRUE(tmux->WaitFor("Do not show word list", &screen)) << screen;
  EXPECT_EQ(ScreenRow(screen, 1).rfind("\xE2\x94\x82Haus ", 0), 0u) << screen;
  EXPECT_EQ(screen.find("Abend"), std::string::npos) << screen;
  EXPECT_NE(screen.find("building noun"), std::string::npos) << screen;
  tmux->SendKeys({"Escape"});
  ASSERT_TRUE(tmux->WaitFor("[exit 0]", &screen)) << screen;
}

// In a locale whose character set is not UTF-8 the letters beyond ASCII are spelt plainly
// and the indent's no-break spaces are blanks: nothing shows as '?'.
TEST_F(ParloraLookupDisplay, ALocaleWithoutUtf8SpellsLettersPlainly) {
  TmuxSession tmux("cd " + folder_.Native() + " && LC_ALL=C " + Program() + "lookup Haus", 100, 24);
  std::string screen;
  // Each row whole: a row can show in part, its right edge last.
  EXPECT_TRUE(tmux.WaitUntil(
      [](const std::string& s) {
        for (int r = 1; r < 23; ++r)
          if (ScreenRow(s, r).empty() || ScreenRow(s, r).back() != '|') return false;
        return LookupShown(s, 22);
      },
      &screen))
      << screen;
  EXPECT_NE(screen.find("pl.: Haeuser"), std::string::npos) << screen;
  EXPECT_NE(screen.find("Gebaeude"), std::string::npos) << screen;
  EXPECT_EQ(screen.find('?'), std::string::npos) << screen;
  // The frame keeps its right edge on every row.
  for (int r = 1; r < 23; ++r) EXPECT_EQ(ScreenRow(screen, r).back(), '|') << r << "\n" << screen;
  tmux.SendKeys({"Escape"});
  ASSERT_TRUE(tmux.WaitFor("[exit 0]", &screen)) << screen;
}

TEST_F(ParloraLookupDisplay, HelpSaysNoHelpTextIsInstalledForTheWindow) {
  const auto tmux = Start("lookup Haus");
  std::string screen;
  ASSERT_TRUE(tmux->WaitFor("building noun", &screen)) << screen;
  tmux->SendKeys({"F1"});
  ASSERT_TRUE(tmux->WaitFor("No help text is installed for \"Dictionary\"", &screen)) << screen;
  tmux->SendKeys({"Enter"});
  ASSERT_TRUE(tmux->WaitForGone("No help text", &screen)) << screen;
  tmux->SendKeys({"Escape"});
  ASSERT_TRUE(tmux->WaitFor("[exit 0]", &screen)) << screen;
}

TEST_F(ParloraLookupDisplay, TheEntryTextScrollsWithPageDownEndAndHome) {
  ImportLongEntry(40);
  const auto tmux = Start("lookup Tisch", 80, 24);
  std::string screen;
  ASSERT_TRUE(tmux->WaitFor("table01", &screen)) << screen;
  EXPECT_EQ(screen.find("table40"), std::string::npos) << screen;
  // Into the entry text (its click puts the caret there), then a page down.
  const auto [col, row] = CellOf(screen, "table01");
  tmux->Click(col, row);
  tmux->SendKeys({"PageDown"});
  // The next page whole: the first row goes before the rows below it are drawn.
  ASSERT_TRUE(tmux->WaitUntil(
      [](const std::string& s) {
        return s.find("table01") == std::string::npos && s.find("table2") != std::string::npos;
      },
      &screen))
      << screen;
  tmux->SendKeys({"End"});
  ASSERT_TRUE(tmux->WaitFor("table40", &screen)) << screen;
  tmux->SendKeys({"Home"});
  ASSERT_TRUE(tmux->WaitUntil(
      [](const std::string& s) {
        return s.find("table01") != std::string::npos && s.find("table40") == std::string::npos;
      },
      &screen))
      << screen;
  tmux->SendKeys({"Escape"});
  ASSERT_TRUE(tmux->WaitFor("[exit 0]", &screen)) << screen;
}

TEST_F(ParloraLookupDisplay, TheEditorKeepsTheChosenFieldInView) {
  ImportLongEntry(40);
  const auto tmux = Start("edit Tisch", 100, 30);
  std::string screen;
  ASSERT_TRUE(tmux->WaitFor("Edit Dictionary Entry", &screen)) << screen;
  EXPECT_EQ(screen.find("table40"), std::string::npos) << screen;
  // End chooses the last field, PageUp a field a page higher, Home the headword.
  tmux->SendKeys({"End"});
  // The chosen field shows reversed: one field alone once the screen is drawn whole.
  const auto oneChosen = [](const std::string& s) {
    const std::string chosen = ReversedTexts(s);
    return std::count(chosen.begin(), chosen.end(), '|') == 1;
  };
  ASSERT_TRUE(tmux->WaitUntil(
      [&](const std::string& s) {
        const std::string text = testsupport::PlainText(s);
        return oneChosen(s) && text.find("table40") != std::string::npos &&
               text.find("table01") == std::string::npos;
      },
      &screen, true))
      << testsupport::PlainText(screen);
  const std::string last = ReversedTexts(screen);
  tmux->SendKeys({"PageUp"});
  ASSERT_TRUE(tmux->WaitUntil(
      [&](const std::string& s) { return oneChosen(s) && ReversedTexts(s) != last; }, &screen,
      true))
      << testsupport::PlainText(screen);
  EXPECT_EQ(testsupport::ReversedTexts(screen).find("table40"), std::string::npos) << screen;
  tmux->SendKeys({"Home"});
  ASSERT_TRUE(tmux->WaitUntil(
      [](const std::string& s) {
        return ReversedTexts(s) == "Tisch|" &&
               testsupport::PlainText(s).find("table01") != std::string::npos;
      },
      &screen, true))
      << testsupport::PlainText(screen);
  // Going right from the headword walks down the entry; the chosen field stays in view.
  for (int i = 0; i < 60; ++i) tmux->SendKeys({"Right"});
  ASSERT_TRUE(tmux->WaitUntil(
      [&](const std::string& s) {
        return oneChosen(s) && ReversedTexts(s) != "Tisch|" &&
               testsupport::PlainText(s).find("table01") == std::string::npos;
      },
      &screen, true))
      << testsupport::PlainText(screen);
  const std::string chosen = ReversedTexts(screen);
  tmux->SendKeys({"Escape"});
  ASSERT_TRUE(tmux->WaitFor("[exit 0]", &screen)) << screen;
  EXPECT_FALSE(chosen.empty());
}

TEST_F(ParloraLookupDisplay, SubjectAreaTicksShowAndChangeWithSpaceAndClick) {
  const auto tmux = Start("edit Haus", 100, 40);
  std::string screen;
  ASSERT_TRUE(tmux->WaitFor("Copy the entry into your dictionary", &screen)) << screen;
  tmux->SendKeys({"Enter"});
  ASSERT_TRUE(tmux->WaitFor("Edit Dictionary Entry", &screen)) << screen;
  for (int i = 0; i < 5; ++i) tmux->SendKeys({"Right"});
  tmux->SendKeys({"Enter"});
  // The tree as drawn: an expand mark, a tick box and the name; "building" is in Bauwesen.
  ASSERT_TRUE(tmux->WaitForAll(
      {"Translation And Subject Areas", "[-]Subject Areas", "[x]Bauwesen", "[ ]Recht"}, &screen))
      << screen;
  // A click on Recht's row chooses it, one on its box ticks it; Space takes Bauwesen's off.
  const auto [col, row] = CellOf(screen, "[ ]Recht");
  tmux->Click(col + 5, row);
  tmux->Click(col + 1, row);
  ASSERT_TRUE(tmux->WaitFor("[x]Recht", &screen)) << screen;
  const auto [bcol, brow] = CellOf(screen, "[x]Bauwesen");
  tmux->Click(bcol + 5, brow);
  tmux->SendKeys({"Space"});
  ASSERT_TRUE(tmux->WaitFor("[ ]Bauwesen", &screen)) << screen;
  tmux->SendKeys({"Enter"});
  ASSERT_TRUE(tmux->WaitForGone("Translation And Subject Areas", &screen)) << screen;
  tmux->SendKeys({"M-s"});
  ASSERT_TRUE(tmux->WaitFor("[exit 0]", &screen)) << screen;
  // Your dictionary's building is in Recht alone; the demo's stays in Bauwesen.
  const std::string look = Run("look Haus");
  const std::string yours = look.substr(0, look.find("de-en.lxd"));
  EXPECT_NE(yours.find("\xC2\xAB"
                       "building\xC2\xBB noun Subject area: Recht"),
            std::string::npos)
      << look;
  EXPECT_EQ(yours.find("Bauwesen"), std::string::npos) << look;
}

TEST_F(ParloraLookupDisplay, EditOnAnEntryOnlyTheDemoHoldsOffersTheCopy) {
  const auto tmux = Start("lookup Haus", 100, 30);
  std::string screen;
  ASSERT_TRUE(tmux->WaitFor("building noun", &screen)) << screen;
  tmux->SendKeys({"M-b"});
  ASSERT_TRUE(tmux->WaitForAll({"Copy the entry into your dictionary", "< Yes > [ No ]"}, &screen))
      << screen;
  tmux->SendKeys({"Enter"});
  ASSERT_TRUE(tmux->WaitFor("Edit Dictionary Entry", &screen)) << screen;
  ASSERT_TRUE(tmux->WaitFor("1.1. building, pl.: buildings,", &screen)) << screen;
  tmux->SendKeys({"M-s"});
  ASSERT_TRUE(tmux->WaitForGone("Edit Dictionary Entry", &screen)) << screen;
  tmux->SendKeys({"Escape"});
  ASSERT_TRUE(tmux->WaitFor("[exit 0]", &screen)) << screen;
  const std::string look = Run("look Haus");
  EXPECT_NE(look.find("user.lxd"), std::string::npos) << look;
  EXPECT_NE(look.find("building"), std::string::npos) << look;
}

TEST_F(ParloraLookupDisplay, EditDeclinedLeavesTheDictionaryAsItWas) {
  const auto tmux = Start("lookup Haus", 100, 30);
  std::string screen;
  ASSERT_TRUE(tmux->WaitFor("building noun", &screen)) << screen;
  tmux->SendKeys({"M-b"});
  ASSERT_TRUE(tmux->WaitFor("Copy the entry into your dictionary", &screen)) << screen;
  tmux->SendKeys({"n"});
  ASSERT_TRUE(tmux->WaitForGone("Copy the entry", &screen)) << screen;
  EXPECT_EQ(screen.find("Edit Dictionary Entry"), std::string::npos) << screen;
  tmux->SendKeys({"Escape"});
  ASSERT_TRUE(tmux->WaitFor("[exit 0]", &screen)) << screen;
  EXPECT_EQ(Run("look Haus").find("user.lxd"), std::string::npos);
}

TEST_F(ParloraLookupDisplay, ARightClickInTheEntryOpensItsMenu) {
  const auto tmux = Start("lookup Haus", 100, 30);
  std::string screen;
  ASSERT_TRUE(tmux->WaitFor("building noun", &screen)) << screen;
  // A right click on a translation: the entry's context menu.
  const auto [col, row] = CellOf(screen, "building noun");
  tmux->RightClick(col + 1, row);
  // The menu whole: its items and the frame below them.
  ASSERT_TRUE(tmux->WaitUntil(
      [](const std::string& s) {
        const int last = CellOf(s, "Active dictionary...").second;
        return last > 0 && s.find("\xE2\x94\x82 Copy ") != std::string::npos &&
               ScreenRow(s, last + 1).find("\xE2\x94\x98") != std::string::npos;
      },
      &screen))
      << screen;
  EXPECT_NE(screen.find("Copy"), std::string::npos) << screen;
  // The menu opens at the click: its frame's corner is the clicked cell.
  EXPECT_EQ(CellOf(ScreenRow(screen, row), "\xE2\x94\x8C").first, col + 1) << screen;
  EXPECT_GT(CellOf(screen, "Active dictionary...").second, row) << screen;
  tmux->SendKeys({"Escape"});
  ASSERT_TRUE(tmux->WaitForGone("Active dictionary...", &screen)) << screen;
  tmux->SendKeys({"Escape"});
  ASSERT_TRUE(tmux->WaitFor("[exit 0]", &screen)) << screen;
}

TEST_F(ParloraLookupDisplay, TypingIntoTheEntryChangesNothing) {
  const auto tmux = Start("lookup Haus", 100, 30);
  std::string screen;
  // The click goes where the translation shows: its row comes after the first one's.
  ASSERT_TRUE(tmux->WaitForAll({"building noun", "house noun"}, &screen)) << screen;
  const auto [col, row] = CellOf(screen, "house noun");
  tmux->Click(col + 1, row);
  tmux->Click(col + 1, row);
  // The focus is in the entry text: the search field's word is no longer shown chosen.
  ASSERT_TRUE(
      tmux->WaitUntil([](const std::string& s) { return ReversedTexts(s).empty(); }, &screen, true))
      << ReversedTexts(screen);
  const std::string before = testsupport::PlainText(screen);
  tmux->SendText("xy");
  tmux->SendKeys({"BSpace", "DC"});
  tmux->SendText("q");
  // Tab, the last key, takes the focus on: its mark shows once every key before it was
  // handled. Nothing of the rest reached the entry text: it shows as it was.
  tmux->SendKeys({"Tab"});
  ASSERT_TRUE(tmux->WaitUntil([](const std::string& s) { return !ReversedTexts(s).empty(); },
                              &screen, true))
      << screen;
  const std::string after = testsupport::PlainText(screen);
  EXPECT_EQ(after.find("xy"), std::string::npos) << after;
  EXPECT_EQ(after.find("xxyy"), std::string::npos) << after;
  EXPECT_NE(after.find("house noun"), std::string::npos) << after;
  EXPECT_NE(after.find("Haus noun das; pl.: H\xC3\xA4user"), std::string::npos) << after;
  EXPECT_EQ(before, after);
  tmux->SendKeys({"Escape"});
  ASSERT_TRUE(tmux->WaitFor("[exit 0]", &screen)) << screen;
}

TEST_F(ParloraLookupDisplay, EnterOnTheFocusedHelpButtonPressesHelpNotEdit) {
  const auto tmux = Start("lookup Haus", 100, 30);
  std::string screen;
  ASSERT_TRUE(tmux->WaitFor("building noun", &screen)) << screen;
  // From the search field: the dictionaries, then Edit, Idioms, Copy and Help.
  for (const char* next :
       {"all dictionaries", "<Edit (B)>", "<Idioms...>", "<Copy (K)>", "<Help>"}) {
    tmux->SendKeys({"Tab"});
    ASSERT_TRUE(FocusIs(*tmux, next));
  }
  // Enter presses Help, whose note says there is no help text; once it is closed the focus
  // is on Help again and Tab moves on to the last button.
  tmux->SendKeys({"Enter"});
  ASSERT_TRUE(tmux->WaitFor("No help text is installed", &screen)) << screen;
  EXPECT_EQ(screen.find("Copy the entry"), std::string::npos) << screen;
  tmux->SendKeys({"Enter"});
  ASSERT_TRUE(tmux->WaitForGone("No help text", &screen)) << screen;
  tmux->SendKeys({"Tab"});
  EXPECT_TRUE(FocusIs(*tmux, "<Show word list>"));
  screen = tmux->Screen();
  EXPECT_EQ(screen.find("Copy the entry"), std::string::npos) << screen;
  EXPECT_EQ(screen.find("Edit Dictionary Entry"), std::string::npos) << screen;
  tmux->SendKeys({"Escape"});
  ASSERT_TRUE(tmux->WaitFor("[exit 0]", &screen)) << screen;
  EXPECT_EQ(Run("look Haus").find("user.lxd"), std::string::npos);
}

TEST_F(ParloraLookupDisplay, ShiftTabGoesBackThroughTheWindow) {
  const auto tmux = Start("lookup Haus", 100, 30);
  std::string screen;
  ASSERT_TRUE(tmux->WaitFor("building noun", &screen)) << screen;
  tmux->SendKeys({"Tab"});
  ASSERT_TRUE(FocusIs(*tmux, "all dictionaries"));
  tmux->SendKeys({"Tab"});
  ASSERT_TRUE(FocusIs(*tmux, "<Edit (B)>"));
  tmux->SendKeys({"BTab"});
  EXPECT_TRUE(FocusIs(*tmux, "all dictionaries"));
  tmux->SendKeys({"Escape"});
  ASSERT_TRUE(tmux->WaitFor("[exit 0]", &screen)) << screen;
}

// At 80x24 the entry dialog is taller than the screen: the view follows the focus up and
// down as it does sideways, clear of the rows that mark the cut edges. The entry text shows
// from its headword line, and Shift-Tab from it to the Help button at the bottom brings
// the button into view.
TEST_F(ParloraLookupDisplay, TheViewFollowsTheFocusUpAndDown) {
  const auto tmux = Start("edit Haus", 80, 24);
  std::string screen;
  ASSERT_TRUE(tmux->WaitFor("Copy the entry into your dictionary", &screen)) << screen;
  tmux->SendKeys({"Enter"});
  // A row that holds the headword alone, between the frame's borders and the edge marks.
  const auto headwordRow = [](const std::string& s) {
    std::istringstream rows(testsupport::PlainText(s));
    for (std::string row; std::getline(rows, row);) {
      std::string words;
      for (const char c : row)
        if (std::isalnum(static_cast<unsigned char>(c)) || c == ':') words += c;
      if (words == "Haus") return true;
    }
    return false;
  };
  ASSERT_TRUE(tmux->WaitUntil(
      [&](const std::string& s) {
        return headwordRow(s) &&
               testsupport::PlainText(s).find("Syntax: Haus") != std::string::npos;
      },
      &screen, true))
      << testsupport::PlainText(screen);
  tmux->SendKeys({"BTab"});
  ASSERT_TRUE(tmux->WaitUntil(
      [](const std::string& s) { return ReversedTexts(s).find("Help") != std::string::npos; },
      &screen, true))
      << testsupport::PlainText(screen) << "\nreversed: " << ReversedTexts(screen);
  tmux->SendKeys({"Tab"});
  ASSERT_TRUE(tmux->WaitUntil([&](const std::string& s) { return headwordRow(s); }, &screen, true))
      << testsupport::PlainText(screen);
  tmux->SendKeys({"Escape"});
  ASSERT_TRUE(tmux->WaitFor("[exit 0]", &screen)) << screen;
}

TEST_F(ParloraLookupDisplay, AnEntryBeingEditedShowsTheNoteAndTheOtherSenses) {
  // Haus in your dictionary, then held open in the entry dialog by another process.
  Run("edit Haus", "yes\\nclick 1\\n");
  const auto editor = Start("edit Haus", 100, 30);
  std::string screen;
  ASSERT_TRUE(editor->WaitFor("Edit Dictionary Entry", &screen)) << screen;

  const auto tmux = Start("lookup Haus", 100, 30);
  ASSERT_TRUE(tmux->WaitFor("is being edited by another user", &screen)) << screen;
  // The demo's senses below the note; the headword stays in the list.
  ASSERT_TRUE(tmux->WaitFor("household noun", &screen)) << screen;
  tmux->SendKeys({"Escape"});
  ASSERT_TRUE(tmux->WaitFor("[exit 0]", &screen)) << screen;
  editor->SendKeys({"Escape"});
  ASSERT_TRUE(editor->WaitFor("[exit 0]", &screen)) << screen;
}

// At 80 columns the button row of an entry chosen from the word list holds New and Edit
// beside the others and the list's button: every caption shows whole with its brackets, one
// after the other, whether the entry is the demo's or the person's own, in either language.
TEST_F(ParloraLookupDisplay, TheButtonRowShowsEveryCaptionWholeAtEightyColumns) {
  {
    std::ofstream words(folder_.Native("own.txt"));
    words << "Hausboot@@@houseboat@@@n\n";
  }
  ASSERT_EQ(std::system(("cd " + folder_.Native() +
                         " && XDG_CONFIG_HOME=" + folder_.Native("config") + " " + PARLORA_PROGRAM +
                         " --ui en import own.txt --dict user.lxd --run >/dev/null 2>&1")
                            .c_str()),
            0);
  const struct {
    const char* ui;
    const char* typed;  // a start of the headword: the list opens, New stays
    const char* entry;  // a text of the entry once chosen
    std::vector<std::string> captions;
  } cases[] = {
      {"de",
       "Hau",
       "Bauwesen",
       {"[Neu]", "<Bearbeiten>", "[Idiomatik...]", "[Kopieren]", "[Hilfe]",
        "[Stichwortliste ausblenden]"}},
      {"de",
       "Hausbo",
       "houseboat",
       {"[Neu]", "<Bearbeiten>", "[Idiomatik...]", "[Kopieren]", "[Hilfe]",
        "[Stichwortliste ausblenden]"}},
      {"en",
       "Hau",
       "building",
       {"[New]", "<Edit (B)>", "[Idioms...]", "[Copy (K)]", "[Help]", "[Do not show word list]"}},
      {"en",
       "Hausbo",
       "houseboat",
       {"[New]", "<Edit (B)>", "[Idioms...]", "[Copy (K)]", "[Help]", "[Do not show word list]"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.ui) + ", " + c.typed);
    TmuxSession tmux("cd " + folder_.Native() + " && XDG_CONFIG_HOME=" + folder_.Native("config") +
                         " " + PARLORA_PROGRAM + " --user-dict " + folder_.Native("user.lxd") +
                         " --ui " + c.ui + " lookup " + c.typed,
                     80, 24);
    std::string screen;
    // The list shows; Tab to it and Down chooses its first headword, whose entry shows.
    ASSERT_TRUE(tmux.WaitFor(c.captions.back(), &screen)) << screen;
    tmux.SendKeys({"Tab", "Tab", "Down"});
    ASSERT_TRUE(tmux.WaitUntil(
        [&](const std::string& s) {
          return s.find(c.entry) != std::string::npos &&
                 ScreenRow(s, 22).find(c.captions[1]) != std::string::npos &&
                 ScreenRow(s, 22).find(c.captions.back()) != std::string::npos;
        },
        &screen))
        << screen;
    const std::string row = ScreenRow(screen, 22);
    std::size_t end = 0;
    for (const std::string& caption : c.captions) {
      const std::size_t at = row.find(caption);
      ASSERT_NE(at, std::string::npos) << caption << "\n" << screen;
      EXPECT_GE(at, end) << caption << "\n" << screen;
      end = at + caption.size();
    }
    tmux.SendKeys({"Escape"});
    ASSERT_TRUE(tmux.WaitFor("[exit 0]", &screen)) << screen;
  }
}

// The translation's dialog at 120 by 40 in German, whose captions are longer: the buttons
// beside the tree stay inside the subject areas' frame, every area shows its tick box, and
// the region's box without a choice shows the focus when Tab brings it there.
TEST_F(ParloraLookupDisplay, TheTranslationsDialogKeepsItsFramesAndTickBoxes) {
  TmuxSession tmux("cd " + folder_.Native() + " && XDG_CONFIG_HOME=" + folder_.Native("config") +
                       " " + PARLORA_PROGRAM + " --user-dict " + folder_.Native("user.lxd") +
                       " --ui de edit Haus",
                   120, 40);
  std::string screen;
  ASSERT_TRUE(tmux.WaitFor("< Ja >", &screen)) << screen;
  tmux.SendKeys({"Enter"});
  ASSERT_TRUE(tmux.WaitForAll({"Haus", "Hilfe"}, &screen)) << screen;
  for (int i = 0; i < 5; ++i) tmux.SendKeys({"Right"});
  tmux.SendKeys({"Enter"});
  const std::vector<std::string> areas = {"Bauwesen", "Finanzwesen", "Informatik",
                                          "Recht",    "Theater",     "Wirtschaft"};
  ASSERT_TRUE(tmux.WaitUntil(
      [](const std::string& s) {
        return s.find(
                   "\xC3\x9C"
                   "bersetzung und Sachgebiete") != std::string::npos &&
               s.find("Wirtschaft") != std::string::npos &&
               s.find("[Hinzuf\xC3\xBCgen...]") != std::string::npos &&
               s.find("[   Hilfe    ]") != std::string::npos;
      },
      &screen))
      << screen;
  for (const std::string& area : areas)
    EXPECT_TRUE(screen.find("[x]" + area) != std::string::npos ||
                screen.find("[ ]" + area) != std::string::npos)
        << area << "\n"
        << screen;
  // The frame's right edge: the corner on the row of its title.
  const int titleRow = CellOf(screen, "Sachgebiete \xE2\x94\x80").second;
  const int edge = CellOf(ScreenRow(screen, titleRow), "\xE2\x94\x90").first;
  const auto [addCol, addRow] = CellOf(screen, "[Hinzuf\xC3\xBCgen...]");
  EXPECT_LT(addCol + 15, edge + 1) << screen;
  EXPECT_NE(ScreenRow(screen, addRow).find("...]\xE2\x94\x82"), std::string::npos) << screen;
  // The region's box has no choice: the focus shows as its field reversed (beside the
  // entry's chosen field behind the dialog).
  tmux.SendKeys({"Tab"});
  ASSERT_TRUE(tmux.WaitUntil(
      [](const std::string& s) {
        return ReversedTexts(s).find("|" + std::string(30, ' ')) != std::string::npos &&
               ReversedTexts(s).find("building") == std::string::npos;
      },
      &screen, true))
      << testsupport::PlainText(screen);
  tmux.SendKeys({"Escape"});
  ASSERT_TRUE(tmux.WaitForGone("Sachgebiete", &screen)) << screen;
  tmux.SendKeys({"Escape"});
  ASSERT_TRUE(tmux.WaitFor("[exit 0]", &screen)) << screen;
}

}  // namespace
