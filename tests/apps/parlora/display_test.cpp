// parlora at a real terminal (tmux): the display draws the library's dialogs and a person
// works them with keys alone, knowing no control id. Each test has its own user folder
// and options (XDG_CONFIG_HOME), and reads the result back with `parlora look`.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "parlorarun.h"
#include "tests/support/temp_folder.h"
#include "tests/support/tmux_session.h"

namespace {

using testsupport::CellOf;
using testsupport::TmuxSession;

class ParloraDisplay : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testsupport::HaveTmux()) GTEST_SKIP() << "no tmux";
  }

  // parlora with these arguments (after the user dictionary and the English interface)
  // in a terminal of 120 x 45 cells.
  std::unique_ptr<TmuxSession> Start(const std::string& args) const {
    const std::string command =
        "cd " + folder_.Native() + " && XDG_CONFIG_HOME=" + folder_.Native("config") + " " +
        PARLORA_PROGRAM + " --user-dict " + folder_.Native("user.lxd") + " --ui en " + args;
    return std::make_unique<TmuxSession>(command, 120, 45);
  }

  // `import` of a one-line list at its dialog, with the subject-area dialog opened by a click
  // on its button; null (and the screen) when it did not come.
  std::unique_ptr<TmuxSession> OpenImportsSubjectAreas(std::string* screen) const {
    {
      std::ofstream words(folder_.Native("words.txt"));
      words << "Tisch@@@table@@@n\n";
    }
    auto tmux = Start("import words.txt --dict d.lxd");
    if (!tmux->WaitFor("[Subject Areas...]", screen)) return nullptr;
    const auto [col, row] = CellOf(*screen, "[Subject Areas...]");
    tmux->Click(col + 2, row);
    if (!tmux->WaitForAll({"[-]Subject Areas", "[ ]Recht"}, screen)) return nullptr;
    return tmux;
  }

  // `parlora look WORD` on the same dictionary, through a pipe.
  std::string Look(const std::string& word) const {
    const std::string out = folder_.Native("look.txt");
    const std::string command = "cd " + folder_.Native() +
                                " && XDG_CONFIG_HOME=" + folder_.Native("config") + " " +
                                PARLORA_PROGRAM + " --user-dict " + folder_.Native("user.lxd") +
                                " look " + word + " </dev/null >" + out + " 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0);
    return parloratest::ReadFile(out);
  }

  testsupport::TempFolder folder_{"parlora-display"};
};

