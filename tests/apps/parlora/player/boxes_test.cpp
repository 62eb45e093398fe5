// The terminal player answering message boxes, file dialogs and popup menus: by name or
// number, the default on an empty line, a wrong answer asked again, and the end of the input
// declining as a program without a person does.

#include <gtest/gtest.h>

#include <string>

#include "apps/parlora/player/terminaltext.h"
#include "platform/classlib/cfiledialog.h"
#include "platform/classlib/cmenu.h"
#include "platform/classlib/messagequeue.h"
#include "platform/classlib/msgbox.h"
#include "platform/classlib/uidriver.h"
#include "platform/classlib/winmsg.h"
#include "player_session.h"

namespace {

// The UiDriver and the message queue outlive a single test, so each test starts from a reset
// driver and leaves an emptied queue. The window count must be back at zero, which catches a box
// or menu that was not taken down.
class TerminalBoxTest : public ::testing::Test {
 protected:
  void SetUp() override { UiDriver::Current().Reset(); }
  void TearDown() override {
    UiDriver::Current().VerifyDone();
    EXPECT_EQ(LiveWindowCount(), 0);
    wndlayer::ResetQueue();
  }
};

// Each row gives one box a whole script of input and names the button it must return. A script may
// hold several lines, since a refused answer or a comment makes the box ask again within the same
// call.
TEST_F(TerminalBoxTest, MessageBoxTakesAButtonByNameOrNumber) {
  struct Case {
    UINT type;
    const char* input;
    int answer;
  } const cases[] = {
      {MB_YESNOCANCEL, "yes\n", IDYES},
      {MB_YESNOCANCEL, "NO\n", IDNO},
      {MB_YESNOCANCEL, "  Cancel \n", IDCANCEL},
      {MB_YESNOCANCEL, "2\n", IDNO},
      {MB_YESNOCANCEL, "\n", IDYES},  // the default button
      {MB_YESNOCANCEL | MB_DEFBUTTON2, "\n", IDNO},
      {MB_YESNOCANCEL | MB_DEFBUTTON3, "\n", IDCANCEL},
      {MB_YESNOCANCEL, "ok\n4\nyes\n", IDYES},  // no such button, twice
      {MB_OK, "\n", IDOK},
      {MB_OK, "OK\n", IDOK},
      {MB_OKCANCEL, "cancel\n", IDCANCEL},
      {MB_ABORTRETRYIGNORE, "retry\n", IDRETRY},
      {MB_ABORTRETRYIGNORE, "3\n", IDIGNORE},
      {MB_RETRYCANCEL, "1\n", IDRETRY},
      {MB_YESNO, "# why not\nyes\n", IDYES},
      // The end of the input declines: Cancel, else No, else Abort, else OK.
      {MB_YESNOCANCEL, "", IDCANCEL},
      {MB_OKCANCEL, "", IDCANCEL},
      {MB_RETRYCANCEL, "", IDCANCEL},
      {MB_YESNO, "", IDNO},
      {MB_ABORTRETRYIGNORE, "", IDABORT},
      {MB_OK, "", IDOK},
      {MB_YESNO, "maybe\n", IDNO},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.type) + " " + c.input);
    // The session supplies the input and collects the output, so it has to exist before the box
    // opens.
    PlayerSession session(c.input);
    EXPECT_EQ(::MessageBox(nullptr, "Speichern?", "Parlora", c.type), c.answer);
    const std::string out = session.Output();
    // Asked again after each wrong answer and each comment.
    EXPECT_EQ(Occurrences(out, "answer> "), 1 + Occurrences(out, "! ") + Occurrences(c.input, "#"));
    // In these rows no line answers the box, so the last prompt meets the end of the input.
    // "maybe\n" is first refused and then runs out.
    if (!*c.input || std::string(c.input) == "maybe\n") {
      EXPECT_NE(out.find("answer> (end of input: "), std::string::npos) << out;
    }
  }
}

