// The German noun complement dialog through the scripted user: examples of a source noun's
// complements, the placeholder of a preposition's case, and the mapping of a translation's
// source complements onto the German noun.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editing/help.h"
#include "editing_german/editgermannoun.h"
#include "germantestsupport.h"
#include "platform/classlib/uidriver.h"
#include "platform/classlib/winmsg.h"
#include "wordclasses/complements/genericslot.h"
#include "wordclasses/english/words/englishnoun.h"

namespace {

using germantest::MakeNoun;
using germantest::Str;

// Plays the noun complement dialogs with a scripted user and checks what ends up in the German
// noun. Each test first queues a script for a template number, then calls OpenDialog, which runs
// it; the result, the slots or the syntax text show what was stored, and recorded message boxes
// show what was refused. The first fixture edits a source noun through template 460. The second
// adds a foreign source noun whose complements are offered in the combos of template 482. The
// constants are the control numbers of the rows: a check box, its combo and the preposition list.
constexpr int kAppositionCheck = 1385, kGenitiveCheck = 1377, kPrepositionCheck = 1378;
constexpr int kGenitiveCombo = 1375, kPrepositionCombo = 1380, kPrepositionChoice = 1379;

class GermanNounComplements : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallGenericSlotFactory();
    InstallLanguageWords();
    // The driver is shared by all tests, so records of an earlier one have to go first.
    ui.Reset();
    // A global that one test below changes; it is saved here so that TearDown can restore it for
    // the tests that follow.
    savedTarget = TargetLanguageCode;
    MakeNoun(word, "Hoffnung", 2, "f");
  }
  void TearDown() override {
    TargetLanguageCode = savedTarget;
    SetHelpFileSelector(0);
    ui.VerifyDone();
  }
  std::vector<std::string> Boxes() const {
    std::vector<std::string> texts;
    for (const MessageBoxRecord& box : ui.MessageBoxes()) texts.push_back(box.text);
    return texts;
  }
  // Loads the expected message from the resources, so tests name a string number and not its
  // wording. It needs the resource handle held by the fixture.
  static std::string Text(int id) {
    CString text;
    text.LoadString(id);
    return text.GetString();
  }
  static std::string Frame(CWord& target) {
    CString text;
    return Str(target.GetSyntaxPartsText(text));
  }
  germantest::ResourceScope resources;
  UiDriver& ui = UiDriver::Current();
  CGermanNoun word;
  int savedTarget = 0;
};

// Of "das alte Haus" the last word is kept and lower-cased to "haus". The genitive combo is
// disabled until its row is checked, so the check has to come before the typing.
TEST_F(GermanNounComplements, ATypedPhraseBecomesItsHeadWordLowerCased) {
  CEditGermanNoun noun(&word, nullptr, 0);
  ui.ExpectDialog(460, [](DialogPlayer& dialog) {
    EXPECT_FALSE(dialog.IsEnabled(kGenitiveCombo));
    dialog.Check(kGenitiveCheck).Type(kGenitiveCombo, "das alte Haus").Click(IDOK);
  });
  EXPECT_EQ(noun.OpenDialog(nullptr, 0, 0, 1), kEditChanged);
  CString semType, typeText, preposition, caseName;
  ASSERT_EQ(word.GetSlotMask(), 2);
  noun.GetComplement(2, 1, semType, typeText, preposition, caseName);
  EXPECT_EQ(Str(semType), "haus");
}