TEST_F(ParloraDisplay, EditHausChangesATranslationWithKeysAlone) {
  const auto tmux = Start("edit Haus");
  std::string screen;
  // The demo's entry is copied into the user dictionary first: Enter answers Yes.
  ASSERT_TRUE(tmux->WaitForAll({"Copy the entry into your dictionary", "< Yes > [ No ]"}, &screen))
      << screen;
  tmux->SendKeys({"Enter"});
  // The caption, the entry text and the buttons where the template puts them.
  ASSERT_TRUE(tmux->WaitForAll({"Edit Dictionary Entry", "1.1. building, pl.: buildings,",
                                "[ Add Definition...  ]", "[        Save        ]"},
                               &screen))
      << screen;
  // Tab goes round the buttons and back into the entry text, whose headword is chosen;
  // the arrows go from field to field, to the translation.
  // The chosen field shows reversed, and so does a focused button.
  std::string shown;
  const auto reversed = [&](const std::function<bool(const std::string&)>& ready) {
    const bool met = tmux->WaitUntil(
        [&](const std::string& s) { return ready(testsupport::ReversedTexts(s)); }, &shown, true);
    shown = testsupport::ReversedTexts(shown);
    return met;
  };
  const auto is = [](const std::string& want) {
    return [want](const std::string& texts) { return texts == want; };
  };
  EXPECT_TRUE(reversed(is("Haus|"))) << shown;
  // A focused button is the one Enter presses: it is drawn as the default.
  tmux->SendKeys({"Tab"});
  EXPECT_TRUE(reversed(is("Haus|< Add Definition...  >|"))) << shown;
  // Each Tab moves the focus on, round the buttons and the check box and back into the
  // entry text, where Edit Field is the default again. A step counts once its control shows
  // reversed whole: a screen drawn in part shows a row in part, or two controls, or none.
  for (const char* next :
       {"<   Edit Field...    >|", "Extended Coding|", "<        Save        >|",
        "<       Delete       >|", "<       Cancel       >|", "<        Help        >|"}) {
    tmux->SendKeys({"Tab"});
    ASSERT_TRUE(reversed(is(std::string("Haus|") + next))) << shown;
  }
  tmux->SendKeys({"Tab"});
  EXPECT_TRUE(tmux->WaitUntil(
      [](const std::string& s) {
        return testsupport::ReversedTexts(s) == "Haus|" &&
               testsupport::PlainText(s).find("<   Edit Field...    >") != std::string::npos;
      },
      &shown, true))
      << testsupport::PlainText(shown);
  for (int i = 0; i < 5; ++i) tmux->SendKeys({"Right"});
  EXPECT_TRUE(reversed(is("building|"))) << shown;
  // Enter edits it: its dialog opens with the translation chosen, typing replaces it.
  tmux->SendKeys({"Enter"});
  ASSERT_TRUE(tmux->WaitFor("Translation And Subject Areas", &screen)) << screen;
  tmux->SendText("home");
  tmux->SendKeys({"Enter"});
  ASSERT_TRUE(tmux->WaitFor("1.1. home, pl.: homes,", &screen)) << screen;
  // Alt+S: Save.
  tmux->SendKeys({"M-s"});
  ASSERT_TRUE(tmux->WaitFor("[exit 0]", &screen)) << screen;

  const std::string look = Look("Haus");
  EXPECT_NE(look.find("\xC2\xABhome\xC2\xBB"), std::string::npos) << look;
  EXPECT_NE(look.find("user.lxd"), std::string::npos) << look;
}

TEST_F(ParloraDisplay, EscapeLeavesTheEntryUnchanged) {
  const auto tmux = Start("edit Haus");
  std::string screen;
  ASSERT_TRUE(tmux->WaitFor("Copy the entry into your dictionary", &screen)) << screen;
  tmux->SendKeys({"Enter"});
  ASSERT_TRUE(tmux->WaitFor("Edit Dictionary Entry", &screen)) << screen;
  tmux->SendKeys({"Escape"});
  ASSERT_TRUE(tmux->WaitFor("[exit 0]", &screen)) << screen;
  EXPECT_NE(screen.find("Nothing saved."), std::string::npos) << screen;
}

// Ctrl-Z at a shell with job control stops parlora with the shell's screen back, and fg
// draws the dialog again where it was; the entry dialog goes on as before.
TEST_F(ParloraDisplay, CtrlZSuspendsAndFgDrawsTheDialogAgain) {
  const TmuxSession tmux("cd " + folder_.Native() +
                             " && env XDG_CONFIG_HOME=" + folder_.Native("config") +
                             " HISTFILE=/dev/null 'PS1=shell$ ' bash --norc --noprofile -i",
                         120, 45);
  std::string screen;
  ASSERT_TRUE(tmux.WaitFor("shell$", &screen)) << screen;
  tmux.SendText(std::string(PARLORA_PROGRAM) + " --user-dict " + folder_.Native("user.lxd") +
                " --ui en edit Haus");
  tmux.SendKeys({"Enter"});
  ASSERT_TRUE(tmux.WaitForAll({"Copy the entry into your dictionary", "< Yes > [ No ]"}, &screen))
      << screen;
  tmux.SendKeys({"Enter"});
  ASSERT_TRUE(tmux.WaitForAll({"Edit Dictionary Entry", "Cancel", "Help"}, &screen)) << screen;
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    tmux.SendKeys({"C-z"});
    ASSERT_TRUE(tmux.WaitFor("Stopped", &screen)) << screen;
    ASSERT_TRUE(tmux.WaitForGone("Edit Dictionary Entry", &screen)) << screen;
    tmux.SendText("fg");
    tmux.SendKeys({"Enter"});
    ASSERT_TRUE(tmux.WaitForAll({"Edit Dictionary Entry", "Cancel", "Help"}, &screen)) << screen;
    EXPECT_EQ(screen.find("Stopped"), std::string::npos) << screen;
  }
  tmux.SendKeys({"Escape"});
  ASSERT_TRUE(tmux.WaitFor("Nothing saved.", &screen)) << screen;
}