// Checks the whole output, byte for byte. The box gets Windows-1252 and the terminal shows UTF-8:
// \x96, an en dash, becomes E2 80 93. CR LF becomes one line break, and each line of the text is
// indented. The literals are split after \xDF because the "e" that follows is a hex digit and
// would be read as part of the escape.
TEST_F(TerminalBoxTest, MessageBoxShowsCaptionTextAndButtons) {
  PlayerSession session("no\n");
  EXPECT_EQ(::MessageBox(nullptr,
                         "Der Eintrag \"Stra\xDF"
                         "e\" ist gesperrt.\r\nTrotzdem?",
                         "Parlora \x96 Fehler", MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2),
            IDNO);
  EXPECT_EQ(session.Output(),
            "message box \"Parlora \xE2\x80\x93 Fehler\" (warning)\n"
            "  Der Eintrag \"Stra\xC3\x9F"
            "e\" ist gesperrt.\n"
            "  Trotzdem?\n"
            "buttons: 1 yes, 2 no (empty line: no)\n"
            "answer> ");
  // A box answered at the terminal is also recorded by the driver, together with its answer.
  ASSERT_EQ(UiDriver::Current().MessageBoxes().size(), 1u);
  EXPECT_EQ(UiDriver::Current().MessageBoxes()[0].answer, IDNO);
}

// The box's own text for a button is shown in quotes, converted and without its "&", but the word
// to type remains "ok".
TEST_F(TerminalBoxTest, AButtonNamedByTheBoxShowsItsTextAndKeepsItsWord) {
  PlayerSession session("ok\n");
  EXPECT_EQ(
      ::MessageBox(nullptr, "Fertig.", "Parlora", MB_OK, {{IDOK, "Im W\xF6rterbuch &gespeichert"}}),
      IDOK);
  EXPECT_EQ(session.Output(),
            "message box \"Parlora\"\n  Fertig.\n"
            "buttons: 1 ok \"Im W\xC3\xB6rterbuch gespeichert\" (empty line: ok)\n"
            "answer> ");
}

// The default button and the declining one differ here: an empty line would mean yes, while the
// end of the input means no.
TEST_F(TerminalBoxTest, EndOfInputNamesTheDecliningButton) {
  PlayerSession session("");
  EXPECT_EQ(::MessageBox(nullptr, "Weiter?", "Parlora", MB_YESNO), IDNO);
  EXPECT_EQ(session.Output(),
            "message box \"Parlora\"\n  Weiter?\nbuttons: 1 yes, 2 no (empty line: yes)\n"
            "answer> (end of input: no)\n");
}

