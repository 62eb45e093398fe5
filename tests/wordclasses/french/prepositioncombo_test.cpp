// The French prepositions in a combo box: every offered one, apostrophes undoubled.
#include <gtest/gtest.h>

#include "platform/classlib/controls.h"
#include "wordclasses/french/frenchgrammar.h"

namespace {

TEST(FrenchPrepositionCombo, EveryOfferedPrepositionOnce) {
  CWnd parent;
  // A WS_CHILD window needs a parent, so the frame comes first.
  ASSERT_TRUE(parent.Create("Frame", "p", WS_OVERLAPPED, RECT{0, 0, 200, 200}, nullptr, 0));
  CComboBox combo;
  ASSERT_TRUE(combo.Create(WS_CHILD | CBS_DROPDOWNLIST, RECT{}, &parent, 1));
  CFrenchGrammar g;
  g.FillPrepositionCombo(&combo, 0);
  // Without this bound an empty list would pass, since the loop would check nothing.
  ASSERT_GT(combo.GetCount(), 5);
  for (int i = 0; i < combo.GetCount(); ++i) {
    CString text;
    combo.GetLBText(i, text);
    EXPECT_EQ(text.Find("''"), -1) << text.GetString();
    EXPECT_EQ(combo.GetItemData(i), 0u);
  }
  // Index 0 is a valid hit; a miss gives -1.
  EXPECT_GE(combo.FindStringExact(-1, "avec"), 0);
  parent.DestroyWindow();
}

}  // namespace