// Opens `word` in the entry dialog, copying the demo's entry first, and chooses the field
// `rights` arrow presses after the headword.
void OpenField(const TmuxSession& tmux, int rights) {
  std::string screen;
  ASSERT_TRUE(tmux.WaitFor("Copy the entry into your dictionary", &screen)) << screen;
  tmux.SendKeys({"Enter"});
  ASSERT_TRUE(tmux.WaitFor("Edit Dictionary Entry", &screen)) << screen;
  for (int i = 0; i < rights; ++i) tmux.SendKeys({"Right"});
  tmux.SendKeys({"Enter"});
}

TEST_F(ParloraDisplay, AGermanNounsPluralChangedAndSaved) {
  const auto tmux = Start("edit Haus");
  OpenField(*tmux, 2);  // "das; pl.: Häuser": the noun dialog
  std::string screen;
  // The dialog's title comes before its fields are drawn: wait for what is checked.
  ASSERT_TRUE(tmux->WaitUntil(
      [](const std::string& s) {
        return s.find("German Nouns") != std::string::npos &&
               s.find("(*) Neuter (das)") != std::string::npos &&
               s.find("mehrere    H\xC3\xA4user") != std::string::npos;
      },
      &screen))
      << screen;
  // Alt and a label's letter go to the field after the label; typing replaces its text.
  tmux->SendKeys({"M-m"});
  tmux->SendText("Hauser");
  tmux->SendKeys({"M-r"});
  tmux->SendText("Hausern");
  tmux->SendKeys({"Enter"});
  ASSERT_TRUE(tmux->WaitFor("1. noun, das; pl.: Hauser,", &screen)) << screen;
  tmux->SendKeys({"M-s"});
  ASSERT_TRUE(tmux->WaitFor("[exit 0]", &screen)) << screen;
  const std::string look = Look("Haus");
  EXPECT_NE(look.find("das; Pl.: Hauser Beschreibung: Geb\xC3\xA4ude W\xC3\xB6rterbuch: user.lxd"),
            std::string::npos)
      << look;
}

TEST_F(ParloraDisplay, AVerbsAuxiliaryChangedAndSaved) {
  const auto tmux = Start("edit anrufen");
  OpenField(*tmux, 2);  // the verb's forms: the verb dialog
  std::string screen;
  ASSERT_TRUE(tmux->WaitFor("Auxiliary Verb", &screen)) << screen;
  ASSERT_TRUE(tmux->WaitFor("(*) Sie haben angerufen", &screen)) << screen;
  // Alt+X goes into the group, to its checked button; Down checks the next one.
  tmux->SendKeys({"M-x", "Down"});
  ASSERT_TRUE(tmux->WaitFor("(*) Sie sind angerufen", &screen)) << screen;
  tmux->SendKeys({"Enter"});
  ASSERT_TRUE(tmux->WaitFor("1. verb, irr (rief an, ist angerufen),", &screen)) << screen;
  tmux->SendKeys({"M-s"});
  ASSERT_TRUE(tmux->WaitFor("[exit 0]", &screen)) << screen;
  const std::string look = Look("anrufen");
  EXPECT_NE(look.find("anrufen Verb irr (rief an, ist angerufen)"), std::string::npos) << look;
}

