// The English noun dialogs: forms and number kinds, the limits of the forms, complements
// with typed fillers, the transfer rows and the proper-noun number.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "dialogtestsupport.h"
#include "editing_other/english/editenglishnoun.h"
#include "lexicon/words/noun.h"
#include "platform/classlib/cwnd.h"
#include "platform/classlib/msgbox.h"
#include "platform/classlib/restemplate.h"
#include "resources/wordforge_resources.h"

namespace {

using namespace englishdialogs;

// Plays scripted users against the English noun and proper-noun dialogs. A test builds an entry,
// registers a script for the template it expects, and then opens the dialog on the source or the
// target word; the script has to be registered first because it runs inside OpenDialog. Afterwards
// the test compares the returned change state and the word itself. Templates 447 and 522 are the
// short forms for nouns and proper nouns, 461 and 530 the extended ones, and 474 the extended one
// for a noun that is a translation.
class EnglishNounDialogs : public EnglishDialogTest {};

TEST_F(EnglishNounDialogs, FormsGiveTheNumberKind) {
  struct Case {
    const char* headword;
    const char* singular;
    const char* plural;
    int kind;
    const char* stored;
  };
  // The kind follows from comparing the two forms. "houses" is what the regular rule makes of
  // "house", so the kind is 4 and no plural is stored; "children" is not regular, so it is stored
  // under kind 5. An empty field gives 1 (singular only) or 2 (plural only). "Deer" and "deer"
  // count as alike, so the comparison ignores case.
  const Case cases[] = {
      {"child", "child", "children", 5, "children"},
      {"house", "house", "houses", 4, ""},
      {"sheep", "sheep", "sheep", 3, ""},
      {"scissors", "", "scissors", 2, ""},
      {"news", "news", "", 1, ""},
      {"deer", "Deer", "deer", 3, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.headword);
    auto entry = Build(kEnglishGerman, c.headword, {{.pos = 1, .translations = {{.text = "X"}}}});
    CEditWord& noun = SourceEdit(*entry);
    ui.ExpectDialog(447 + kEnglishUi, [&](DialogPlayer& d) {
      EXPECT_EQ(d.Text(0), "English Nouns");
      d.Type(1400, c.singular).Type(1399, c.plural).Click(IDOK);
    });
    // The cast is unchecked. It holds because the entry was built with English as the source
    // language and pos 1, a noun.
    auto& english = static_cast<CEditEnglishNoun&>(noun);
    EXPECT_EQ(english.OpenDialog(nullptr, 0, kEnglishUi, 0), kEditChanged);
    const auto& word = static_cast<const CNoun&>(*noun.m_pWord);
    EXPECT_EQ(word.m_Number, c.kind);
    // The stored plural is compared for kinds 1, 4 and 5 only; for 2 and 3 the number kind alone
    // is fixed by this test.
    if (c.kind != 3 && c.kind != 2) {
      EXPECT_EQ(word.m_PluralForm.str(), c.stored);
    }
  }
}

}  // namespace

