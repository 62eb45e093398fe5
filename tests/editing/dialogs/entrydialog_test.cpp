// The Edit Dictionary Entry dialog over a real dictionary: opening by headword and by entry
// model, moving between fields, the button state, adding and deleting, extended coding,
// the questions before saving, a locked entry, a missing control and failing stores.

#include <gmock/gmock.h>

#include <string>

#include "editing/dialogs/editentrydlg.h"
#include "editing/dialogs/transposdlg.h"
#include "editing/editlemma.h"
#include "editing/entrytextview.h"
#include "editing/messagebox.h"
#include "platform/hostlibs/lexstore/lexstore.h"
#include "tests/editing/dialogs/dialogstestsupport.h"
#include "tests/support/dictionary_rows.h"

namespace dialogstest {
namespace {

using ::testing::HasSubstr;
using D = CEditEntryDlg;

class EntryDialog : public DialogsTest, public ::testing::WithParamInterface<int> {
 protected:
  int Offset() const { return GetParam(); }
  UINT Template() const { return static_cast<UINT>(D::kTemplate + Offset()); }
  std::string Message(int base) const {
    CString text;
    text.LoadString(static_cast<UINT>(base + Offset()));
    return text.str();
  }
  // The message with its insert: the question of 313 and 314 names what it deletes.
  std::string Message(int base, const char* insert) const {
    CString text;
    text.LoadString(static_cast<UINT>(base + Offset()));
    return FormatMessageInsert(text, insert).str();
  }
  std::unique_ptr<D> Dialog(const char* headword, int extended = 0) {
    return std::make_unique<D>(Template(), nullptr, kGermanEnglish, Offset(), CString(headword),
                               CString(""), extended);
  }
  // The house entry: a noun with two translations and a verb with one.
  void StoreHaus() {
    Store(kGermanEnglish, "Haus",
          {{.pos = 1, .translations = {{.text = "house"}, {.text = "home"}}},
           {.pos = 3, .translations = {{.text = "to house"}}}});
  }
  int SensesOf(const char* headword) {
    int result = 0;
    CEditLemma entry(kGermanEnglish, 0, const_cast<char*>(headword), &result);
    return entry.GetSenseCount();
  }
  static WORD DefaultButton(DialogPlayer& p) {
    return LOWORD(static_cast<DWORD>(SendMessage(p.Hwnd(), DM_GETDEFID, 0, 0)));
  }
};

TEST_P(EntryDialog, OpensTheEntryOnTheFirstFieldAndCancelLeavesTheDictionary) {
  StoreHaus();
  const std::string before = IndexOf("Haus");
  auto dlg = Dialog("Haus");
  ui.ExpectDialog(Template(), [&](DialogPlayer& p) {
    const std::string snapshot = p.Snapshot();
    EXPECT_THAT(snapshot, HasSubstr(Offset() ? "dialog \"Edit Dictionary Entry\""
                                             : "dialog \"W\xC3\xB6rterbucheintrag editieren\""));
    EXPECT_THAT(snapshot, HasSubstr(Offset() ? "1 button \"&Save\"" : "1 button \"&Speichern\""));
    EXPECT_FALSE(p.IsVisible(D::kFocusEntry));
    EXPECT_FALSE(p.IsVisible(D::kPlaceholder));
    const HWND control = EntryControl(p, Offset());
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(FieldText(control, 1), "Haus");
    EXPECT_EQ(p.FocusId(), D::kTemplate + Offset());
    // Field 1 is the headword: a field to edit.
    EXPECT_TRUE(p.IsEnabled(D::kEditField));
    EXPECT_FALSE(p.IsEnabled(D::kDeleteDefinition));
    EXPECT_EQ(DefaultButton(p), D::kEditField);
    p.Click(IDCANCEL);
  });
  EXPECT_EQ(dlg->DoModal(), IDCANCEL);
  EXPECT_EQ(IndexOf("Haus"), before);
  EXPECT_EQ(LiveWindowCount(), 0);
}

TEST_P(EntryDialog, ArrowsWrapAroundTheFields) {
  StoreHaus();
  auto dlg = Dialog("Haus");
  ui.ExpectDialog(Template(), [&](DialogPlayer& p) {
    const int id = D::kTemplate + Offset();
    const HWND control = EntryControl(p, Offset());
    const int last = static_cast<int>(Fields(control).size());
    ASSERT_GT(last, 3);
    p.PressKey(id, VK_LEFT);  // from field 1 to the last
    EXPECT_EQ(SendMessage(control, richtext::TX_FIELDATINPUTPOS, 0, 0), 0);
    Notify(p, control, last, richtext::TXN_FIELDCLICKED);
    p.PressKey(id, VK_RIGHT);  // from the last to field 1
    p.PressKey(id, VK_RIGHT);  // field 2: the first sense number
    EXPECT_TRUE(p.IsEnabled(D::kDeleteDefinition));
    p.PressKey(id, VK_LEFT).PressKey(id, VK_LEFT);  // back over 1 to the last
    EXPECT_TRUE(p.IsEnabled(D::kEditField));
    p.Click(IDCANCEL);
  });
  EXPECT_EQ(dlg->DoModal(), IDCANCEL);
}

TEST_P(EntryDialog, ButtonStateFollowsTheKindOfField) {
  StoreHaus();
  auto dlg = Dialog("Haus");
  ui.ExpectDialog(Template(), [&](DialogPlayer& p) {
    const HWND control = EntryControl(p, Offset());
    const int sense = FieldId(control, "1. ");
    const int translation = FieldId(control, "1.1. ");
    ASSERT_GT(sense, 0);
    ASSERT_GT(translation, 0);
    struct Case {
      int field;
      bool editField, deleteDefinition, addTranslation, deleteTranslation;
      int defaultButton;
    };
    const Case cases[] = {
        {sense, false, true, true, false, D::kAddTranslation},
        {translation, false, false, false, true, D::kDeleteTranslation},
        {translation + 1, true, false, false, true, D::kEditField},  // right after it
        {1, true, false, false, false, D::kEditField},
    };
    for (const Case& c : cases) {
      Notify(p, control, c.field, richtext::TXN_FIELDCLICKED);
      EXPECT_EQ(p.IsEnabled(D::kEditField), c.editField) << c.field;
      EXPECT_EQ(p.IsEnabled(D::kDeleteDefinition), c.deleteDefinition) << c.field;
      EXPECT_EQ(p.IsEnabled(D::kAddTranslation), c.addTranslation) << c.field;
      EXPECT_EQ(p.IsEnabled(D::kDeleteTranslation), c.deleteTranslation) << c.field;
      EXPECT_EQ(DefaultButton(p), c.defaultButton) << c.field;
    }
    p.Click(IDCANCEL);
  });
  EXPECT_EQ(dlg->DoModal(), IDCANCEL);
}

TEST_P(EntryDialog, DeleteKeyOnATranslationNumberAsksAndDeletesItThenSaves) {
  StoreHaus();
  auto dlg = Dialog("Haus");
  ui.ExpectDialog(Template(), [&](DialogPlayer& p) {
    const HWND control = EntryControl(p, Offset());
    const int translation = FieldId(control, "1.1. ");
    Notify(p, control, translation, richtext::TXN_FIELDCLICKED);
    p.ThenMessageBox(IDYES, Message(314, "1.1 (house)"))
        .PressKey(D::kTemplate + Offset(), VK_DELETE);
    EXPECT_EQ(FieldId(control, "1.2. "), 0);  // one translation left in sense 1
    p.Click(IDOK);
  });
  EXPECT_EQ(dlg->DoModal(), IDOK);
  int result = 0;
  CEditLemma stored(kGermanEnglish, 0, const_cast<char*>("Haus"), &result);
  EXPECT_EQ(stored.GetSenseCount(), 2);
  int translations = 0;
  for (int i = 0; i < stored.m_Senses.GetSize(); ++i)
    translations += entrybuilder::SenseAt(stored, i)->GetTransferCount();
  EXPECT_EQ(translations, 2);
}

TEST_P(EntryDialog, DeletingTheLastOrAnEarlierSenseSelectsTheRightField) {
  StoreHaus();
  auto dlg = Dialog("Haus");
  ui.ExpectDialog(Template(), [&](DialogPlayer& p) {
    const HWND control = EntryControl(p, Offset());
    const int last = static_cast<int>(Fields(control).size());
    const int second = FieldId(control, "2. ");
    Notify(p, control, second, richtext::TXN_FIELDCLICKED);
    p.ThenMessageBox(IDYES, Message(313, "2 (house)")).Click(D::kDeleteDefinition);
    // Sense 2 was the end of the entry: the new last field is selected.
    const int now = static_cast<int>(Fields(control).size());
    EXPECT_LT(now, last);
    EXPECT_EQ(dlg->GetDefID() & 0xFFFF, static_cast<DWORD>(D::kEditField));
    EXPECT_EQ(FieldId(control, "2. "), 0);
    p.Click(IDCANCEL);
  });
  EXPECT_EQ(dlg->DoModal(), IDCANCEL);

  auto again = Dialog("Haus");
  ui.ExpectDialog(Template(), [&](DialogPlayer& p) {
    const HWND control = EntryControl(p, Offset());
    const int first = FieldId(control, "1. ");
    Notify(p, control, first, richtext::TXN_FIELDCLICKED);
    p.ThenMessageBox(IDNO, Message(313, "1 (house, home)")).Click(D::kDeleteDefinition);
    EXPECT_EQ(FieldId(control, "1. "), first);  // No keeps it
    p.ThenMessageBox(IDYES, Message(313, "1 (house, home)")).Click(D::kDeleteDefinition);
    // The verb is now sense 1, and its number field has the deleted one's id.
    EXPECT_EQ(FieldText(control, first), "1. ");
    EXPECT_TRUE(p.IsEnabled(D::kDeleteDefinition));
    EXPECT_EQ(DefaultButton(p), D::kAddTranslation);
    p.Click(IDOK);
  });
  EXPECT_EQ(again->DoModal(), IDOK);
  EXPECT_EQ(SensesOf("Haus"), 1);
}

TEST_P(EntryDialog, QuestionsBeforeSavingKeepTheDialogOpenUnlessYes) {
  StoreHaus();
  auto dlg = Dialog("Haus");
  ui.ExpectDialog(Template(), [&](DialogPlayer& p) {
    const HWND control = EntryControl(p, Offset());
    // The verb loses its only translation: 452.
    Notify(p, control, FieldId(control, "2.1. "), richtext::TXN_FIELDCLICKED);
    p.ThenMessageBox(IDYES).Click(D::kDeleteTranslation);
    p.ThenMessageBox(IDNO, Message(452)).Click(IDOK);
    EXPECT_TRUE(p.IsOpen());
    // Both senses go: 384.
    Notify(p, control, FieldId(control, "2. "), richtext::TXN_FIELDCLICKED);
    p.ThenMessageBox(IDYES).Click(D::kDeleteDefinition);
    Notify(p, control, FieldId(control, "1. "), richtext::TXN_FIELDCLICKED);
    p.ThenMessageBox(IDYES).Click(D::kDeleteDefinition);
    p.ThenMessageBox(IDNO, Message(384)).Click(IDOK);
    EXPECT_TRUE(p.IsOpen());
    EXPECT_EQ(ui.MessageBoxes().back().type, static_cast<UINT>(MB_ICONERROR | MB_YESNO));
    p.ThenMessageBox(IDYES, Message(384)).Click(IDOK);
  });
  EXPECT_EQ(dlg->DoModal(), IDOK);
  EXPECT_EQ(IndexOf("Haus"), "");
}

TEST_P(EntryDialog, SeveralTranslationsWithoutSubjectAreasAsk318) {
  StoreHaus();
  int result = 0;
  CEditLemma entry(kGermanEnglish, 0, const_cast<char*>("Haus"), &result);
  entrybuilder::SenseAt(entry, 0)->m_EditState = kStateChanged;
  D dlg(Template(), nullptr, kGermanEnglish, Offset(), &entry, 0);
  ui.ExpectDialog(Template(), [&](DialogPlayer& p) {
    p.ThenMessageBox(IDNO, Message(318)).Click(IDOK);
    EXPECT_TRUE(p.IsOpen());
    p.ThenMessageBox(IDYES, Message(318)).Click(IDOK);
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(entry.GetSenseCount(), 2);  // the caller's model is still there
}

TEST_P(EntryDialog, AHandedInModelIsStoredUnderItsOwnHeadwordAndKept) {
  StoreHaus();
  int result = 0;
  CEditLemma entry(kGermanEnglish, 0, const_cast<char*>("Haus"), &result);
  D unchanged(Template(), nullptr, kGermanEnglish, Offset(), &entry, 0);
  ui.ExpectDialog(Template(), [](DialogPlayer& p) { p.Click(IDOK); });
  EXPECT_EQ(unchanged.DoModal(), IDOK);
  EXPECT_EQ(unchanged.GetHeadword(), "Haus");
  EXPECT_EQ(SensesOf("Haus"), 2);
}

TEST_P(EntryDialog, AHandedInModelThatWasRenamedDeletesTheOldEntry) {
  StoreHaus();
  int result = 0;
  CEditLemma entry(kGermanEnglish, 0, const_cast<char*>("Haus"), &result);
  D renamed(Template(), nullptr, kGermanEnglish, Offset(), &entry, 0);
  ui.ExpectDialog(Template(), [&](DialogPlayer& p) {
    Notify(p, EntryControl(p, Offset()), 1, richtext::TXN_FIELDCHOSEN);
    p.ThenMessageBox(IDYES).Click(IDOK);
  });
  ui.ExpectDialog(static_cast<UINT>(489 + Offset()),
                  [](DialogPlayer& p) { p.Type(1415, "Heim").Click(IDOK); });
  EXPECT_EQ(renamed.DoModal(), IDOK);
  EXPECT_EQ(renamed.GetHeadword(), "Heim");
  EXPECT_EQ(IndexOf("Haus"), "");
  EXPECT_EQ(SensesOf("Heim"), 2);
}

TEST_P(EntryDialog, FivePartsOfSpeechDisableAddDefinitionUntilExtendedCoding) {
  Store(kGermanEnglish, "Ende",
        {{.pos = 1, .translations = {{.text = "end"}}},
         {.pos = 2, .translations = {{.text = "End"}}},
         {.pos = 3, .translations = {{.text = "end"}}},
         {.pos = 4, .translations = {{.text = "final"}}},
         {.pos = 5, .translations = {{.text = "finally"}}}});
  auto dlg = Dialog("Ende");
  ui.ExpectDialog(Template(), [&](DialogPlayer& p) {
    EXPECT_FALSE(p.IsEnabled(D::kAddDefinition));
    const HWND control = EntryControl(p, Offset());
    const std::size_t before = Fields(control).size();
    p.Check(D::kExtendedCoding, true);
    EXPECT_TRUE(p.IsEnabled(D::kAddDefinition));
    EXPECT_GE(Fields(control).size(), before);  // rendered again with extended coding
    p.Check(D::kExtendedCoding, false);
    EXPECT_FALSE(p.IsEnabled(D::kAddDefinition));
    p.Click(IDCANCEL);
  });
  EXPECT_EQ(dlg->DoModal(), IDCANCEL);
  EXPECT_EQ(dlg->GetExtended(), 0);
}

TEST_P(EntryDialog, AReflexiveHeadwordOpensItsBaseFormAndSavingDropsTheFullEntry) {
  Store(kGermanEnglish, "waschen", {{.pos = 3, .translations = {{.text = "wash"}}}});
  // An entry stored under the full reflexive headword, as older dictionaries hold them.
  Store(kGermanEnglish, "sich waschen", {{.pos = 5, .translations = {{.text = "washing"}}}});
  ASSERT_NE(IndexOf("sich waschen"), "");
  auto dlg = Dialog("sich waschen");
  // No reflexive verb sense in the base entry: Add Definition opens before the user acts,
  // offering the verb (the plain verb sense does not take it away).
  ui.ExpectDialog(static_cast<UINT>(CTransPosDlg::kTemplate + Offset()), [](DialogPlayer& p) {
    EXPECT_TRUE(p.IsChecked(CTransPosDlg::kVerb));
    EXPECT_TRUE(p.IsEnabled(CTransPosDlg::kVerb));
    EXPECT_EQ(p.Text(CTransPosDlg::kTranslationEdit), "waschen");
    p.Click(IDCANCEL);
  });
  ui.ExpectDialog(Template(), [&](DialogPlayer& p) {
    EXPECT_EQ(FieldText(EntryControl(p, Offset()), 1), "waschen");
    p.Click(IDOK);
  });
  EXPECT_EQ(dlg->DoModal(), IDOK);
  EXPECT_EQ(dlg->GetHeadword(), "waschen");
  EXPECT_EQ(IndexOf("sich waschen"), "");
  EXPECT_EQ(SensesOf("waschen"), 1);
}

TEST_P(EntryDialog, ANewHeadwordOpensAddDefinitionAtOnce) {
  auto dlg = Dialog("Baum");
  ui.ExpectDialog(static_cast<UINT>(CTransPosDlg::kTemplate + Offset()), [](DialogPlayer& p) {
    p.Check(CTransPosDlg::kNoun).Type(CTransPosDlg::kTranslationEdit, "tree").Click(IDOK);
  });
  ui.ExpectDialog(Template(), [&](DialogPlayer& p) {
    const HWND control = EntryControl(p, Offset());
    EXPECT_GT(FieldId(control, "1.1. "), 0);
    p.Click(IDOK);
  });
  EXPECT_EQ(dlg->DoModal(), IDOK);
  EXPECT_EQ(SensesOf("Baum"), 1);
}

TEST_P(EntryDialog, AnEntryLockedByAnotherUserIsNotOpened) {
  StoreHaus();
  OtherUser other;
  LockEntry(other, "Haus");
  auto dlg = Dialog("Haus");
  ui.ExpectMessageBox(IDOK, Message(455));
  EXPECT_EQ(dlg->DoModal(), IDCANCEL);
  EXPECT_EQ(ui.MessageBoxes().back().type, static_cast<UINT>(MB_ICONINFORMATION));
}

// An entry whose load did not read it whole is not opened: its Save would write over what
// the load missed (a damaged sense, or the whole entry taken for new when the read failed
// with an I/O error or met another program's write). The box names the cause, nothing is
// stored and the caller hears that the save was refused. A model the caller loaded so (the
// merge's) is refused at its Save, without a Retry that could not read it again.
TEST_P(EntryDialog, AnEntryNotReadWholeIsNeitherOpenedNorStored) {
  struct Case {
    const char* headword;
    int injected;  // the engine's answer to the read of its index; 0: a damaged record
    int message;
  };
  const Case cases[] = {{"Haus", 0, 745}, {"Baum", LEX_E_IO, 746}, {"Tisch", LEX_BUSY, 747}};
  const std::string user = temp_.Native("user.lxd");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.headword);
    Store(kGermanEnglish, c.headword,
          {{.pos = 1, .translations = {{.text = "house"}}},
           {.pos = 3, .translations = {{.text = "shelter"}}}});
    if (c.injected == 0) {
      ASSERT_EQ(testsupport::DamageTranslation(user, "shelter"), 1);
      ASSERT_EQ(LexAttachDictionary(handle_, 0, user.c_str(), LEX_OPEN_WRITE), 0);
    } else {
      lexstore::FailLemmaReadsForTesting(0, c.headword, c.injected, 1);
    }
    const std::string before = testsupport::DictionaryRows(user);
    auto dlg = Dialog(c.headword);
    ui.ExpectMessageBox(IDOK, Message(c.message));
    EXPECT_EQ(dlg->DoModal(), IDCANCEL);
    lexstore::FailLemmaReadsForTesting(0, nullptr, 0, 0);
    EXPECT_TRUE(dlg->SaveRefused());
    EXPECT_EQ(ui.MessageBoxes().back().type, static_cast<UINT>(MB_ICONERROR));
    EXPECT_EQ(testsupport::DictionaryRows(user), before);
    if (c.injected != 0) continue;

    // The caller's model of the damaged entry: Save is refused once, named.
    int result = -1;
    std::string word = c.headword;
    CEditLemma entry(kGermanEnglish, 0, word.data(), &result);
    ASSERT_EQ(entry.GetSenseCount(), 1);
    D handedIn(Template(), nullptr, kGermanEnglish, Offset(), &entry, 0);
    ui.ExpectDialog(Template(), [&](DialogPlayer& p) {
      p.ThenMessageBox(IDOK, Message(c.message)).Click(IDOK);
    });
    EXPECT_EQ(handedIn.DoModal(), IDCANCEL);
    EXPECT_TRUE(handedIn.SaveRefused());
    EXPECT_EQ(testsupport::DictionaryRows(user), before);
  }
}

// A rename onto a headword whose entry cannot be read whole deletes nothing: the Save would
// delete only the senses it read there, leaving the damaged one behind under the renamed
// entry, and the entry renamed would be deleted under its old headword all the same.
TEST_P(EntryDialog, ARenameOntoAnEntryNotReadWholeIsRefused) {
  StoreHaus();
  Store(kGermanEnglish, "Garten",
        {{.pos = 1, .translations = {{.text = "garden"}}},
         {.pos = 3, .translations = {{.text = "shelter"}}}});
  const std::string user = temp_.Native("user.lxd");
  ASSERT_EQ(testsupport::DamageTranslation(user, "shelter"), 1);
  ASSERT_EQ(LexAttachDictionary(handle_, 0, user.c_str(), LEX_OPEN_WRITE), 0);
  const std::string before = testsupport::DictionaryRows(user);
  auto dlg = Dialog("Haus");
  ui.ExpectDialog(Template(), [&](DialogPlayer& p) {
    Notify(p, EntryControl(p, Offset()), 1, richtext::TXN_FIELDCHOSEN);
    p.ThenMessageBox(IDYES, Message(318)).ThenMessageBox(IDOK, Message(745)).Click(IDOK);
  });
  ui.ExpectDialog(static_cast<UINT>(489 + Offset()), [&](DialogPlayer& p) {
    p.ThenMessageBox(IDYES, Message(440)).Type(1415, "Garten").Click(IDOK);
  });
  EXPECT_EQ(dlg->DoModal(), IDCANCEL);
  EXPECT_TRUE(dlg->SaveRefused());
  EXPECT_EQ(testsupport::DictionaryRows(user), before);
  EXPECT_EQ(SensesOf("Haus"), 2);
}

TEST_P(EntryDialog, WithoutTheControlOnlyCancelAndHelpAct) {
  StoreHaus();
  richtext::FailNextCreationsForTesting(2);
  auto dlg = Dialog("Haus");
  ui.ExpectMessageBox(IDOK, "Could not create TX control: 1002");
  ui.ExpectDialog(Template(), [&](DialogPlayer& p) {
    EXPECT_EQ(EntryControl(p, Offset()), nullptr);
    p.Click(IDOK).Click(D::kDeleteEntry).Click(D::kAddDefinition).Check(D::kExtendedCoding);
    p.Click(IDHELP);
    EXPECT_TRUE(p.IsOpen());
    p.Click(IDCANCEL);
  });
  EXPECT_EQ(dlg->DoModal(), IDCANCEL);
  EXPECT_EQ(ui.MessageBoxes().size(), 1u);
  EXPECT_EQ(HtmlHelpCalls().size(), 1u);
  EXPECT_EQ(SensesOf("Haus"), 2);
}

TEST_P(EntryDialog, OneRefusedCreationIsRetried) {
  StoreHaus();
  richtext::FailNextCreationsForTesting(1);
  auto dlg = Dialog("Haus");
  ui.ExpectDialog(Template(), [&](DialogPlayer& p) {
    EXPECT_NE(EntryControl(p, Offset()), nullptr);
    p.Click(IDCANCEL);
  });
  EXPECT_EQ(dlg->DoModal(), IDCANCEL);
  EXPECT_TRUE(ui.MessageBoxes().empty());
}

TEST_P(EntryDialog, AFailingStoreAsksRetryAndASecondAttemptSucceeds) {
  StoreHaus();
  OtherUser other;
  auto dlg = Dialog("Haus");
  int asked = 0;
  BoxResponder retry(IDRETRY, [&] {
    ++asked;
    other.Release();  // the other user is done before the user retries
  });
  ui.SetResponder(&retry);
  ui.ExpectDialog(Template(), [&](DialogPlayer& p) {
    const HWND control = EntryControl(p, Offset());
    Notify(p, control, FieldId(control, "1.1. "), richtext::TXN_FIELDCLICKED);
    p.ThenMessageBox(IDYES).Click(D::kDeleteTranslation);
    LockEntry(other, "Haus");
    p.Click(IDOK);
  });
  EXPECT_EQ(dlg->DoModal(), IDOK);
  ui.SetResponder(nullptr);
  EXPECT_EQ(asked, 1);
  // The store met the other user's lock: the box says the entry is being edited.
  EXPECT_EQ(ui.MessageBoxes().back().text, Message(455));
  EXPECT_EQ(ui.MessageBoxes().back().type, static_cast<UINT>(MB_ICONERROR | MB_RETRYCANCEL));
}

// What the store left is the caller's to roll back (it ends its transaction only on IDOK).
TEST_P(EntryDialog, CancellingTheRetryEndsWithCancel) {
  StoreHaus();
  OtherUser other;
  auto dlg = Dialog("Haus");
  ui.ExpectDialog(Template(), [&](DialogPlayer& p) {
    const HWND control = EntryControl(p, Offset());
    Notify(p, control, FieldId(control, "1.1. "), richtext::TXN_FIELDCLICKED);
    p.ThenMessageBox(IDYES).Click(D::kDeleteTranslation);
    LockEntry(other, "Haus");
    p.ThenMessageBox(IDRETRY, Message(455)).ThenMessageBox(IDCANCEL, Message(455)).Click(IDOK);
  });
  EXPECT_EQ(dlg->DoModal(), IDCANCEL);
  ASSERT_EQ(ui.MessageBoxes().size(), 3u);
  EXPECT_EQ(ui.MessageBoxes()[1].text, Message(455));
  EXPECT_EQ(dlg->GetHeadword(), "Haus");
}

TEST_P(EntryDialog, DeleteAsksThenSavesTheEmptyEntry) {
  StoreHaus();
  auto dlg = Dialog("Haus");
  ui.ExpectDialog(Template(), [&](DialogPlayer& p) {
    p.ThenMessageBox(IDNO, Message(311)).Click(D::kDeleteEntry);
    EXPECT_TRUE(p.IsOpen());
    p.ThenMessageBox(IDYES, Message(311)).Click(D::kDeleteEntry);
  });
  EXPECT_EQ(dlg->DoModal(), IDOK);
  EXPECT_EQ(IndexOf("Haus"), "");
}

TEST_P(EntryDialog, DoubleClickOnTheHeadwordRenamesTheEntry) {
  StoreHaus();
  auto dlg = Dialog("Haus");
  ui.ExpectDialog(Template(), [&](DialogPlayer& p) {
    const HWND control = EntryControl(p, Offset());
    Notify(p, control, 1, richtext::TXN_FIELDCHOSEN);
    EXPECT_EQ(FieldText(control, 1), "Heim");
    p.ThenMessageBox(IDYES, Message(318)).Click(IDOK);
  });
  ui.ExpectDialog(static_cast<UINT>(489 + Offset()),
                  [](DialogPlayer& p) { p.Type(1415, "Heim").Click(IDOK); });
  EXPECT_EQ(dlg->DoModal(), IDOK);
  EXPECT_EQ(dlg->GetHeadword(), "Heim");
  EXPECT_EQ(IndexOf("Haus"), "");
  EXPECT_EQ(SensesOf("Heim"), 2);
}

// The headword field shows a numbered headword as "Haus <num1>": an untouched OK in the
// headword dialog keeps the stored form, and a display form typed anew is stored as the
// headword it stands for.
TEST_P(EntryDialog, ANumberedHeadwordKeepsItsStoredFormThroughTheHeadwordDialog) {
  Store(kGermanEnglish, "Haus num1", {{.pos = 1, .translations = {{.text = "house"}}}});
  struct Case {
    const char* typed;  // nullptr: OK on the text shown
    const char* stored;
  };
  for (const Case& c : {Case{nullptr, "Haus num1"}, Case{"Hof <num1>", "Hof num1"}}) {
    auto dlg = Dialog("Haus num1");
    ui.ExpectDialog(Template(), [&](DialogPlayer& p) {
      const HWND control = EntryControl(p, Offset());
      EXPECT_EQ(FieldText(control, 1), "Haus <num1>");
      Notify(p, control, 1, richtext::TXN_FIELDCHOSEN);
      p.Click(IDOK);
    });
    ui.ExpectDialog(static_cast<UINT>(489 + Offset()), [&](DialogPlayer& p) {
      EXPECT_EQ(p.Text(1415), "Haus <num1>");
      if (c.typed != nullptr) p.Type(1415, c.typed);
      p.Click(IDOK);
    });
    EXPECT_EQ(dlg->DoModal(), IDOK);
    EXPECT_EQ(dlg->GetHeadword(), c.stored);
    EXPECT_EQ(SensesOf(c.stored), 1) << c.stored;
    EXPECT_EQ(IndexOf("Haus <num1>"), "");
    EXPECT_EQ(IndexOf("Hof <num1>"), "");
  }
  EXPECT_EQ(IndexOf("Haus num1"), "");  // renamed by the second case
}

// Question 440 says the existing entry is overwritten: after Yes, the save leaves the new
// headword with the renamed entry's senses only. Renamed back onto its own headword, the
// entry deletes nothing of another.
TEST_P(EntryDialog, RenamingOntoAnExistingHeadwordReplacesThatEntry) {
  StoreHaus();
  Store(kGermanEnglish, "Garten", {{.pos = 1, .translations = {{.text = "garden"}}}});
  auto dlg = Dialog("Haus");
  ui.ExpectDialog(Template(), [&](DialogPlayer& p) {
    Notify(p, EntryControl(p, Offset()), 1, richtext::TXN_FIELDCHOSEN);
    p.ThenMessageBox(IDYES, Message(318)).Click(IDOK);
  });
  ui.ExpectDialog(static_cast<UINT>(489 + Offset()), [&](DialogPlayer& p) {
    p.ThenMessageBox(IDYES, Message(440)).Type(1415, "Garten").Click(IDOK);
  });
  EXPECT_EQ(dlg->DoModal(), IDOK);
  EXPECT_EQ(IndexOf("Haus"), "");
  int result = 0;
  CEditLemma garten(kGermanEnglish, 0, const_cast<char*>("Garten"), &result);
  ASSERT_EQ(garten.GetSenseCount(), 2);
  std::string translations;
  for (int s = 0; s < 2; ++s) {
    CEditSense* sense = entrybuilder::SenseAt(garten, s);
    for (int t = 0; t < sense->GetTransferCount(); ++t) {
      CString text;
      sense->GetTransfer(t)->getTranslation(text);
      translations += text.str() + ";";
    }
  }
  EXPECT_EQ(translations.find("garden"), std::string::npos) << translations;
  EXPECT_NE(translations.find("house"), std::string::npos) << translations;

  // Away and back: "Haus" asks 440 again; the entry's own stored headword asks nothing.
  auto back = Dialog("Garten");
  Store(kGermanEnglish, "Haus", {{.pos = 1, .translations = {{.text = "building"}}}});
  ui.ExpectDialog(Template(), [&](DialogPlayer& p) {
    const HWND control = EntryControl(p, Offset());
    Notify(p, control, 1, richtext::TXN_FIELDCHOSEN);
    Notify(p, control, 1, richtext::TXN_FIELDCHOSEN);
    p.ThenMessageBox(IDYES, Message(318)).Click(IDOK);
  });
  ui.ExpectDialog(static_cast<UINT>(489 + Offset()), [&](DialogPlayer& p) {
    p.ThenMessageBox(IDYES, Message(440)).Type(1415, "Haus").Click(IDOK);
  });
  ui.ExpectDialog(static_cast<UINT>(489 + Offset()),
                  [&](DialogPlayer& p) { p.Type(1415, "Garten").Click(IDOK); });
  EXPECT_EQ(back->DoModal(), IDOK);
  EXPECT_EQ(ui.MessageBoxes().size(), 4u);  // 318, 318 and 440 twice: none for "Garten"
  EXPECT_EQ(SensesOf("Garten"), 2);
  EXPECT_EQ(SensesOf("Haus"), 1);  // not overwritten: the headword changed again
}

// Editing a translation of the first of two senses of one part of speech keeps that sense
// first once stored.
TEST_P(EntryDialog, AnEditedSenseKeepsItsPlace) {
  Store(kGermanEnglish, "Haus",
        {{.pos = 1, .description = "Geb\xE4ude", .translations = {{.text = "house"}}},
         {.pos = 1, .description = "Familie", .translations = {{.text = "household"}}}});
  auto dlg = Dialog("Haus");
  ui.ExpectDialog(Template(), [&](DialogPlayer& p) {
    const HWND control = EntryControl(p, Offset());
    const int house = FieldId(control, "house");
    ASSERT_GT(house, 0);
    Notify(p, control, house, richtext::TXN_FIELDCHOSEN);
    EXPECT_GT(FieldId(control, "home"), 0);
    p.Click(IDOK);
  });
  ui.ExpectDialog(static_cast<UINT>(432 + Offset()),
                  [](DialogPlayer& p) { p.Type(1449, "home").Click(IDOK); });
  EXPECT_EQ(dlg->DoModal(), IDOK);
  int result = 0;
  CEditLemma stored(kGermanEnglish, 0, const_cast<char*>("Haus"), &result);
  ASSERT_EQ(stored.GetSenseCount(), 2);
  EXPECT_EQ(entrybuilder::SourceWord(stored, 0).m_Description, "Geb\xE4ude");
  CString first;
  entrybuilder::TranslationAt(stored, 0, 0)->getTranslation(first);
  EXPECT_EQ(first, "home");
}

INSTANTIATE_TEST_SUITE_P(Interfaces, EntryDialog, ::testing::Values(kGerman, kEnglish));

}  // namespace
}  // namespace dialogstest
