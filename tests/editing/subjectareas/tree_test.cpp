// The tree as the person sees and works it: rows after the owners' set-up, expanding,
// marking by mouse and key, the check limit, what a row paints and the context menu.

#include <string>
#include <vector>

#include "platform/classlib/cdc.h"
#include "treefixture.h"

namespace {

using treetest::kTreeControl;
using treetest::TreeTest;
using Tree = TreeTest;
using Lines = std::vector<std::string>;

TEST_F(Tree, SetUpShowsTheTopLevelAndOpensTheBranchesOfTheWordsAreas) {
  OpenTree();
  EXPECT_EQ(Rows(), (Lines{"0 -Sachgebiete", "1 +Eigenes", "1 Medizin", "1 Recht", "1 +Technik"}));
  EXPECT_EQ(tree_->GetCurSel(), 0);
  EXPECT_EQ(tree_->m_nRowHeight, 16);
  EXPECT_EQ(tree_->m_nGlyphWidth, 19);

  tree_.reset();
  host_.reset();
  OpenTree({"Halbleiter"}, 10000);
  EXPECT_EQ(Rows(), (Lines{"0 -Subject Areas", "1 +Eigenes (en)", "1 Medizin (en)", "1 Recht (en)",
                           "1 -Technik (en)", "2 -Elektro (en)", "3 Halbleiter (en)*",
                           "2 Maschinen (en)"}));
  EXPECT_EQ(Marked(), (std::vector<std::string>{"Halbleiter"}));
}

TEST_F(Tree, RowsShowTheirNamesToThePlayerAsTheRowsChange) {
  OpenTree({}, 10000);
  EXPECT_EQ(Labels(),
            (Lines{"Subject Areas", "Eigenes (en)", "Medizin (en)", "Recht (en)", "Technik (en)"}));
  auto player = Player();
  // Rows inserted in the middle and taken away again keep every label on its own row.
  player.ChooseIndex(kTreeControl, 4).PressChar(kTreeControl, '+');
  player.ChooseIndex(kTreeControl, 5).PressChar(kTreeControl, '+');
  EXPECT_EQ(Labels(), RowNames());
  EXPECT_EQ(Labels().at(6), "Halbleiter (en)");
  player.ChooseIndex(kTreeControl, 1).PressChar(kTreeControl, '+');
  EXPECT_EQ(Labels(), RowNames());
  // The person picks a row by the name it shows; the row keeps its record.
  player.Choose(kTreeControl, "Maschinen (en)").PressChar(kTreeControl, ' ');
  EXPECT_EQ(Marked(), (std::vector<std::string>{"Maschinen"}));
  player.Choose(kTreeControl, "Technik (en)").PressChar(kTreeControl, '-');
  EXPECT_EQ(Labels(), (Lines{"Subject Areas", "Eigenes (en)", "Unter (en)", "Medizin (en)",
                             "Recht (en)", "Technik (en)"}));
  EXPECT_EQ(Labels(), RowNames());
  // A labelled row is still an owner-drawn row: its item data is the row record.
  EXPECT_EQ(tree_->GetItemDataPtr(5), tree_->RowAt(5));
  EXPECT_FALSE(tree_->SetItemLabel(tree_->GetCount(), "past the end"));
}

TEST_F(Tree, MarkingThreeLevelsDownMarksTheAncestorsAndUnmarkingTheTopClearsAllBelow) {
  OpenTree();
  auto player = Player();
  player.ClickAt(kTreeControl, ExpandGlyph(4).x, ExpandGlyph(4).y);  // Technik
  player.ClickAt(kTreeControl, ExpandGlyph(5).x, ExpandGlyph(5).y);  // Elektro
  ASSERT_EQ(RowIndex("Halbleiter"), 6);
  player.ClickAt(kTreeControl, CheckGlyph(6).x, CheckGlyph(6).y);
  EXPECT_EQ(Rows(), (Lines{"0 -Sachgebiete", "1 +Eigenes", "1 Medizin", "1 Recht", "1 -Technik*",
                           "2 -Elektro*", "3 Halbleiter*", "2 Maschinen"}));
  EXPECT_EQ(Marked(), (std::vector<std::string>{"Technik", "Elektro", "Halbleiter"}));

  // Collapse Technik: its marked rows are hidden now, and unmarking it still clears them.
  player.ClickAt(kTreeControl, ExpandGlyph(4).x, ExpandGlyph(4).y);
  EXPECT_EQ(Rows(), (Lines{"0 -Sachgebiete", "1 +Eigenes", "1 Medizin", "1 Recht", "1 +Technik*"}));
  player.ClickAt(kTreeControl, CheckGlyph(4).x, CheckGlyph(4).y);
  EXPECT_TRUE(Marked().empty());
  player.ClickAt(kTreeControl, ExpandGlyph(4).x, ExpandGlyph(4).y);
  EXPECT_EQ(Rows(), (Lines{"0 -Sachgebiete", "1 +Eigenes", "1 Medizin", "1 Recht", "1 -Technik",
                           "2 +Elektro", "2 Maschinen"}));
}

TEST_F(Tree, ClicksBesideTheGlyphsOnlySelect) {
  OpenTree();
  auto player = Player();
  player.ClickAt(kTreeControl, 120, 4 * 16 + 3);  // on Technik's name
  EXPECT_EQ(tree_->GetCurSel(), 4);
  player.ClickAt(kTreeControl, ExpandGlyph(3).x, ExpandGlyph(3).y);  // Recht has no children
  EXPECT_EQ(tree_->GetCurSel(), 3);
  player.ClickAt(kTreeControl, CheckGlyph(0).x, CheckGlyph(0).y);  // the root has no check
  EXPECT_EQ(Rows(), (Lines{"0 -Sachgebiete", "1 +Eigenes", "1 Medizin", "1 Recht", "1 +Technik"}));
  EXPECT_TRUE(Marked().empty());
}

TEST_F(Tree, SpaceMarksOneRowAndPlusMinusToggle) {
  OpenTree();
  auto player = Player();
  player.ChooseIndex(kTreeControl, 4).PressChar(kTreeControl, '+');
  player.ChooseIndex(kTreeControl, 5).PressChar(kTreeControl, ' ');  // Elektro
  EXPECT_EQ(Marked(), (std::vector<std::string>{"Elektro"}));
  player.PressChar(kTreeControl, ' ');
  EXPECT_TRUE(Marked().empty());
  player.ChooseIndex(kTreeControl, 4).PressChar(kTreeControl, '-');
  EXPECT_EQ(Rows(), (Lines{"0 -Sachgebiete", "1 +Eigenes", "1 Medizin", "1 Recht", "1 +Technik"}));
}

TEST_F(Tree, CheckLimitIsThirteen) {
  std::vector<treetest::Area> many;
  std::vector<std::string> keys;
  for (int i = 0; i < 14; ++i) keys.push_back("Gebiet" + std::to_string(10 + i));
  for (const std::string& k : keys) many.push_back({k.c_str(), "1root"});
  PutAreas(1, many);
  OpenTree();
  EXPECT_EQ(tree_->CheckLimitOk(), 1);
  for (int marked = 1; marked <= 14; ++marked) {
    CObArray one;
    CWordSubjectArea area(keys[static_cast<std::size_t>(marked - 1)].c_str(),
                          keys[static_cast<std::size_t>(marked - 1)].c_str());
    one.Add(&area);
    tree_->CheckSubjectAreas(one);
    EXPECT_EQ(tree_->CheckLimitOk(), marked <= 13 ? 1 : 0) << marked;
  }
}

TEST_F(Tree, ExpandingTheLastChildrenOfTheListStopsAtItsEnd) {
  // "Zuletzt" sorts last, so its children are the working copy's last records.
  PutAreas(1, {{"Zuletzt", "1root"}, {"Z1", "Zuletzt"}, {"Z2", "Zuletzt"}});
  OpenTree();
  const int last = RowIndex("Zuletzt");
  ASSERT_EQ(last, tree_->GetCount() - 1);
  tree_->ToggleRow(last);
  EXPECT_EQ(Rows().back(), "2 Z2");
  EXPECT_EQ(tree_->GetCount(), last + 3);
}

TEST_F(Tree, PaintLogOfASelectedAndAnUnselectedRow) {
  OpenTree({"Halbleiter"});
  tree_->SetCurSel(RowIndex("Elektro"));  // shown, as a marked area lies below it
  tree_->Invalidate();
  const std::vector<std::string> log = GetPaintLog(tree_->m_hWnd);
  // Each row selects the font, draws its glyphs and its name; rows of the system
  // dictionary are black, of the active one dark red, of a passive one teal.
  const auto rowLines = [&](int row) {
    std::vector<std::string> lines;
    int seen = -1;
    for (const std::string& line : log) {
      if (line.rfind("font ", 0) == 0) ++seen;
      if (seen == row && line.rfind("font ", 0) != 0) lines.push_back(line);
    }
    return lines;
  };
  EXPECT_EQ(log.front(), "font Arial 16 weight 0 charset 0");
  RECT client;
  tree_->GetClientRect(&client);
  const std::string right = std::to_string(client.right);
  EXPECT_EQ(rowLines(5),
            (std::vector<std::string>{
                "blt 20000 0,0 19x16 -> 40,80", "blt 20004 0,0 19x16 -> 59,80",
                "fill 78,80-" + right + ",96 brush #ffffe1", "text 78,80 #000000 Elektro"}));
  EXPECT_EQ(rowLines(1),
            (std::vector<std::string>{
                "fill 0,16-" + right + ",32 brush #ffffff", "blt 20002 0,0 19x16 -> 20,16",
                "blt 20004 0,0 19x16 -> 39,16", "text 58,16 #990000 Eigenes"}));
  EXPECT_EQ(rowLines(3).back(), "text 58,48 #009999 Recht");
  EXPECT_EQ(rowLines(0), (std::vector<std::string>{"fill 0,0-" + right + ",16 brush #ffffff",
                                                   "blt 20000 0,0 19x16 -> 0,0",
                                                   "text 19,0 #000000 Sachgebiete"}));
  EXPECT_EQ(rowLines(6)[0], "fill 0,96-" + right + ",112 brush #ffffff");
  EXPECT_EQ(rowLines(6)[1], "blt 20001 0,0 19x16 -> 60,96");
}

TEST_F(Tree, ContextMenuEnablesWhatTheRowAllows) {
  OpenTree();
  auto player = Player();
  struct Case {
    int row;
    std::vector<UINT> enabled;
  };
  const Case cases[] = {
      {0, {kSACmdAdd, kSACmdCollapse}},
      {4, {kSACmdAdd, kSACmdRemove, kSACmdExpand}},  // Technik, collapsed
      {3, {kSACmdAdd, kSACmdRemove}},                // Recht, no children
  };
  RECT screen;
  tree_->GetWindowRect(&screen);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    ui().ExpectPopupMenu(0);
    player.RightClickAt(kTreeControl, 30, c.row * 16 + 5);
    EXPECT_EQ(tree_->GetCurSel(), c.row);
    const PopupMenuRecord& menu = ui().PopupMenus().back();
    std::vector<UINT> enabled;
    for (const auto& [command, text] : menu.enabledCommands) enabled.push_back(command);
    EXPECT_EQ(enabled, c.enabled);
    EXPECT_EQ(menu.x, screen.left + 31);
    EXPECT_EQ(menu.y, screen.top + c.row * 16 + 6);
  }
  EXPECT_EQ(ui().PopupMenus().back().enabledCommands.front().second, "Hinzuf\xFCgen...");
  // Right-clicking never flips a check, even on the check glyph.
  ui().ExpectPopupMenu(0);
  player.RightClickAt(kTreeControl, CheckGlyph(4).x, CheckGlyph(4).y);
  EXPECT_TRUE(Marked().empty());