TEST_F(GermanNounComplements, ADativePrepositionShowsItsPlaceholderAndIsStored) {
  CEditGermanNoun noun(&word, nullptr, 0);
  ui.ExpectDialog(460, [](DialogPlayer& dialog) {
    // "durch" is chosen before "von" so that the placeholder has to change with the case:
    // "jemanden" for the accusative, then "jemandem" for the dative.
    dialog.Check(kPrepositionCheck).Choose(kPrepositionChoice, "durch");
    EXPECT_EQ(dialog.Items(kPrepositionCombo).front(), "jemanden/etwas");
    dialog.Choose(kPrepositionChoice, "von");
    EXPECT_EQ(dialog.Items(kPrepositionCombo).front(), "jemandem/etwas");
    dialog.Click(IDOK);
  });
  EXPECT_EQ(noun.OpenDialog(nullptr, 0, 0, 1), kEditChanged);
  CString semType, typeText, preposition, caseName;
  noun.GetComplement(16, 1, semType, typeText, preposition, caseName);
  EXPECT_EQ(Str(preposition), "von");
  EXPECT_EQ(Str(caseName), "dat");

  // Opened again, the same preposition is selected and OK stores it unchanged.
  ui.ExpectDialog(460, [](DialogPlayer& dialog) {
    EXPECT_TRUE(dialog.IsChecked(kPrepositionCheck));
    const auto items = dialog.Items(kPrepositionChoice);
    // With no selection the index would be negative and the cast below would turn it into a huge
    // one, so the script stops here first.
    ASSERT_GE(dialog.Selection(kPrepositionChoice), 0);
    EXPECT_EQ(items[static_cast<std::size_t>(dialog.Selection(kPrepositionChoice))], "von");
    dialog.Click(IDOK);
  });
  // OK counts as a change even though the stored values stay the same.
  EXPECT_EQ(noun.OpenDialog(nullptr, 0, 0, 1), kEditChanged);
  noun.GetComplement(16, 1, semType, typeText, preposition, caseName);
  EXPECT_EQ(Str(preposition), "von");
  EXPECT_EQ(Str(caseName), "dat");
}

TEST_F(GermanNounComplements, ThePrepositionalRowNeedsAPreposition) {
  CEditGermanNoun noun(&word, nullptr, 0);
  ui.ExpectDialog(460, [](DialogPlayer& dialog) {
    dialog.Check(kAppositionCheck).Check(kGenitiveCheck);
    EXPECT_TRUE(dialog.IsEnabled(kGenitiveCombo));
    dialog.Click(IDOK);
  });
  EXPECT_EQ(noun.OpenDialog(nullptr, 0, 0, 1), kEditChanged);
  // Each checked row gives one slot: 0x4000 for the apposition and 2 for the genitive. The
  // unchecked prepositional row adds no 16.
  EXPECT_EQ(word.GetSlotMask(), 2 | 0x4000);
}

// A translation of an English source noun.
class GermanNounTranslation : public GermanNounComplements {
 protected:
  void SetUp() override {
    // The base version must be called explicitly, since this override replaces it; it installs the
    // factories and fills the German noun.
    GermanNounComplements::SetUp();
    source.m_Lemma = source.m_BaseForm = "hope";
    source.m_Language = 1;
  }
  void AddSource(int role) { ASSERT_NE(source.AddSlot(role, 0, "", "", "", "", -1), nullptr); }
  CEnglishNoun source;
};

TEST_F(GermanNounTranslation, AnOfComplementMapsOntoTheGenitive) {
  AddSource(2);
  CEditGermanNoun sourceEdit(&source, nullptr, 0);
  CEditGermanNoun noun(&word, &sourceEdit, 1);
  ui.ExpectDialog(482, [](DialogPlayer& dialog) {
    EXPECT_EQ(dialog.Text(0), "Deutsche Substantive: Transfer von Englisch");
    // The answer to the message box is queued before the click that raises it. The refused OK
    // leaves the dialog open for the steps that follow.
    dialog.ThenMessageBox(IDOK).Click(IDOK);  // nothing assigned
    EXPECT_TRUE(dialog.IsOpen());
    dialog.Check(kGenitiveCheck);
    // Checking a row selects the first source complement by itself, so OK now succeeds without a
    // further choice.
    EXPECT_EQ(dialog.Selection(kGenitiveCombo), 0);
    EXPECT_FALSE(dialog.IsEnabled(kPrepositionCheck));  // as many as the source has
    dialog.Click(IDOK);
  });
  EXPECT_EQ(noun.OpenDialog(nullptr, 1, 0, 1), kEditChanged);
  EXPECT_EQ(Boxes(), std::vector<std::string>{Text(724)});
  EXPECT_NE(Frame(word).find("gen"), std::string::npos) << Frame(word);
}