TEST_F(ParloraDisplay, LookupOpensTheEntryInTheEntryDialog) {
  // The entry is in the user dictionary first (the scripted player, through a pipe).
  const std::string copy =
      "cd " + folder_.Native() +
      " && printf 'yes\\nclick 1\\n' | XDG_CONFIG_HOME=" + folder_.Native("config") + " " +
      PARLORA_PROGRAM + " --user-dict " + folder_.Native("user.lxd") +
      " --ui en edit Haus >/dev/null 2>&1";
  ASSERT_EQ(std::system(copy.c_str()), 0);
  const auto tmux = Start("lookup Haus");
  std::string screen;
  ASSERT_TRUE(tmux->WaitFor("Dictionary", &screen)) << screen;
  ASSERT_TRUE(tmux->WaitFor("building noun", &screen)) << screen;
  // The look-up window's owner-drawn Edit button by its letter.
  tmux->SendKeys({"M-b"});
  ASSERT_TRUE(
      tmux->WaitForAll({"Edit Dictionary Entry", "1.1. building, pl.: buildings,"}, &screen))
      << screen;
  // Cancel, then the look-up window closes with Escape.
  tmux->SendKeys({"Escape"});
  ASSERT_TRUE(tmux->WaitForGone("Edit Dictionary Entry", &screen)) << screen;
  tmux->SendKeys({"Escape"});
  ASSERT_TRUE(tmux->WaitFor("[exit 0]", &screen)) << screen;
  EXPECT_NE(screen.find("Closed."), std::string::npos) << screen;
}

TEST_F(ParloraDisplay, ImportRunsFromItsDialog) {
  {
    std::ofstream words(folder_.Native("words.txt"));
    words << "Tisch@@@table@@@n\nStuhl@@@chair@@@n\n";
  }
  const auto tmux = Start("import words.txt --dict d.lxd");
  std::string screen;
  ASSERT_TRUE(
      tmux->WaitForAll({"Import Word List", "Word list:      words.txt", "(*) Nouns"}, &screen))
      << screen;
  tmux->SendKeys({"M-i"});
  ASSERT_TRUE(tmux->WaitForAll({"2 entries imported,", "< Yes > [ No ]"}, &screen)) << screen;
  tmux->SendKeys({"n"});
  ASSERT_TRUE(tmux->WaitFor("[exit 0]", &screen)) << screen;
}

// The import's subject-area dialog draws its tree with tick boxes; a click on a box ticks
// it, and the import gives every line that subject area.
TEST_F(ParloraDisplay, ImportsSubjectAreasAreTickedOnTheScreen) {
  std::string screen;
  const auto tmux = OpenImportsSubjectAreas(&screen);
  ASSERT_TRUE(tmux) << screen;
  EXPECT_NE(screen.find("[-]Subject Areas"), std::string::npos) << screen;
  const auto [rcol, rrow] = CellOf(screen, "[ ]Recht");
  tmux->Click(rcol + 5, rrow);
  tmux->Click(rcol + 1, rrow);
  ASSERT_TRUE(tmux->WaitFor("[x]Recht", &screen)) << screen;
  tmux->SendKeys({"Enter"});
  ASSERT_TRUE(tmux->WaitForGone("[x]Recht", &screen)) << screen;
  tmux->SendKeys({"M-i"});
  ASSERT_TRUE(tmux->WaitFor("1 entries imported,", &screen)) << screen;
  tmux->SendKeys({"n"});
  ASSERT_TRUE(tmux->WaitFor("[exit 0]", &screen)) << screen;
  const std::string out = folder_.Native("look.txt");
  const std::string command =
      "cd " + folder_.Native() + " && XDG_CONFIG_HOME=" + folder_.Native("config") + " " +
      PARLORA_PROGRAM + " --user-dict d.lxd --ui en look Tisch >" + out + " 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);
  const std::string look = parloratest::ReadFile(out);
  EXPECT_NE(look.find("noun Subject area: Recht"), std::string::npos) << look;
}

