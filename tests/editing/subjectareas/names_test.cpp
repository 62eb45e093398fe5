// The four name functions through the scripted user: what is typed, what the caller gets,
// which of Formwell32's templates is shown, help, and the resource source on every path.

#include <cstring>
#include <stdexcept>
#include <string>

#include "editing/subjectareas/sanamedialogs.h"
#include "editing/subjectareas/sanames.h"
#include "platform/classlib/htmlhelp.h"
#include "platform/classlib/modulestate.h"
#include "resources/wordforge_module.h"
#include "treefixture.h"

namespace {

using treetest::TreeTest;
using NameFunctions = TreeTest;

// Whether Wordforge's own resources are its state's current ones.
bool ResourcesOnWordforge() {
  // The two handles are equal only when a switch to another module's resources has been taken
  // back, so the tests call this after a name function has returned or thrown.
  const AFX_MODULE_STATE* state = WordforgeModuleState();
  return state->m_hCurrentResourceHandle.load() == state->m_hCurrentInstanceHandle;
}

using Function = int (*)(int, CWnd*, char*);

// Result 0 means an accepted name. An empty name or one ending in '_' gives 32 from the SA
// functions and 64 from GetNewSGName, and the typed text is handed back all the same.
TEST_F(NameFunctions, TypedNamesGiveTheirResults) {
  // One character over the 29 that GetNewSAName's edit keeps; the next string is two over the 31
  // that GetNewSAName2's edit keeps.
  const std::string thirty(30, 'n');
  const std::string thirtyThree(33, 'm');
  struct Case {
    const char* function;
    Function call;
    int english;
    UINT templateId;
    std::string typed;
    int result;
    std::string handedBack;
  };
  const Case cases[] = {
      {"SAName", &GetNewSAName, 0, 811, "a", 0, "a"},
      {"SAName", &GetNewSAName, 1, 812, "_", 32, "_"},
      {"SAName", &GetNewSAName, 0, 811, "Recht_", 32, "Recht_"},
      {"SAName", &GetNewSAName, 0, 811, "", 32, ""},
      {"SAName", &GetNewSAName, 0, 811, "O'Neil <&>", 0, "O'Neil <&>"},
      // The edit keeps 29 characters, so the caller gets what the user saw.
      {"SAName", &GetNewSAName, 0, 811, thirty, 0, thirty.substr(0, 29)},
      {"SGName", &GetNewSGName, 1, 812, "", 64, ""},
      {"SGName", &GetNewSGName, 0, 811, "Bau_", 64, "Bau_"},
      {"SGName", &GetNewSGName, 0, 811, "Bau", 0, "Bau"},
      {"SAName2", &GetNewSAName2, 0, 823, "Technik", 0, "Technik"},
      {"SAName2", &GetNewSAName2, 1, 824, "x_", 32, "x_"},
      {"SAName2", &GetNewSAName2, 0, 823, thirtyThree, 0, thirtyThree.substr(0, 31)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.function) + " typed '" + c.typed + "'");
    // The script has to be in place before the call below, which returns only once the dialog has
    // been closed.
    ui().ExpectDialog(c.templateId, [&](DialogPlayer& p) {
      EXPECT_EQ(p.Text(kSANameEdit), "");
      p.Type(kSANameEdit, c.typed).Click(IDOK);
    });
    char name[64];
    // The filling shows a missing terminator: typing "a" must leave "a" and a zero, where an
    // unterminated copy would read as "aZZ...". For an empty name the function must still write
    // the zero.
    std::memset(name, 'Z', sizeof name);
    EXPECT_EQ(c.call(c.english, nullptr, name), c.result);
    EXPECT_EQ(std::string(name), c.handedBack);
    EXPECT_TRUE(ResourcesOnWordforge());
  }
}