TEST_F(GermanNounTranslation, OneSourceComplementTwiceIsATransferError) {
  AddSource(2);
  AddSource(16);
  CEditGermanNoun sourceEdit(&source, nullptr, 0);
  CEditGermanNoun noun(&word, &sourceEdit, 1);
  const std::string before = Frame(word);
  ui.ExpectDialog(482, [](DialogPlayer& dialog) {
    dialog.Check(kGenitiveCheck).Check(kPrepositionCheck);
    EXPECT_EQ(dialog.Selection(kGenitiveCombo), 0);
    // The second checked row preselects the next source complement, 1 after 0. Setting it back to
    // 0 below makes the duplicate that OK refuses with message 436.
    EXPECT_EQ(dialog.Selection(kPrepositionCombo), 1);
    dialog.ChooseIndex(kPrepositionCombo, 0).ThenMessageBox(IDOK).Click(IDOK);
    EXPECT_TRUE(dialog.IsOpen());
    dialog.Click(IDCANCEL);
  });
  EXPECT_EQ(noun.OpenDialog(nullptr, 1, 0, 1), kEditUnchanged);
  EXPECT_EQ(Boxes(), std::vector<std::string>{Text(436)});
  EXPECT_EQ(Frame(word), before);  // Cancel after the refused OK: the noun as it was
  EXPECT_EQ(Str(word.m_PluralText), "");
}

TEST_F(GermanNounTranslation, AnAppositionMapsOntoTheNominativeWhereverItStands) {
  AddSource(0x4000);  // not the last slot: the combo's items are not the slots' positions
  AddSource(2);
  CEditGermanNoun sourceEdit(&source, nullptr, 0);
  CEditGermanNoun noun(&word, &sourceEdit, 1);
  ui.ExpectDialog(482, [](DialogPlayer& dialog) {
    // The source has two slots but the combo one item: item 0 stands for slot 1, so an item index
    // must not be used as a slot index.
    EXPECT_EQ(dialog.Items(kGenitiveCombo).size(), 1u);  // the apposition is not offered
    dialog.Check(kGenitiveCheck).Click(IDOK);
  });
  EXPECT_EQ(noun.OpenDialog(nullptr, 1, 0, 1), kEditChanged);
  const std::string frame = Frame(word);
  // These have to hold before the positions are compared, because a failed find returns the
  // largest value and would distort the order check.
  ASSERT_NE(frame.find("nom"), std::string::npos) << frame;
  ASSERT_NE(frame.find("gen"), std::string::npos) << frame;
  EXPECT_LT(frame.find("nom"), frame.find("gen")) << frame;
}

TEST_F(GermanNounTranslation, MoreThanTenSourceComplementsAreRead) {
  for (int i = 0; i < 11; ++i) AddSource(2);
  AddSource(0x4000);  // the twelfth slot
  CEditGermanNoun sourceEdit(&source, nullptr, 0);
  CEditGermanNoun noun(&word, &sourceEdit, 1);
  ui.ExpectDialog(482, [](DialogPlayer& dialog) {
    // Twelve slots less the apposition leave eleven items, so index 10 chosen below is the last of
    // them.
    EXPECT_EQ(dialog.Items(kGenitiveCombo).size(), 11u);
    dialog.Check(kGenitiveCheck).ChooseIndex(kGenitiveCombo, 10);
    // Two German complements cannot take eleven: the rest stays unassigned.
    dialog.ThenMessageBox(IDOK).Click(IDOK);
    EXPECT_TRUE(dialog.IsOpen());
    dialog.Click(IDCANCEL);
  });
  EXPECT_EQ(noun.OpenDialog(nullptr, 1, 0, 1), kEditUnchanged);
  EXPECT_EQ(Boxes(), std::vector<std::string>{Text(724)});
}

TEST_F(GermanNounTranslation, EnglishInterfaceWithAFrenchSource) {
  AddSource(2);
  source.m_Language = 4;
  CEditGermanNoun sourceEdit(&source, nullptr, 0);
  CEditGermanNoun noun(&word, &sourceEdit, 1);
  TargetLanguageCode = 4;
  // The interface offset of 10000 passed to OpenDialog is added to template 482.
  ui.ExpectDialog(10482, [](DialogPlayer& dialog) {
    EXPECT_EQ(dialog.Text(0), "German Nouns: Transfer From French");
    EXPECT_EQ(dialog.Text(1004), "French complements");
    EXPECT_EQ(dialog.Text(1000), "French");
    // Control 9 is the standard Help button. The selector is 2 while help is called and back at 0
    // afterwards, which the two checks at the end confirm.
    dialog.Click(9).Click(IDCANCEL);
  });
  noun.OpenDialog(nullptr, 1, 10000, 1);
  EXPECT_EQ(GetHelpFileSelectorOfLastHelp(), 2);
  EXPECT_EQ(GetHelpFileSelector(), 0);
}

}  // namespace
