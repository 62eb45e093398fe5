// The import dialog as a person uses it: readiness, the target swapped into slot 0 and back,
// the checks before a run in their order, the summaries, Cancel and help.

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "platform/classlib/htmlhelp.h"
#include "platform/hostlibs/lexstore/lexstore.h"
#include "shell/import/importdlg.h"
#include "tests/shell/import/importfixture.h"

namespace {

using importtest::ImportTest;

// Ids of the dialog's controls, handed to the DialogPlayer to type into, click or read them.
// Controls needed by a single test (1325, 1326, 1337, 9) appear there as bare numbers.
constexpr int kList = 1329;
constexpr int kSelect = 1332;
constexpr int kSeparator = 1505;
constexpr int kTarget = 1333;
constexpr int kCreate = 1336;
constexpr int kProtocol = 1330;

// Adds the dialog's vocabulary to the import fixture, whose engine session (handle_) and temporary
// folder (temp_) the helpers use. The inherited TearDown also calls VerifyDone on the UiDriver and
// fails the test if a kept entry differed from a fresh load, so those conditions hold for the
// dialog tests too.
class ImportDlgTest : public ImportTest {
 protected:
  // Asks the engine which file sits in slot 0, or gives an empty string if the slot is not in use.
  // The engine gets only a pointer, so the array must have the full LEX_DICT_COUNT entries. Tests
  // compare this path before, during and after the dialog to see the swap.
  std::string ActivePath() {
    std::array<DictListEntry, LEX_DICT_COUNT> list{};
    DictGetDictList(handle_, list.data());
    return list[0].present ? list[0].path : "";
  }
  // Select and Create as a person does them, leaving Import enabled.
  void Prepare(DialogPlayer& p, const std::string& target) {
    // The answer is queued before the click because the file dialog opens and closes inside it.
    // Select comes before Create on purpose: each renames the protocol after the file just chosen,
    // so after Prepare the protocol is neu.prt beside the target, not the list.prt that
    // ProtocolPath() names.
    UiDriver::Current().ExpectFileDialog(ListPath());
    p.Click(kSelect);
    UiDriver::Current().ExpectFileDialog(target);
    p.Click(kCreate);
  }
  std::string DictPath() const { return temp_.Native("neu.de"); }
  // Reads the last element of the record, so call it only once a message box has been shown. It
  // returns a copy, which later boxes do not change.
  std::string LastBox() const { return UiDriver::Current().MessageBoxes().back().text; }
};

TEST_F(ImportDlgTest, ReadinessSwapAndMergeQuestion) {
  WriteList("Haus@@@house\nBaum@@@tree\n");
  // Read before the dialog opens, since Create replaces what slot 0 holds; this is the path the
  // slot must show again at the end.
  const std::string active = ActivePath();
  CImportDlg dialog(452, nullptr, 0, 0, 0, 0, "", 0);
  // Only registers the script: the lambda runs later, inside DoModal. It captures by reference, so
  // whatever it uses must live until DoModal returns.
  UiDriver::Current().ExpectDialog(452, [&](DialogPlayer& p) {
    EXPECT_EQ(p.Text(kSeparator), "@@@");
    EXPECT_EQ(p.Items(kSeparator), (std::vector<std::string>{"Tabulatorzeichen"}));
    // The default "@@@" is plain text in the edit part and not one of the list's items, hence no
    // selection.
    EXPECT_EQ(p.Selection(kSeparator), -1);
    EXPECT_TRUE(p.IsChecked(1325));
    EXPECT_FALSE(p.IsEnabled(IDOK));
    UiDriver::Current().ExpectFileDialog(ListPath());
    p.Click(kSelect);
    EXPECT_EQ(p.Text(kList), ListPath());
    EXPECT_EQ(p.Text(kProtocol), temp_.Native("list.prt"));
    // A list alone is not enough; Import waits for a target as well.
    EXPECT_FALSE(p.IsEnabled(IDOK));
    UiDriver::Current().ExpectFileDialog(temp_.Native("neu"));  // the extension is added
    p.Click(kCreate);
    EXPECT_EQ(p.Text(kTarget), DictPath());
    EXPECT_EQ(p.Text(kProtocol), temp_.Native("neu.prt"));
    // The swap into slot 0 happens at Create already, not when the import starts.
    EXPECT_EQ(ActivePath(), DictPath());
    EXPECT_TRUE(p.IsEnabled(IDOK));
    // Yes to the merge question is what leaves the target's path in m_TargetPath for the caller;
    // after No it stays empty.
    p.ThenMessageBox(IDYES).Click(IDOK);
  });
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(dialog.m_TargetPath, CString(DictPath().c_str()));
  EXPECT_EQ(ActivePath(), active);
  const std::string& summary = LastBox();
  // The expected text is in single-byte characters, e.g. \xf6 for o umlaut. A hex escape swallows
  // every hex digit after it, so the literal is broken between "M\xf6" and "chten": joined, the c
  // would become part of the escape. Keep such breaks when editing these strings.
  EXPECT_EQ(summary,
            "Der Import der Wortliste ist beendet.\n\nEs wurden\n   2 Zeilen gelesen,\n   2 "
            "Eintr\xe4ge importiert,\n   0 Duplikate in der Eingabedatei gefunden und\n   0 Zeilen "
            "f\xfchrten zu einem Fehler.\n\nM\xf6"
            "chten Sie das neue W\xf6rterbuch mit dem aktuellen "
            "aktiven W\xf6rterbuch zusammenf\xfchren?");
  // The new dictionary holds the entries and its pair; the active one none of them.
  EXPECT_TRUE(Entry("Haus").empty());
  // The target has left slot 0 by now, so it is opened again under a number of its own, for
  // reading only, and closed at the end.
  int number = 0;
  ASSERT_EQ(DictOpenDBEx(handle_, DictPath().c_str(), GetWhichDB(), LEX_OPEN_READ, &number), 0);
  int system[LEX_SYSTEM_INTS] = {};
  ASSERT_EQ(DictGetSystemStructEx(handle_, number, system), 0);
  // Ints 2 and 3 have moved on with the parts the import stored.
  EXPECT_EQ((std::array<int, 5>{system[0], system[1], system[4], system[5], system[6]}),
            (std::array<int, 5>{0, 0x30000, 0, 0, 1}));
  int count = 0;
  EXPECT_EQ(DictGetEntryCount(handle_, number, "3", &count), 0);
  // Two lines were imported, Haus and Baum, and the target holds two entries.
  EXPECT_EQ(count, 2);
  DictCloseDBEx(handle_, number);
}

// Once Select and Create have made Import possible, the focus moves to Import: Enter runs
// the import rather than pressing the button last clicked (Create would ask for a file again).
TEST_F(ImportDlgTest, EnterAfterCreateImports) {
  WriteList("Haus@@@house\n");
  for (const bool createFirst : {false, true}) {
    SCOPED_TRACE(createFirst ? "Create, then Select" : "Select, then Create");
    CImportDlg dialog(452, nullptr, 0, 0, 0, 0, "", 0);
    // Each pass gets a target of its own, so the second does not meet the Haus that the first
    // stored and both can report one imported entry.
    const std::string target = temp_.Native(createFirst ? "erst" : "zweit");
    UiDriver::Current().ExpectDialog(452, [&](DialogPlayer& p) {
      const auto select = [&] {
        UiDriver::Current().ExpectFileDialog(ListPath());
        p.Click(kSelect);
      };
      const auto create = [&] {
        UiDriver::Current().ExpectFileDialog(target);
        p.Click(kCreate);
      };
      if (createFirst) {
        create();
        EXPECT_EQ(p.FocusId(), kCreate);  // Import is not yet possible
        select();
      } else {
        select();
        create();
      }
      EXPECT_EQ(p.FocusId(), IDOK);
      p.ThenMessageBox(IDNO).PressEnter();
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_NE(LastBox().find("1 Eintr\xe4ge importiert"), std::string::npos) << LastBox();
  }
}

// The dialog's own Select reads a UTF-8 list as the command line's list is read: converted,
// whatever road chose it.
TEST_F(ImportDlgTest, AListPickedWithSelectIsReadInItsEncoding) {
  // The umlaut is the two bytes C3 A4 here and must come out in the protocol as the single byte
  // E4. The second line is plain ASCII and reads the same in either encoding.
  WriteList("K\xC3\xA4se@@@cheese\nHaus@@@house\n");
  CImportDlg dialog(452, nullptr, 0, 0, 0, 0, "", 0);
  UiDriver::Current().ExpectDialog(452, [&](DialogPlayer& p) {
    Prepare(p, DictPath());
    EXPECT_EQ(p.Text(kList), ListPath());
    p.ThenMessageBox(IDNO).Click(IDOK);
  });
  EXPECT_EQ(dialog.DoModal(), IDOK);
  // Opened in binary so that the line ends are compared as written: the list ends its lines with
  // \n, the protocol with \r\n.
  std::ifstream in(temp_.Native("neu.prt"), std::ios::binary);
  const std::string protocol((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
  EXPECT_EQ(protocol,
            "Im W\xf6rterbuch gespeichert-: K\xE4se@@@cheese\r\n"
            "Im W\xf6rterbuch gespeichert-: Haus@@@house\r\n");
}

TEST_F(ImportDlgTest, ChecksBeforeARunInTheirOrder) {
  WriteList("Haus@@@house\n");
  // The offset 10000 goes with dialog 10452 (452 + 10000) and selects the English texts, which is
  // why the messages below are English.
  CImportDlg dialog(10452, nullptr, 0, 10000, 0, 0, "", 0);
  UiDriver::Current().ExpectDialog(10452, [&](DialogPlayer& p) {
    Prepare(p, DictPath());
    // From here each step spoils one field, expects the message for it, and repairs the field
    // before spoiling the next. A field left unrepaired would let its own message answer for a
    // later step.
    p.Type(kList, "")
        .ThenMessageBox(IDOK, "Specify the file containing the word list.")
        .Click(IDOK);
    p.Type(kList, ListPath());
    p.Type(kProtocol, "")
        .ThenMessageBox(IDOK, "Specify the file to which the import log is to be written.")
        .Click(IDOK);
    p.Type(kProtocol, ProtocolPath());
    p.Type(kSeparator, "")
        .ThenMessageBox(IDOK, "Specify the string which separates source and target language.")
        .Click(IDOK);
    p.Type(kSeparator, "@@@");
    p.Type(kList, temp_.Native("missing.txt"))
        .ThenMessageBox(IDOK, "Error while opening terminology list.")
        .Click(IDOK);
    p.Type(kList, ListPath());
    p.Type(kProtocol, temp_.Native("no/such/folder/x.prt"))
        .ThenMessageBox(IDOK, "Error while opening log file.")
        .Click(IDOK);
    // Five refusals have neither closed the dialog nor cost it its target: the run below succeeds
    // without another Create.
    EXPECT_TRUE(p.IsOpen());
    p.Type(kProtocol, ProtocolPath());
    p.ThenMessageBox(IDNO).Click(IDOK);
  });
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_TRUE(dialog.m_TargetPath.IsEmpty());  // No to the merge
}

TEST_F(ImportDlgTest, CreateRefusesTheActiveDictionaryAndNeedsAPath) {
  CImportDlg dialog(452, nullptr, 0, 0, 0, 0, "", 0);
  UiDriver::Current().ExpectDialog(452, [&](DialogPlayer& p) {
    // Cancelling the file dialog while no target exists brings the request for a dictionary. Both
    // answers are queued first, because the file dialog and the message box come within the same
    // click.
    UiDriver::Current().ExpectFileDialogCancel();
    UiDriver::Current().ExpectMessageBox(IDOK,
                                         "Geben Sie das W\xf6rterbuch ein, indem die "
                                         "importierten Eintr\xe4ge gespeichert werden sollen.");
    p.Click(kCreate);
    // user.lxd is the file already open in slot 0, so it cannot become the target.
    UiDriver::Current().ExpectFileDialog(temp_.Native("user.lxd"));
    UiDriver::Current().ExpectMessageBox(IDOK,
                                         "Das W\xf6rterbuch wurde bereits ge\xf6"
                                         "ffnet!");
    p.Click(kCreate);
    EXPECT_FALSE(p.IsEnabled(IDOK));
    p.PressEscape();
  });
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

// Create again and Escape in its file dialog: the target opened before stays the target,
// with no message (it would find that target open and call it "already opened").
TEST_F(ImportDlgTest, ACancelledSecondCreateKeepsTheTargetWithoutAMessage) {
  WriteList("Haus@@@house\n");
  CImportDlg dialog(452, nullptr, 0, 0, 0, 0, "", 0);
  UiDriver::Current().ExpectDialog(452, [&](DialogPlayer& p) {
    Prepare(p, DictPath());
    ASSERT_EQ(ActivePath(), DictPath());
    // Counted after Prepare, so that only a box raised by the second Create would change the
    // number.
    const std::size_t boxes = UiDriver::Current().MessageBoxes().size();
    UiDriver::Current().ExpectFileDialogCancel();
    p.Click(kCreate);
    EXPECT_EQ(UiDriver::Current().MessageBoxes().size(), boxes);
    EXPECT_EQ(ActivePath(), DictPath());
    EXPECT_EQ(p.Text(kTarget), DictPath());
    EXPECT_TRUE(p.IsEnabled(IDOK));
    p.Click(IDCANCEL);
  });
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

TEST_F(ImportDlgTest, CancelAndSecondCreatePutTheActiveDictionaryBack) {
  const std::string active = ActivePath();
  CImportDlg dialog(452, nullptr, 0, 0, 0, 0, "", 0);
  UiDriver::Current().ExpectDialog(452, [&](DialogPlayer& p) {
    UiDriver::Current().ExpectFileDialog(temp_.Native("eins.de"));
    p.Click(kCreate);
    EXPECT_EQ(ActivePath(), temp_.Native("eins.de"));
    // The second Create replaces the first target. What Cancel must bring back is the dictionary
    // from before the dialog, not eins.de.
    UiDriver::Current().ExpectFileDialog(temp_.Native("zwei.de"));
    p.Click(kCreate);
    EXPECT_EQ(ActivePath(), temp_.Native("zwei.de"));
    p.Click(IDCANCEL);
  });
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_TRUE(dialog.m_TargetPath.IsEmpty());
  EXPECT_EQ(ActivePath(), active);
  // Both targets are closed: they can be opened again.
  for (const char* name : {"eins.de", "zwei.de"}) {
    int number = 0;
    // Opening for writing is the probe: it has to succeed for the replaced target as well as for
    // the cancelled one.
    EXPECT_EQ(
        DictOpenDBEx(handle_, temp_.Native(name).c_str(), GetWhichDB(), LEX_OPEN_WRITE, &number),
        0);
    DictCloseDBEx(handle_, number);
  }
}

TEST_F(ImportDlgTest, EmptyListStaysOpenAndNeedsANewCreate) {
  // The file exists but has no bytes, so this is not the "Error while opening" case: the run
  // starts, finds nothing and ends without a message.
  WriteList("");
  const std::string active = ActivePath();
  CImportDlg dialog(452, nullptr, 0, 0, 0, 0, "", 0);
  UiDriver::Current().ExpectDialog(452, [&](DialogPlayer& p) {
    Prepare(p, DictPath());
    const std::size_t boxes = UiDriver::Current().MessageBoxes().size();
    p.Click(IDOK);
    EXPECT_EQ(UiDriver::Current().MessageBoxes().size(), boxes);
    EXPECT_TRUE(p.IsOpen());
    EXPECT_EQ(ActivePath(), active);
    EXPECT_FALSE(p.IsEnabled(IDOK));  // the active dictionary is no target
    p.PressEscape();
  });
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

TEST_F(ImportDlgTest, SummaryWithErrorsOffersNoMerge) {
  // One line for each outcome: the first is stored, the second repeats it and counts as a
  // duplicate, the third has no separator and is an error. That gives 3 read, 1 imported, 1
  // duplicate and 1 error.
  WriteList("Haus@@@house\nHaus@@@house\nkaputt\n");
  CImportDlg dialog(452, nullptr, 0, 0, 0, 0, "", 0);
  UiDriver::Current().ExpectDialog(452, [&](DialogPlayer& p) {
    Prepare(p, DictPath());
    // With an error in the list the summary is a plain notice, so it is answered with OK and
    // m_TargetPath stays empty.
    p.ThenMessageBox(IDOK).Click(IDOK);
  });
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_TRUE(dialog.m_TargetPath.IsEmpty());
  const MessageBoxRecord& box = UiDriver::Current().MessageBoxes().back();
  EXPECT_NE(box.text.find("   3 Zeilen gelesen,\n   1 Eintr\xe4ge importiert,\n   1 Duplikate"),
            std::string::npos);
  EXPECT_NE(box.text.find("   1 Zeilen f\xfchrten zu einem Fehler.\n\nBitte konsultieren Sie die "
                          "Protokolldatei."),
            std::string::npos);
  EXPECT_EQ(box.type & MB_ICONINFORMATION, MB_ICONINFORMATION);
  EXPECT_TRUE(box.buttonTexts.empty());
}

// A protocol that stopped short: the summary does not call the import complete.
TEST_F(ImportDlgTest, AProtocolThatCouldNotBeWrittenIsSaidInTheSummary) {
  WriteList("Haus@@@house\nBaum@@@tree\n");
  CImportDlg dialog(10452, nullptr, 0, 10000, 0, 0, "", 0);
  UiDriver::Current().ExpectDialog(10452, [&](DialogPlayer& p) {
    Prepare(p, DictPath());
    // On Linux this device opens normally but fails writes with "no space left". The check for
    // opening the log file therefore passes, and the failure shows up only during the run.
    p.Type(kProtocol, "/dev/full");
    p.ThenMessageBox(IDOK).Click(IDOK);
  });
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_TRUE(dialog.m_TargetPath.IsEmpty());
  const MessageBoxRecord& box = UiDriver::Current().MessageBoxes().back();
  // Searching backwards from position 0 can match only at the start, so a result of 0 means that
  // the text begins with this sentence.
  EXPECT_EQ(box.text.rfind("The import of the word list has ended, but the log file could not "
                           "be written: it is incomplete.\n\n",
                           0),
            0u)
      << box.text;
  // "it is incomplete" does not contain "is complete", so the sentence expected above cannot trip
  // this check.
  EXPECT_EQ(box.text.find("is complete"), std::string::npos) << box.text;
  EXPECT_EQ(box.type & MB_ICONSTOP, MB_ICONSTOP);
}

TEST_F(ImportDlgTest, HostHelpModeHidesSubjectAreasAndOffersNoMerge) {
  WriteList("Haus@@@house\n");
  // The record of help calls outlives a single test, so it is emptied before the count of exactly
  // one is checked below.
  ClearHtmlHelpCalls();
  CImportDlg dialog(452, nullptr, 0, 0, 0, 1, "host.chm", 77);
  UiDriver::Current().ExpectDialog(452, [&](DialogPlayer& p) {
    EXPECT_FALSE(p.IsVisible(1337));
    // Clicking 9 asks for help; the file and the context number given to the constructor must
    // arrive in the HtmlHelp call unchanged.
    p.Click(9);
    Prepare(p, DictPath());
    p.ThenMessageBox(IDOK).Click(IDOK);
  });
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_TRUE(dialog.m_TargetPath.IsEmpty());
  ASSERT_EQ(HtmlHelpCalls().size(), 1u);
  EXPECT_EQ(HtmlHelpCalls()[0].file, "host.chm");
  EXPECT_EQ(HtmlHelpCalls()[0].command, HH_HELP_CONTEXT);
  EXPECT_EQ(HtmlHelpCalls()[0].data, 77u);
  // The summary's one button is named by string 385, not "OK".
  const MessageBoxRecord& summary = UiDriver::Current().MessageBoxes().back();
  // The mask strips icon and other flags, leaving the kind of buttons.
  EXPECT_EQ(summary.type & MB_TYPEMASK, static_cast<UINT>(MB_OK));
  EXPECT_EQ(summary.buttonTexts,
            (std::map<int, std::string>{{IDOK, "Im W\xf6rterbuch gespeichert"}}))
      << summary.text;
}

TEST_F(ImportDlgTest, TabItemSeparatesByTab) {
  WriteList("Haus\thouse\n");
  CImportDlg dialog(452, nullptr, 0, 0, 0, 0, "", 0);
  UiDriver::Current().ExpectDialog(452, [&](DialogPlayer& p) {
    Prepare(p, DictPath());
    // Item 0 shows the word "Tabulatorzeichen" but must act as a real tab character. Used
    // literally as the separator, that word would not split "Haus\thouse" and the line would be
    // refused.
    p.ChooseIndex(kSeparator, 0);
    p.Check(1326);  // verbs
    p.ThenMessageBox(IDNO).Click(IDOK);
  });
  EXPECT_EQ(dialog.DoModal(), IDOK);
  std::ifstream in(temp_.Native("neu.prt"), std::ios::binary);
  const std::string protocol((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
  EXPECT_EQ(protocol, "Im W\xf6rterbuch gespeichert-: Haus\thouse\r\n");
}

TEST(ImportNamesTest, ProtocolAndInitialNames) {
  // The protocol is named after the file's own name, in the file's folder: a dot in a
  // folder's name (or a name's leading dot) never starts the extension.
  const struct {
    // Only the last dot of the name counts: "a.b.de" gives "a.b.prt". Backslash, slash and the
    // drive's colon all end the folder part, so in "C:.words" the dot leads the name and .prt is
    // appended.
    const char* path;
    const char* protocol;
  } names[] = {
      {"C:\\a\\list.txt", "C:\\a\\list.prt"},
      {"liste", "liste.prt"},
      {"a.b.de", "a.b.prt"},
      {"work.v2\\fr", "work.v2\\fr.prt"},
      {"work.v2/fr", "work.v2/fr.prt"},
      {"C:\\my.lists\\words", "C:\\my.lists\\words.prt"},
      {"C:\\my.lists\\words.csv", "C:\\my.lists\\words.prt"},
      {"C:\\a\\.words", "C:\\a\\.words.prt"},
      {"C:\\a\\.words.txt", "C:\\a\\.words.prt"},
      {"C:.words", "C:.words.prt"},
      {"a.\\b", "a.\\b.prt"},
  };
  for (const auto& name : names)
    EXPECT_EQ(ProtocolNameOf(name.path), CString(name.protocol)) << name.path;
  // An empty name becomes a pattern, a name without an extension gets the default one, and an
  // extension already present is kept.
  EXPECT_EQ(InitialFileName("", "txt"), CString("*.txt"));
  EXPECT_EQ(InitialFileName("liste", "txt"), CString("liste.txt"));
  EXPECT_EQ(InitialFileName("liste.csv", "txt"), CString("liste.csv"));
}

}  // namespace