// "neu" would be accepted on OK, so the result 1 and the unchanged buffer come from cancelling
// alone.
TEST_F(NameFunctions, CancelLeavesTheBuffer) {
  for (const Function call : {&GetNewSAName, &GetNewSAName2, &GetNewSGName}) {
    // Template 0 has to fit any dialog here, as the loop's functions show different ones: 811 for
    // GetNewSAName and 823 for GetNewSAName2.
    ui().ExpectDialog(0, [](DialogPlayer& p) { p.Type(kSANameEdit, "neu").Click(IDCANCEL); });
    char name[32] = "alt";
    EXPECT_EQ(call(0, nullptr, name), 1);
    EXPECT_STREQ(name, "alt");
  }
  ui().ExpectDialog(814, [](DialogPlayer& p) { p.Type(kSANameEdit, "neu").PressEscape(); });
  char name[30] = "alt";
  char second[30] = "zwei";
  EXPECT_EQ(GetNewSANameEX(0, nullptr, name, second), 1);
  EXPECT_STREQ(name, "alt");
  EXPECT_STREQ(second, "zwei");
}

// The second buffer is input as well as output: empty on entry, it stays empty whatever is typed.
// Otherwise it takes the typed text, even "zwei_" with result 32, but a bad first name ("Bau_")
// leaves it at "x". An empty second text is accepted.
TEST_F(NameFunctions, SecondTextComesBackOnlyWhenTheCallerGaveOne) {
  struct Case {
    const char* name;
    const char* secondOnEntry;
    const char* secondTyped;
    int result;
    const char* nameAfter;
    const char* secondAfter;
  };
  const Case cases[] = {
      {"Bau", "", "zwei", 0, "Bau", ""},         {"Bau", "x", "zwei", 0, "Bau", "zwei"},
      {"Bau", "x", "zwei_", 32, "Bau", "zwei_"}, {"Bau", "x", "", 0, "Bau", ""},
      {"Bau_", "x", "zwei", 32, "Bau_", "x"},    {"", "x", "zwei", 32, "", "x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + "/" + c.secondOnEntry + "/" + c.secondTyped);
    ui().ExpectDialog(815, [&](DialogPlayer& p) {
      p.Type(kSANameEdit, c.name).Type(kSASecondEdit, c.secondTyped).Click(IDOK);
    });
    char name[30] = "";
    char second[30] = "";
    std::strcpy(second, c.secondOnEntry);
    EXPECT_EQ(GetNewSANameEX(1, nullptr, name, second), c.result);
    EXPECT_STREQ(name, c.nameAfter);
    EXPECT_STREQ(second, c.secondAfter);
  }
}

TEST_F(NameFunctions, ExEditsKeepWhatTheThirtyByteBuffersHold) {
  const std::string long40(40, 'q');
  ui().ExpectDialog(814, [&](DialogPlayer& p) {
    p.Type(kSANameEdit, long40).Type(kSASecondEdit, long40);
    // Measured before OK, so the cut to 29 happens while typing and not in the later copy; 29
    // characters and the terminator fill the 30 bytes.
    EXPECT_EQ(p.Text(kSANameEdit).size(), 29u);
    EXPECT_EQ(p.Text(kSASecondEdit).size(), 29u);
    p.Click(IDOK);
  });
  char name[30];
  // Must not be empty, or the second text would not be handed back.
  char second[30] = "x";
  EXPECT_EQ(GetNewSANameEX(0, nullptr, name, second), 0);
  EXPECT_EQ(std::string(name), long40.substr(0, 29));
  EXPECT_EQ(std::string(second), long40.substr(0, 29));
}

TEST_F(NameFunctions, WithoutFormwellNoDialogAndTheResourcesStayOnWordforge) {
  // With the library gone the functions return 1, the same code as for a cancelled dialog, so a
  // caller cannot tell the two apart.
  FormwellUnload();
  char name[32] = "alt";
  EXPECT_EQ(GetNewSAName(0, nullptr, name), 1);
  EXPECT_EQ(GetNewSGName(1, nullptr, name), 1);
  char second[30] = "x";
  EXPECT_EQ(GetNewSANameEX(0, nullptr, name, second), 1);
  EXPECT_STREQ(name, "alt");
  EXPECT_TRUE(ResourcesOnWordforge());
  // GetModuleHandle only finds modules that are already loaded, so null shows that none of the
  // calls loaded the library again.
  EXPECT_EQ(GetModuleHandle("Formwell32.dll"), nullptr);
}

TEST_F(NameFunctions, AThrowInsideTheDialogGivesTheResourcesBack) {
  // The exception leaves through GetNewSAName itself, so the resources must be given back during
  // unwinding; a plain statement after the dialog call would be skipped.
  ui().ExpectDialog(811, [](DialogPlayer&) { throw std::runtime_error("gone"); });
  char name[32] = "alt";
  EXPECT_THROW(GetNewSAName(0, nullptr, name), std::runtime_error);
  EXPECT_TRUE(ResourcesOnWordforge());
  EXPECT_STREQ(name, "alt");
  // The program's own state is untouched as well.
  EXPECT_EQ(AfxGetModuleState(), AfxGetAppModuleState());
}

TEST_F(NameFunctions, HelpButtonAndF1OpenTheDialogsTopic) {
  struct Case {
    Function call;
    UINT templateId;
    int topic;
  };
  for (const Case& c : {Case{&GetNewSAName, 811, 812}, Case{&GetNewSAName2, 824, 824}}) {
    SCOPED_TRACE(c.templateId);
    // Emptied on each pass so that the count of two below covers just this dialog's button click
    // and F1 press.
    ClearHtmlHelpCalls();
    LRESULT f1 = 0;
    ui().ExpectDialog(c.templateId, [&](DialogPlayer& p) {
      p.Click(kSAHelpButton).PressF1();
      f1 = p.LastHelpAnswer();
      p.Click(IDCANCEL);
    });
    char name[32] = "";
    EXPECT_EQ(c.call(c.templateId == 824 ? 1 : 0, nullptr, name), 1);
    EXPECT_EQ(f1, 1);
    ASSERT_EQ(HtmlHelpCalls().size(), 2u);
    for (const HtmlHelpCall& call : HtmlHelpCalls()) {
      EXPECT_EQ(call.command, HH_HELP_CONTEXT);
      // For topic 812 the expected value is 812 + 0x20000 = 0x2032C.
      EXPECT_EQ(call.data, static_cast<DWORD_PTR>(c.topic + 0x20000));
      // Help comes from Formwell32's folder, the library's own.
      EXPECT_EQ(call.file.rfind("C:\\Programme\\Parlora\\", 0), 0u) << call.file;
    }
  }
}

TEST_F(NameFunctions, TemplatesShowTheirControls) {
  std::string german, english;
  // Both dialogs are scripted ahead, so the calls below must come in the same order: the German
  // 814 first, then the English 812.
  ui().ExpectDialog(814, [&](DialogPlayer& p) {
    german = p.Snapshot();
    p.Click(IDCANCEL);
  });
  ui().ExpectDialog(812, [&](DialogPlayer& p) {
    english = p.Snapshot();
    p.Click(IDCANCEL);
  });
  // The empty second buffer only stops the text from being handed back; the dialog still shows its
  // second edit, as the German snapshot proves.
  char name[32] = "", second[30] = "";
  GetNewSANameEX(0, nullptr, name, second);
  GetNewSAName(1, nullptr, name);
  EXPECT_EQ(german,
            "dialog \"Neues Sachgebiet\"\n"
            "  -1 static \"&Name:\"\n"
            "  1629 edit \"\" limit=29 focus\n"
            "  -1 static \"&Zweiter Text:\"\n"
            "  1323 edit \"\" limit=29\n"
            "  1 button \"OK\" default\n"
            "  2 button \"Abbrechen\"\n"
            "  1665 button \"&Hilfe\"\n");
  EXPECT_EQ(english,
            "dialog \"New Subject Area\"\n"
            "  -1 static \"&Name of the subject area:\"\n"
            "  1629 edit \"\" limit=29 focus\n"
            "  1 button \"OK\" default\n"
            "  2 button \"Cancel\"\n"
            "  1665 button \"&Help\"\n");
}

}  // namespace
