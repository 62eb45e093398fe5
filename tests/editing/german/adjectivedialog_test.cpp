// The German adjective dialog through the scripted user: the limit of two complements,
// typed examples, the placeholder of a preposition's case, and the mapping of a
// translation's source complements.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editing/help.h"
#include "editing_german/editgermanadjective.h"
#include "germantestsupport.h"
#include "platform/classlib/htmlhelp.h"
#include "platform/classlib/uidriver.h"
#include "platform/classlib/winmsg.h"
#include "wordclasses/complements/genericslot.h"

namespace {

using germantest::Str;

// The adjective editor is run directly on a word owned by the fixture, with no dictionary entry
// around it. A test announces a template with its script, opens the dialog, and then reads the
// word's slots and the texts of the message boxes. The translation tests add a second adjective as
// the source, whose two complements have to be assigned to rows. The language codes and the help
// selector are globals, so they are put back after each test.
constexpr int kRowAccusative = 1387, kRowDative = 1388, kRowGenitive = 1391,
              kRowPrepositional = 1378;
// The list beside a row. For a source adjective it takes an example text; for a translation it
// offers the complements of the source.
constexpr int kRowAccusativeFiller = 1384, kRowDativeFiller = 1383, kRowPrepositionalFiller = 1380;
constexpr int kRowPrepositionList = 1379;

class GermanAdjectiveDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallGenericSlotFactory();
    InstallLanguageWords();
    // The driver is shared by all tests, so what an earlier one left behind is cleared first.
    ui.Reset();
    savedSource = SourceLanguageCode;
    savedTarget = TargetLanguageCode;
    word.m_Lemma = word.m_BaseForm = "stolz";
  }
  void TearDown() override {
    SourceLanguageCode = savedSource;
    TargetLanguageCode = savedTarget;
    SetHelpFileSelector(0);
    ui.VerifyDone();
  }
  // Returns the texts in the order the boxes appeared, so one comparison checks number, order and
  // wording.
  std::vector<std::string> Boxes() const {
    std::vector<std::string> texts;
    for (const MessageBoxRecord& box : ui.MessageBoxes()) texts.push_back(box.text);
    return texts;
  }
  // Takes the expected message from the string table by its id, so the tests hold no copy of the
  // wording.
  static std::string Text(int id) {
    CString text;
    text.LoadString(id);
    return text.GetString();
  }
  // Declared first, so it is constructed before the members below and destroyed after them.
  germantest::ResourceScope resources;
  UiDriver& ui = UiDriver::Current();
  CGermanAdjective word;
  int savedSource = 0, savedTarget = 0;
};

TEST_F(GermanAdjectiveDialog, ASourceAdjectiveTakesAtMostTwoComplements) {
  CEditGermanAdjective adjective(&word, nullptr, 0);
  ui.ExpectDialog(462, [](DialogPlayer& dialog) {
    for (const int id : {kRowAccusative, kRowDative, kRowGenitive, kRowPrepositional})
      EXPECT_TRUE(dialog.IsEnabled(id));
    EXPECT_FALSE(dialog.IsEnabled(kRowAccusativeFiller));
    // Two ticked rows reach the limit and lock the other two; clearing one of them opens these
    // again. A row's list is usable only while the row is ticked.
    dialog.Check(kRowAccusative).Check(kRowDative);
    EXPECT_FALSE(dialog.IsEnabled(kRowGenitive));
    EXPECT_FALSE(dialog.IsEnabled(kRowPrepositional));
    EXPECT_TRUE(dialog.IsEnabled(kRowAccusativeFiller));
    dialog.Check(kRowDative, false);
    EXPECT_TRUE(dialog.IsEnabled(kRowGenitive));
    dialog.Click(IDCANCEL);
  });
  EXPECT_EQ(adjective.OpenDialog(nullptr, 0, 0, 1), kEditUnchanged);
  EXPECT_EQ(word.GetSlotCount(), 0);  // Cancel leaves the word
}

