// Message boxes with the library's caption, and the help call.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "editing/help.h"
#include "editing/messagebox.h"
#include "platform/classlib/htmlhelp.h"
#include "platform/classlib/resmodule.h"
#include "platform/classlib/uidriver.h"
#include "platform/hostlibs/prefdeck/prefdeck.h"
#include "tests/support/temp_folder.h"

namespace {

// Drives the message-box and help functions and then reads back what the user would have been
// shown. The fixture registers a small string module under a made-up path, and each test queues
// its answers before the calls that need them. Boxes end up as records in UiDriver, help calls in
// the HtmlHelpCalls list, and the tests compare those records field by field. The edition and
// interface language come from the loaded options, so a test sets them before it asks for help.
// The driver, the help list and the options are shared by the tests, hence the clearing around
// each one.
#define STR(id, text) \
  { id, text, sizeof(text) - 1 }
// Sorted by number, as the resource compiler writes them.
const StringResource kStrings[] = {
    STR(323,
        "Geben Sie eine \xDC"
        "bersetzung ein."),
    STR(500, "Die Datei %1 fehlt."),
    STR(501, "Kein Platzhalter."),
    STR(10323, "Enter a translation."),
};
#undef STR
const ResourceModule kModule = {"msgtest", kStrings, std::size(kStrings), nullptr, 0, nullptr, 0};

class MessagesAndHelp : public ::testing::Test {
 protected:
  // The handle must exist first: it selects where strings are looked up and carries the module
  // path that ShowHelp takes its folder from. Clearing the boxes and help calls lets each test
  // count its records from zero.
  void SetUp() override {
    handle = RegisterResourceModule(kModule);
    AfxSetResourceHandle(handle);
    SetModuleFileName(handle, "C:\\Programme\\Parlora\\Wordforge.dll");
    UiDriver::Current().Reset();
    ClearHtmlHelpCalls();
  }
  // Unloading matters to the next test too: ShowHelpWithoutOptionsOrFolder starts with a call that
  // must find no options.
  void TearDown() override {
    PrefdeckUnload();
    UiDriver::Current().VerifyDone();
  }
  // Loads from the test's own folder and then sets both values, so a later call in the same test
  // replaces the earlier choice.
  void Options(int edition, int language) {
    ASSERT_EQ(PrefdeckLoad((dir.path() / "options.ini").string().c_str()), 0);
    GetPOptionen()->SetVersion(edition);
    GetPOptionen()->SetGuiLang(language);
  }
  HINSTANCE handle = nullptr;
  testsupport::TempFolder dir{"msghelp"};
  UiDriver& ui = UiDriver::Current();
};

TEST_F(MessagesAndHelp, HelpFileFollowsEditionAndInterfaceLanguage) {
  struct Case {
    int edition, language;
    const char* file;
  };
  // Edition 1 gives "plu", 2 gives "bas", and 0, 3 and -1 give "pro". Language 1 ends the name in
  // E, 4 in F, and 0 and 2 in D. So edition 2 with language 4 makes qhelpbasF.chm.
  const Case cases[] = {
      {1, 1, "qhelppluE.chm"}, {2, 4, "qhelpbasF.chm"}, {0, 2, "qhelpproD.chm"},
      {3, 0, "qhelpproD.chm"}, {1, 0, "qhelppluD.chm"}, {-1, 1, "qhelpproE.chm"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    Options(c.edition, c.language);
    EXPECT_EQ(GetHelpFileName(), c.file);
  }
  // Without options the whole name is empty, not a default edition's file.
  PrefdeckUnload();
  EXPECT_EQ(GetHelpFileName(), "");
}

TEST_F(MessagesAndHelp, ShowHelpOpensTheModuleFolderFileAtTheDialogTopic) {
  Options(3, 0);
  ShowHelp(reinterpret_cast<HWND>(0x40), 489);
  Options(3, 1);
  ShowHelp(nullptr, 10489);
  const auto& calls = HtmlHelpCalls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].owner, reinterpret_cast<HWND>(0x40));
  EXPECT_EQ(calls[0].file, "C:\\Programme\\Parlora\\qhelpproD.chm");
  EXPECT_EQ(calls[0].command, HH_HELP_CONTEXT);
  // The topic is the dialog number plus 0x20000 (131072): 489 gives 131561, and the 10489 of the
  // second call gives 141561.
  EXPECT_EQ(calls[0].data, 489u + 0x20000u);
  EXPECT_EQ(calls[1].file, "C:\\Programme\\Parlora\\qhelpproE.chm");
  EXPECT_EQ(calls[1].data, 10489u + 131072u);
}

TEST_F(MessagesAndHelp, ShowHelpWithoutOptionsOrFolder) {
  ShowHelp(nullptr, 433);  // no options: the folder alone
  SetModuleFileName(handle, "Wordforge.dll");
  Options(2, 1);
  ShowHelp(nullptr, 433);  // no backslash: no folder
  // The only backslash stands at index 300, so the 255 characters that are kept are all x and the
  // result is the bare file name.
  SetModuleFileName(handle, std::string(300, 'x') + "\\Wordforge.dll");
  ShowHelp(nullptr, 433);  // the path is cut at 255 characters, before its last backslash
  const auto& calls = HtmlHelpCalls();
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].file, "C:\\Programme\\Parlora\\");
  EXPECT_EQ(calls[1].file, "qhelpbasE.chm");
  EXPECT_EQ(calls[2].file, "qhelpbasE.chm");
}