// Input is typed as UTF-8 and the path comes back in Windows-1252, so C3 B6 in the input is F6 in
// the expected path. Quotes keep leading blanks. An empty line or the end of the input cancels.
TEST_F(TerminalBoxTest, FileDialogReadsAPath) {
  struct Case {
    BOOL open;
    const char* input;
    INT_PTR result;
    const char* path;  // Windows-1252
  } const cases[] = {
      {TRUE, "C:\\Texte\\w\xC3\xB6rter.txt\n", IDOK, "C:\\Texte\\w\xF6rter.txt"},
      {FALSE, "C:\\Texte\\liste\n", IDOK, "C:\\Texte\\liste.txt"},  // the default extension
      {TRUE, "\"  blank.txt\"\n", IDOK, "  blank.txt"},
      {TRUE, "\xE4\xB8\xAD.txt\nC:\\x.txt\n", IDOK, "C:\\x.txt"},  // refused, asked again
      {TRUE, "\n", IDCANCEL, ""},
      {FALSE, "", IDCANCEL, ""},
      {TRUE, "\xE4\xB8\xAD.txt\n", IDCANCEL, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    PlayerSession session(c.input);
    CFileDialog dialog(c.open, "txt", "w\xF6rter.txt");
    EXPECT_EQ(dialog.DoModal(), c.result);
    // The path is compared only after OK; the cancelled rows carry an empty one as a filler.
    if (c.result == IDOK) {
      EXPECT_EQ(dialog.GetPathName().str(), c.path);
    }
    const std::string out = session.Output();
    // Searching backwards from position 0 can match only at 0, so this tests how the output
    // begins.
    EXPECT_EQ(out.rfind(std::string(c.open ? "open" : "save") +
                            " file, suggested \"w\xC3\xB6rter.txt\" (empty line: cancel)\npath> ",
                        0),
              0u)
        << out;
    // The report must follow the prompt directly. In the last row no line comes after the refused
    // one, so the dialog ends in a cancel.
    if (std::string(c.input).find("\xE4\xB8\xAD") != std::string::npos) {
      EXPECT_NE(out.find("path> ! \"\xE4\xB8\xAD\" (U+4E2D) cannot be written in Windows-1252"),
                std::string::npos)
          << out;
    }
  }
}

// A command can be given by its number or by its text, in any case and without the "&" or the
// shortcut. Zero, an empty line and the end of the input all dismiss the menu, which returns 0.
TEST_F(TerminalBoxTest, PopupMenuReadsACommand) {
  constexpr UINT kRead = 32771, kCopy = 32772, kEdit = 32773, kDelete = 32774;
  struct Case {
    const char* input;
    UINT chosen;
    bool refused;
  } const cases[] = {
      {"32771\n", kRead, false},
      {"edit\n", kEdit, false},  // by its text, without the shortcut
      {"READ ALOUD\n", kRead, false},
      {"L\xC3\xB6schen\n", kDelete, false},
      {"0\n", 0, false},
      {"\n", 0, false},
      {"", 0, false},
      {"32772\n32771\n", kRead, true},  // a grayed command is not offered
      {"copy\n\n", 0, true},
      {"nothing\n", 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    PlayerSession session(c.input);
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.AppendMenu(MF_STRING, kRead, "&Read aloud");
    menu.AppendMenu(MF_STRING | MF_GRAYED, kCopy, "&Copy");
    menu.AppendMenu(MF_STRING, kEdit, "&Edit\tCtrl+E");
    menu.AppendMenu(MF_STRING, kDelete, "&L\xF6schen");
    // TPM_RETURNCMD makes the call return the chosen command itself, so no owner window is needed
    // to receive it.
    EXPECT_EQ(static_cast<UINT>(menu.TrackPopupMenu(TPM_RETURNCMD, 0, 0, nullptr)), c.chosen);
    const std::string out = session.Output();
    // The list drops the "&" but keeps the tab and the shortcut. 32772 is missing from it because
    // that item is grayed.
    EXPECT_EQ(out.rfind("popup menu (0 or empty line: dismiss)\n"
                        "  32771 Read aloud\n"
                        "  32773 Edit\tCtrl+E\n"
                        "  32774 L\xC3\xB6schen\n"
                        "command> ",
                        0),
              0u)
        << out;
    // A refusal shows as "! " right after the prompt. For "32772\n32771\n" the grayed command is
    // refused and the next line chooses Read aloud.
    EXPECT_EQ(out.find("command> ! ") != std::string::npos, c.refused) << out;
    if (!*c.input) {
      EXPECT_NE(out.find("(end of input: dismiss)"), std::string::npos);
    }
  }
}

// Needs no window or session, as the conversion is called directly. The euro sign E2 82 AC becomes
// the single byte 80, while a lone C3 is a sequence cut short and counts as invalid, not as a
// character outside Windows-1252.
TEST(TerminalText, TypedTextBecomesWindows1252OrIsRefused) {
  struct Case {
    const char* utf8;
    const char* cp1252;  // nullptr: refused
    const char* refusal;
  } const cases[] = {
      {"Haus", "Haus", ""},
      {"", "", ""},
      {"\xC3\xA4\xC3\x9F\xE2\x82\xAC\xE2\x80\x9E", "\xE4\xDF\x80\x84", ""},
      {"a\xE4\xB8\xAD", nullptr, "\"\xE4\xB8\xAD\" (U+4E2D) cannot be written in Windows-1252"},
      {"\xF0\x9F\x98\x80", nullptr, "(U+1F600)"},
      {"\xC3", nullptr, "no valid UTF-8"},
      {"\xED\xA0\x80", nullptr, "no valid UTF-8"},  // an encoded surrogate
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.utf8);
    std::string refusal;
    const auto text = parlora::TerminalToCp1252(c.utf8, refusal);
    // Has to be an ASSERT: going on after a mismatch could compare the text with a null cp1252.
    ASSERT_EQ(text.has_value(), c.cp1252 != nullptr) << refusal;
    if (text) {
      EXPECT_EQ(*text, c.cp1252);
    } else {
      // The expected refusal is only a part of the message, so a row can name just the code point.
      EXPECT_NE(refusal.find(c.refusal), std::string::npos) << refusal;
    }
  }
}

}  // namespace