// A dialog over another gives the focus back to the control that opened it when it
// closes: Enter then presses that button again.
TEST_F(ParloraDisplay, TheFocusComesBackAfterTheSubjectAreasDialog) {
  std::string screen;
  const auto tmux = OpenImportsSubjectAreas(&screen);
  ASSERT_TRUE(tmux) << screen;
  tmux->SendKeys({"Escape"});
  ASSERT_TRUE(tmux->WaitForGone("[ ]Recht", &screen)) << screen;
  EXPECT_TRUE(tmux->WaitUntil(
      [](const std::string& s) { return testsupport::ReversedTexts(s) == "<Subject Areas...>|"; },
      &screen, true))
      << testsupport::ReversedTexts(screen);
  tmux->SendKeys({"Enter"});
  ASSERT_TRUE(tmux->WaitFor("[ ]Recht", &screen)) << screen;
  tmux->SendKeys({"Escape", "Escape"});
  ASSERT_TRUE(tmux->WaitFor("[exit", &screen)) << screen;
}

TEST_F(ParloraDisplay, TheFocusComesBackAfterTheExportOptions) {
  {
    std::ofstream words(folder_.Native("words.txt"));
    words << "Tisch@@@table@@@n\n";
  }
  const std::string import =
      "cd " + folder_.Native() + " && XDG_CONFIG_HOME=" + folder_.Native("config") + " " +
      PARLORA_PROGRAM + " --ui en import words.txt --dict user.lxd --run >/dev/null 2>&1";
  ASSERT_EQ(std::system(import.c_str()), 0);
  const auto tmux = Start("export");
  std::string screen;
  ASSERT_TRUE(tmux->WaitFor("Export Active Dictionary", &screen)) << screen;
  // Enter on File asks for the options first; Escape leaves them.
  tmux->SendKeys({"Enter"});
  ASSERT_TRUE(tmux->WaitFor("Export Dictionaries - Options", &screen)) << screen;
  tmux->SendKeys({"Escape"});
  ASSERT_TRUE(tmux->WaitForGone("Export Dictionaries - Options", &screen)) << screen;
  EXPECT_TRUE(tmux->WaitUntil(
      [](const std::string& s) {
        return testsupport::ReversedTexts(s).find("File") != std::string::npos;
      },
      &screen, true))
      << testsupport::ReversedTexts(screen);
  tmux->SendKeys({"Enter"});
  ASSERT_TRUE(tmux->WaitFor("Export Dictionaries - Options", &screen)) << screen;
  tmux->SendKeys({"Escape"});
  // The options lay over the Close button: it is clicked where it shows again.
  ASSERT_TRUE(tmux->WaitUntil(
      [](const std::string& s) {
        return s.find("Export Dictionaries - Options") == std::string::npos &&
               s.find("[   Close   ]") != std::string::npos;
      },
      &screen))
      << screen;
  const auto [col, row] = CellOf(screen, "Close");
  tmux->Click(col, row);
  ASSERT_TRUE(tmux->WaitFor("[exit 0]", &screen)) << screen;
}

TEST_F(ParloraDisplay, PlayerForcesTheScriptedPlayerAtATerminalAndHelpTellsHowAPersonEdits) {
  const auto tmux = Start("--player edit Haus");
  std::string screen;
  ASSERT_TRUE(tmux->WaitFor("answer>", &screen)) << screen;
  EXPECT_NE(screen.find("buttons: 1 yes, 2 no"), std::string::npos) << screen;
  tmux->SendText("no");
  tmux->SendKeys({"Enter"});
  ASSERT_TRUE(tmux->WaitFor("[exit 0]", &screen)) << screen;

  const auto help = Start("edit --help");
  ASSERT_TRUE(help->WaitFor("[exit 0]", &screen)) << screen;
  EXPECT_NE(screen.find("At a terminal the dialog is shown on the screen"), std::string::npos)
      << screen;
  EXPECT_NE(screen.find("Alt+S saves"), std::string::npos) << screen;
}

TEST_F(ParloraDisplay, TheLookupWindowsTimerShowsTheEntryOfAWordTyped) {
  const auto tmux = Start("lookup Haus");
  std::string screen;
  ASSERT_TRUE(tmux->WaitFor("building noun", &screen)) << screen;
  // The search field starts chosen: typing replaces it, the headword list follows, and the
  // window's timer shows the entry while the display waits for the next key.
  tmux->SendText("Hund");
  // The new entry whole, the old one gone.
  EXPECT_TRUE(tmux->WaitUntil(
      [](const std::string& s) {
        return s.find("dog noun") != std::string::npos &&
               s.find("Hund noun der; pl.: Hunde") != std::string::npos &&
               s.find("building noun") == std::string::npos;
      },
      &screen))
      << screen;
  tmux->SendKeys({"Escape"});
  ASSERT_TRUE(tmux->WaitFor("[exit 0]", &screen)) << screen;
}

