// Each dialog of the entry editor as it opens, in both interface languages: caption and
// controls with their texts and states; the host's edition hiding extended coding and the
// generic term; closing the entry dialog by its title bar.

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "editing/dialogopeners.h"
#include "editing/dialogs/editentrydlg.h"
#include "editing/editlemma.h"
#include "editing/editsense.h"
#include "platform/hostlibs/prefdeck/prefdeck.h"
#include "tests/editing/dialogs/dialogstestsupport.h"

namespace dialogstest {
namespace {

using ::testing::HasSubstr;

// Turns each open dialog into text, cancels it, and then looks for chosen lines in that text. A
// line holds a control's id, kind, quoted text and states such as hidden, disabled or focus. SetUp
// stores and loads Haus with one sense, which the dialogs take as their data. SnapshotOf queues
// the script first and then runs the caller's opener, which has to show the dialog of the given
// template. One test also loads the host's options library to change the edition, and TearDown
// unloads it again.
class DialogSnapshots : public DialogsTest, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    DialogsTest::SetUp();
    Store(kGermanEnglish, "Haus", {{.pos = 1, .translations = {{.text = "house"}}}});
    int result = 0;
    entry_ = std::make_unique<CEditLemma>(kGermanEnglish, 0, const_cast<char*>("Haus"), &result);
  }
  // The entry goes first, while the fixture's base is still set up. Unloading the options library
  // keeps an edition set by one test from reaching the next.
  void TearDown() override {
    entry_.reset();
    PrefdeckUnload();
    DialogsTest::TearDown();
  }
  bool English() const { return GetParam() != 0; }
  // Opens the dialog through `open`, takes its snapshot and cancels it.
  template <class Open>
  std::string SnapshotOf(int base, Open open) {
    std::string snapshot;
    // The script fills the local snapshot while open() runs, so it must be queued before that
    // call. If no dialog appears, the snapshot stays empty and the line checks fail.
    ui.ExpectDialog(static_cast<UINT>(base + GetParam()), [&](DialogPlayer& p) {
      snapshot = p.Snapshot();
      p.Click(IDCANCEL);
    });
    open();
    return snapshot;
  }
  // The added line break pins the end of each line: a button listed without a state fails the test
  // once it becomes disabled or hidden. The order of the lines and further controls are not
  // checked.
  static void ExpectLines(const std::string& snapshot, const std::vector<std::string>& lines) {
    for (const std::string& line : lines) EXPECT_THAT(snapshot, HasSubstr(line + "\n"));
  }
  // The library has to be loaded before its options can be reached. ASSERT_EQ leaves only this
  // helper, not the calling test, and needs it to return void.
  void Edition(int edition) {
    ASSERT_EQ(PrefdeckLoad(temp_.Native("options.ini").c_str()), 0);
    GetPOptionen()->SetVersion(edition);
  }

  std::unique_ptr<CEditLemma> entry_;
};

TEST_P(DialogSnapshots, EntryDialog) {
  // This dialog is built directly, without an opener, and gets the headword as text instead of the
  // loaded entry_.
  const std::string s = SnapshotOf(433, [&] {
    CEditEntryDlg dlg(static_cast<UINT>(433 + GetParam()), nullptr, kGermanEnglish, GetParam(),
                      CString("Haus"), CString(""), 0);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  });
  // Snapshots are UTF-8, so an umlaut takes two bytes here, while the texts read with p.Text in
  // the other tests hold it in one.
  if (English())
    ExpectLines(s, {"dialog \"Edit Dictionary Entry\"", "  1511 button \"&y\" hidden",
                    "  1310 static \"\" hidden", "  304 button \"&Add Definition...\"",
                    "  306 button \"Delete Defi&nition\" disabled",
                    "  305 button \"Add &Translation...\" disabled",
                    "  307 button \"Delete Trans&lation\" disabled",
                    "  303 button \"Edit &Field...\" default", "  1400 check \"&Extended Coding\"",
                    "  1 button \"&Save\"", "  308 button \"&Delete\"", "  2 button \"&Cancel\"",
                    "  9 button \"&Help\""});
  else
    ExpectLines(
        s, {"dialog \"W\xC3\xB6rterbucheintrag editieren\"", "  1511 button \"&E\" hidden",
            "  304 button \"&Definition hinzuf\xC3\xBCgen\"",
            "  306 button \"Definition l\xC3\xB6s&chen\" disabled",
            "  303 button \"&Feld bearbeiten\" default", "  1400 check \"Erweiterte &Kodierung\"",
            "  1 button \"&Speichern\"", "  308 button \"&L\xC3\xB6schen\"",
            "  2 button \"&Abbrechen\"", "  9 button \"&Hilfe\""});
  // The control showing the entry has the same id as the dialog's template, so it changes with the
  // language. Only the start of its text is checked: the headword, then the first numbered sense.
  EXPECT_THAT(s, HasSubstr(std::to_string(433 + GetParam()) + " window \" Haus\n1. "));
}