TEST_F(GermanAdjectiveDialog, ATypedPhraseStoresItsHeadWordLowerCased) {
  CEditGermanAdjective adjective(&word, nullptr, 0);
  ui.ExpectDialog(462, [](DialogPlayer& dialog) {
    dialog.Check(kRowAccusative).Type(kRowAccusativeFiller, "das alte Haus").Click(IDOK);
  });
  EXPECT_EQ(adjective.OpenDialog(nullptr, 0, 0, 1), kEditChanged);
  CString semType, typeText, preposition, caseName;
  // Mask 2 shows that the accusative complement, and nothing else, was stored. Without it the read
  // below would say nothing, hence ASSERT.
  ASSERT_EQ(word.GetSlotMask(), 2);
  adjective.GetComplement(2, 1, semType, typeText, preposition, caseName);
  // Article and adjective are dropped, and the noun is kept in lower case: "das alte Haus" becomes
  // "haus".
  EXPECT_EQ(Str(typeText), "haus");
}

TEST_F(GermanAdjectiveDialog, ADativePrepositionShowsItsPlaceholder) {
  CEditGermanAdjective adjective(&word, nullptr, 0);
  ui.ExpectDialog(462, [](DialogPlayer& dialog) {
    dialog.Check(kRowPrepositional).Choose(kRowPrepositionList, "mit");
    // The script names no case. "mit" governs the dative, so the list offers the dative
    // placeholder and "dat" is stored with the preposition.
    EXPECT_EQ(dialog.Items(kRowPrepositionalFiller).front(), "jemandem/etwas");
    dialog.Click(IDOK);
  });
  EXPECT_EQ(adjective.OpenDialog(nullptr, 0, 0, 1), kEditChanged);
  CString semType, typeText, preposition, caseName;
  adjective.GetComplement(16, 1, semType, typeText, preposition, caseName);
  EXPECT_EQ(Str(preposition), "mit");
  EXPECT_EQ(Str(caseName), "dat");
}

TEST_F(GermanAdjectiveDialog, APrepositionalRowWithoutPrepositionIsRefused) {
  CEditGermanAdjective adjective(&word, nullptr, 0);
  ui.ExpectDialog(10462, [](DialogPlayer& dialog) {
    dialog.Check(kRowPrepositional);
    // Ticking the row selects no preposition by itself, so an OK at this point has none to store.
    EXPECT_EQ(dialog.Selection(kRowPrepositionList), -1);
    dialog.ThenMessageBox(IDOK).Click(IDOK);
    EXPECT_TRUE(dialog.IsOpen());
    dialog.Click(IDCANCEL);
  });
  EXPECT_EQ(adjective.OpenDialog(nullptr, 0, 10000, 1), kEditUnchanged);
  // Message ids shift with the interface offset just as templates do: 10000 + 424 here, next to
  // 10000 + 462 for the dialog.
  EXPECT_EQ(Boxes(), std::vector<std::string>{Text(10424)});
}

class GermanAdjectiveTranslation : public GermanAdjectiveDialog {
 protected:
  void SetUp() override {
    // The base runs first because it installs the slot factory before the slots are added below.
    GermanAdjectiveDialog::SetUp();
    source.m_Lemma = source.m_BaseForm = "proud";
    // The source is an object of the German class too; this code alone makes the dialog call it
    // French.
    source.m_Language = 4;  // shown as French
    ASSERT_NE(source.AddSlot(2, 0, "", "", "", "", -1), nullptr);
    ASSERT_NE(source.AddSlot(4, 0, "", "", "", "", -1), nullptr);
  }
  CGermanAdjective source;
};

TEST_F(GermanAdjectiveTranslation, CaptionNamesTheSourceLanguage) {
  // Declared before the editor that is given its address, so it is still alive for as long as that
  // one uses it.
  CEditGermanAdjective sourceEdit(&source, nullptr, 0);
  CEditGermanAdjective adjective(&word, &sourceEdit, 1);
  ui.ExpectDialog(10480, [](DialogPlayer& dialog) {
    EXPECT_EQ(dialog.Text(0), "German Adjectives: Transfer From French");
    EXPECT_EQ(dialog.Text(1004), "French complements");
    EXPECT_EQ(dialog.Items(kRowAccusativeFiller).size(), 2u);
    dialog.Click(IDCANCEL);
  });
  adjective.OpenDialog(nullptr, 1, 10000, 1);
}