TEST_F(ParloraDisplay, ADoubleClickOnAFieldEditsIt) {
  const auto tmux = Start("edit Haus");
  std::string screen;
  // Each click goes where its target shows, not only its window's title.
  ASSERT_TRUE(tmux->WaitForAll({"Copy the entry into your dictionary", "< Yes >"}, &screen))
      << screen;
  tmux->Click(CellOf(screen, "< Yes >").first + 2, CellOf(screen, "< Yes >").second);
  ASSERT_TRUE(tmux->WaitForAll({"Edit Dictionary Entry", "house, pl.: houses"}, &screen)) << screen;
  const auto [col, row] = CellOf(screen, "house, pl.: houses");
  ASSERT_GE(col, 0) << screen;
  tmux->Click(col + 1, row, true);
  ASSERT_TRUE(tmux->WaitForAll({"Translation And Subject Areas", "Translation   house"}, &screen))
      << screen;
  tmux->SendKeys({"Escape", "Escape"});
  ASSERT_TRUE(tmux->WaitFor("[exit 0]", &screen)) << screen;
}

// While the merge dialogs are up, the merge's progress shows on the screen's last row,
// drawn by the display, and never lands over a dialog; it goes with the merge.
TEST_F(ParloraDisplay, MergeProgressShowsOnTheStatusLine) {
  ASSERT_EQ(std::system(
                ("cp " + std::string(PARLORA_DEMO_DICTIONARY) + " " + folder_.Native("source.lxd"))
                    .c_str()),
            0);
  const auto tmux = Start("merge source.lxd --mode all");
  std::string screen;
  ASSERT_TRUE(tmux->WaitFor("Merge Dictionaries", &screen)) << screen;
  tmux->SendKeys({"Enter"});
  ASSERT_TRUE(tmux->WaitFor("(Entry 1 of 343)", &screen)) << screen;
  // The status line whole: its row can show in part.
  ASSERT_TRUE(tmux->WaitUntil(
      [](const std::string& s) {
        const std::string status = testsupport::ScreenRow(s, 44);
        return status.find("entries/s") != std::string::npos &&
               status.find("/343") != std::string::npos;
      },
      &screen))
      << screen;
  EXPECT_EQ(testsupport::CellOf(screen, "entries/s").second, 44) << screen;
  EXPECT_NE(testsupport::ScreenRow(screen, 44).find("/343"), std::string::npos) << screen;
  // Cancel, and no continuing later: the status line goes with the run.
  tmux->SendKeys({"Escape"});
  ASSERT_TRUE(tmux->WaitFor("continue later", &screen)) << screen;
  tmux->SendKeys({"n"});
  ASSERT_TRUE(tmux->WaitFor("[exit", &screen)) << screen;
  EXPECT_EQ(screen.find("entries/s"), std::string::npos) << screen;
}

// No help text is installed: F1 and Help say so and name the dialog; Escape closes the
// export dialog while no export runs.
TEST_F(ParloraDisplay, TheExportDialogsHelpSaysSoAndEscapeClosesIt) {
  const auto tmux = Start("export");
  std::string screen;
  ASSERT_TRUE(tmux->WaitFor("Export Active Dictionary", &screen)) << screen;
  tmux->SendKeys({"F1"});
  ASSERT_TRUE(tmux->WaitFor("No help text is installed for \"Export Active Dictionary\"", &screen))
      << screen;
  tmux->SendKeys({"Enter"});
  ASSERT_TRUE(tmux->WaitForGone("No help text", &screen)) << screen;
  tmux->SendKeys({"M-h"});  // the Help button
  ASSERT_TRUE(tmux->WaitFor("No help text is installed", &screen)) << screen;
  tmux->SendKeys({"Escape"});
  ASSERT_TRUE(tmux->WaitForGone("No help text", &screen)) << screen;
  tmux->SendKeys({"Escape"});
  ASSERT_TRUE(tmux->WaitFor("[exit 0]", &screen)) << screen;
}

