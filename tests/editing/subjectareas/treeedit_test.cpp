// Adding, removing and moving subject areas through the tree, and saving the checks: each
// against the active dictionary's list read back from the engine.

#include <optional>
#include <string>
#include <vector>

#include "editing/subjectareas/sanamedialogs.h"
#include "treefixture.h"

namespace {

using treetest::kTreeControl;
using treetest::TreeTest;
using Lines = std::vector<std::string>;
using TreeEdit = TreeTest;

// The slot that adding, removing, moving and saving write to, and that StoredAreas reads back
// after them.
constexpr int kActive = 0;

class TreeAdd : public TreeTest {
 protected:
  // Chooses Add on the selected row and types the name; message: the box that follows.
  void Add(const std::string& name, std::optional<std::string> message = {}) {
    // 811 is the German template, so this helper suits only trees opened in German. The name is
    // captured by value, which keeps the script independent of the caller's string.
    ui().ExpectDialog(811, [name](DialogPlayer& p) { p.Type(kSANameEdit, name).Click(IDOK); });
    if (message) ui().ExpectMessageBox(IDOK, *message);
    // SendMessage returns after the command has run to its end, so the tests can check the rows
    // and the stored list straight afterwards.
    tree_->SendMessage(WM_COMMAND, kSACmdAdd);
  }
};

// Technik is shown from another dictionary and is not in the active list at first. Storing "Neu"
// below it therefore also stores "Technik<1root", so that the new area's parent exists in the same
// list.
TEST_F(TreeAdd, NewAreaGoesUnderTheSelectedRowWithTheParentsItNeeds) {
  OpenTree();
  tree_->SetCurSel(RowIndex("Technik"));
  Add("Neu");
  EXPECT_EQ(StoredAreas(kActive),
            (Lines{"Eigenes<1root", "Unter<Eigenes", "Technik<1root", "Neu<Technik"}));
  // The collapsed branch has been opened to show the new row, which stands in name order after
  // Elektro and Maschinen.
  EXPECT_EQ(Rows(), (Lines{"0 -Sachgebiete", "1 +Eigenes", "1 Medizin", "1 Recht", "1 -Technik",
                           "2 +Elektro", "2 Maschinen", "2 Neu"}));
  EXPECT_EQ(Labels(), RowNames());
  EXPECT_TRUE(ui().MessageBoxes().empty());
}

TEST_F(TreeAdd, RefusalsShowTheirMessagesAndChangeNothing) {
  // Eight levels in the active dictionary: one more is too deep.
  PutAreas(kActive, {{"L1", "1root"},
                     {"L2", "L1"},
                     {"L3", "L2"},
                     {"L4", "L3"},
                     {"L5", "L4"},
                     {"L6", "L5"},
                     {"L7", "L6"},
                     {"L8", "L7"}});
  // Marking L8 makes the tree open the branches above it; otherwise L8 would have no row to
  // select.
  OpenTree({"L8"});
  const Lines stored = StoredAreas(kActive);
  struct Case {
    const char* row;
    std::string typed;
    std::string message;
  };
  // The name must be new in the whole tree and not just below the selected row: "Medizin" is
  // refused under Recht. Case does not count, as "recht" clashes with "Recht".
  const Case cases[] = {
      {"Recht", "Medizin",
       "Das Sachgebiet \"Medizin\", das Sie neu aufnehmen m\xF6"
       "chten, existiert bereits."},
      {"Recht", "recht",
       "Das Sachgebiet \"recht\", das Sie neu aufnehmen m\xF6"
       "chten, existiert bereits."},
      {"L8", "Tief",
       "Das neue Sachgebiet befindet sich zu tief in der Sachgebietshierarchie oder ist einem "
       "anderen zu \xE4hnlich! Bitte siedeln Sie es weiter oben an oder verwenden Sie einen "
       "eindeutigeren Namen."},
      {"Recht", "Falsch_",
       "Der Name f\xFCr das Sachgebiet ist ung\xFCltig! Der Name mu\xDF mindestens ein Zeichen "
       "enthalten und darf am Ende nicht mit einem '_' abschlie\xDF"
       "en."},
      {nullptr, "Ohne", "W\xE4hlen Sie zuerst ein Sachgebiet aus."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // -1 takes the selection away, which the last case needs.
    tree_->SetCurSel(c.row ? RowIndex(c.row) : -1);
    Add(c.typed, c.message);
    EXPECT_EQ(ui().MessageBoxes().back().type & MB_ICONERROR, MB_ICONERROR);
    EXPECT_EQ(ui().MessageBoxes().back().caption, "Parlora");
    // Compared after each case, so that a refusal which stored something fails under its own
    // trace.
    EXPECT_EQ(StoredAreas(kActive), stored);
  }
  // Cancel: nothing at all.
  ui().ExpectDialog(811, [](DialogPlayer& p) { p.Type(kSANameEdit, "Neu").Click(IDCANCEL); });
  tree_->SendMessage(WM_COMMAND, kSACmdAdd);
  EXPECT_EQ(StoredAreas(kActive), stored);
}

// The row reads "Medizin (en)" here, yet typing "Medizin" is refused, so the check for an existing
// area does not go by the shown name alone.
TEST_F(TreeAdd, EnglishInterfaceAsksInEnglish) {
  OpenTree({}, 10000);
  tree_->SetCurSel(0);
  ui().ExpectDialog(812, [](DialogPlayer& p) { p.Type(kSANameEdit, "Medizin").Click(IDOK); });
  ui().ExpectMessageBox(IDOK, "The subject area \"Medizin\" you want to add already exists.");
  tree_->SendMessage(WM_COMMAND, kSACmdAdd);
}

using TreeRemove = TreeTest;

// A direct call returns a code, 2 for the root and 1 for no selection, and shows no box; the menu
// command is what turns the code into a message. The first call needs no SetCurSel because a newly
// opened tree has row 0 selected.
TEST_F(TreeRemove, RootAndMissingSelectionAreRefused) {
  OpenTree();
  EXPECT_EQ(tree_->RemoveSubjectArea(), 2);
  tree_->SetCurSel(-1);
  EXPECT_EQ(tree_->RemoveSubjectArea(), 1);
  tree_->SetCurSel(0);
  ui().ExpectMessageBox(IDOK, "Dieser Eintrag kann nicht gel\xF6scht werden.");
  tree_->SendMessage(WM_COMMAND, kSACmdRemove);
  EXPECT_EQ(ui().MessageBoxes().back().type & MB_ICONMASK, 0u);  // the command's boxes
}

TEST_F(TreeRemove, DeclinedChangesNothing) {
  OpenTree();
  tree_->SetCurSel(RowIndex("Eigenes"));
  ui().ExpectMessageBox(IDNO);
  EXPECT_EQ(tree_->RemoveSubjectArea(), 9);
  EXPECT_EQ(ui().MessageBoxes().back().type & MB_YESNO, MB_YESNO);
  EXPECT_EQ(ui().MessageBoxes().back().caption, "Parlora");
  EXPECT_EQ(StoredAreas(kActive), (Lines{"Eigenes<1root", "Unter<Eigenes"}));
  EXPECT_EQ(Rows().size(), 5u);
}

TEST_F(TreeRemove, AnActiveSubtreeGoesWithItsShownRows) {
  OpenTree();
  // Expanded first, so that the child's row "Unter" is on show and has to disappear along with its
  // parent's.
  tree_->ToggleRow(RowIndex("Eigenes"));
  tree_->SetCurSel(RowIndex("Eigenes"));
  ui().ExpectMessageBox(IDYES);
  EXPECT_EQ(tree_->RemoveSubjectArea(), 0);
  EXPECT_EQ(StoredAreas(kActive), Lines{});
  EXPECT_EQ(Rows(), (Lines{"0 -Sachgebiete", "1 Medizin", "1 Recht", "1 +Technik"}));
  EXPECT_EQ(Labels(), RowNames());
  // Row 1 was Eigenes and is now Medizin: the selection stays at the same position.
  EXPECT_EQ(tree_->GetCurSel(), 1);
  // The last child of a parent: the parent shows it has none left.
  PutAreas(kActive, {{"Eigenes", "1root"}, {"Unter", "Eigenes"}});
  // The tree is released before its host, and OpenTree then builds both anew from the list just
  // put in place.
  tree_.reset();
  host_.reset();
  OpenTree();
  tree_->ToggleRow(RowIndex("Eigenes"));
  tree_->SetCurSel(RowIndex("Unter"));
  ui().ExpectMessageBox(IDYES);
  EXPECT_EQ(tree_->RemoveSubjectArea(), 0);
  // Without a child the row loses its expand sign; before the removal it read "1 -Eigenes".
  EXPECT_EQ(Rows().at(1), "1 Eigenes");
  EXPECT_EQ(tree_->GetCurSel(), 2);  // the row that took its place
}

// Technik is stored in the active dictionary and exists outside it too, while Mein is in the
// active one alone. Removing the branch deletes Mein and keeps Technik, in the tree and in the
// active list.
TEST_F(TreeRemove, ASubtreeWithSystemAreasKeepsThemAndSaysSo) {
  PutAreas(kActive, {{"Technik", "1root"}, {"Mein", "Technik"}});
  OpenTree();
  tree_->ToggleRow(RowIndex("Technik"));
  tree_->SetCurSel(RowIndex("Technik"));
  // Two boxes follow one command, so they are scripted in the order they appear: the question,
  // then the notice about the areas that were kept.
  ui().ExpectMessageBox(IDYES);
  ui().ExpectMessageBox(IDOK,
                        "Ein oder mehrere Sachgebiete wurden nicht gel\xF6scht, da sie zum "
                        "Systemw\xF6rterbuch oder zu einem der passiven W\xF6rterb\xFC"
                        "cher geh\xF6ren.");
  tree_->SendMessage(WM_COMMAND, kSACmdRemove);
  EXPECT_EQ(StoredAreas(kActive), (Lines{"Technik<1root"}));
  // Technik was expanded before and is collapsed now; it keeps its plus sign because Elektro and
  // Maschinen are still below it.
  EXPECT_EQ(Rows(), (Lines{"0 -Sachgebiete", "1 Medizin", "1 Recht", "1 +Technik"}));
}

TEST_F(TreeRemove, EngineFailuresGiveTheirCodes) {
  OpenTree();
  tree_->SetCurSel(RowIndex("Eigenes"));
  ui().ExpectMessageBox(IDYES);
  // Set after the tree is open, so that the one failing write falls into the removal and not into
  // the set-up.
  lexstore::FailNextWritesForTesting(1);
  EXPECT_EQ(tree_->RemoveSubjectArea(), 4);
  // Both areas are still stored, so a failed removal does not leave half of the branch deleted.
  EXPECT_EQ(StoredAreas(kActive), (Lines{"Eigenes<1root", "Unter<Eigenes"}));
  ASSERT_EQ(DictCloseDBEx(Handle(), kActive), 0);
  // No second answer is scripted, as code 3 for the closed dictionary is expected before the
  // question is asked.
  EXPECT_EQ(tree_->RemoveSubjectArea(), 3);
}

using TreeMove = TreeTest;

// Code 1 means no selected row, 2 an unknown target, 3 an area that is not the active
// dictionary's, and 7 a move that would change nothing or close a circle, such as Eigenes below
// its own child Unter.
TEST_F(TreeMove, RefusedMovesGiveTheirCodes) {
  OpenTree();
  // Unter needs a row of its own, or RowIndex could not find it for the cases that move it.
  tree_->ToggleRow(RowIndex("Eigenes"));
  struct Case {
    const char* row;
    const char* target;
    int code;
  };
  const Case cases[] = {
      {"Unter", "Eigenes", 7},        // its current parent
      {"Eigenes", "Unter", 7},        // its own child
      {"Eigenes", "Eigenes", 7},      // itself
      {"Eigenes", "Sachgebiete", 7},  // the root is its parent already
      {"Unter", "Nirgends", 2},      {"Unter", "", 2},
      {"Medizin", "Eigenes", 3},  // the system dictionary's
      {"Recht", "Eigenes", 3},    // a passive dictionary's
      {nullptr, "Eigenes", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.row ? c.row : "-") + " -> " + c.target);
    tree_->SetCurSel(c.row ? RowIndex(c.row) : -1);
    EXPECT_EQ(tree_->MoveSubjectArea(c.target), c.code);
  }
  EXPECT_EQ(StoredAreas(kActive), (Lines{"Eigenes<1root", "Unter<Eigenes"}));
}

TEST_F(TreeMove, ToTheTopLevelByTheRootsName) {
  OpenTree({}, 10000);
  tree_->ToggleRow(RowIndex("Eigenes (en)"));
  tree_->SetCurSel(RowIndex("Unter (en)"));
  // The target is found by its shown name without regard to case: the root reads "Subject Areas".
  // What gets stored as the parent is the root's key, "1root".
  EXPECT_EQ(tree_->MoveSubjectArea("subject areas"), 0);
  EXPECT_EQ(StoredAreas(kActive), (Lines{"Eigenes<1root", "Unter<1root"}));
  EXPECT_EQ(Rows(), (Lines{"0 -Subject Areas", "1 Eigenes (en)", "1 Medizin (en)", "1 Recht (en)",
                           "1 +Technik (en)", "1 Unter (en)"}));
  // After a move the target's row is selected, here the root.
  EXPECT_EQ(tree_->GetCurSel(), 0);
}

TEST_F(TreeMove, UnderACollapsedAreaOfAnotherDictionaryKeepingTheMark) {
  OpenTree({"Unter"});
  tree_->SetCurSel(RowIndex("Unter"));
  EXPECT_EQ(tree_->MoveSubjectArea("Medizin"), 0);
  // As with adding, a target from another dictionary is first copied into the active list, so
  // Medizin stands there ahead of Unter.
  EXPECT_EQ(StoredAreas(kActive), (Lines{"Eigenes<1root", "Medizin<1root", "Unter<Medizin"}));
  // The moved row keeps its mark, but its new parent is not marked with it, unlike when a row is
  // marked by a click.
  EXPECT_EQ(Rows(), (Lines{"0 -Sachgebiete", "1 Eigenes", "1 -Medizin", "2 Unter*", "1 Recht",
                           "1 +Technik"}));
  EXPECT_EQ(tree_->GetCurSel(), RowIndex("Medizin"));
  EXPECT_EQ(Marked(), (Lines{"Unter"}));
}

TEST_F(TreeMove, IntoAnExpandedAreaInNameOrder) {
  PutAreas(kActive, {{"Eigenes", "1root"}, {"Unter", "Eigenes"}, {"Aaa", "1root"}});
  OpenTree();
  tree_->ToggleRow(RowIndex("Eigenes"));
  tree_->SetCurSel(RowIndex("Aaa"));
  EXPECT_EQ(tree_->MoveSubjectArea("Eigenes"), 0);
  // Aaa goes before Unter by name, although the stored list keeps it behind Unter, as the last
  // check shows.
  EXPECT_EQ(Rows(), (Lines{"0 -Sachgebiete", "1 -Eigenes", "2 Aaa", "2 Unter", "1 Medizin",
                           "1 Recht", "1 +Technik"}));
  EXPECT_EQ(Labels(), RowNames());  // the moved row shows its name at its new place
  lexstore::FailNextWritesForTesting(1);
  tree_->SetCurSel(RowIndex("Unter"));
  // Code 5 reports the failed write; Unter keeps Eigenes as its stored parent.
  EXPECT_EQ(tree_->MoveSubjectArea("Sachgebiete"), 5);
  EXPECT_EQ(StoredAreas(kActive), (Lines{"Eigenes<1root", "Unter<Eigenes", "Aaa<Eigenes"}));
}

using TreeSave = TreeTest;

TEST_F(TreeSave, CheckedAreasGoToTheArrayAndTheirHierarchyToTheDictionary) {
  OpenTree({"Halbleiter"}, 10000);
  // Opening the tree marks Halbleiter alone. Only a click marks the ancestors as well, so the row
  // is clicked off and on again to get three marked areas.
  Player().ClickAt(kTreeControl, CheckGlyph(RowIndex("Halbleiter (en)")).x,
                   CheckGlyph(RowIndex("Halbleiter (en)")).y);  // unmarks
  Player().ClickAt(kTreeControl, CheckGlyph(RowIndex("Halbleiter (en)")).x,
                   CheckGlyph(RowIndex("Halbleiter (en)")).y);  // marks with its ancestors
  CObArray areas;
  areas.Add(new CWordSubjectArea("alt", "alt"));
  EXPECT_EQ(tree_->SaveSubjectAreas(areas), 0);
  // The entry "alt" has been replaced, not added to: the three are Technik, Elektro and
  // Halbleiter, each ancestor before its child.
  ASSERT_EQ(areas.GetSize(), 3);
  const auto* first = static_cast<CWordSubjectArea*>(areas.GetAt(0));
  EXPECT_STREQ(first->m_Name, "Technik (en)");
  EXPECT_STREQ(first->m_Key, "Technik");
  EXPECT_STREQ(static_cast<CWordSubjectArea*>(areas.GetAt(2))->m_Key, "Halbleiter");
  EXPECT_EQ(StoredAreas(kActive), (Lines{"Eigenes<1root", "Unter<Eigenes", "Technik<1root",
                                         "Elektro<Technik", "Halbleiter<Elektro"}));
  for (int i = 0; i < areas.GetSize(); ++i) delete areas.GetAt(i);
}

TEST_F(TreeSave, AFailedWriteLeavesTheCallersTransactionToTheCaller) {
  OpenTree({"Halbleiter"});
  // The caller's transaction holds an entry of its own.
  ASSERT_EQ(DictBeginTransaction(Handle(), kActive), 0);
  // The literal is split because a hex escape takes in all the hex digits that follow; written as
  // one, "\x011" would no longer be the byte 1 followed by the character '1'.
  ASSERT_EQ(DictUpdateLemmaIndexes(Handle(), kActive, "Haus",
                                   "Haus\x01"
                                   "1"),
            0);
  // A second session on the same file serves as an outside observer: it does not see the caller's
  // entry until the transaction is committed.
  long other = 0;
  ASSERT_EQ(LexCreateSession(&other), 0);
  ASSERT_EQ(LexAttachDictionary(other, kActive, temp_.Native("user.lxd").c_str(), LEX_OPEN_READ),
            0);
  const auto otherSees = [&] {
    char index[LEX_MAX_INDEX] = "";
    return DictGetLemmaIndexes(other, kActive, "Haus", LEX_MODE_EXACT, index, nullptr) == 0;
  };

  CObArray areas;
  lexstore::FailNextWritesForTesting(1);
  EXPECT_EQ(tree_->SaveSubjectAreas(areas), 4);
  // This check and the two after it belong together: unseen now, the save did not commit; seen
  // after the caller's own DictEndTransaction, it did not roll back either.
  EXPECT_FALSE(otherSees());  // still uncommitted, and not rolled back either
  EXPECT_EQ(DictEndTransaction(Handle(), kActive), 0);
  EXPECT_TRUE(otherSees());
  // The caller's commit brings in no areas from the failed save.
  EXPECT_EQ(StoredAreas(kActive), (Lines{"Eigenes<1root", "Unter<Eigenes"}));
  for (int i = 0; i < areas.GetSize(); ++i) delete areas.GetAt(i);
  LexCloseSession(other);
}

TEST_F(TreeSave, AFailedReadLeavesTheArray) {
  OpenTree({"Halbleiter"});
  ASSERT_EQ(DictCloseDBEx(Handle(), kActive), 0);
  CObArray areas;
  // This entry lives on the stack, so a save that emptied the array and deleted its entries before
  // reading the dictionary would break here. The pointer comparison below shows that the same
  // object is still in place.
  CWordSubjectArea kept("alt", "alt");
  areas.Add(&kept);
  EXPECT_EQ(tree_->SaveSubjectAreas(areas), 3);
  ASSERT_EQ(areas.GetSize(), 1);
  EXPECT_EQ(areas.GetAt(0), &kept);
}

}  // namespace
