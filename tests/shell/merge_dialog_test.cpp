// The merge dialog's checks and tables, the subject-area reconciliation, the entries
// dialog's button rule, and an interrupted merge that is continued later.

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

#include "editing/subjectareas/sanamedialogs.h"
#include "platform/classlib/msgbox.h"
#include "platform/classlib/uidriver.h"
#include "platform/win/codepage.h"
#include "shell/merge/mergedlg.h"
#include "shell/merge/mergeentrydlg.h"
#include "shell/merge/mergeexports.h"
#include "tests/shell/exportfixture.h"

namespace {

using namespace exportfixture;

// The dialog tests first queue their script in the UiDriver, as dialogs to play and boxes to
// answer, and then call StartMergeDlg, which plays it before it returns. Source dictionaries are
// built in slot 6 and closed again, so the merge gets them by path alone, while slot 0 is the
// active dictionary that receives the headwords. StartMergeDlg returns 0 even after a cancel, so
// the outcome is read from the recorded boxes, the dictionary and the stored place to continue.
// The two table tests need no session and call static functions of the dialogs.
constexpr int kFill = 6;
// Box texts are compared byte by byte in code page 1252, so expected texts written in UTF-8 go
// through here first.
std::string Win(const char* utf8) { return win::Utf8ToCp1252(utf8); }
const std::string kDone = Win("Das Zusammenführen ist beendet.");
const std::string kNotValid = Win("Das Wörterbuch ist kein gültiges aktives Wörterbuch.");

class MergeDialogTest : public ExportTest {
 protected:
  void SetUp() override {
    ExportTest::SetUp();
    // The driver is shared through Current(), so a test must not start with the script or the
    // recorded boxes of the one before it.
    UiDriver::Current().Reset();
  }
  void TearDown() override {
    UiDriver::Current().VerifyDone();
    ExportTest::TearDown();
  }
  // Builds a closed source file in which each word is a noun with the one translation "x", and
  // returns its path. The defaults 3, 0 and 1 describe a source the merge accepts. The checks are
  // EXPECT and not ASSERT because a function that returns a value cannot use ASSERT.
  std::string Source(const std::string& name, const std::vector<const char*>& words,
                     int version = 3, int pair = 0, int kind = 1) {
    const std::string path = temp_.Native(name);
    EXPECT_EQ(DictCreateDB(handle_, path.c_str(), GetWhichDB()), 0);
    EXPECT_EQ(LexAttachDictionary(handle_, kFill, path.c_str(), LEX_OPEN_WRITE), 0);
    for (const char* w : words) Store(kFill, w, kNoun, {"x"});
    int record[LEX_SYSTEM_INTS] = {};
    // The record is read before it is changed, so the fields not set below go back as they were.
    EXPECT_EQ(DictGetSystemStructEx(handle_, kFill, record), 0);
    // The version sits in the upper 16 bits: version 3 is stored as 0x30000, with the lower half
    // zero.
    record[1] = version << 16;
    record[5] = pair;
    record[6] = kind;
    EXPECT_EQ(DictUpdateSystemStructEx(handle_, kFill, record), 0);
    EXPECT_EQ(DictCloseDBEx(handle_, kFill), 0);
    return path;
  }
  // Only queues the dialog, so it must be called before StartMergeDlg. The lambda copies path and
  // start because it runs after this function has returned.
  void ExpectMerge(const std::string& path, const std::string& start = "") {
    UiDriver::Current().ExpectDialog(CMergeDlg::kTemplate, [=](DialogPlayer& p) {
      p.Type(CMergeDlg::kSourceEdit, path);
      if (!start.empty()) p.Type(CMergeDlg::kStartEdit, start);
      // kNoEntries has to come first: the choice between taking the source and keeping the target
      // is disabled when the dialog opens.
      p.Check(CMergeDlg::kNoEntries).Check(CMergeDlg::kAlwaysTakeSource).Click(IDOK);
    });
  }
  // The boxes shown by the run, in order.
  std::vector<std::string> Boxes() const {
    // The driver goes on collecting until it is cleared, so a second merge in the same test adds
    // its boxes behind those of the first.
    std::vector<std::string> texts;
    for (const auto& b : UiDriver::Current().MessageBoxes()) texts.push_back(b.text);
    return texts;
  }
};

TEST(MergeTables, CompareWithItems) {
  // The sets do not follow the order of the items, and 0 is a real set (item 1), so an item
  // outside 0 to 3 is answered with -1.
  EXPECT_EQ(CMergeDlg::CompareSetOfItem(0), 66);
  EXPECT_EQ(CMergeDlg::CompareSetOfItem(1), 0);
  EXPECT_EQ(CMergeDlg::CompareSetOfItem(2), 63);
  EXPECT_EQ(CMergeDlg::CompareSetOfItem(3), 67);
  EXPECT_EQ(CMergeDlg::CompareSetOfItem(-1), -1);
  EXPECT_EQ(CMergeDlg::CompareSetOfItem(4), -1);
}

// The button rule row by row: source headword, source translation number, source sense
// number, any other source field.
TEST(MergeTables, ButtonUpdateRows) {
  using B = CMergeEntryDlg::Buttons;
  using S = CMergeEntryDlg::Sides;
  constexpr int kAdd = CMergeEntryDlg::kAdd, kReplace = CMergeEntryDlg::kReplace;
  struct Row {
    S sides;
    B buttons;
  };
  // Values left out at the end of a row take their defaults. With a source translation number of
  // 2, a third value of 2 gives Replace, 1 gives Add and 3 gives neither. With 1, equal numbers
  // allow both buttons and prefer Replace, while 1 against 2 or 0 allows Add but names no
  // preferred button.
  const Row rows[] = {
      {{true, 0, 0, 0}, {true, false, kAdd}},
      {{true, 0, 0, 2}, {false, true, kReplace}},
      {{false, 2, 2, 1, true}, {false, true, kReplace}},
      {{false, 2, 2, 1, false}, {false, false, 0}},
      {{false, 2, 1, 1, true, false}, {true, false, kAdd}},
      {{false, 2, 1, 1, true, true}, {false, false, 0}},
      {{false, 2, 1, 1, false, false}, {false, false, 0}},
      {{false, 2, 3, 1, true}, {false, false, 0}},
      {{false, 1, 1, 1}, {true, true, kReplace}},
      {{false, 1, 2, 1}, {true, false, 0}},
      {{false, 1, 0, 1}, {true, false, 0}},
      {{false, 4, 4, 1, false, false, true, true}, {false, true, kReplace}},
      {{false, 4, 5, 1, false, false, true, true}, {false, false, 0}},
      {{false, 4, 4, 1, false, false, false, true}, {false, false, 0}},
      {{false, 4, 4, 1, false, false, true, false}, {false, false, 0}},
      {{false, 0, 0, 1, false, false, false, true}, {false, false, 0}},
  };
  for (std::size_t i = 0; i < std::size(rows); ++i)
    EXPECT_EQ(CMergeEntryDlg::DecideButtons(rows[i].sides), rows[i].buttons) << "row " << i;
}

TEST_F(MergeDialogTest, OpeningShowsTheDefaults) {
  UiDriver::Current().ExpectDialog(CMergeDlg::kTemplate, [](DialogPlayer& p) {
    EXPECT_EQ(p.Selection(CMergeDlg::kCompareCombo), 0);
    EXPECT_EQ(p.Items(CMergeDlg::kCompareCombo).size(), 4u);
    EXPECT_TRUE(p.IsChecked(CMergeDlg::kExistingOnly));
    // The choice is already set while it is still disabled, so a run that only checks kNoEntries
    // takes the source.
    EXPECT_TRUE(p.IsChecked(CMergeDlg::kAlwaysTakeSource));
    EXPECT_FALSE(p.IsEnabled(CMergeDlg::kAlwaysTakeSource));
    EXPECT_FALSE(p.IsEnabled(CMergeDlg::kNeverOverwrite));
    p.Check(CMergeDlg::kNoEntries);
    EXPECT_TRUE(p.IsEnabled(CMergeDlg::kNeverOverwrite));
    p.Check(CMergeDlg::kAllEntries);
    EXPECT_FALSE(p.IsEnabled(CMergeDlg::kNeverOverwrite));
    p.Click(IDCANCEL);
  });
  EXPECT_EQ(StartMergeDlg(Handle(), nullptr), 0);
}

TEST_F(MergeDialogTest, RefusalsKeepTheDialogOpenForAnotherTry) {
  const std::string empty = Source("empty.lxd", {});
  const std::string own = temp_.Native("user.lxd");
  // Capturing by reference is enough here, as the lambda runs inside StartMergeDlg while these
  // locals are still alive.
  UiDriver::Current().ExpectDialog(CMergeDlg::kTemplate, [&](DialogPlayer& p) {
    p.Click(IDOK);                                    // no source: 400
    p.Type(CMergeDlg::kSourceEdit, own).Click(IDOK);  // the active dictionary itself: 398
    p.Type(CMergeDlg::kSourceEdit, temp_.Native("missing.lxd")).Click(IDOK);  // 395
    p.Type(CMergeDlg::kSourceEdit, empty).Click(IDOK);                        // 338
    EXPECT_TRUE(p.IsOpen());
    p.Click(IDCANCEL);
  });
  // One answer for each of the four refused OK clicks; the texts are compared together afterwards,
  // which also fixes their order.
  for (int i = 0; i < 4; ++i) UiDriver::Current().ExpectMessageBox(IDOK);
  EXPECT_EQ(StartMergeDlg(Handle(), nullptr), 0);
  // The literals are split after \xF6 where an f follows, because a hex escape takes in every hex
  // digit behind it.
  EXPECT_EQ(Boxes(), (std::vector<std::string>{Win("Wählen Sie das Wörterbuch aus, das in das "
                                                   "aktive Wörterbuch integriert werden soll."),
                                               "Das W\xF6rterbuch wurde bereits ge\xF6"
                                               "ffnet!",
                                               Win("Fehler beim Öffnen des Wörterbuchs."),
                                               "Das aktive W\xF6rterbuch ist leer."}));
  // The refused source was closed again.
  std::array<DictListEntry, LEX_DICT_COUNT> list{};
  ASSERT_EQ(DictGetDictList(handle_, list.data()), 0);
  // Slot 0 is left out because it holds the active dictionary and stays open.
  for (int d = 1; d < 63; ++d) EXPECT_EQ(list[d].present, 0) << d;
}

// Format versions 1-3 of this pair and of an active dictionary merge; everything else is
// refused with 316, which closes the dialog.
TEST_F(MergeDialogTest, ValidityOfTheSource) {
  struct Case {
    int version, pair, kind;
    bool valid;
  };
  // Each refused case departs from an accepted one in a single value: version 0 or 4 just outside
  // the range, pair 1, or kind 2.
  const Case cases[] = {{0, 0, 1, false}, {1, 0, 1, true},  {2, 0, 1, true}, {3, 0, 1, true},
                        {4, 0, 1, false}, {3, 1, 1, false}, {3, 0, 2, false}};
  int n = 0;
  for (const Case& c : cases) {
    // The trace must take n before the call below increments it, so that trace 4 belongs to
    // v4.lxd.
    SCOPED_TRACE(n);
    const std::string path =
        Source("v" + std::to_string(n++) + ".lxd", {"Wort"}, c.version, c.pair, c.kind);
    // Drops the boxes of the earlier cases; otherwise the count of one below would hold for the
    // first case only.
    UiDriver::Current().ClearMessageBoxes();
    ExpectMerge(path);
    UiDriver::Current().ExpectMessageBox(IDOK, c.valid ? kDone : kNotValid);
    EXPECT_EQ(StartMergeDlg(Handle(), nullptr), 0);
    EXPECT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(DoesLemmaExist(handle_, 0, "Wort") != 0, c.valid);
    // Takes the merged word out again, so that the next case is judged by its own merge. Without
    // this the refused version 4 would still find the "Wort" that version 3 brought in.
    if (c.valid) {
      DictBeginTransaction(handle_, 0);
      char w[] = "Wort";
      int r = 0;
      CEditLemma entry(kGermanEnglish, 0, w, &r);
      entry.DeleteEntry(0);
      EXPECT_EQ(entry.SaveInDB(0), 0);
      DictEndTransaction(handle_, 0);
    }
  }
}

TEST_F(MergeDialogTest, ContinuedLaterEqualsUninterrupted) {
  LoadOptions(kGermanEnglish, 0, 1);
  const std::string path = Source("source.lxd", {"Apfel", "Birne", "Kirsche", "Pflaume"});
  // Shown one by one: the first is taken, then Cancel and "continue later".
  UiDriver::Current().ExpectDialog(CMergeDlg::kTemplate, [&](DialogPlayer& p) {
    p.Type(CMergeDlg::kSourceEdit, path).Check(CMergeDlg::kAllEntries).Click(IDOK);
  });
  // The script follows the order of events: the merge dialog, the entry dialog it leads to, then
  // the question after Cancel.
  UiDriver::Current().ExpectDialog(CMergeEntryDlg::kTemplate, [](DialogPlayer& p) {
    // The next headword arrives as a posted message, so the counter moves on only once Pump has
    // handled it.
    p.Click(CMergeEntryDlg::kAdd).Click(IDOK).Pump();
    EXPECT_EQ(p.Text(CMergeEntryDlg::kCounter), "(Eintrag 2 von 4)");
    p.Click(IDCANCEL);
  });
  // Yes is the answer that keeps the place to continue.
  UiDriver::Current().ExpectMessageBox(
      IDYES, Win("Das Zusammenführen wurde abgebrochen. Möchten Sie später fortfahren?"));
  EXPECT_EQ(StartMergeDlg(Handle(), nullptr), 0);
  ASSERT_NE(GetPWoerterbuecher(), nullptr);
  EXPECT_EQ(std::string(GetPWoerterbuecher()->MergeFileName().GetString()), path);
  // The stored word is the one that was on show and not yet handled, not the last one finished, so
  // Birne is neither lost nor Apfel merged twice.
  EXPECT_EQ(std::string(GetPWoerterbuecher()->MergeNextWord().GetString()), "Birne");
  EXPECT_TRUE(DoesLemmaExist(handle_, 0, "Apfel"));
  EXPECT_FALSE(DoesLemmaExist(handle_, 0, "Birne"));
  // The next merge dialog starts where the first stopped.
  UiDriver::Current().ExpectDialog(CMergeDlg::kTemplate, [&](DialogPlayer& p) {
    EXPECT_EQ(p.Text(CMergeDlg::kSourceEdit), path);
    EXPECT_EQ(p.Text(CMergeDlg::kStartEdit), "Birne");
    // The remaining words now run without the entry dialog, which shows that the mode may change
    // between the two parts.
    p.Check(CMergeDlg::kNoEntries).Click(IDOK);
  });
  UiDriver::Current().ExpectMessageBox(IDOK, kDone);
  EXPECT_EQ(StartMergeDlg(Handle(), nullptr), 0);
  // Apfel comes from the first run, the other three from the second.
  for (const char* w : {"Apfel", "Birne", "Kirsche", "Pflaume"})
    EXPECT_TRUE(DoesLemmaExist(handle_, 0, w)) << w;
  // A completed merge clears the place, so a later dialog does not offer an old source again.
  EXPECT_STREQ(GetPWoerterbuecher()->MergeFileName().GetString(), "");
  EXPECT_STREQ(GetPWoerterbuecher()->MergeNextWord().GetString(), "");
}

// A source of an older format whose area key the active dictionary uses under another
// parent gets a new name; a name the source uses already is asked for again; a cancelled
// name stops the merge before anything is written. The source is only read: after the
// cancelled run it is the same file, and the next merge reconciles its keys again.
TEST_F(MergeDialogTest, ConflictingAreaKeysAreRenamed) {
  // The parent must exist before the area below it is inserted.
  ASSERT_EQ(DictInsertSG("Technik", "", handle_, 0), 0);
  ASSERT_EQ(DictInsertSG("Auto", "Technik", handle_, 0), 0);
  const std::string path = Source("old.lxd", {"Rad"}, 2);
  {
    ASSERT_EQ(LexAttachDictionary(handle_, kFill, path.c_str(), LEX_OPEN_WRITE), 0);
    // Written as the list itself: the engine would refuse a key the active one uses.
    SGList* areas = CreateSGList(2);
    // "Auto" collides because its parent here is "1root" and in the active dictionary "Technik".
    // "Bahn" is free there, but as the source's own key it cannot serve as the new name for
    // "Auto".
    const char* names[] = {"Auto", "Bahn"};
    for (int i = 0; i < 2; ++i) {
      SGRecord& r = areas->records[i];
      std::strcpy(r.parent, "1root");
      std::strcpy(r.key, names[i]);
      for (auto& n : r.names) std::strcpy(n, names[i]);
      r.dictionary = 0;
    }
    ASSERT_EQ(DictUpdateSGList(handle_, kFill, areas), 0);
    FreeSGList(areas);
    ASSERT_EQ(DictCloseDBEx(handle_, kFill), 0);
  }
  // Read only after the slot is closed, so that the copy is the finished file.
  const std::string before = ReadFile(path);
  // Two failed reads would compare equal later and prove nothing.
  ASSERT_FALSE(before.empty());
  // First run: the name dialog is cancelled; nothing is merged, the dialog stays open.
  UiDriver::Current().ExpectDialog(CMergeDlg::kTemplate, [&](DialogPlayer& p) {
    p.Type(CMergeDlg::kSourceEdit, path).Check(CMergeDlg::kNoEntries).Click(IDOK);
    // By the time the click returns, the box and the name dialog queued below have been played
    // inside it.
    EXPECT_TRUE(p.IsOpen());
    p.Click(IDCANCEL);
  });
  UiDriver::Current().ExpectMessageBox(IDOK);
  UiDriver::Current().ExpectDialog(0, [](DialogPlayer& p) { p.Click(IDCANCEL); });
  EXPECT_EQ(StartMergeDlg(Handle(), nullptr), 0);
  EXPECT_FALSE(DoesLemmaExist(handle_, 0, "Rad"));
  SGList* list = nullptr;
  ASSERT_EQ(DictGetSGList(handle_, 0, &list), 0);
  // Only Technik and Auto: not even the harmless "Bahn" was carried over before the cancel.
  EXPECT_EQ(list->count, 2);
  FreeSGList(list);
  // Compared as a bool, so that a failure prints the message and not two whole binary files.
  EXPECT_TRUE(ReadFile(path) == before) << "the cancelled merge changed its source";
  // Second run: the same questions again.
  ExpectMerge(path);
  UiDriver::Current().ExpectMessageBox(IDOK);  // 413 with "Auto"
  // "Bahn" is refused although the active dictionary has no such key, so the question returns and
  // "Kfz" settles it.
  UiDriver::Current().ExpectDialog(
      0, [](DialogPlayer& p) { p.Type(kSANameEdit, "Bahn").Click(IDOK); });
  UiDriver::Current().ExpectMessageBox(IDOK);  // 413 with "Bahn": the source has it
  UiDriver::Current().ExpectDialog(0,
                                   [](DialogPlayer& p) { p.Type(kSANameEdit, "Kfz").Click(IDOK); });
  UiDriver::Current().ExpectMessageBox(IDOK, kDone);
  EXPECT_EQ(StartMergeDlg(Handle(), nullptr), 0);
  // The box of the cancelled run is still in front, so the boxes of this run are counted from the
  // end, where the last is the closing message.
  const auto boxes = Boxes();
  ASSERT_GE(boxes.size(), 2u);
  EXPECT_NE(boxes[boxes.size() - 3].find("\"Auto\""), std::string::npos);
  EXPECT_NE(boxes[boxes.size() - 2].find("\"Bahn\""), std::string::npos);
  EXPECT_TRUE(DoesLemmaExist(handle_, 0, "Rad"));
  ASSERT_EQ(DictGetSGList(handle_, 0, &list), 0);
  int at = -1;
  EXPECT_NE(FindExternSG(list, "Kfz", &at), 0);
  EXPECT_NE(FindExternSG(list, "Bahn", &at), 0);
  // The index is needed this time, to look at the parent of the record found.
  ASSERT_NE(FindInternSG(list, "Auto", &at), 0);
  EXPECT_STREQ(list->records[at].parent, "Technik");  // the active one's stays as it was
  FreeSGList(list);
  EXPECT_TRUE(ReadFile(path) == before) << "the merge changed its source";
}

// The walk's 1414 is one per headword: one that arrives while a headword waits for the
// person, or after the dialog ended, changes nothing.
TEST_F(MergeDialogTest, AStray1414IsDropped) {
  const std::string path = Source("source.lxd", {"Apfel", "Birne", "Kirsche"});
  UiDriver::Current().ExpectDialog(CMergeDlg::kTemplate, [&](DialogPlayer& p) {
    p.Type(CMergeDlg::kSourceEdit, path).Check(CMergeDlg::kAllEntries).Click(IDOK);
  });
  UiDriver::Current().ExpectDialog(CMergeEntryDlg::kTemplate, [](DialogPlayer& p) {
    ::PostMessage(p.Hwnd(), WM_COMMAND, CMergeEntryDlg::kNextHeadword, 0);
    p.Pump();
    // The extra message has been handled by now; had it counted, the dialog would show entry 2
    // with Apfel never decided.
    EXPECT_EQ(p.Text(CMergeEntryDlg::kCounter), "(Eintrag 1 von 3)");
    p.Click(CMergeEntryDlg::kIgnore).Pump();
    // Ignore moves on by exactly one, so the stray message was dropped and not saved up for later.
    EXPECT_EQ(p.Text(CMergeEntryDlg::kCounter), "(Eintrag 2 von 3)");
    ::PostMessage(p.Hwnd(), WM_COMMAND, CMergeEntryDlg::kNextHeadword, 0);
    // No Pump comes between the post and this click, so the message is still waiting when the
    // dialog ends.
    p.Click(IDCANCEL);
  });
  UiDriver::Current().ExpectMessageBox(IDNO);
  EXPECT_EQ(StartMergeDlg(Handle(), nullptr), 0);
  // Apfel was ignored, Birne cancelled and Kirsche never reached; any of them in the dictionary
  // would mean that a stray message had moved the walk.
  for (const char* w : {"Apfel", "Birne", "Kirsche"})
    EXPECT_FALSE(DoesLemmaExist(handle_, 0, w)) << w;
}

}  // namespace