// All four dialogs work on the same entry_. Each one is cancelled, so the next still finds Haus
// with its single sense.
TEST_P(DialogSnapshots, HeadwordDescriptionAndTranslationDialogs) {
  const std::string headword =
      SnapshotOf(489, [&] { RunHeadwordDialog(nullptr, entry_.get(), 489 + GetParam()); });
  ExpectLines(headword, {English() ? "dialog \"Headword\"" : "dialog \"Stichwort\"",
                         "  1415 edit \"Haus\" focus", "  1 button \"&OK\" default"});
  const std::string description = SnapshotOf(471, [&] {
    RunDescriptionDialog(nullptr, entrybuilder::SenseAt(*entry_, 0)->m_pSourceEditWord,
                         471 + GetParam());
  });
  ExpectLines(description,
              {English() ? "dialog \"Description\"" : "dialog \"Beschreibung\"",
               English() ? "  303 button \"&Delete\"" : "  303 button \"&L\xC3\xB6schen\""});
  // Checked without a line end, so further states may follow the limit.
  EXPECT_THAT(description, HasSubstr("1398 edit \"\" limit=2047"));
  const std::string pos = SnapshotOf(431, [&] {
    RunNewSenseDialog(nullptr, entry_.get(), 431 + GetParam(), "", GetParam(), 0, 0);
  });
  // The headword is already filled in for a proper name. The generic term's label is listed
  // without "hidden", which is the counterpart to the edition test below.
  ExpectLines(pos,
              {English() ? "  1328 radio \"Proper Na&me:\" checked"
                         : "  1328 radio \"&Eigenname:\" checked",
               "  1449 edit \"Haus\" limit=80 focus", "  1475 static \"der/die/das Haus\"",
               English() ? "  1015 static \"Generic Term:\"" : "  1015 static \"Oberbegriff:\""});
  const std::string translation = SnapshotOf(432, [&] {
    RunTranslationDialog(nullptr, entrybuilder::SenseAt(*entry_, 0), 432 + GetParam(), GetParam());
  });
  // The literal is split after \x9C because a hex escape takes in every hex digit that follows,
  // and "be" would count as two more.
  ExpectLines(translation,
              {English() ? "dialog \"Translation And Subject Areas\""
                         : "dialog \"\xC3\x9C"
                           "bersetzung und Sachgebiete\"",
               English() ? "  1327 button \"&Add...\"" : "  1327 button \"Hinzu&f\xC3\xBCgen...\"",
               English() ? "  1506 button \"&Move...\"" : "  1506 button \"&Verschieben...\"",
               English() ? "  1328 button \"Remo&ve\"" : "  1328 button \"&Entfernen\""});
}

TEST_P(DialogSnapshots, AnEditionOtherThan0HidesExtendedCodingAndTheGenericTerm) {
  // The edition must be set before the dialogs open, since they decide then what to hide.
  Edition(2);
  ui.ExpectDialog(static_cast<UINT>(433 + GetParam()), [](DialogPlayer& p) {
    EXPECT_FALSE(p.IsVisible(CEditEntryDlg::kExtendedCoding));
    p.Close();  // the title bar: Cancel
  });
  // Extended coding is passed in as 1 although its check box will be hidden, so the dialog must
  // not reset the value from a control the user cannot see.
  CEditEntryDlg dlg(static_cast<UINT>(433 + GetParam()), nullptr, kGermanEnglish, GetParam(),
                    CString("Haus"), CString(""), 1);
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_EQ(dlg.GetExtended(), 1);  // the caller's value stays
  // 1015 is the label of the generic term; both controls have to disappear, or a label would stand
  // without its field.
  ui.ExpectDialog(static_cast<UINT>(431 + GetParam()), [](DialogPlayer& p) {
    EXPECT_FALSE(p.IsVisible(1014));
    EXPECT_FALSE(p.IsVisible(1015));
    p.Click(IDCANCEL);
  });
  RunNewSenseDialog(nullptr, entry_.get(), 431 + GetParam(), "", GetParam(), 0, 0);
}

INSTANTIATE_TEST_SUITE_P(Interfaces, DialogSnapshots, ::testing::Values(kGerman, kEnglish));

}  // namespace
}  // namespace dialogstest