  // A chosen command reaches the tree.
  ui().ExpectPopupMenu(kSACmdExpand);
  player.RightClickAt(kTreeControl, 30, 4 * 16 + 5);
  EXPECT_EQ(Rows().at(4), "1 -Technik");
}

TEST_F(Tree, EnglishMenuAndNoMenuOutsideEditMode) {
  OpenTree({}, 10000);
  auto player = Player();
  ui().ExpectPopupMenu(0);
  player.RightClickAt(kTreeControl, 30, 5);
  EXPECT_EQ(ui().PopupMenus().back().enabledCommands.front().second, "Add...");
  const std::size_t menus = ui().PopupMenus().size();
  tree_->m_nMode = 0;
  player.RightClickAt(kTreeControl, 30, 3 * 16 + 5);  // an unscripted menu would throw
  EXPECT_EQ(ui().PopupMenus().size(), menus);
}

TEST_F(Tree, RowsBeyondTheOldRegistryLimitAreKeptAndFreed) {
  std::vector<std::string> keys;
  std::vector<treetest::Area> many;
  for (int i = 0; i < 300; ++i) keys.push_back("Feld" + std::to_string(1000 + i));
  for (const std::string& k : keys) many.push_back({k.c_str(), "1root"});
  PutAreas(1, many);
  OpenTree();
  // The root, 300 areas of the passive dictionary and the three of the others.
  EXPECT_EQ(tree_->GetCount(), 304);
  EXPECT_EQ(tree_->m_Rows.size(), 304u);
  // Collapsing and expanding again makes new records; the old ones stay registered.
  tree_->ToggleRow(0);
  EXPECT_EQ(Rows(), (Lines{"0 +Sachgebiete"}));
  tree_->ToggleRow(0);
  EXPECT_EQ(tree_->GetCount(), 304);
  EXPECT_EQ(tree_->m_Rows.size(), 607u);
  EXPECT_STREQ(tree_->RowAt(303)->record.key, "Technik");
  // Freeing takes the rows out first: none points at a freed record.
  EXPECT_EQ(tree_->FreeItems(nullptr, 2), 0);
  EXPECT_EQ(tree_->GetCount(), 0);
  EXPECT_EQ(tree_->FreeItems(nullptr, 3), 1);
  EXPECT_EQ(tree_->FreeItems(nullptr, 1), 1);
  auto* once = new SARowRecord{};
  EXPECT_EQ(tree_->FreeItems(once, 1), 0);
  EXPECT_EQ(tree_->FreeItems(once, 1), 0);  // kept once, freed once
  EXPECT_EQ(tree_->m_Rows.size(), 1u);
}

}  // namespace

namespace {

TEST_F(TreeTest, GoingBeforeItsDialogGivesTheControlBackEmpty) {
  OpenTree({"Halbleiter"});
  const HWND control = tree_->m_hWnd;
  tree_.reset();
  ASSERT_TRUE(IsWindow(control));
  EXPECT_EQ(::SendMessage(control, LB_GETCOUNT, 0, 0), 0);
  CWnd::FromHandle(control)->Invalidate();  // nothing to draw, no freed record read
  EXPECT_TRUE(GetPaintLog(control).empty());
}

}  // namespace
