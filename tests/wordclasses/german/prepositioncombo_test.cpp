// The German prepositions in a combo box: one item for a preposition with one case, one
// item per case (with the case code as item data) for one with several.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/classlib/controls.h"
#include "wordclasses/german/germangrammar.h"
#include "wordclasses/german/prepositionlabel.h"

namespace {

TEST(PrepositionCombo, OneItemPerCaseWhereTheCaseMatters) {
  CWnd parent;
  ASSERT_TRUE(parent.Create("Frame", "p", WS_OVERLAPPED, RECT{0, 0, 200, 200}, nullptr, 0));
  CComboBox combo;
  ASSERT_TRUE(combo.Create(WS_CHILD | CBS_DROPDOWNLIST, RECT{}, &parent, 1));
  CGermanGrammar g;
  g.FillPrepositionCombo(&combo, 0);
  ASSERT_GT(combo.GetCount(), 10);
  std::vector<int> als;
  int angesichts = -2;
  for (int i = 0; i < combo.GetCount(); ++i) {
    CString text;
    combo.GetLBText(i, text);
    if (text.Left(4) == "als ") als.push_back(static_cast<int>(combo.GetItemData(i)));
    if (text == "angesichts") angesichts = static_cast<int>(combo.GetItemData(i));
    EXPECT_NE(text, "als");  // a preposition with several cases always names its case
  }
  EXPECT_EQ(als, (std::vector<int>{101, 102, 100}));  // table order: acc, dat, nom
  EXPECT_EQ(angesichts, 103);
  g.FillPrepositionCombo(nullptr, 0);  // nothing to fill: nothing happens
  parent.DestroyWindow();
}

// Each item is a preposition a person reads, and names the table key it was made from.
TEST(PrepositionCombo, ItemsShowNoKeyAndNameTheirKeyBack) {
  CWnd parent;
  ASSERT_TRUE(parent.Create("Frame", "p", WS_OVERLAPPED, RECT{0, 0, 200, 200}, nullptr, 0));
  CComboBox combo;
  ASSERT_TRUE(combo.Create(WS_CHILD | CBS_DROPDOWNLIST, RECT{}, &parent, 1));
  CGermanGrammar g;
  g.FillPrepositionCombo(&combo, 0);
  bool postposition = false;
  for (int i = 0; i < combo.GetCount(); ++i) {
    CString text;
    combo.GetLBText(i, text);
    EXPECT_EQ(text.Find("["), -1) << text.GetString();
    if (text ==
        "jdm./etw. gegen\xFC"
        "ber") {
      postposition = true;
      EXPECT_EQ(germanprep::KeyOfLabel(text),
                "[0|'gegen\xFC"
                "ber']");
    }
  }
  EXPECT_TRUE(postposition);
  parent.DestroyWindow();
}

TEST(PrepositionLabel, ListKeysReadAsWordsAroundTheirObject) {
  const struct {
    const char* key;
    const char* caseKeyword;
    const char* label;
  } cases[] = {
      {"mit", "dat", "mit"},
      {"[0|'gegen\xFC"
       "ber']",
       "dat",
       "jdm./etw. gegen\xFC"
       "ber"},
      {"[0|'wegen']", "gen", "jds./etw. wegen"},
      {"['um'|0|'willen']", "gen", "um jds./etw. willen"},
      {"[x|'a']", "dat", "[x|'a']"},  // a form not known is shown as filed
      {"[]", "dat", "[]"},
      {"[", "dat", "["},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(germanprep::LabelOfKey(c.key, c.caseKeyword), c.label) << c.key;
  }
  EXPECT_EQ(germanprep::KeyOfLabel("mit"), "mit");
  EXPECT_EQ(germanprep::KeyOfLabel("nichts davon"), "nichts davon");
}

}  // namespace