namespace {

using namespace englishdialogs;

class EnglishNounForms : public EnglishDialogTest {
 protected:
  // templateId has to agree with isTarget and extended, since those two decide which template
  // OpenDialog loads. The result tells whether the noun was changed.
  int OpenForms(CEditWord& noun, int isTarget, int extended, int templateId,
                UiDriver::DialogScript script) {
    ui.ExpectDialog(templateId + kEnglishUi, std::move(script));
    return static_cast<CEditEnglishNoun&>(noun).OpenDialog(nullptr, isTarget, kEnglishUi, extended);
  }
};

// The short dialog offers the lemma as both forms, while the extended one leaves the plural empty
// and disabled. Both are cancelled, so the second opening starts from the same noun as the first.
TEST_F(EnglishNounForms, ALemmaEndingInADotIsItsOwnPlural) {
  auto entry = Build(kEnglishGerman, "approx.", {{.pos = 1, .translations = {{.text = "ca."}}}});
  CEditWord& noun = SourceEdit(*entry);
  EXPECT_EQ(OpenForms(noun, 0, 0, 447,
                      [](DialogPlayer& d) {
                        EXPECT_EQ(d.Text(1400), "approx.");
                        EXPECT_EQ(d.Text(1399), "approx.");
                        d.Click(IDCANCEL);
                      }),
            kEditUnchanged);
  EXPECT_EQ(OpenForms(noun, 0, 1, 461,
                      [](DialogPlayer& d) {
                        EXPECT_EQ(d.Text(1399), "");
                        EXPECT_FALSE(d.IsEnabled(1399));
                        d.Click(IDCANCEL);
                      }),
            kEditUnchanged);
}

TEST_F(EnglishNounForms, LimitsOfTheForms) {
  const std::string word60(60, 'p'), word61(61, 'p');
  // 40 letters, a blank and 39 letters make 80 characters. Neither word comes near the limit of 60
  // for a single word, so only the limit for both forms together can refuse it.
  const std::string plural80 = std::string(40, 'b') + " " + std::string(39, 'c');
  struct Case {
    const char* name;
    int isTarget;
    std::string singular, plural;
    bool accepted;
  };
  // A single word may have 60 letters. For a translation, singular and plural together may have 93
  // characters: 13 + 80 passes and 14 + 80 does not. The same 94 characters are accepted for a
  // source word, which has no such limit at that length.
  const Case cases[] = {
      {"plural word of 60", 0, "p", word60, true},
      {"plural word of 61", 0, "p", word61, false},
      {"translation forms of 93", 1, std::string(13, 'a'), plural80, true},
      {"translation forms of 94", 1, std::string(14, 'a'), plural80, false},
      {"source forms of 94", 0, std::string(14, 'a'), plural80, true},
      {"no forms", 0, "", "", false},
  };
  auto translation =
      Build(kGermanEnglish, "Haus", {{.pos = 1, .translations = {{.text = "house"}}}});
  auto source = Build(kEnglishGerman, "house", {{.pos = 1, .translations = {{.text = "Haus"}}}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CEditWord& edited = c.isTarget != 0 ? TargetEdit(*translation) : SourceEdit(*source);
    // The two entries serve all cases, and an accepted case changes its noun. The state to compare
    // with is therefore read anew each time.
    const std::string before = static_cast<CNoun&>(*edited.m_pWord).m_PluralForm.str();
    const int result = OpenForms(edited, c.isTarget, 0, 447, [&](DialogPlayer& d) {
      d.Type(1400, c.singular).Type(1399, c.plural);
      if (c.accepted) {
        d.Click(IDOK);
        return;
      }
      // The answer to the message box is arranged before the click, because the box comes up while
      // the click on OK is being handled. A refused input leaves the dialog open, so the script
      // must still cancel it.
      d.ThenMessageBox(IDOK, c.singular.empty() ? kNoForms : kTooLong).Click(IDOK);
      EXPECT_TRUE(d.IsOpen());
      d.Click(IDCANCEL);
    });
    EXPECT_EQ(result, c.accepted ? kEditChanged : kEditUnchanged);
    if (!c.accepted) {
      EXPECT_EQ(static_cast<CNoun&>(*edited.m_pWord).m_PluralForm.str(), before);
    }
    // Stops the test before back() is called on an empty list when the expected message did not
    // come.
    ASSERT_FALSE(ui.MessageBoxes().empty() && !c.accepted);
    if (!c.accepted) {
      EXPECT_EQ(ui.MessageBoxes().back().type, MB_ICONERROR | MB_OK);
    }
    // Without this, a message from an earlier case could satisfy the checks of a later one.
    ui.ClearMessageBoxes();
  }
}

}  // namespace

namespace {

using namespace englishdialogs;

class EnglishNounComplements : public EnglishDialogTest {
 protected:
  int Open(CEditWord& noun, int isTarget, int templateId, UiDriver::DialogScript script) {
    ui.ExpectDialog(templateId + kEnglishUi, std::move(script));
    return static_cast<CEditEnglishNoun&>(noun).OpenDialog(nullptr, isTarget, kEnglishUi, 1);
  }
  // n counts the complements of one role from 1. GetComplement fills four texts at once, of which
  // this helper passes on the semantic type.
  static std::string Restriction(CEditWord& noun, int role, int n) {
    CString semType, type, preposition, caseName;
    noun.GetComplement(role, n, semType, type, preposition, caseName);
    return semType.str();
  }
  static std::string Preposition(CEditWord& noun, int role, int n) {
    CString semType, type, preposition, caseName;
    noun.GetComplement(role, n, semType, type, preposition, caseName);
    return preposition.str();
  }
};

// What is typed shrinks to its last word in lower case: "the (Old) Town" is stored as "town", and
// the double blank in "young  people" does no harm. The cases share one noun, so each filler also
// has to replace the one before.
TEST_F(EnglishNounComplements, TypedFillersAreReducedToTheirHeadAndLowerCased) {
  struct Case {
    const char* typed;
    const char* stored;
  };
  const Case cases[] = {
      {"young  people", "people"},
      {"Person", "person"},
      {"the (Old) Town", "town"},
  };
  auto entry = Build(kEnglishGerman, "love", {{.pos = 1, .translations = {{.text = "Liebe"}}}});
  CEditWord& noun = SourceEdit(*entry);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(
        Open(noun, 0, 461, [&](DialogPlayer& d) { d.Check(1377).Type(1375, c.typed).Click(IDOK); }),
        kEditChanged);
    EXPECT_EQ(Restriction(noun, 2, 1), c.stored);
  }
}

TEST_F(EnglishNounComplements, APrepositionalComplementFollowsAGenitive) {
  auto entry = Build(kEnglishGerman, "fear", {{.pos = 1, .translations = {{.text = "Angst"}}}});
  CEditWord& noun = SourceEdit(*entry);
  Open(noun, 0, 461, [](DialogPlayer& d) { d.Check(1378).Choose(1379, "of").Click(IDOK); });
  // Row 1378 alone reports code 16, yet its preposition is read as the first complement of role 2:
  // both rows are kept under that role and told apart by position.
  EXPECT_EQ(noun.GetComplementCodes(), 16);
  EXPECT_EQ(Preposition(noun, 2, 1), "of");
  // Opening the dialog again has to bring "of" back to the prepositional row, although it is now
  // the first complement of role 2.
  Open(noun, 0, 461, [](DialogPlayer& d) {
    EXPECT_TRUE(d.IsChecked(1378));
    EXPECT_EQ(d.Text(1379), "of");
    d.Check(1377).Choose(1379, "for").Click(IDOK);
  });
  // With row 1377 checked as well, the codes are 2 and 16 together. The genitive takes first place
  // and has no preposition, which moves "for" to second place.
  EXPECT_EQ(noun.GetComplementCodes(), 2 | 16);
  EXPECT_EQ(Preposition(noun, 2, 1), "");
  EXPECT_EQ(Preposition(noun, 2, 2), "for");
}

TEST_F(EnglishNounComplements, PreviewAndCancelLeaveTheNounAsItWas) {
  auto entry = Build(
      kEnglishGerman, "fear",
      {{.pos = 1, .complements = {{.role = 2, .type = "n"}}, .translations = {{.text = "Angst"}}}});
  CEditWord& noun = SourceEdit(*entry);
  const std::string before = FrameText(*noun.m_pWord);
  CWord& translation = entrybuilder::TargetWord(*entry, 0, 0);
  // Taken before the dialog opens, to see later whether the link from the translation outlived the
  // preview.
  CComplementSlot* linkedBefore = translation.GetSlotCount() > 0 ? translation.GetSlot(0) : nullptr;
  Open(noun, 0, 461, [](DialogPlayer& d) {
    EXPECT_TRUE(d.IsChecked(1377));
    d.Check(1385).Type(1384, "Smith").Check(1378).Choose(1379, "about");
    // The preview is filled from the controls while the dialog is open, before anything has been
    // accepted.
    EXPECT_NE(d.Text(1508), "");
    // The genitive is switched off just before cancelling, so the controls differ from the noun in
    // every row that was touched.
    d.Check(1377, false).Click(IDCANCEL);
  });
  EXPECT_EQ(FrameText(*noun.m_pWord), before);
  // The translation's slot still points at a slot of the source word.
  ASSERT_NE(linkedBefore, nullptr);
  ASSERT_NE(linkedBefore->m_pLink, nullptr);
  // An index of 0 or more means that the linked slot still belongs to the source word. Replacing
  // the slots for the preview and not putting the same ones back would break the link.
  EXPECT_GE(noun.m_pWord->GetSlotIndex(linkedBefore->m_pLink), 0);
}

TEST_F(EnglishNounComplements, ACheckedPrepositionalRowNeedsAPreposition) {
  auto entry = Build(kEnglishGerman, "fear", {{.pos = 1, .translations = {{.text = "Angst"}}}});
  CEditWord& noun = SourceEdit(*entry);
  const std::string before = FrameText(*noun.m_pWord);
  Open(noun, 0, 461, [](DialogPlayer& d) {
    d.Check(1378);
    // No preposition chosen (the list can lose its selection when it is refilled).
    ::SendMessage(GetDlgItem(d.Hwnd(), 1379), CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    // The row is checked but has no preposition, so OK is refused with a message and the dialog
    // stays open until it is cancelled.
    d.ThenMessageBox(IDOK, kSelectPreposition).Click(IDOK);
    EXPECT_TRUE(d.IsOpen());
    d.Click(IDCANCEL);
  });
  EXPECT_EQ(FrameText(*noun.m_pWord), before);
}

TEST_F(EnglishNounComplements, ProperNounNumber) {
  struct Case {
    int stored;
    int checked;
  };
  // Stored 0 and 3 both show as button 1001; 1 and 2 have buttons of their own.
  const Case cases[] = {{1, 1421}, {2, 1000}, {0, 1001}, {3, 1001}};
  auto entry = Build(kEnglishGerman, "Thames", {{.pos = 2, .translations = {{.text = "Themse"}}}});
  CEditWord& proper = SourceEdit(*entry);
  auto& word = static_cast<CProperNoun&>(*proper.m_pWord);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    word.m_Number = c.stored;
    ui.ExpectDialog(522 + kEnglishUi, [&](DialogPlayer& d) {
      EXPECT_EQ(d.Text(0), "English Proper Names");
      EXPECT_TRUE(d.IsChecked(c.checked));
      d.Click(IDCANCEL);
    });
    EXPECT_EQ(static_cast<CEditEnglishProperNoun&>(proper).OpenDialog(nullptr, 0, kEnglishUi, 0),
              kEditUnchanged);
  }
  ui.ExpectDialog(530 + kEnglishUi, [](DialogPlayer& d) {
    EXPECT_TRUE(d.Exists(1376));
    d.Check(1001).Click(IDOK);
  });
  // Starts from 1 so that choosing button 1001 is a real change. The script registered above has
  // not run yet at this point.
  word.m_Number = 1;
  EXPECT_EQ(static_cast<CEditEnglishProperNoun&>(proper).OpenDialog(nullptr, 0, kEnglishUi, 1),
            kEditChanged);
  // Button 1001 is written back as 0, although a stored 3 selects it too.
  EXPECT_EQ(word.m_Number, 0);
}

}  // namespace

