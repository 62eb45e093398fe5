// The translation-and-part-of-speech dialog that adds a sense, run through the edit
// model's opener as Add Definition runs it, in both interface languages.

#include <string>

#include "editing/dialogopeners.h"
#include "editing/dialogs/transposdlg.h"
#include "editing/editlemma.h"
#include "editing/editsense.h"
#include "lexicon/entries/sense.h"
#include "lexicon/words/word.h"
#include "tests/editing/dialogs/dialogstestsupport.h"

namespace dialogstest {
namespace {

using T = CTransPosDlg;

// Runs the add-sense dialog on a fresh entry and reads the result back from the entry's current
// sense. Entry loads the headword, Run passes the template, the language and two switches to the
// opener, and the queued script picks a part of speech and types a translation. The parts of
// speech already in the entry decide which choices are free and which one is checked first. A
// headword that was not stored starts without senses, so the sense counts show exactly what the
// dialog added.
class TransPosDialog : public DialogsTest, public ::testing::WithParamInterface<int> {
 protected:
  int Offset() const { return GetParam(); }
  int Template() const { return T::kTemplate + Offset(); }
  std::string Message(int base) const {
    CString text;
    text.LoadString(static_cast<UINT>(base + Offset()));
    return text.str();
  }
  std::unique_ptr<CEditLemma> Entry(const char* headword, int pair = kGermanEnglish) {
    int result = 0;
    return std::make_unique<CEditLemma>(pair, 0, const_cast<char*>(headword), &result);
  }
  // Both switches are off unless a test sets them: extended offers parts of speech that are
  // already taken, and reflexive adds a verb with a reflexive object.
  int Run(CEditLemma& entry, int extended = 0, int reflexive = 0) {
    return RunNewSenseDialog(nullptr, &entry, Template(), "", Offset(), extended, reflexive);
  }
  // Gives 0 when there is no current sense, so a sense that was not added fails the comparison
  // instead of dereferencing null.
  static int LastPos(CEditLemma& entry) {
    return entry.GetCurrentSense() ? entry.GetCurrentSense()->m_pSense->m_PartOfSpeech : 0;
  }
};

TEST_P(TransPosDialog, OffersTheHeadwordWithExampleFramesAndAddsTheSense) {
  auto entry = Entry("Haus");
  ui.ExpectDialog(Template(), [&](DialogPlayer& p) {
    // The literal is split because the b and e after \xDC would be read as part of the hex escape.
    EXPECT_EQ(p.Text(0), Offset() ? "Translation And Part Of Speech"
                                  : "\xDC"
                                    "bersetzung und Wortart");
    EXPECT_EQ(p.Text(T::kTranslationEdit), "Haus");
    // The frames put the headword into a short phrase for each part of speech. They are German in
    // both interface languages, as the headword is.
    EXPECT_EQ(p.Text(1475), "der/die/das Haus");
    EXPECT_EQ(p.Text(1476), "es hei\xDFt Haus");
    EXPECT_EQ(p.Text(1477), "man kann Haus");
    EXPECT_EQ(p.Text(13130), "etwas ist Haus");
    EXPECT_EQ(p.Text(1479), "man macht etwas Haus");
    EXPECT_TRUE(p.IsChecked(T::kProperName));  // the first one free
    ASSERT_FALSE(p.Items(T::kGenericCombo).empty());
    // The first item is empty and selected, so no generic term is set unless the user picks one.
    EXPECT_EQ(p.Items(T::kGenericCombo).front(), "");
    EXPECT_EQ(p.Selection(T::kGenericCombo), 0);
    // Another part of speech takes the prefilled headword away; Proper Name puts it back.
    p.Check(T::kNoun);
    EXPECT_EQ(p.Text(T::kTranslationEdit), "");
    EXPECT_FALSE(p.IsEnabled(T::kGenericCombo));
    p.Check(T::kProperName);
    EXPECT_EQ(p.Text(T::kTranslationEdit), "Haus");
    EXPECT_TRUE(p.IsEnabled(T::kGenericCombo));
    // 80 characters are exactly the field's limit, and the whole text has to arrive in the new
    // sense.
    p.Check(T::kNoun).Type(T::kTranslationEdit, std::string(80, 'h')).Click(IDOK);
  });
  EXPECT_EQ(Run(*entry), IDOK);
  ASSERT_EQ(entry->GetSenseCount(), 1);
  EXPECT_EQ(LastPos(*entry), 1);
  CString translation;
  entry->GetCurrentSense()->GetTransfer(0)->getTranslation(translation);
  EXPECT_EQ(translation.GetLength(), 80);
}

TEST_P(TransPosDialog, AnEmptyTranslationIsRefused) {
  auto entry = Entry("Haus");
  ui.ExpectDialog(Template(), [&](DialogPlayer& p) {
    // White space alone counts as empty. The field is cleared and the dialog stays open, unlike
    // the headword dialog, which puts the old text back.
    p.ThenMessageBox(IDOK, Message(323)).Type(T::kTranslationEdit, "  \t ").Click(IDOK);
    EXPECT_TRUE(p.IsOpen());
    EXPECT_EQ(p.Text(T::kTranslationEdit), "");
    p.Click(IDCANCEL);
  });
  EXPECT_EQ(Run(*entry), IDCANCEL);
  EXPECT_EQ(entry->GetSenseCount(), 0);
}

TEST_P(TransPosDialog, FivePartsOfSpeechCancelUnlessExtendedCodingOffersMore) {
  Store(kGermanEnglish, "Ende",
        {{.pos = 1, .translations = {{.text = "end"}}},
         {.pos = 2, .translations = {{.text = "End"}}},
         {.pos = 3, .translations = {{.text = "end"}}},
         {.pos = 4, .translations = {{.text = "final"}}},
         {.pos = 5, .translations = {{.text = "finally"}}}});
  auto entry = Entry("Ende");
  // No dialog script is queued: with the codes 1 to 5 all taken, the message appears while the
  // dialog opens, and it closes before a user could act.
  ui.ExpectMessageBox(IDOK, Message(380));  // and the dialog cancels itself
  EXPECT_EQ(Run(*entry), IDCANCEL);

  // With extended coding, noun, verb and adjective can be added again, but adverb and proper name
  // cannot. Noun is then the first free choice and is checked.
  ui.ExpectDialog(Template(), [](DialogPlayer& p) {
    EXPECT_TRUE(p.IsEnabled(T::kNoun));
    EXPECT_TRUE(p.IsEnabled(T::kVerb));
    EXPECT_TRUE(p.IsEnabled(T::kAdjective));
    EXPECT_FALSE(p.IsEnabled(T::kAdverb));
    EXPECT_FALSE(p.IsEnabled(T::kProperName));
    EXPECT_TRUE(p.IsChecked(T::kNoun));
    p.Click(IDCANCEL);
  });
  EXPECT_EQ(Run(*entry, 1), IDCANCEL);
}

TEST_P(TransPosDialog, AReflexiveVerbIsAddedUnderTheReflexiveHeadwordWhichIsThenRestored) {
  auto entry = Entry("waschen");
  ui.ExpectDialog(Template(), [](DialogPlayer& p) {
    // A reflexive run starts on Verb, where a plain run on an entry without senses starts on
    // Proper Name.
    EXPECT_TRUE(p.IsChecked(T::kVerb));
    p.Type(T::kTranslationEdit, "wash oneself").Click(IDOK);
  });
  EXPECT_EQ(Run(*entry, 0, 1), IDOK);
  // The reflexive form serves only while the sense is added; left in place, it would rename the
  // entry.
  EXPECT_EQ(entry->m_pLemma->m_Headword, "waschen");
  ASSERT_EQ(entry->GetSenseCount(), 1);
  EXPECT_EQ(LastPos(*entry), 3);
  // A German reflexive verb is filed without "sich", with an accusative reflexive item.
  CWord* verb = entry->GetCurrentSense()->m_pSense->m_pWord;
  EXPECT_EQ(verb->m_Lemma, "waschen");
  EXPECT_NE(verb->FindSlot(1024, 1), nullptr);
}

TEST_P(TransPosDialog, AProperNameOfTwoWordsWithoutEnglishGetsItsOwnCode) {
  struct Case {
    int pair;
    const char* headword;
    const char* translation;
    int pos;  // code 111 makes a noun sense whose word is stored as a proper noun
  };
  // Two words on one side are enough: "Paris" with "Paris sud" gives 1, while "Paris" with "Paris"
  // gives 2. With English in the pair the rule does not apply, so "Neue Welt" with "New World"
  // gives 2.
  const Case cases[] = {
      {kGermanFrench, "Neue Welt", "Nouveau Monde", 1},
      {kGermanFrench, "Paris", "Paris sud", 1},
      {kGermanFrench, "Paris", "Paris", 2},
      {kGermanEnglish, "Neue Welt", "New World", 2},
  };
  for (const Case& c : cases) {
    // Each case needs a new entry, because a sense added by the case before would take Proper Name
    // away.
    auto entry = Entry(c.headword, c.pair);
    ui.ExpectDialog(Template(), [&](DialogPlayer& p) {
      EXPECT_TRUE(p.IsChecked(T::kProperName));
      p.Type(T::kTranslationEdit, c.translation).Click(IDOK);
    });
    EXPECT_EQ(Run(*entry), IDOK);
    EXPECT_EQ(LastPos(*entry), c.pos) << c.headword << " / " << c.translation;
  }
}

TEST_P(TransPosDialog, HelpAndF1OpenTheTopic) {
  auto entry = Entry("Haus");
  ui.ExpectDialog(Template(), [](DialogPlayer& p) { p.Click(IDHELP).PressF1().Click(IDCANCEL); });
  EXPECT_EQ(Run(*entry), IDCANCEL);
  ASSERT_EQ(HtmlHelpCalls().size(), 2u);
  // Index 1 is the call made by F1, which has to lead to the same kind of topic as the button.
  EXPECT_EQ(HtmlHelpCalls()[1].data, static_cast<DWORD_PTR>(Template() + 0x20000));
}

INSTANTIATE_TEST_SUITE_P(Interfaces, TransPosDialog, ::testing::Values(kGerman, kEnglish));

}  // namespace
}  // namespace dialogstest