TEST_F(GermanAdjectiveTranslation, OneSourceComplementTwiceIsATransferError) {
  CEditGermanAdjective sourceEdit(&source, nullptr, 0);
  CEditGermanAdjective adjective(&word, &sourceEdit, 1);
  ui.ExpectDialog(480, [](DialogPlayer& dialog) {
    dialog.Check(kRowAccusative).Check(kRowDative);
    EXPECT_EQ(dialog.Selection(kRowAccusativeFiller), 0);  // the first free source complement
    EXPECT_EQ(dialog.Selection(kRowDativeFiller), 1);
    // Both rows now point to source complement 0, which brings message 436. Clearing the dative
    // row afterwards leaves complement 1 without a partner, which brings 724.
    dialog.ChooseIndex(kRowDativeFiller, 0).ThenMessageBox(IDOK).Click(IDOK);
    EXPECT_TRUE(dialog.IsOpen());
    dialog.Check(kRowDative, false).ThenMessageBox(IDOK).Click(IDOK);  // one left unassigned
    EXPECT_TRUE(dialog.IsOpen());
    dialog.Click(IDCANCEL);
  });
  EXPECT_EQ(adjective.OpenDialog(nullptr, 1, 0, 1), kEditUnchanged);
  EXPECT_EQ(Boxes(), (std::vector<std::string>{Text(436), Text(724)}));
  // The type also carries the buttons, so only the icon bits are compared.
  EXPECT_EQ(ui.MessageBoxes()[1].type & MB_ICONINFORMATION, static_cast<UINT>(MB_ICONINFORMATION));
  EXPECT_EQ(word.GetSlotCount(), 0);
}

// No list is touched: ticking the two rows proposes source complements 0 and 1, so each has its
// partner and OK is accepted.
TEST_F(GermanAdjectiveTranslation, EveryComplementAssignedIsAccepted) {
  CEditGermanAdjective sourceEdit(&source, nullptr, 0);
  CEditGermanAdjective adjective(&word, &sourceEdit, 1);
  ui.ExpectDialog(480, [](DialogPlayer& dialog) {
    dialog.Check(kRowAccusative).Check(kRowDative);
    EXPECT_FALSE(dialog.IsEnabled(kRowGenitive));  // as many as the source has
    dialog.Click(IDOK);
  });
  EXPECT_EQ(adjective.OpenDialog(nullptr, 1, 0, 1), kEditChanged);
}

TEST_F(GermanAdjectiveTranslation, HelpSelectorFollowsSourceOrTargetLanguage) {
  struct Case {
    int sourceLanguage, targetLanguage, selector;
  };
  // Language 4 on either side gives selector 2, as in the first two rows. Target 1 gives 1, and
  // target 3 leaves the 7 that was set beforehand.
  const Case cases[] = {{0, 4, 2}, {4, 1, 2}, {0, 1, 1}, {0, 3, 7}};
  for (const Case& c : cases) {
    SourceLanguageCode = c.sourceLanguage;
    TargetLanguageCode = c.targetLanguage;
    SetHelpFileSelector(7);
    CEditGermanAdjective sourceEdit(&source, nullptr, 0);
    CEditGermanAdjective adjective(&word, &sourceEdit, 1);
    // 9 is IDHELP, the dialog's Help button.
    ui.ExpectDialog(480, [](DialogPlayer& dialog) { dialog.Click(9).Click(IDCANCEL); });
    adjective.OpenDialog(nullptr, 1, 0, 1);
    ui.VerifyDone();
    EXPECT_EQ(GetHelpFileSelectorOfLastHelp(), c.selector);
    // The dialog resets the global selector to 0, so the value that was in force during the help
    // call is read from the record of that call.
    EXPECT_EQ(GetHelpFileSelector(), 0);
  }
}

}  // namespace