namespace {

using namespace englishdialogs;

class EnglishNounTransfer : public EnglishDialogTest {
 protected:
  // The noun is the translation here, so isTarget and extended are both 1, which leads to the
  // transfer template 474.
  int Open(CEditWord& noun, UiDriver::DialogScript script) {
    ui.ExpectDialog(474 + kEnglishUi, std::move(script));
    return static_cast<CEditEnglishNoun&>(noun).OpenDialog(nullptr, 1, kEnglishUi, 1);
  }
  // The code of the translation's slot that stands for source slot i; 0 for none.
  static int LinkedCode(CWord& target, int sourceIndex) {
    // A negative index means that no slot of the translation is linked to this source slot.
    const int index = target.GetLinkedSlotIndex(sourceIndex);
    return index >= 0 ? target.GetSlotCode(index) : 0;
  }
};

TEST_F(EnglishNounTransfer, OneSourceComplementTakesOneRow) {
  auto entry =
      Build(kGermanEnglish, "Angst",
            {{.pos = 1, .complements = {{.role = 2}}, .translations = {{.text = "fear"}}}});
  CEditWord& noun = TargetEdit(*entry);
  EXPECT_EQ(Open(noun,
                 [](DialogPlayer& d) {
                   EXPECT_EQ(d.Text(0), "English Nouns: Transfer From German");
                   EXPECT_EQ(d.Text(1004), "German complements");
                   EXPECT_EQ(d.Text(1000), "German");
                   // Clears whatever rows the dialog has checked by default, so that the steps
                   // below start from a known state.
                   for (const int row : {1377, 1378})
                     if (d.IsChecked(row)) d.Check(row, false);
                   d.Check(1378);
                   // The source has a single complement. Once row 1378 has taken it, nothing is
                   // left for row 1377, which is disabled; the only choice is also selected
                   // already in 1380.
                   EXPECT_FALSE(d.IsEnabled(1377));
                   EXPECT_EQ(d.Selection(1380), 0);
                   d.Choose(1379, "of").Click(IDOK);
                 }),
            kEditChanged);
  CWord& word = *noun.m_pWord;
  // The German complement of role 2 is now answered by a prepositional one, code 16, as in "fear
  // of".
  EXPECT_EQ(LinkedCode(word, 0), 16);
  // The second opening must rebuild row, assignment and preposition from the stored link alone.
  Open(noun, [](DialogPlayer& d) {
    EXPECT_TRUE(d.IsChecked(1378));
    EXPECT_EQ(d.Selection(1380), 0);
    EXPECT_EQ(d.Text(1379), "of");
    d.Click(IDCANCEL);
  });
}

TEST_F(EnglishNounTransfer, TwoRowsOnOneSourceComplementAreRefused) {
  auto entry = Build(kGermanEnglish, "Furcht",
                     {{.pos = 1,
                       .complements = {{.role = 2}, {.role = 16, .type = "", .preposition = "vor"}},
                       .translations = {{.text = "fear"}}}});
  CEditWord& noun = TargetEdit(*entry);
  const std::string before = FrameText(*noun.m_pWord);
  Open(noun, [this](DialogPlayer& d) {
    // 1375 and 1380 choose the source complement for their rows. Both are set to index 1, the one
    // with "vor", so the same complement would be translated twice and OK is refused.
    d.Check(1377).Check(1378).ChooseIndex(1375, 1).ChooseIndex(1380, 1).Choose(1379, "of");
    d.ThenMessageBox(IDOK, kTransferError).Click(IDOK);
    // Now row 1377 takes index 0 and the other row is off, which leaves the complement with "vor"
    // without a partner. This too keeps the dialog open, but with an information box and not an
    // error.
    d.ChooseIndex(1375, 0).Check(1378, false);
    d.ThenMessageBox(IDOK, kUnassigned).Click(IDOK);
    EXPECT_EQ(ui.MessageBoxes().back().type, MB_ICONINFORMATION | MB_OK);
    d.Click(IDCANCEL);
  });
  EXPECT_EQ(FrameText(*noun.m_pWord), before);
}

TEST_F(EnglishNounTransfer, AnAppositionBeforeOtherComplementsKeepsTheRightFrame) {
  auto entry = Build(kGermanEnglish, "Stadt",
                     {{.pos = 1,
                       .complements = {{.role = 0x4000, .type = "n"}, {.role = 2}},
                       .translations = {{.text = "city"}}}});
  CWord& source = entrybuilder::SourceWord(*entry, 0);
  ASSERT_EQ(source.GetSlotCount(), 2);
  // The case depends on the apposition standing first, because only then do list positions and
  // slot indexes differ.
  ASSERT_EQ(source.GetSlotCode(0), 0x4000);
  CEditWord& noun = TargetEdit(*entry);
  EXPECT_EQ(Open(noun,
                 [](DialogPlayer& d) {
                   // The list holds one item, the genitive. Its list position is 0 but its slot
                   // index is 1, and the dialog has to convert between the two.
                   EXPECT_EQ(d.Items(1375).size(), 1u);  // the apposition is not offered
                   d.Check(1378, false).Check(1377);
                   EXPECT_EQ(d.Selection(1375), 0);
                   d.Click(IDOK);
                 }),
            kEditChanged);
  CString parts;
  noun.m_pWord->GetSyntaxPartsText(parts);
  // Source slot 1 must be the one linked. Using the list position as a slot index would have
  // linked the apposition in slot 0.
  EXPECT_EQ(LinkedCode(*noun.m_pWord, 1), 2) << parts.str();
  // Leading brackets aside, the syntax parts have to begin with "nom".
  EXPECT_EQ(parts.str().find("nom"), parts.str().find_first_not_of("[("));
}

}  // namespace

