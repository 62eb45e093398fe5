// The French noun dialogs: forms and gender of nouns and proper nouns (550/555), the
// complements of a source noun (553) and their assignment in a translation (552).

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "editing_other/french/editfrenchnoun.h"
#include "frenchdialogtestsupport.h"
#include "lexicon/words/noun.h"
#include "platform/classlib/cwnd.h"
#include "platform/classlib/msgbox.h"
#include "platform/classlib/winmsg.h"

namespace {

using namespace frenchdialogs;
using entrybuilder::Complement;

// Each test builds a small entry, opens a noun dialog on the headword or on its translation, and
// lets a script play the user: it reads fields, ticks boxes, types, and ends with OK or Cancel.
// The result code tells whether the dialog reports a change, and the noun's record and complement
// frame are then compared with their state before or with what was entered. The longer tests also
// save the entry and load it again, so that the stored form is checked as well as the edited one.
// Those loops reuse headwords and therefore delete their entry at the end of each round.
const std::string kNoForms = W("Geben Sie die Singular- und/oder Pluralformen ein.");
// The literals are UTF-8, so a text with an umlaut or accent goes through W before it is compared
// with what a control or a message box shows.
const std::string kNoGender = W("Wählen Sie das Genus aus.");

// Adds to the shared French fixture one way to open either noun editor, and text snapshots of a
// noun, so that a failed comparison prints the field that differs.
class FrenchNounDialog : public FrenchDialogTest {
 protected:
  // Announces the template and its script first, because OpenDialog plays the whole dialog before
  // it returns. A template of 0 announces nothing and drops the script, which suits calls that
  // have to end without a dialog.
  int Open(CEditWord& noun, int isTarget, int extended, UINT expectedTemplate,
           UiDriver::DialogScript script, int uiOffset = 0) {
    if (expectedTemplate != 0) ui.ExpectDialog(expectedTemplate, std::move(script));
    // Proper nouns have an editor class of their own. Both conditions must hold before the cast to
    // CEditFrenchNoun; everything else is cast to CEditFrenchProperNoun without a check, so pass a
    // French noun of one of these two kinds.
    return noun.m_pWord->IsProperName() == 0 && dynamic_cast<CEditFrenchNoun*>(&noun) != nullptr
               ? static_cast<CEditFrenchNoun&>(noun).OpenDialog(nullptr, isTarget, uiOffset,
                                                                extended)
               : static_cast<CEditFrenchProperNoun&>(noun).OpenDialog(nullptr, isTarget, uiOffset,
                                                                      extended);
  }
  // The cast gives null for a word that is not a CNoun, and the result is dereferenced at once, so
  // use it on noun entries only. The reference is to the entry's own word: tests write through it
  // to set up a starting state.
  static CNoun& Noun(CEditWord& word) { return *dynamic_cast<CNoun*>(word.m_pWord); }
  // Joins the four fields with slashes: gender 1, number 5, class "irreg" and plural "bras" give
  // "1/5/irreg/bras". Empty fields keep their slash, as in "1/4//", so a value that moves to
  // another field still changes the text.
  static std::string Stored(CEditWord& word) {
    const CNoun& noun = Noun(word);
    return std::to_string(noun.m_Gender) + "/" + std::to_string(noun.m_Number) + "/" +
           noun.m_InflectionClass.str() + "/" + noun.m_PluralForm.str();
  }
  // The entry as the dictionary holds it after the model was stored.
  static std::unique_ptr<CEditLemma> StoreAndReload(CEditLemma& entry, int pair) {
    // The checks are EXPECT because gtest's ASSERT macros need a function returning void. A failed
    // save or load is recorded, and the caller still gets an object to work with.
    EXPECT_EQ(entry.SaveInDB(0), 0);
    int result = 0;
    std::string headword = entry.m_pLemma->m_Headword.str();
    // The entry is read back by language pair and headword, so a loop that uses a headword twice
    // has to delete the first entry before it saves the second.
    auto reloaded = std::make_unique<CEditLemma>(pair, 0, headword.data(), &result);
    EXPECT_EQ(result, 0) << headword;
    return reloaded;
  }
  // What a dialog may change of a noun: base form, number, plural, and each segment with
  // its flags (the head among them).
  static std::string WordState(CEditWord& word) {
    std::string state = Stored(word) + "/" + word.m_pWord->m_BaseForm.str();
    // Each segment adds "|text:flags" in list order. A word that is lost, doubled, moved or
    // flagged differently makes two snapshots unequal even where the base form reads the same.
    for (int i = 0; i < word.m_pWord->m_Segments.GetSize(); ++i) {
      const auto* segment = static_cast<const CMultiwordPart*>(word.m_pWord->m_Segments.GetAt(i));
      state += "|" + segment->m_Text.str() + ":" + std::to_string(segment->m_Flags);
    }
    return state;
  }
  // Indexes 0 and 0 are enough, since the entries read through it are built with one sense and one
  // translation.
  static std::string Translation(const CEditLemma& entry) {
    CString text;
    return entrybuilder::TranslationAt(entry, 0, 0)->getTranslation(text).str();
  }
  // Makes the French noun the headword, so tests reach it with SourceEdit. They do not look at the
  // English translation, which is the same for each of them.
  std::unique_ptr<CEditLemma> BuildSource(const char* headword,
                                          std::vector<Complement> complements = {}) {
    return Build(
        kFrenchEnglish, headword,
        {{.pos = 1, .complements = std::move(complements), .translations = {{.text = "thing"}}}});
  }
};

// Reads the plural back through GetPluralForm, so storing and rebuilding are checked together, and
// not just the raw record.
TEST_F(FrenchNounDialog, TypedPluralsComeBackAsTheWordsPlural) {
  struct Case {
    const char* masculine;
    const char* plural;
    int number;  // the number kind stored
  };
  // In these rows, kind 4 goes with plurals formed on the singular (cheval, chevaux as well as
  // trou, trous), 5 with one that is a different word form altogether (oeil, yeux), and 1 with a
  // plural field left empty (mouton).
  const Case cases[] = {
      {"cheval", "chevaux", 4}, {"travail", "travaux", 4}, {"bateau", "bateaux", 4},
      {"cheveu", "cheveux", 4}, {"trou", "trous", 4},      {"oeil", "yeux", 5},
      {"mouton", "", 1},
  };
  for (const Case& c : cases) {
    auto entry = BuildSource(c.masculine);
    CEditWord& noun = SourceEdit(*entry);
    EXPECT_EQ(Open(noun, 0, 0, 550,
                   [&](DialogPlayer& d) {
                     EXPECT_EQ(d.Text(0), W("Französische Substantive und Eigennamen"));
                     // One gender only: with 1516 ticked as well, OK would also ask for a feminine
                     // form, as GenderBoxesDriveTheSingularFields shows.
                     d.Check(1515).Check(1516, false);
                     d.Type(1400, c.masculine).Type(1399, c.plural).Click(IDOK);
                   }),
              kEditChanged)
        << c.masculine;
    // The right plural alone does not prove the kind, because the same text could also come from a
    // plural written out in m_PluralForm.
    EXPECT_EQ(Noun(noun).m_Number, c.number) << c.masculine << " " << Stored(noun);
    CString plural;
    static_cast<CEditFrenchNoun&>(noun).GetPluralForm(plural);
    EXPECT_EQ(plural.str(), c.plural) << c.masculine << " " << Stored(noun);
  }
}

// A noun whose plural of its own equals its singular ("héros", "Pl.: héros") keeps its
// record on an untouched OK: the same forms are not read as one form for both numbers.
TEST_F(FrenchNounDialog, AnUntouchedOkKeepsAPluralEqualToTheSingular) {
  struct Case {
    const char* word;
    int number;
  };
  // The rows are the two ways a record can hold such a plural: kind 4 with class and plural field
  // empty, and kind 5 with class "irreg" and the plural written out. \xE9 is the single byte for
  // the accented e, so this literal needs no W; the escape ends at "r", which is no hex digit.
  for (const Case& c : {Case{"h\xE9ros", 4}, Case{"bras", 5}}) {
    const char* word = c.word;
    const int number = c.number;
    auto entry = BuildSource(word);
    CEditWord& noun = SourceEdit(*entry);
    // The record is written directly and not through a dialog, so the starting state does not
    // depend on the code under test.
    Noun(noun).m_Gender = 1;
    Noun(noun).m_Number = number;
    Noun(noun).m_InflectionClass = number == 5 ? "irreg" : "";
    Noun(noun).m_PluralForm = number == 5 ? word : "";
    const std::string before = WordState(noun);
    // The return code is left unchecked: what counts is that the record stays the same, not
    // whether OK reports a change.
    Open(noun, 0, 0, 550, [&](DialogPlayer& d) {
      // The field has to show the plural although it equals the singular. If it came up empty, OK
      // would see a noun without a plural, like "mouton" above.
      EXPECT_EQ(d.Text(1399), word);
      d.Click(IDOK);
    });
    EXPECT_EQ(WordState(noun), before);
  }
}

// The first dialog collects several refusals in one opening and ends with Cancel, so none of the
// attempts may leave a trace. The second one accepts the noun with a single gender.
TEST_F(FrenchNounDialog, GenderBoxesDriveTheSingularFields) {
  auto entry = BuildSource("chat");
  CEditWord& noun = SourceEdit(*entry);
  // Gender 3 opens with both boxes ticked, and 1 is what is stored once 1516 is cleared: box 1515
  // contributes 1 and box 1516 contributes 2.
  Noun(noun).m_Gender = 3;
  const std::string before = FrameText(*noun.m_pWord) + Stored(noun);
  EXPECT_EQ(Open(noun, 0, 0, 550,
                 [&](DialogPlayer& d) {
                   EXPECT_TRUE(d.IsChecked(1515));
                   EXPECT_TRUE(d.IsChecked(1516));
                   // Both genders without a feminine: 329, the input stays.
                   d.Type(1401, "").Type(1399, "chats");
                   // ThenMessageBox comes before the Click because the box appears while OK is
                   // still being handled, and its answer must already be waiting.
                   d.ThenMessageBox(IDOK, kNoForms).Click(IDOK);
                   EXPECT_EQ(d.Text(1399), "chats");
                   // All forms empty: 329 and the word's forms come back.
                   d.Type(1400, "").Type(1399, "");
                   d.ThenMessageBox(IDOK, kNoForms).Click(IDOK);
                   EXPECT_EQ(d.Text(1400), "chat");
                   // No gender: 339. A plural word of 61 characters: 722.
                   d.Check(1515, false).Check(1516, false);
                   d.ThenMessageBox(IDOK, kNoGender).Click(IDOK);
                   // 61 characters are refused here and 60 are accepted by the second dialog,
                   // which fixes the limit from both sides.
                   d.Type(1399, std::string(61, 'x')).ThenMessageBox(IDOK, kTooLong).Click(IDOK);
                   d.Click(IDCANCEL);
                 }),
            kEditUnchanged);
  EXPECT_EQ(FrameText(*noun.m_pWord) + Stored(noun), before);
  EXPECT_EQ(Open(noun, 0, 0, 550,
                 [](DialogPlayer& d) {
                   // Clearing 1516 must lock the feminine field 1401 together with its caption
                   // 1321, while 1400 and 1319 stay usable. The "&" marks the access key and is
                   // part of the caption text, so it has to be in the expected string.
                   d.Check(1516, false);
                   EXPECT_TRUE(d.IsEnabled(1400));
                   EXPECT_TRUE(d.IsEnabled(1319));
                   EXPECT_EQ(d.Text(1319), "&Un");
                   EXPECT_FALSE(d.IsEnabled(1401));
                   EXPECT_FALSE(d.IsEnabled(1321));
                   EXPECT_EQ(d.Text(1321), "&Une");
                   d.Type(1399, std::string(60, 'x')).Click(IDOK);
                 }),
            kEditChanged);
  EXPECT_EQ(Noun(noun).m_Gender, 1);
  CString feminine;
  noun.CreateLemma("", 0, 16, feminine);
  EXPECT_EQ(feminine.str(), "chat");  // no feminine of its own
}

// For a translation the two forms count together: 47 + 47 = 94 characters are refused and 47 + 46
// = 93 are accepted, although each form alone is below the 60 that a source noun may have.
TEST_F(FrenchNounDialog, ATranslationsSingularAndPluralTogetherAreLimited) {
  auto entry = Build(kGermanFrench, "Ding", {{.pos = 1, .translations = {{.text = "chose"}}}});
  CEditWord& noun = TargetEdit(*entry);
  const std::string before = Stored(noun);
  const std::string singular(47, 'a');
  Open(noun, 1, 0, 550, [&](DialogPlayer& d) {
    // The gender is set first, so that OK does not stop at the gender check instead of the length.
    d.Check(1515).Check(1516, false);
    d.Type(1400, singular).Type(1399, std::string(47, 'b'));
    d.ThenMessageBox(IDOK, kTooLong).Click(IDOK);
    d.Click(IDCANCEL);
  });
  EXPECT_EQ(Stored(noun), before);
  EXPECT_EQ(Open(noun, 1, 0, 550,
                 [&](DialogPlayer& d) {
                   d.Check(1515).Check(1516, false);
                   d.Type(1400, singular).Type(1399, std::string(46, 'b')).Click(IDOK);
                 }),
            kEditChanged);
}

// Only the opening state matters here, so the script cancels and the result is not looked at.
TEST_F(FrenchNounDialog, ALemmaEndingInADotShowsItselfAsPlural) {
  auto entry = BuildSource("etc.");
  CEditWord& noun = SourceEdit(*entry);
  Open(noun, 0, 0, 550, [](DialogPlayer& d) {
    EXPECT_EQ(d.Text(1399), "etc.");
    d.Click(IDCANCEL);
  });
}

// The template passed is 0, so no script is waiting. With the English resource offset OpenDialog
// has to return unchanged for the forms (extended 0) and for the complements (extended 1).
TEST_F(FrenchNounDialog, TheEnglishInterfaceCancels) {
  // The complement puts something into the frame that a wrong write could lose; with an empty
  // frame the comparison at the end would say less.
  auto entry = BuildSource("chat", {{.role = 16, .type = "", .preposition = "de"}});
  CEditWord& noun = SourceEdit(*entry);
  const std::string before = FrameText(*noun.m_pWord) + Stored(noun);
  for (int extended : {0, 1}) EXPECT_EQ(Open(noun, 0, extended, 0, {}, kEnglishUi), kEditUnchanged);
  EXPECT_EQ(FrameText(*noun.m_pWord) + Stored(noun), before);
}

// Stores two prepositional complements, reopens the dialog on them, and finally provokes a
// refusal. The frame text doubles an apostrophe ("jusqu''à") while the dialog shows it once, so
// the conversion is checked in both directions.
TEST_F(FrenchNounDialog, SourceComplementsKeepApostrophesAndTheSecondPreposition) {
  auto entry = BuildSource("chemin");
  CEditWord& noun = SourceEdit(*entry);
  EXPECT_EQ(Open(noun, 0, 1, 553,
                 [](DialogPlayer& d) {
                   // Row 1390 can be ticked only after 1389. The last dialog of this test shows
                   // the reverse: clearing 1389 clears and locks 1390 again.
                   EXPECT_FALSE(d.IsEnabled(1390));
                   EXPECT_EQ(d.Text(1382), "de qqn/qch");
                   // Of the typed phrase, double blank included, the first word is kept: "Chemin
                   // de fer" is stored as "chemin" and shown as "Chemin" when the dialog is opened
                   // again.
                   d.Check(1389).Choose(1386, W("jusqu'à")).Type(1382, "Chemin  de fer");
                   d.Check(1390).Choose(1380, "de");
                   EXPECT_NE(d.Text(1508).find(W("jusqu'à")), std::string::npos) << d.Text(1508);
                   d.Click(IDOK);
                 }),
            kEditChanged);
  const std::string stored = FrameText(*noun.m_pWord);
  EXPECT_NE(stored.find(W("jusqu''à")), std::string::npos) << stored;
  CString semType, type, preposition, caseName;
  // The 1 picks the first of the two complements with code 16, the one entered in row 1389.
  noun.GetComplement(16, 1, semType, type, preposition, caseName);
  EXPECT_EQ(semType.str(), "chemin");
  EXPECT_EQ(Open(noun, 0, 1, 553,
                 [](DialogPlayer& d) {
                   EXPECT_TRUE(d.IsChecked(1389));
                   EXPECT_TRUE(d.IsChecked(1390));
                   EXPECT_EQ(d.Text(1386), W("jusqu'à"));
                   EXPECT_EQ(d.Text(1380), "de");
                   EXPECT_EQ(d.Text(1382), "Chemin");
                   d.Click(IDOK);
                 }),
            kEditChanged);
  // An OK reports a change even when nothing was altered, so the return code cannot tell whether
  // the frame survived; this comparison does.
  EXPECT_EQ(FrameText(*noun.m_pWord), stored);
  Open(noun, 0, 1, 553, [](DialogPlayer& d) {
    d.Check(1389, false);
    EXPECT_FALSE(d.IsChecked(1390));
    EXPECT_FALSE(d.IsEnabled(1390));
    // The complement dialog insists on a gender just as the forms dialog does. The Cancel that
    // follows must also drop the cleared row, so the frame stays as stored.
    d.Check(1515, false).Check(1516, false).ThenMessageBox(IDOK, kNoGender).Click(IDOK);
    d.Click(IDCANCEL);
  });
  EXPECT_EQ(FrameText(*noun.m_pWord), stored);
}

// Turns the direction round: the German noun is the headword and the French one its translation,
// reached with TargetEdit. In dialog 552 the lists beside the rows offer the complements of the
// German noun.
class FrenchNounTransfer : public FrenchNounDialog {
 protected:
  std::unique_ptr<CEditLemma> BuildGerman(std::vector<Complement> complements) {
    return Build(
        kGermanFrench, "Weg",
        {{.pos = 1, .complements = std::move(complements), .translations = {{.text = "chemin"}}}});
  }
  // Clears the rows that the dialog opens with, so a script starts from a known state. 1390 goes
  // first because it depends on 1389, and each row is asked for its state just before it is
  // cleared.
  static void UncheckRows(DialogPlayer& d) {
    for (int id : {1390, 1389})
      if (d.IsChecked(id)) d.Check(id, false);
  }
};

// The number of usable rows is bounded by the source's complements. Unlike in dialog 553, ticking
// 1389 does not unlock 1390 here, because the single complement with "nach" is then used up.
TEST_F(FrenchNounTransfer, OneSourceComplementAllowsOneRow) {
  auto entry = BuildGerman({{.role = 16, .type = "", .preposition = "nach"}});
  CEditWord& noun = TargetEdit(*entry);
  const std::string before = FrameText(*noun.m_pWord);
  Open(noun, 1, 1, 552, [](DialogPlayer& d) {
    EXPECT_EQ(d.Text(0), W("Französische Substantive: Transfer von Deutsch"));
    UncheckRows(d);
    d.ThenMessageBox(IDOK, kUnassigned).Click(IDOK);
    d.Check(1389);
    EXPECT_FALSE(d.IsEnabled(1390));
    EXPECT_EQ(d.Text(1382), d.Items(1382)[0]);
    d.Click(IDCANCEL);
  });
  EXPECT_EQ(FrameText(*noun.m_pWord), before);
}

// A source complement can be the partner of one row only. Row 1389 takes item 0, so 1390 starts on
// item 1; setting it back to 0 makes the clash that OK refuses.
TEST_F(FrenchNounTransfer, TwoRowsOnOneSourceComplementAreRefused) {
  auto entry = BuildGerman({{.role = 16, .type = "", .preposition = "nach"},
                            {.role = 16, .type = "", .preposition = "durch"}});
  CEditWord& noun = TargetEdit(*entry);
  EXPECT_EQ(Open(noun, 1, 1, 552,
                 [](DialogPlayer& d) {
                   UncheckRows(d);
                   d.Check(1389).Check(1390);
                   EXPECT_EQ(d.Text(1381), d.Items(1381)[1]);  // the free one is proposed
                   d.ChooseIndex(1381, 0).ThenMessageBox(IDOK, kTransferError).Click(IDOK);
                   // The dialog stays open with its rows after the refusal, so the same script can
                   // correct the choice and confirm it.
                   d.ChooseIndex(1381, 1).Choose(1380, W("jusqu'à")).Click(IDOK);
                 }),
            kEditChanged);
  EXPECT_NE(FrameText(*noun.m_pWord).find(W("jusqu''à")), std::string::npos)
      << FrameText(*noun.m_pWord);
}

TEST_F(FrenchNounTransfer, TheSourceAppositionKeepsItsOwnPosition) {
  // The apposition before the prepositional complement: "nom" must land at its own slot.
  auto entry = BuildGerman({{.role = 16384, .type = "n", .preposition = ""},
                            {.role = 16, .type = "", .preposition = "nach"}});
  CEditWord& noun = TargetEdit(*entry);
  // Makes sure of the order the test rests on: the apposition in source slot 0, the prepositional
  // complement in slot 1. With the slots the other way round, the link check at the end would
  // prove nothing, hence ASSERT.
  ASSERT_EQ(entrybuilder::SourceWord(*entry, 0).GetSlotCode(0), 16384);
  EXPECT_EQ(Open(noun, 1, 1, 552,
                 [](DialogPlayer& d) {
                   // The list leaves out the apposition, so a list index is not a slot index: item
                   // 0 here is source slot 1.
                   EXPECT_EQ(d.Items(1382).size(), 1u);  // the apposition is not offered
                   UncheckRows(d);
                   d.Check(1389).Choose(1386, "vers");
                   EXPECT_FALSE(d.IsEnabled(1390));
                   d.Click(IDOK);
                 }),
            kEditChanged);
  CWord& word = *noun.m_pWord;
  // There are two slots although one row was ticked, since the apposition comes over without a row
  // of its own.
  ASSERT_EQ(word.GetSlotCount(), 2) << FrameText(word);
  // Source slot 1 must lead to the French slot with code 16. A link made from the list index would
  // be attached to source slot 0, the place of the apposition.
  EXPECT_EQ(word.GetLinkedSlotIndex(1), word.FindSlotIndex(16, 1)) << FrameText(word);
  EXPECT_NE(FrameText(word).find("vers"), std::string::npos) << FrameText(word);
}

// A French noun of several words keeps every word through the forms dialog (550) and the
// complement dialogs (552, 553): an accepted OK with a typed plural, an OK refused by a
// check of the complements, then Cancel. Stored and read back, it is what was confirmed.
struct MultiWordCase {
  const char* words;
  const char* plural;  // typed into the plural edit
};
// The plurals change the last word, both words, or the first word. "vin rouge" occurs twice, which
// is one reason why the loops delete their entry after each round.
const MultiWordCase kMultiWord[] = {
    {"vin rouge", "vin rouges"},
    {"vin rouge", "vins rouges"},
    {"chemin de fer", "chemins de fer"},
};

TEST_F(FrenchNounTransfer, AMultiWordTranslationKeepsEveryWordThroughTheFormsDialog) {
  for (const MultiWordCase& c : kMultiWord) {
    SCOPED_TRACE(std::string(c.words) + " / " + c.plural);
    auto entry = Build(kGermanFrench, "Wort", {{.pos = 1, .translations = {{.text = c.words}}}});
    EXPECT_EQ(Open(TargetEdit(*entry), 1, 0, 550,
                   [&](DialogPlayer& d) {
                     EXPECT_EQ(d.Text(1400), c.words);
                     d.Type(1399, c.plural).Click(IDOK);
                   }),
              kEditChanged);
    // Only the plural was typed, so the translation must still read as the whole singular, before
    // the save and after it.
    EXPECT_EQ(Translation(*entry), c.words);
    auto stored = StoreAndReload(*entry, kGermanFrench);
    EXPECT_EQ(Translation(*stored), c.words);
    // Opened again, the forms are the confirmed ones.
    Open(TargetEdit(*stored), 1, 0, 550, [&](DialogPlayer& d) {
      EXPECT_EQ(d.Text(1400), c.words);
      d.Click(IDCANCEL);
    });
    // Marking the sense as deleted and saving again removes it before the next round builds "Wort"
    // anew. A failure ends the test through ASSERT, because later rounds would start from a
    // dictionary with leftovers.
    entrybuilder::SenseAt(*stored, 0)->m_EditState = kStateDeleted;
    ASSERT_EQ(stored->SaveInDB(0), 0);
  }
}

TEST_F(FrenchNounTransfer, AMultiWordTranslationKeepsEveryWordThroughTheTransferDialog) {
  for (const MultiWordCase& c : kMultiWord) {
    SCOPED_TRACE(std::string(c.words) + " / " + c.plural);
    auto entry = Build(kGermanFrench, "Wort",
                       {{.pos = 1,
                         .complements = {{.role = 16, .type = "", .preposition = "nach"}},
                         .translations = {{.text = c.words}}}});
    CEditWord& noun = TargetEdit(*entry);
    const std::string before = WordState(noun);
    // Refused (724: the source complement is not assigned), then cancelled.
    EXPECT_EQ(Open(noun, 1, 1, 552,
                   [&](DialogPlayer& d) {
                     UncheckRows(d);
                     // The plural is typed before the refused OK, so a word changed ahead of the
                     // complement check would show up in WordState after the Cancel.
                     d.Type(1399, c.plural).ThenMessageBox(IDOK, kUnassigned).Click(IDOK);
                     d.Click(IDCANCEL);
                   }),
              kEditUnchanged);
    EXPECT_EQ(WordState(noun), before);
    EXPECT_EQ(Translation(*entry), c.words);
    // Accepted.
    EXPECT_EQ(Open(noun, 1, 1, 552,
                   [&](DialogPlayer& d) {
                     UncheckRows(d);
                     d.Check(1389).Choose(1386, "vers").Type(1399, c.plural).Click(IDOK);
                   }),
              kEditChanged);
    auto stored = StoreAndReload(*entry, kGermanFrench);
    EXPECT_EQ(Translation(*stored), c.words);
    entrybuilder::SenseAt(*stored, 0)->m_EditState = kStateDeleted;
    ASSERT_EQ(stored->SaveInDB(0), 0);
  }
}

TEST_F(FrenchNounDialog, AMultiWordHeadwordKeepsEveryWordThroughTheComplementDialog) {
  const std::string kSelectPrepositionText = kSelectPreposition;
  for (const MultiWordCase& c : kMultiWord) {
    SCOPED_TRACE(std::string(c.words) + " / " + c.plural);
    auto entry = BuildSource(c.words);
    CEditWord& noun = SourceEdit(*entry);
    const std::string before = WordState(noun);
    // Refused (424: a prepositional complement without a preposition chosen), then
    // cancelled.
    EXPECT_EQ(Open(noun, 0, 1, 553,
                   [&](DialogPlayer& d) {
                     d.Check(1515).Check(1516, false);
                     d.Type(1399, c.plural).Check(1389);
                     // CB_SETCURSEL with -1 clears the list's selection, which gives a row that is
                     // ticked but has no preposition.
                     SendMessage(GetDlgItem(d.Hwnd(), 1386), CB_SETCURSEL, static_cast<WPARAM>(-1),
                                 0);
                     d.ThenMessageBox(IDOK, kSelectPrepositionText).Click(IDOK);
                     d.Click(IDCANCEL);
                   }),
              kEditUnchanged);
    EXPECT_EQ(WordState(noun), before);
    // The entry holds the headword apart from the word's own base form and segments, so it is
    // compared separately.
    EXPECT_EQ(entry->m_pLemma->m_Headword.str(), c.words);
    EXPECT_EQ(Open(noun, 0, 1, 553,
                   [&](DialogPlayer& d) {
                     d.Check(1515).Check(1516, false);
                     d.Type(1399, c.plural).Click(IDOK);
                   }),
              kEditChanged);
    auto stored = StoreAndReload(*entry, kFrenchEnglish);
    EXPECT_EQ(stored->m_pLemma->m_Headword.str(), c.words);
    CString lemma;
    // The lemma is built again from the reloaded word. A lost segment would show here even if the
    // headword string came back whole.
    EXPECT_EQ(SourceEdit(*stored).CreateLemma("", 0, 0, lemma).str(), c.words);
    entrybuilder::SenseAt(*stored, 0)->m_EditState = kStateDeleted;
    ASSERT_EQ(stored->SaveInDB(0), 0);
  }
}

// A preposition with an apostrophe, chosen in a complement dialog, is shown again when the
// stored entry is opened, and an untouched OK stores it unchanged.
const char* const kApostrophePrepositions[] = {"d'après", "d'avec", "d'environ", "à l'égard de",
                                               "jusqu'à"};

TEST_F(FrenchNounDialog, APrepositionWithAnApostropheComesBackInTheComplementDialog) {
  for (const char* utf8 : kApostrophePrepositions) {
    const std::string preposition = W(utf8);
    SCOPED_TRACE(utf8);
    auto entry = BuildSource("chemin");
    EXPECT_EQ(Open(SourceEdit(*entry), 0, 1, 553,
                   [&](DialogPlayer& d) { d.Check(1389).Choose(1386, preposition).Click(IDOK); }),
              kEditChanged);
    // This frame is the measure for the rest: it must be the same after the first reload, and
    // again after an untouched OK and a second reload. An apostrophe doubled once too often would
    // show at the latest in that second pass.
    const std::string frame = FrameText(*SourceEdit(*entry).m_pWord);
    auto stored = StoreAndReload(*entry, kFrenchEnglish);
    EXPECT_EQ(FrameText(*SourceEdit(*stored).m_pWord), frame);
    EXPECT_EQ(Open(SourceEdit(*stored), 0, 1, 553,
                   [&](DialogPlayer& d) {
                     EXPECT_EQ(d.Text(1386), preposition);
                     d.Click(IDOK);
                   }),
              kEditChanged);
    // The entry returned by StoreAndReload is a temporary that lives until the end of the full
    // expression, long enough for FrameText to read the word it owns.
    EXPECT_EQ(FrameText(*SourceEdit(*StoreAndReload(*stored, kFrenchEnglish)).m_pWord), frame);
    entrybuilder::SenseAt(*stored, 0)->m_EditState = kStateDeleted;
    ASSERT_EQ(stored->SaveInDB(0), 0);
  }
}

TEST_F(FrenchNounTransfer, APrepositionWithAnApostropheComesBackInTheTransferDialog) {
  for (const char* utf8 : kApostrophePrepositions) {
    const std::string preposition = W(utf8);
    SCOPED_TRACE(utf8);
    auto entry = BuildGerman({{.role = 16, .type = "", .preposition = "nach"}});
    EXPECT_EQ(Open(TargetEdit(*entry), 1, 1, 552,
                   [&](DialogPlayer& d) {
                     UncheckRows(d);
                     d.Check(1389).Choose(1386, preposition).Click(IDOK);
                   }),
              kEditChanged);
    const std::string frame = FrameText(*TargetEdit(*entry).m_pWord);
    auto stored = StoreAndReload(*entry, kGermanFrench);
    EXPECT_EQ(FrameText(*TargetEdit(*stored).m_pWord), frame);
    // The rows are left as they open this time, without UncheckRows, because the assignment read
    // from the dictionary is what has to come back.
    EXPECT_EQ(Open(TargetEdit(*stored), 1, 1, 552,
                   [&](DialogPlayer& d) {
                     EXPECT_EQ(d.Text(1386), preposition);
                     d.Click(IDOK);
                   }),
              kEditChanged);
    EXPECT_EQ(FrameText(*TargetEdit(*StoreAndReload(*stored, kGermanFrench)).m_pWord), frame);
    entrybuilder::SenseAt(*stored, 0)->m_EditState = kStateDeleted;
    ASSERT_EQ(stored->SaveInDB(0), 0);
  }
}

}  // namespace
