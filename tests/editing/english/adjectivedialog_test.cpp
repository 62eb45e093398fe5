// The English adjective dialog in source and transfer mode, and the help calls that every
// English word dialog makes.

#include <gtest/gtest.h>

#include "dialogtestsupport.h"
#include "editing/help.h"
#include "editing_other/english/editenglishadjective.h"
#include "editing_other/english/editenglishnoun.h"
#include "platform/classlib/msgbox.h"

namespace {

using namespace englishdialogs;
using entrybuilder::Complement;

// Plays the English adjective dialog on entries that Build stores in a dictionary and loads again,
// checking both what the controls show and what reaches the edit word. A test takes the edit word
// of the source or of the translation and passes Open a script; expectations inside the script run
// while the dialog is up, those after it look at the word left behind. Adding 10000 to a template
// number selects the English interface. The help suite opens the noun dialog instead and works on
// the help file selector, a state outside the dialog that it has to put back.
class EnglishAdjectiveDialog : public EnglishDialogTest {
 protected:
  // The script has to be queued before OpenDialog, which does not return until the dialog is
  // closed. Source mode uses 463 + 10000 = 10463, transfer mode 10476. The cast is unchecked, so
  // the caller must pass the edit word of an English adjective. The last argument is 1 because
  // with 0 OpenDialog returns kEditUnchanged and shows nothing.
  int Open(CEditWord& adjective, int isTarget, UiDriver::DialogScript script) {
    ui.ExpectDialog((isTarget != 0 ? 476 : 463) + kEnglishUi, std::move(script));
    return static_cast<CEditEnglishAdjective&>(adjective).OpenDialog(nullptr, isTarget, kEnglishUi,
                                                                     1);
  }
  // Reads the n-th complement of role 16, counted from 1, and returns its preposition or its
  // semantic type; the other two outputs are dropped.
  static std::string Item(CEditWord& word, int n, bool preposition) {
    CString semType, type, prep, caseName;
    word.GetComplement(16, n, semType, type, prep, caseName);
    return preposition ? prep.str() : semType.str();
  }
};

TEST_F(EnglishAdjectiveDialog, SourceModeStoresAndShowsTwoComplements) {
  auto entry = Build(kEnglishGerman, "proud", {{.pos = 4, .translations = {{.text = "stolz"}}}});
  CEditWord& adjective = SourceEdit(*entry);
  EXPECT_EQ(Open(adjective, 0,
                 [](DialogPlayer& d) {
                   EXPECT_EQ(d.Text(0), "English Adjectives");
                   EXPECT_FALSE(d.IsChecked(1389));
                   // The second complement can only be checked once the first one is.
                   EXPECT_FALSE(d.IsEnabled(1390));
                   EXPECT_EQ(d.Text(1508), "to be ");
                   d.Check(1389).Choose(1386, "of").Type(1382, "Young People");
                   EXPECT_NE(d.Text(1508).find("of"), std::string::npos) << d.Text(1508);
                   // The same preposition twice is refused with a message and the dialog stays
                   // open, so the script can correct the second one to "about" and confirm again.
                   d.Check(1390).Choose(1380, "of");
                   d.ThenMessageBox(IDOK, kDifferentPrepositions).Click(IDOK);
                   d.Choose(1380, "about").Type(1381, "Success").Click(IDOK);
                 }),
            kEditChanged);
  EXPECT_EQ(Item(adjective, 1, true), "of");
  // Typed as "Young People", stored as "people"; the reopened dialog below shows the stored form.
  EXPECT_EQ(Item(adjective, 1, false), "people");
  EXPECT_EQ(Item(adjective, 2, true), "about");
  EXPECT_EQ(Item(adjective, 2, false), "success");
  // Taken before the second run: that run unchecks both complements and cancels, and the word must
  // still have this frame text afterwards.
  const std::string stored = FrameText(*adjective.m_pWord);
  EXPECT_EQ(Open(adjective, 0,
                 [](DialogPlayer& d) {
                   EXPECT_TRUE(d.IsChecked(1389));
                   EXPECT_TRUE(d.IsChecked(1390));
                   EXPECT_EQ(d.Text(1386), "of");
                   EXPECT_EQ(d.Text(1380), "about");
                   EXPECT_EQ(d.Text(1382), "people");
                   d.Check(1389, false);  // unchecks and disables the second as well
                   EXPECT_FALSE(d.IsChecked(1390));
                   EXPECT_FALSE(d.IsEnabled(1390));
                   d.Click(IDCANCEL);
                 }),
            kEditUnchanged);
  EXPECT_EQ(FrameText(*adjective.m_pWord), stored);
}

TEST_F(EnglishAdjectiveDialog, TransferModeAssignsTheFirstTwoSourceComplements) {
  auto entry = Build(kFrenchEnglish, "fier",
                     {{.pos = 4,
                       .complements = {{.role = 16, .type = "", .preposition = "de"},
                                       {.role = 16, .type = "", .preposition = "pour"}},
                       .translations = {{.text = "proud"}}}});
  CEditWord& adjective = TargetEdit(*entry);
  // Both preposition fields are enabled only because the source brings two complements, so a
  // wrongly built entry should stop the test here.
  ASSERT_EQ(entrybuilder::SourceWord(*entry, 0).GetSlotCount(), 2);
  EXPECT_EQ(Open(adjective, 1,
                 [](DialogPlayer& d) {
                   EXPECT_EQ(d.Text(0), "English Adjectives: Transfer From French");
                   EXPECT_EQ(d.Text(1004), "French complements");
                   EXPECT_TRUE(d.IsEnabled(1386));
                   EXPECT_TRUE(d.IsEnabled(1380));
                   d.Choose(1386, "of").Choose(1380, "for").Click(IDOK);
                 }),
            kEditChanged);
  CString parts;
  adjective.m_pWord->GetSyntaxPartsText(parts);
  EXPECT_NE(parts.str().find("of"), std::string::npos) << parts.str();
  EXPECT_NE(parts.str().find("for"), std::string::npos) << parts.str();
}

// The dialog has fields for two complements, so the third, "avec", stays unassigned. OK answers
// with a message and leaves the dialog open, and only the second click ends it.
TEST_F(EnglishAdjectiveDialog, MoreThanTwoSourceComplementsCanOnlyBeCancelled) {
  auto entry = Build(kFrenchEnglish, "capable",
                     {{.pos = 4,
                       .complements = {{.role = 16, .type = "", .preposition = "de"},
                                       {.role = 16, .type = "", .preposition = "pour"},
                                       {.role = 16, .type = "", .preposition = "avec"}},
                       .translations = {{.text = "capable"}}}});
  CEditWord& adjective = TargetEdit(*entry);
  const std::string before = FrameText(*adjective.m_pWord);
  Open(adjective, 1, [](DialogPlayer& d) {
    d.ThenMessageBox(IDOK, kUnassigned).Click(IDOK);
    d.Click(IDCANCEL);
  });
  EXPECT_EQ(FrameText(*adjective.m_pWord), before);
}

class EnglishDialogHelp : public EnglishDialogTest {};

TEST_F(EnglishDialogHelp, HelpButtonSetsAndResetsTheSelectorF1OnlyOpensTheHelp) {
  auto entry = Build(kEnglishGerman, "house", {{.pos = 1, .translations = {{.text = "Haus"}}}});
  CEditWord& noun = SourceEdit(*entry);
  // Neither 0 nor 1, so that the 0 read after the help button proves a reset rather than the
  // return of the earlier value.
  SetHelpFileSelector(7);
  ui.ExpectDialog(447 + kEnglishUi, [](DialogPlayer& d) {
    d.Click(9);
    EXPECT_EQ(GetHelpFileSelectorOfLastHelp(), 1);  // English, while the help was opened
    EXPECT_EQ(GetHelpFileSelector(), 0);
    SetHelpFileSelector(5);
    d.PressF1();
    EXPECT_EQ(d.LastHelpAnswer(), TRUE);
    EXPECT_EQ(GetHelpFileSelectorOfLastHelp(), 5);  // F1 leaves the selector alone
    EXPECT_EQ(GetHelpFileSelector(), 5);
    d.Click(IDCANCEL);
  });
  static_cast<CEditEnglishNoun&>(noun).OpenDialog(nullptr, 0, kEnglishUi, 0);
  // The selector outlives the dialog; without this the 5 would carry over into later tests.
  SetHelpFileSelector(0);
  const auto& calls = HtmlHelpCalls();
  ASSERT_EQ(calls.size(), 2u);
  // The button and F1 ask for the same topic, derived from the template: 447 + 10000 = 10447, plus
  // 0x20000.
  for (const HtmlHelpCall& call : calls) EXPECT_EQ(call.data, 10447u + 0x20000u);
}

}  // namespace
