// The French adjective dialogs: the forms dialog under both interfaces, the complement
// dialog of a source word and its transfer variant, and the help calls.

#include <gtest/gtest.h>

#include <string>

#include "editing/help.h"
#include "editing_other/french/editfrenchadjective.h"
#include "frenchdialogtestsupport.h"
#include "platform/classlib/msgbox.h"

namespace {

using namespace frenchdialogs;
using entrybuilder::Complement;

// Opens the dialogs of a French adjective's edit word and reads back what they stored. Forms and
// Preposition turn the stored state into plain strings, so a test can take one before a dialog and
// compare it afterwards.
class FrenchAdjectiveDialog : public FrenchDialogTest {
 protected:
  // Expects the template (when given) and opens the edit word's dialog.
  int Open(CEditWord& adjective, int isTarget, int extended, int uiOffset, UINT expectedTemplate,
           UiDriver::DialogScript script) {
    // The script has to be registered first, because the dialog is played while OpenDialog runs. A
    // template of 0 registers nothing, which is how a test says that it expects no dialog.
    if (expectedTemplate != 0) ui.ExpectDialog(expectedTemplate, std::move(script));
    // The cast is unchecked, so callers must pass the edit word of a French adjective. Note the
    // argument order: this helper takes extended before uiOffset, OpenDialog takes them the other
    // way round.
    return static_cast<CEditFrenchAdjective&>(adjective).OpenDialog(nullptr, isTarget, uiOffset,
                                                                    extended);
  }
  // Joins the three forms and the position with slashes, as in "fier/fière/fiers/0". The position
  // comes last, so a test can read it with back().
  static std::string Forms(CEditWord& adjective) {
    CString masculine, feminine, plural;
    static_cast<CEditFrenchAdjective&>(adjective).GetForms(masculine, feminine, plural);
    return masculine.str() + "/" + feminine.str() + "/" + plural.str() + "/" +
           std::to_string(static_cast<CEditFrenchAdjective&>(adjective).GetPosition());
  }
  // Reads the n-th complement of role 16, counted from 1, and drops everything but its
  // preposition.
  static std::string Preposition(CEditWord& word, int n) {
    CString semType, type, preposition, caseName;
    word.GetComplement(16, n, semType, type, preposition, caseName);
    return preposition.str();
  }
  // Part of speech 4 makes the source word an adjective, which the casts in Open and Forms rely
  // on.
  std::unique_ptr<CEditLemma> BuildFier() {
    return Build(kFrenchEnglish, "fier", {{.pos = 4, .translations = {{.text = "proud"}}}});
  }
};

TEST_F(FrenchAdjectiveDialog, FormsAreCheckedBeforeAnythingIsStored) {
  auto entry = BuildFier();
  CEditWord& adjective = SourceEdit(*entry);
  const std::string before = Forms(adjective);
  // One letter apart on purpose: the word of 61 letters is refused, the one of 60 serves as the
  // longest word of a two-word form.
  const std::string word61(61, 'e');
  const std::string word60(60, 'e');
  EXPECT_EQ(Open(adjective, 0, 0, 0, 551,
                 [&](DialogPlayer& d) {
                   EXPECT_EQ(d.Text(0), W("Französische Adjektive"));
                   // Control 1518 holds the masculine, 1519 the feminine and 1399 the plural form;
                   // 1517 is the check box for the position before the noun.
                   EXPECT_EQ(d.Text(1518), "fier");
                   EXPECT_FALSE(d.IsChecked(1517));
                   // The answer to the message box is queued before the click, since the box opens
                   // inside it. After the refusal the dialog stays open, so the script can go on
                   // typing.
                   d.Type(1519, "").ThenMessageBox(IDOK, kNoAdjectiveForms).Click(IDOK);
                   EXPECT_EQ(d.Text(1519), "");  // the input is kept
                   d.Type(1519, word61).ThenMessageBox(IDOK, kTooLong).Click(IDOK);
                   // The feminine now has 62 characters, but its longest word has 60. The
                   // masculine is a single word of 61, and one box is expected for the two fields
                   // together.
                   d.Type(1519, "x " + word60).Type(1518, word61);
                   d.ThenMessageBox(IDOK, kTooLong).Click(IDOK);
                   d.Click(IDCANCEL);
                 }),
            kEditUnchanged);
  // Three refused attempts and a Cancel must leave the forms and the position as they were.
  EXPECT_EQ(Forms(adjective), before);
  // A plural of any length passes; the position is stored.
  const std::string plural80(80, 's');
  EXPECT_EQ(Open(adjective, 0, 0, 0, 551,
                 [&](DialogPlayer& d) {
                   d.Type(1518, "fier").Type(1519, W("fière")).Type(1399, plural80);
                   d.Check(1517).Click(IDOK);
                 }),
            kEditChanged);
  // In Windows-1252 the accented letter is one byte, so "fier/fière/" is 5 + 6 = 11 characters.
  // The plural is left out of the comparison.
  EXPECT_EQ(Forms(adjective).substr(0, 11), W("fier/fière/"));
  // The last character is the position, set to 1 by the checked box 1517.
  EXPECT_EQ(Forms(adjective).back(), '1');
}

TEST_F(FrenchAdjectiveDialog, TheEnglishInterfaceOpensOnlyTheFormsDialog) {
  auto entry = BuildFier();
  CEditWord& adjective = SourceEdit(*entry);
  const std::string forms = Forms(adjective);
  const std::string frame = FrameText(*adjective.m_pWord);
  // Under the English offset the test still expects template 551 with its German title, while the
  // message box comes in English.
  EXPECT_EQ(Open(adjective, 0, 0, kEnglishUi, 551,
                 [](DialogPlayer& d) {
                   EXPECT_EQ(d.Text(0), W("Französische Adjektive"));
                   d.Type(1399, "").ThenMessageBox(IDOK, kNoAdjectiveFormsEnglish).Click(IDOK);
                   d.Click(IDCANCEL);
                 }),
            kEditUnchanged);
  // The complement dialog has no English template: nothing opens, the word is unchanged.
  EXPECT_EQ(Open(adjective, 0, 1, kEnglishUi, 0, {}), kEditUnchanged);
  EXPECT_EQ(Forms(adjective), forms);
  // Forms and frame are both compared, because the forms dialog and the complement dialog change
  // different parts of the word.
  EXPECT_EQ(FrameText(*adjective.m_pWord), frame);
}

TEST_F(FrenchAdjectiveDialog, SourceComplementsKeepApostrophesAndTheSecondPreposition) {
  auto entry = BuildFier();
  CEditWord& adjective = SourceEdit(*entry);
  EXPECT_EQ(Open(adjective, 0, 1, 0, 106,
                 [](DialogPlayer& d) {
                   // Without a prepositional complement, its preposition list 1386 and the second
                   // prepositional row 1390 start disabled.
                   EXPECT_FALSE(d.IsEnabled(1386));
                   EXPECT_FALSE(d.IsEnabled(1390));
                   EXPECT_EQ(d.Text(1382), "qch");
                   // The order counts: checking 1389 enables the list 1386 and the row 1390, so
                   // each has to be checked before its preposition is chosen.
                   d.Check(1389).Choose(1386, W("jusqu'à"));
                   EXPECT_TRUE(d.IsEnabled(1390));
                   d.Check(1390).Choose(1380, "de").Check(1388);
                   EXPECT_NE(d.Text(1508).find(W("jusqu'à")), std::string::npos) << d.Text(1508);
                   d.Click(IDOK);
                 }),
            kEditChanged);
  // GetComplement gives the preposition with a single apostrophe, although the frame below stores
  // it doubled.
  EXPECT_EQ(Preposition(adjective, 1), W("jusqu'à"));
  EXPECT_EQ(Preposition(adjective, 2), "de");
  // In the stored frame the preposition stands between single quotes, so an apostrophe inside it
  // is doubled: "jusqu'à" becomes "jusqu''à".
  EXPECT_NE(FrameText(*adjective.m_pWord).find(W("jusqu''à")), std::string::npos)
      << FrameText(*adjective.m_pWord);
  const std::string stored = FrameText(*adjective.m_pWord);
  // Opened again and confirmed without a change, the dialog still reports kEditChanged. The frame
  // must come out identical, which also shows that the apostrophe is not doubled a second time.
  EXPECT_EQ(Open(adjective, 0, 1, 0, 106,
                 [](DialogPlayer& d) {
                   EXPECT_TRUE(d.IsChecked(1388));
                   EXPECT_TRUE(d.IsChecked(1389));
                   EXPECT_TRUE(d.IsChecked(1390));
                   EXPECT_EQ(d.Text(1386), W("jusqu'à"));
                   EXPECT_EQ(d.Text(1380), "de");
                   d.Click(IDOK);
                 }),
            kEditChanged);
  EXPECT_EQ(FrameText(*adjective.m_pWord), stored);
  // Unchecking the first prepositional row unchecks and disables the second; a refused OK
  // and Cancel leave the word byte for byte.
  Open(adjective, 0, 1, 0, 106, [](DialogPlayer& d) {
    d.Check(1389, false);
    EXPECT_FALSE(d.IsChecked(1390));
    EXPECT_FALSE(d.IsEnabled(1390));
    // An empty masculine form is refused here as well. The rows unchecked above were therefore
    // never stored, and Cancel drops them.
    d.Type(1518, "").ThenMessageBox(IDOK, kNoAdjectiveForms).Click(IDOK);
    d.Click(IDCANCEL);
  });
  EXPECT_EQ(FrameText(*adjective.m_pWord), stored);
}

// Here the adjective is the translation, and the complements belong to the German source word. The
// transfer dialog has to pair each source complement with a complement of the adjective.
class FrenchAdjectiveTransfer : public FrenchAdjectiveDialog {
 protected:
  std::unique_ptr<CEditLemma> BuildWithComplements(std::vector<Complement> complements) {
    return Build(
        kGermanFrench, "stolz",
        {{.pos = 4, .complements = std::move(complements), .translations = {{.text = "fier"}}}});
  }
};

TEST_F(FrenchAdjectiveTransfer, AssignsPrepositionsWithDoubledApostrophesAndTheDative) {
  auto entry = BuildWithComplements({{.role = 16, .type = "", .preposition = "auf"},
                                     {.role = 4, .type = "n", .preposition = ""}});
  CEditWord& adjective = TargetEdit(*entry);
  // The list positions 0 and 1 used below refer to these two source complements, so both must have
  // been loaded.
  ASSERT_EQ(entrybuilder::SourceWord(*entry, 0).GetSlotCount(), 2);
  // With isTarget set, the extended dialog is template 890 rather than the 106 of a source word.
  EXPECT_EQ(Open(adjective, 1, 1, 0, 890,
                 [](DialogPlayer& d) {
                   EXPECT_EQ(d.Text(0), W("Französische Adjektive: Transfer von Deutsch"));
                   EXPECT_EQ(d.Text(1517), "Steht &vor dem Substantiv");
                   EXPECT_EQ(d.Items(1382).size(), 2u);
                   // Uncheck everything, then assign afresh.
                   for (int id : {1390, 1389, 1388})
                     if (d.IsChecked(id)) d.Check(id, false);
                   // Row 1389 takes the first source complement, "auf", and renders it with
                   // "jusqu'à".
                   d.Check(1389).ChooseIndex(1382, 0).Choose(1386, W("jusqu'à"));
                   d.Check(1388);
                   // The second list still offers both source complements, although row 1389
                   // already holds the first.
                   EXPECT_EQ(d.Items(1383).size(), 2u);
                   // Two source complements, two rows checked: the third box is disabled.
                   EXPECT_FALSE(d.IsEnabled(1390));
                   // Both rows now point at source complement 0, leaving complement 1 without a
                   // partner. The dialog refuses this and stays open; choosing index 1 makes the
                   // pairing one to one.
                   d.ChooseIndex(1383, 0).ThenMessageBox(IDOK, kTransferError).Click(IDOK);
                   d.ChooseIndex(1383, 1).Click(IDOK);
                 }),
            kEditChanged);
  const std::string frame = FrameText(*adjective.m_pWord);
  EXPECT_NE(frame.find(W("jusqu''à")), std::string::npos) << frame;
  CString notation;
  // One slot for each checked row of the translation.
  ASSERT_EQ(adjective.m_pWord->GetSlotCount(), 2);
  // Opened again, both rows are shown at their source complements.
  EXPECT_EQ(Open(adjective, 1, 1, 0, 890,
                 [](DialogPlayer& d) {
                   EXPECT_TRUE(d.IsChecked(1389));
                   EXPECT_TRUE(d.IsChecked(1388));
                   EXPECT_EQ(d.Text(1386), W("jusqu'à"));
                   d.Click(IDOK);
                 }),
            kEditChanged);
  // Confirming the reopened dialog must reproduce the same frame, doubled apostrophe included.
  EXPECT_EQ(FrameText(*adjective.m_pWord), frame);
}

TEST_F(FrenchAdjectiveTransfer, RowsMustMatchTheSourceComplements) {
  // A single source complement, so the dialog has room for one checked row.
  auto entry = BuildWithComplements({{.role = 16, .type = "", .preposition = "auf"}});
  CEditWord& adjective = TargetEdit(*entry);
  const std::string before = FrameText(*adjective.m_pWord);
  Open(adjective, 1, 1, 0, 890, [](DialogPlayer& d) {
    for (int id : {1390, 1389, 1388})
      if (d.IsChecked(id)) d.Check(id, false);
    // One source complement: one checked row disables the other boxes.
    d.Check(1388);
    EXPECT_FALSE(d.IsEnabled(1389));
    EXPECT_EQ(d.Text(1383), d.Items(1383)[0]);  // the free source complement is proposed
    // Unchecking gives the source complement back: the other boxes are enabled again, and OK is
    // refused because the complement now has no counterpart.
    d.Check(1388, false);
    EXPECT_TRUE(d.IsEnabled(1389));
    d.ThenMessageBox(IDOK, kUnassigned).Click(IDOK);
    d.Click(IDCANCEL);
  });
  EXPECT_EQ(FrameText(*adjective.m_pWord), before);
}

// Adds nothing to the fixture; the separate type gives the help test a suite name of its own.
class FrenchDialogHelp : public FrenchAdjectiveDialog {};

TEST_F(FrenchDialogHelp, HelpButtonSetsAndResetsTheFrenchSelector) {
  auto entry = BuildFier();
  CEditWord& adjective = SourceEdit(*entry);
  Open(adjective, 0, 0, kEnglishUi, 551, [](DialogPlayer& d) {
    // Button 9 is the standard Help id. The selector is 2 while help is being called and back at 0
    // afterwards, so a later help call from elsewhere is not sent to the French file.
    d.Click(9);
    EXPECT_EQ(GetHelpFileSelectorOfLastHelp(), 2);
    EXPECT_EQ(GetHelpFileSelector(), 0);
    // F1 is the second way to the same help, and the dialog must report that it handled the key.
    d.PressF1();
    EXPECT_EQ(d.LastHelpAnswer(), TRUE);
    d.Click(IDCANCEL);
  });
  const auto& calls = HtmlHelpCalls();
  // One call from the button and one from F1. The context contains 10551, which is template 551
  // plus the interface offset 10000.
  ASSERT_EQ(calls.size(), 2u);
  // The help context is the number the opener asked for.
  for (const HtmlHelpCall& call : calls) EXPECT_EQ(call.data, 10551u + 0x20000u);
}

}  // namespace
