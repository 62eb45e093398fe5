// The German noun dialog through the scripted user: which template opens, Help and its
// selector, forms recomputed while typing, the checks of OK and what reaches the word.

#include <gtest/gtest.h>

#include <string>

#include "editing/help.h"
#include "editing_german/editgermanadjective.h"
#include "editing_german/editgermannoun.h"
#include "germantestsupport.h"
#include "platform/classlib/htmlhelp.h"
#include "platform/classlib/uidriver.h"
#include "platform/classlib/winmsg.h"
#include "wordclasses/complements/genericslot.h"

namespace {

using germantest::MakeNoun;
using germantest::Str;

// Runs the German noun, proper noun and adjective dialogs without a real user. Each test builds a
// word in memory, wraps it in an edit object and queues the expected template number with a script
// on the shared UiDriver; OpenDialog then plays that script. The expectation has to be queued
// before OpenDialog is called. The checks then compare the return value, the recorded message
// boxes and the fields of the word, which change only when OK is accepted. The target language and
// the help selector are global, so the fixture puts them back after each test.
constexpr int kSingular = 1400, kGenitive = 1402, kPlural = 1404, kDative = 1406;
constexpr int kCompound = 1367, kGenderGroup = 1316, kNeuter = 1452, kMasculine = 1306;

class GermanNounDialog : public ::testing::Test {
 protected:
  // The driver and the help call list outlive a single test, so both are emptied here. The target
  // language is saved before a test can overwrite it.
  void SetUp() override {
    InstallGenericSlotFactory();
    InstallLanguageWords();
    ui.Reset();
    ClearHtmlHelpCalls();
    savedTarget = TargetLanguageCode;
    SetHelpFileSelector(0);
  }
  // Runs even when an ASSERT has ended the test body early, so a changed language does not leak
  // into the next test.
  void TearDown() override {
    TargetLanguageCode = savedTarget;
    SetHelpFileSelector(0);
    ui.VerifyDone();
  }
  // The texts of the message boxes shown so far (Windows-1252).
  std::vector<std::string> Boxes() const {
    std::vector<std::string> texts;
    for (const MessageBoxRecord& box : ui.MessageBoxes()) texts.push_back(box.text);
    return texts;
  }
  // Loads the expected text from the string table instead of spelling it out. The offset selects
  // the interface language: Text(722, 10000) loads string 10722.
  static std::string Text(int id, int uiOffset = 0) {
    CString text;
    text.LoadString(id + uiOffset);
    return text.GetString();
  }
  // As a member it is constructed before SetUp and destroyed after TearDown, so it spans
  // everything a test does.
  germantest::ResourceScope resources;
  UiDriver& ui = UiDriver::Current();
  int savedTarget = 0;
};

TEST_F(GermanNounDialog, TemplatePerCaseAndInterface) {
  struct Case {
    int marked, isTarget, uiOffset, extended;
    UINT templateId;
  };
  // Unmarked nouns get 450. Marked ones get 526 only on the source side with a nonzero extended
  // value, and 527 otherwise. The interface offset is added last: 527 + 10000 = 10527.
  const Case cases[] = {
      {0, 0, 0, 0, 450}, {0, 1, 10000, 0, 10450}, {1, 0, 0, 2, 526},
      {1, 1, 0, 2, 527}, {1, 0, 10000, 0, 10527},
  };
  for (const Case& c : cases) {
    CGermanNoun word;
    MakeNoun(word, "Haus", 4, "e1");
    // This field alone makes an ordinary CGermanNoun open the proper noun templates.
    word.m_ProperStorage = c.marked;
    CEditGermanNoun noun(&word, nullptr, c.isTarget);
    ui.ExpectDialog(c.templateId, [](DialogPlayer& dialog) { dialog.Click(IDCANCEL); });
    EXPECT_EQ(noun.OpenDialog(nullptr, c.isTarget, c.uiOffset, c.extended), kEditUnchanged)
        << c.templateId;
    // Checked in each round, so that a dialog that did not open is noticed at its own row and not
    // at the end of the test.
    ui.VerifyDone();
  }
}

// With an extended value of 0 neither the source side nor the target side with the 10000 offset
// may show a dialog, and both calls report no change.
TEST_F(GermanNounDialog, AdjectiveWithoutExtendedCodingOpensNothing) {
  CGermanAdjective word;
  word.m_Lemma = word.m_BaseForm = "stolz";
  CEditGermanAdjective adjective(&word, nullptr, 0);
  // Any dialog would find no expectation and throw.
  EXPECT_EQ(adjective.OpenDialog(nullptr, 0, 0, 0), kEditUnchanged);
  EXPECT_EQ(adjective.OpenDialog(nullptr, 1, 10000, 0), kEditUnchanged);
}

TEST_F(GermanNounDialog, HelpSelectorPerDialog) {
  struct Case {
    int pos;  // 1 noun, 2 proper noun
    int extended;
    int targetLanguage;
    UINT templateId;
    int selectorAtHelp;  // 7: left as it was
  };
  // Only template 526 sets the selector, and only for two of the languages tried: target language
  // 4 gives 2, 1 gives 1, while 3 leaves the 7 in place. Templates 527 and 450 leave it alone even
  // for language 4.
  const Case cases[] = {
      {2, 1, 4, 526, 2}, {2, 1, 1, 526, 1}, {2, 1, 3, 526, 7}, {2, 0, 4, 527, 7}, {1, 0, 4, 450, 7},
  };
  for (const Case& c : cases) {
    TargetLanguageCode = c.targetLanguage;
    // 7 is neither of the values the dialog sets (1 and 2), so "not touched" can be told apart
    // from "set".
    SetHelpFileSelector(7);
    CGermanNoun noun;
    MakeNoun(noun, "Rhein", 1, "d");
    CGermanProperNoun proper;
    proper.m_Lemma = proper.m_BaseForm = "Rhein";
    proper.m_Gender = 1;
    CEditGermanNoun nounEdit(&noun, nullptr, 0);
    CEditGermanProperNoun properEdit(&proper, nullptr);
    // Control 9 is the standard Help button (IDHELP). Help does not close the dialog, so Cancel
    // has to follow.
    ui.ExpectDialog(c.templateId, [](DialogPlayer& dialog) { dialog.Click(9).Click(IDCANCEL); });
    if (c.pos == 1)
      nounEdit.OpenDialog(nullptr, 0, 0, c.extended);
    else
      properEdit.OpenDialog(nullptr, 0, 0, c.extended);
    ui.VerifyDone();
    EXPECT_EQ(GetHelpFileSelectorOfLastHelp(), c.selectorAtHelp) << c.templateId;
    // Closing the dialog resets the selector to 0 in every row, including those where Help still
    // saw the 7.
    EXPECT_EQ(GetHelpFileSelector(), 0) << c.templateId;
    ASSERT_FALSE(HtmlHelpCalls().empty());
    // The calls of earlier rows stay in the list, so the newest one is compared. The help context
    // is the template number plus 0x20000: 526 (0x20E) gives 0x2020E.
    EXPECT_EQ(HtmlHelpCalls().back().data, c.templateId + 0x20000u);
  }
}

TEST_F(GermanNounDialog, DeletedSingularRecomputesFormsFromThePlural) {
  CGermanNoun word;
  MakeNoun(word, "Haus", 4, "e1");
  CEditGermanNoun noun(&word, nullptr, 0);
  ui.ExpectDialog(450, [](DialogPlayer& dialog) {
    EXPECT_EQ(dialog.Text(kPlural),
              "H\xE4"
              "user");
    // Typing alone recomputes nothing; the forms follow when the focus leaves the changed singular
    // field, hence the last Focus.
    dialog.Focus(kSingular).Type(kSingular, "").Focus(kPlural);
    EXPECT_EQ(dialog.Text(kSingular), "");
    EXPECT_EQ(dialog.Text(kGenitive), "");
    EXPECT_EQ(dialog.Text(kPlural),
              "H\xE4"
              "user");
    EXPECT_EQ(dialog.Text(kDative),
              "H\xE4"
              "user");  // plural-only: one form
    // A word with only a plural has no gender to choose, so the group and its buttons are
    // disabled.
    EXPECT_FALSE(dialog.IsEnabled(kGenderGroup));
    EXPECT_FALSE(dialog.IsEnabled(kNeuter));
    EXPECT_EQ(dialog.Text(1323), "&das");  // the labels keep their last text
    dialog.Click(IDCANCEL);
  });
  EXPECT_EQ(noun.OpenDialog(nullptr, 0, 0, 0), kEditUnchanged);
}

TEST_F(GermanNounDialog, SingularLeftWithoutChangeRecomputesNothing) {
  CGermanNoun word;
  MakeNoun(word, "Haus", 4, "e1");
  CEditGermanNoun noun(&word, nullptr, 0);
  ui.ExpectDialog(450, [](DialogPlayer& dialog) {
    // "Hauses!" is a form no inflection class yields, so any recomputation would replace it. The
    // singular is entered and left unchanged, which must not trigger one.
    dialog.Type(kGenitive, "Hauses!").Focus(kSingular).Focus(kPlural);
    EXPECT_EQ(dialog.Text(kGenitive), "Hauses!");
    dialog.Click(IDCANCEL);
  });
  noun.OpenDialog(nullptr, 0, 0, 0);
}

TEST_F(GermanNounDialog, AnotherGenderRecomputesTheFourForms) {
  CGermanNoun word;
  // "Tisch" is deliberately given gender 4, shown as "das", so that checking the masculine button
  // is a real change.
  MakeNoun(word, "Tisch", 4, "d");
  CEditGermanNoun noun(&word, nullptr, 0);
  ui.ExpectDialog(450, [](DialogPlayer& dialog) {
    EXPECT_EQ(dialog.Text(1323), "&das");
    // Unlike an edit of the singular, a new gender takes effect at once, without a change of
    // focus.
    dialog.Check(kMasculine);
    EXPECT_EQ(dialog.Text(1323), "&der");
    EXPECT_EQ(dialog.Text(1324), "d&es");
    EXPECT_EQ(dialog.Text(kSingular), "Tisch");
    EXPECT_EQ(dialog.Text(kGenitive), "Tisch(e)s");
    EXPECT_EQ(dialog.Text(kPlural), "Tische");
    EXPECT_EQ(dialog.Text(kDative), "Tischen");
    dialog.Click(IDOK);
  });
  EXPECT_EQ(noun.OpenDialog(nullptr, 0, 0, 0), kEditChanged);
  EXPECT_EQ(word.m_Gender, 1);
  // The dialog shows "Tische" with a capital, but the word stores its forms in lower case.
  EXPECT_EQ(Str(word.m_PluralForm), "tische");
}

TEST_F(GermanNounDialog, FormsNoClassProducesAreRefusedAndTheWordStays) {
  CGermanNoun word;
  MakeNoun(word, "Haus", 4, "e1");
  // Set by hand so that the check after Cancel compares with a known value.
  word.m_PluralForm = "h\xE4user";
  CEditGermanNoun noun(&word, nullptr, 0);
  ui.ExpectDialog(450, [](DialogPlayer& dialog) {
    // The answer to the message box is queued before the click that raises it, because the box
    // comes up while Click is still running.
    dialog.Type(kGenitive, "Hausxyz").ThenMessageBox(IDOK).Click(IDOK);
    EXPECT_TRUE(dialog.IsOpen());
    dialog.Click(IDCANCEL);
  });
  EXPECT_EQ(noun.OpenDialog(nullptr, 0, 0, 0), kEditUnchanged);
  // Comparing the whole list also proves that exactly one box was shown.
  EXPECT_EQ(Boxes(), std::vector<std::string>{Text(346)});
  EXPECT_EQ(ui.MessageBoxes().front().type & MB_ICONSTOP, static_cast<UINT>(MB_ICONSTOP));
  EXPECT_EQ(Str(word.m_InflectionClass), "e1");
  EXPECT_EQ(Str(word.m_PluralForm),
            "h\xE4"
            "user");
}

TEST_F(GermanNounDialog, ChecksOfOkInOrder) {
  struct Case {
    const char* forms[4];
    bool noGender;
    int message;
  };
  // A complete set of forms without a gender gives 339, and a half-filled singular or plural pair
  // gives 345. Four empty fields would also count as incomplete, yet give 329, so that case must
  // be told apart first.
  const Case cases[] = {
      {{"Haus", "Hauses",
        "H\xE4"
        "user",
        "H\xE4"
        "usern"},
       true,
       339},  // a plural-only word
      {{"Haus", "",
        "H\xE4"
        "user",
        "H\xE4"
        "usern"},
       false,
       345},
      {{"", "",
        "H\xE4"
        "user",
        ""},
       false,
       345},
      {{"", "", "", ""}, false, 329},
  };
  for (const Case& c : cases) {
    CGermanNoun word;
    // A plural-only word opens with no gender checked.
    MakeNoun(word, c.noGender ? "Leute" : "Haus", c.noGender ? 0 : 4, c.noGender ? "nurpl" : "e1");
    CEditGermanNoun noun(&word, nullptr, 0);
    // Boxes accumulate over the rows, and each row expects a list with just its own.
    ui.ClearMessageBoxes();
    ui.ExpectDialog(10450, [&](DialogPlayer& dialog) {
      // The ids of the four form fields are two apart: i = 0 to 3 reaches 1400, 1402, 1404 and
      // 1406, in the order of the forms array.
      for (int i = 0; i < 4; ++i) dialog.Type(kSingular + 2 * i, c.forms[i]);
      // The refused OK leaves the dialog open, so Cancel is needed to end it.
      dialog.ThenMessageBox(IDOK).Click(IDOK).Click(IDCANCEL);
    });
    noun.OpenDialog(nullptr, 0, 10000, 0);
    ui.VerifyDone();
    EXPECT_EQ(Boxes(), std::vector<std::string>{Text(c.message, 10000)}) << c.message;
  }
}

TEST_F(GermanNounDialog, CompoundFormWithTrailingHyphenIsStoredAsZero) {
  CGermanNoun word;
  MakeNoun(word, "Haus", 4, "e1");
  // "pl" stands for the plural used as compound form, so the field opens with "Häuser" and not
  // with the stored code.
  word.m_PluralText = "pl";
  CEditGermanNoun noun(&word, nullptr, 0);
  ui.ExpectDialog(450, [](DialogPlayer& dialog) {
    EXPECT_EQ(dialog.Text(kCompound),
              "H\xE4"
              "user");
    dialog.Type(kCompound, "Haus-").Click(IDOK);
  });
  EXPECT_EQ(noun.OpenDialog(nullptr, 0, 0, 0), kEditChanged);
  // Without its hyphen "Haus-" equals the singular, which is stored as the code "0" and not as
  // text.
  EXPECT_EQ(Str(word.m_PluralText), "0");
}

TEST_F(GermanNounDialog, CompoundFormChecks) {
  struct Case {
    std::string compound;
    int message;
  };
  // 42 characters are one more than the field accepts; the case after the loop covers the 41 that
  // still pass. An empty field has a message of its own.
  const Case cases[] = {{std::string(42, 'h'), 722}, {"", 347}};
  for (const Case& c : cases) {
    CGermanNoun word;
    MakeNoun(word, "Haus", 4, "e1");
    CEditGermanNoun noun(&word, nullptr, 0);
    ui.ClearMessageBoxes();
    ui.ExpectDialog(450, [&](DialogPlayer& dialog) {
      dialog.Type(kCompound, c.compound).ThenMessageBox(IDOK).Click(IDOK).Click(IDCANCEL);
    });
    noun.OpenDialog(nullptr, 0, 0, 0);
    ui.VerifyDone();
    EXPECT_EQ(Boxes(), std::vector<std::string>{Text(c.message)});
  }
  // 41 characters pass.
  CGermanNoun word;
  MakeNoun(word, "Haus", 4, "e1");
  CEditGermanNoun noun(&word, nullptr, 0);
  ui.ExpectDialog(
      450, [](DialogPlayer& dialog) { dialog.Type(kCompound, std::string(41, 'h')).Click(IDOK); });
  EXPECT_EQ(noun.OpenDialog(nullptr, 0, 0, 0), kEditChanged);
}

TEST_F(GermanNounDialog, CancelAfterTooLongTransferTextLeavesTheWord) {
  // A translation whose transfer text grows beyond 100 characters with its compound form,
  // which no ending turns the singular into, so it is stored as typed.
  const std::string long60(65, 'k');
  CGermanNoun word;
  // The stored base begins with "Ti" and the typed singular with "Tisch", so a refused OK that had
  // already written the base would show below.
  MakeNoun(word, ("Ti" + long60).c_str(), 1, "");
  CEditGermanNoun noun(&word, nullptr, 1);
  ui.ExpectDialog(10450, [&](DialogPlayer& dialog) {
    // The gender comes first because checking it recomputes the four forms and would overwrite
    // what is typed next.
    dialog.Check(kMasculine);
    // long60 holds 65 characters, so the singular has 70. The compound's 35 are within the field's
    // own limit of 41, but 70 + 35 = 105 passes 100, so message 722 comes from the combined
    // length.
    dialog.Type(kSingular, "Tisch" + long60)
        .Type(kGenitive, "Tisch" + long60 + "es")
        .Type(kPlural, "Tisch" + long60 + "e")
        .Type(kDative, "Tisch" + long60 + "en")
        .Type(kCompound, std::string(35, 'z'))
        .ThenMessageBox(IDOK)
        .Click(IDOK);
    EXPECT_TRUE(dialog.IsOpen());
    dialog.Click(IDCANCEL);
  });
  EXPECT_EQ(noun.OpenDialog(nullptr, 1, 10000, 0), kEditUnchanged);
  EXPECT_EQ(Boxes(), std::vector<std::string>{Text(722, 10000)});
  EXPECT_EQ(Str(word.m_InflectionClass), "");
  EXPECT_EQ(Str(word.m_PluralForm), "");
  EXPECT_EQ(Str(word.m_BaseForm), "Ti" + long60);
}

TEST_F(GermanNounDialog, ProperNameStoresTheGenericTerm) {
  CGermanProperNoun word;
  word.m_Lemma = word.m_BaseForm = "Rhein";
  word.m_Gender = 1;
  word.m_InflectionClass = "d";
  CEditGermanProperNoun proper(&word, nullptr);
  ui.ExpectDialog(526, [](DialogPlayer& dialog) {
    const auto items = dialog.Items(1376);
    // Guards the choice of index 1 below. ASSERT leaves only the lambda, not the test.
    ASSERT_GE(items.size(), 2u);
    EXPECT_EQ(items.front(), "");
    EXPECT_EQ(dialog.Selection(1376), 0);  // no broader term yet: the empty entry
    dialog.ChooseIndex(1376, 1).Click(IDOK);
  });
  EXPECT_EQ(proper.OpenDialog(nullptr, 0, 0, 1), kEditChanged);
  EXPECT_EQ(word.m_SemTypes.GetSize(), 1);
}

TEST_F(GermanNounDialog, TheFirstGenericTermEntryStoresNone) {
  CGermanProperNoun word;
  word.m_Lemma = word.m_BaseForm = "Rhein";
  word.m_Gender = 1;
  word.m_InflectionClass = "d";
  // The word starts with one generic term, so choosing the empty first entry has something to
  // remove: the count goes from 1 to 0.
  word.m_SemTypes.Add(new CStringElement("Fluss"));
  CEditGermanProperNoun proper(&word, nullptr);
  ui.ExpectDialog(526, [](DialogPlayer& dialog) { dialog.ChooseIndex(1376, 0).Click(IDOK); });
  EXPECT_EQ(proper.OpenDialog(nullptr, 0, 0, 1), kEditChanged);
  EXPECT_EQ(word.m_SemTypes.GetSize(), 0);
}

TEST_F(GermanNounDialog, AnAbbreviationHasNoCompoundForm) {
  CGermanNoun word;
  MakeNoun(word, "Abt.", 2, "k");
  // For other nouns "0" means the singular as compound form. Here the field opens empty, OK
  // accepts it without message 347, and the code is replaced by an empty text.
  word.m_PluralText = "0";
  CEditGermanNoun noun(&word, nullptr, 0);
  ui.ExpectDialog(450, [](DialogPlayer& dialog) {
    EXPECT_EQ(dialog.Text(kCompound), "");
    dialog.Click(IDOK);
  });
  EXPECT_EQ(noun.OpenDialog(nullptr, 0, 0, 0), kEditChanged);
  EXPECT_EQ(Str(word.m_PluralText), "");
}

}  // namespace