namespace {

using namespace englishdialogs;

// Singular and plural alike (number kind 3) survive a store and a reload, for words with an
// apostrophe too, as a headword and as a translation; the dialog then shows them so.
TEST_F(EnglishNounForms, SingularAndPluralAlikeAreReadBackSo) {
  struct Case {
    int pair;
    const char* headword;
    const char* translation;
    const char* english;  // the noun the dialog edits
  };
  const Case cases[] = {
      {kEnglishGerman, "o'clock", "Uhr", "o'clock"},
      {kEnglishGerman, "rock'n'roll", "Rock'n'Roll", "rock'n'roll"},
      {kEnglishGerman, "fish and chips", "Fisch", "fish and chips"},
      {kEnglishGerman, "sheep", "Schaf", "sheep"},
      {kGermanEnglish, "Uhr", "o'clock", "o'clock"},
      {kGermanEnglish, "Rock'n'Roll", "rock'n'roll", "rock'n'roll"},
      {kGermanEnglish, "Schaf", "sheep", "sheep"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.headword) + " / " + c.translation);
    // The dialog always edits the English noun, which is the translation when German is the source
    // language.
    const int isTarget = c.pair == kGermanEnglish ? 1 : 0;
    auto entry = Build(c.pair, c.headword, {{.pos = 1, .translations = {{.text = c.translation}}}});
    CEditWord& edited = isTarget != 0 ? TargetEdit(*entry) : SourceEdit(*entry);
    EXPECT_EQ(OpenForms(edited, isTarget, 0, 447,
                        [&](DialogPlayer& d) {
                          d.Type(1400, c.english).Type(1399, c.english).Click(IDOK);
                        }),
              kEditChanged);
    // Checked before saving, so that a wrong kind found after the reload can be blamed on storing
    // or reading.
    ASSERT_EQ(static_cast<CNoun&>(*edited.m_pWord).m_Number, 3);
    ASSERT_EQ(entry->SaveInDB(0), 0);

    int result = 0;
    // A second lemma object is read from the dictionary, so the checks below see stored data and
    // not the object edited above. The cast only serves a parameter that is not const.
    auto stored = std::make_unique<CEditLemma>(c.pair, 0, const_cast<char*>(c.headword), &result);
    ASSERT_EQ(result, 0);
    CEditWord& read = isTarget != 0 ? TargetEdit(*stored) : SourceEdit(*stored);
    EXPECT_EQ(static_cast<CNoun&>(*read.m_pWord).m_Number, 3);
    EXPECT_EQ(OpenForms(read, isTarget, 0, 447,
                        [&](DialogPlayer& d) {
                          EXPECT_EQ(d.Text(1400), c.english);
                          EXPECT_EQ(d.Text(1399), c.english);
                          d.Click(IDCANCEL);
                        }),
              kEditUnchanged);
    // Marking the sense as deleted and saving again takes the entry out, so that the next case
    // does not meet it.
    entrybuilder::SenseAt(*stored, 0)->m_EditState = kStateDeleted;
    ASSERT_EQ(stored->SaveInDB(0), 0);
  }
}

// The labels of the two form edits in every template of the noun dialogs, both interfaces.
TEST(EnglishNounTemplates, TheFormEditsAreLabelledOneAndSeveral) {
  for (const unsigned base : {447u, 461u, 474u}) {
    for (const unsigned offset : {0u, 10000u}) {
      SCOPED_TRACE(base + offset);
      const DlgTemplate* d = FindDialogTemplate(WordforgeResources(), base + offset);
      // Ends the test if a template is missing, since d is dereferenced right after.
      ASSERT_NE(d, nullptr);
      std::string before1400, before1399;
      // Starts at 1 because the item before each edit is read as its label. The order matters to
      // the user as well: in a Windows dialog the access key of a label leads to the control that
      // follows it.
      for (std::size_t i = 1; i < d->itemCount; ++i) {
        if (d->items[i].id == 1400) before1400 = d->items[i - 1].text;
        if (d->items[i].id == 1399) before1399 = d->items[i - 1].text;
      }
      // A missing edit leaves its text empty, so it fails here too. The labels are the same in
      // both interfaces.
      EXPECT_EQ(before1400, "On&e");
      EXPECT_EQ(before1399, "Se&veral");
    }
  }
}

}  // namespace