// With the German interface the boxes are German, and the entry dialog's long German
// captions show whole in the free cells beside their buttons.
TEST_F(ParloraDisplay, GermanCaptionsShowWholeAndBoxesAnswerJaNein) {
  const auto tmux = Start("--ui de edit Haus");
  std::string screen;
  ASSERT_TRUE(tmux->WaitFor("< Ja > [ Nein ]", &screen)) << screen;
  tmux->SendKeys({"Enter"});
  ASSERT_TRUE(
      tmux->WaitForAll({"W\xC3\xB6rterbucheintrag editieren", "[Definition hinzuf\xC3\xBCgen]",
                        "[\xC3\x9C"
                        "bersetzung hinzuf\xC3\xBCgen]",
                        "[ ] Erweiterte Kodierung"},
                       &screen))
      << screen;
  tmux->SendKeys({"Escape"});
  ASSERT_TRUE(tmux->WaitFor("[exit 0]", &screen)) << screen;
}

// A row of buttons whose German captions would be cut, or that touch, is laid out again.
TEST_F(ParloraDisplay, TheGermanMergeDialogsButtonsReadWholeWithBlanksBetween) {
  ASSERT_EQ(std::system(
                ("cp " + std::string(PARLORA_DEMO_DICTIONARY) + " " + folder_.Native("source.lxd"))
                    .c_str()),
            0);
  const auto tmux = Start("--ui de merge source.lxd --mode all");
  std::string screen;
  ASSERT_TRUE(
      tmux->WaitFor("W\xC3\xB6rterb\xC3\xBC"
                    "cher zusammenf\xC3\xBChren",
                    &screen))
      << screen;
  ASSERT_TRUE(tmux->WaitFor("<Zusammenf\xC3\xBChren> [ Abbrechen ] [   Hilfe   ]", &screen))
      << screen;
  tmux->SendKeys({"Escape"});
  ASSERT_TRUE(tmux->WaitFor("[exit", &screen)) << screen;
}

// A headword holding terminal controls (a damaged or crafted dictionary: a title change,
// a bell, a carriage return) is shown with '?' in their place at a terminal instead of
// being obeyed; written into a pipe it keeps its bytes.
TEST_F(ParloraDisplay, ControlCharactersOfADictionaryShowAsQuestionMarks) {
  std::ofstream(folder_.Native("list.txt"), std::ios::binary) << "Mmm@@@hum\n";
  const std::string parlora = "cd " + folder_.Native() +
                              " && XDG_CONFIG_HOME=" + folder_.Native("config") + " " +
                              PARLORA_PROGRAM + " --ui en ";
  ASSERT_EQ(std::system((parlora + "import list.txt --dict mine --run >/dev/null 2>&1").c_str()),
            0);
  // Written with SQLite itself: the engine takes no such headword.
  EXPECT_EQ(parloratest::ExecOnDictionaryFile(
                folder_.Native("mine.de"),
                "INSERT INTO lemma(headword, idx) VALUES('Mm' || char(27) || ']2;pwned' || "
                "char(7) || char(13) || 'X', CAST('Mm' || char(1) || '5' AS BLOB))"),
            "");

  const TmuxSession tmux(parlora + "--user-dict mine.de list Mm --count 3", 60, 8);
  std::string screen;
  ASSERT_TRUE(tmux.WaitFor("[exit 0]", &screen)) << screen;
  EXPECT_NE(screen.find("Mm?]2;pwned??X\n"), std::string::npos) << screen;

  ASSERT_EQ(std::system((parlora + "--user-dict mine.de list Mm --count 3 >out.txt").c_str()), 0);
  EXPECT_EQ(parloratest::ReadFile(folder_.Native("out.txt")).rfind("Mm\x1b]2;pwned\a\rX\n", 0), 0u);
}

}  // namespace