TEST_F(MessagesAndHelp, BoxesCarryTheCaptionAndTheResourceText) {
  EXPECT_EQ(MessageCaption, "Parlora");
  // Answers are used up in the order they are queued. The third, IDNO, goes to the yes/no box and
  // shows that the user's choice is what comes back.
  ui.ExpectMessageBox(IDOK);
  ui.ExpectMessageBox(IDOK);
  ui.ExpectMessageBox(IDNO);
  ui.ExpectMessageBox(IDOK);
  ShowMessage(reinterpret_cast<HWND>(0x10), 323);
  EXPECT_EQ(ShowMessageEx(nullptr, 10323, MB_ICONERROR), IDOK);
  EXPECT_EQ(ShowMessageText(nullptr, "Frei", MB_YESNO | MB_ICONQUESTION), IDNO);
  EXPECT_EQ(ShowMessageEx(nullptr, 999, MB_OK), IDOK);  // no such string: an empty box
  const auto& boxes = ui.MessageBoxes();
  ASSERT_EQ(boxes.size(), 4u);
  EXPECT_EQ(boxes[0].owner, reinterpret_cast<HWND>(0x10));
  // The literal is split after \xDC because the b and e that follow are hex digits and would be
  // read as part of the escape.
  EXPECT_EQ(boxes[0].text,
            "Geben Sie eine \xDC"
            "bersetzung ein.");
  EXPECT_EQ(boxes[0].type, MB_OK);
  EXPECT_EQ(boxes[1].text, "Enter a translation.");
  // MB_OK is zero, so the icon flag alone still means a box with just an OK button.
  EXPECT_EQ(boxes[1].type, MB_ICONERROR);
  EXPECT_EQ(boxes[2].text, "Frei");
  EXPECT_EQ(boxes[3].text, "");
  for (const auto& b : boxes) EXPECT_EQ(b.caption, "Parlora");
}

// Answers every box with OK and keeps what it was shown.
class KeepingResponder : public UiResponder {
 public:
  void PlayDialog(UINT, DialogPlayer&) override {}
  int AnswerMessageBox(const MessageBoxRecord& box) override {
    // A copy is kept, so the test can read the record after the box call has returned.
    seen.push_back(box);
    return IDOK;
  }
  std::optional<std::string> AnswerFileDialog(bool, const std::string&) override { return {}; }
  UINT AnswerPopupMenu(const std::vector<std::pair<UINT, std::string>>&) override { return 0; }
  std::vector<MessageBoxRecord> seen;
};

TEST_F(MessagesAndHelp, TheOkButtonCanCarryACaptionOfItsOwn) {
  using Buttons = std::map<int, std::string>;
  const Buttons stored{{IDOK, "Im W\xf6rterbuch gespeichert"}};
  // Scripted: the box is a one-button box whatever buttons the type asked for; the icon stays.
  ui.ExpectMessageBox(IDOK, "Fertig");
  EXPECT_EQ(ShowMessageTextOkCaption(nullptr, "Fertig", "Im W\xf6rterbuch gespeichert",
                                     MB_YESNO | MB_ICONINFORMATION),
            IDOK);
  // A plain box right after the captioned one: its buttonTexts must be empty, so the caption does
  // not carry over.
  ui.ExpectMessageBox(IDOK);
  ShowMessageText(nullptr, "Plain", MB_OK);
  // Unscripted: the responder (the terminal player's place) sees the caption too.
  KeepingResponder responder;
  // The responder is a local object, so the previous one is put back before the test ends and the
  // driver keeps no pointer to it.
  UiResponder* const before = ui.SetResponder(&responder);
  ShowMessageTextOkCaption(nullptr, "Fertig", "Im W\xf6rterbuch gespeichert", MB_OK);
  ui.SetResponder(before);

  const auto& boxes = ui.MessageBoxes();
  ASSERT_EQ(boxes.size(), 3u);
  // The yes/no flag of the request is gone and the information icon is kept: 0x44 asked for, 0x40
  // recorded.
  EXPECT_EQ(boxes[0].type, static_cast<UINT>(MB_OK | MB_ICONINFORMATION));
  EXPECT_EQ(boxes[0].caption, "Parlora");
  EXPECT_EQ(boxes[0].buttonTexts, stored);
  EXPECT_TRUE(boxes[1].buttonTexts.empty());
  ASSERT_EQ(responder.seen.size(), 1u);
  EXPECT_EQ(responder.seen[0].buttonTexts, stored);
  // The driver records the box even when a responder answered it.
  EXPECT_EQ(boxes[2].buttonTexts, stored);
}

TEST_F(MessagesAndHelp, ShowMessageArgInsertsTheArgument) {
  ui.ExpectMessageBox(IDOK, "Die Datei C:\\a%1.txt fehlt.");
  ui.ExpectMessageBox(IDOK, "Kein Platzhalter.");
  ShowMessageArg(nullptr, 500, "C:\\a%1.txt", MB_OK);  // the insert is not expanded again
  // A text without a placeholder is shown unchanged and the argument is dropped.
  ShowMessageArg(nullptr, 501, "x", MB_OK);
}

TEST(MessageFormatter, OneInsertAndTheEscapes) {
  struct Case {
    const char* pattern;
    const char* expected;
  };
  // "%1!s!" loses its format part, "%n" becomes a carriage return and line feed, and "%0" ends the
  // text, dropping what follows. "%12" is insert number 12, not "%1" followed by a 2, so like "%2"
  // it has no argument and stays as written. A lone percent sign at the end stays too.
  const Case cases[] = {
      {"%1", "ARG"},
      {"a %1 b %1", "a ARG b ARG"},
      {"%1!s! end", "ARG end"},
      {"100%% sure", "100% sure"},
      {"line%nnext", "line\r\nnext"},
      {"cut%0 here", "cut"},
      {"two %2 inserts", "two %2 inserts"},
      {"%12", "%12"},
      {"end %", "end %"},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    EXPECT_EQ(FormatMessageInsert(c.pattern, "ARG"), c.expected);
  }
}

}  // namespace
