// The headword and description dialogs, reached through the edit model's openers as the
// entry dialog reaches them, in both interface languages.

#include <string>

#include "editing/dialogopeners.h"
#include "editing/dialogs/descriptiondlg.h"
#include "editing/dialogs/headworddlg.h"
#include "editing/editword.h"
#include "lexicon/words/word.h"
#include "tests/editing/dialogs/dialogstestsupport.h"

namespace dialogstest {
namespace {

// Every test queues a script with ui.ExpectDialog before it calls the opener, because the dialog
// is modal: the script plays the user while the opener is still running. Afterwards the test
// compares the button the opener returned and the text left in the edit model. The test parameter
// is added to the template numbers and to the string ids, and 0 stands for German. Store fills the
// dictionary beforehand, and that decides whether a typed headword counts as one that already
// exists.
constexpr int kEdit = CHeadwordDlg::kHeadwordEdit;
constexpr int kText = CDescriptionDlg::kDescriptionEdit;

class HeadwordDialog : public DialogsTest, public ::testing::WithParamInterface<int> {
 protected:
  int Offset() const { return GetParam(); }
  int Template() const { return CHeadwordDlg::kTemplate + Offset(); }
  // Works for a headword that was never stored too: the entry then simply carries the given text.
  // The constructor takes a writable char*, hence the const_cast on literals.
  std::unique_ptr<CEditLemma> Entry(const char* headword) {
    int result = 0;
    return std::make_unique<CEditLemma>(kGermanEnglish, 0, const_cast<char*>(headword), &result);
  }
  // Reads the expected message from the string resources, so the tests follow the interface
  // language without spelling the text out.
  std::string Message(int base) {
    CString text;
    text.LoadString(static_cast<UINT>(base + Offset()));
    return text.str();
  }
};

TEST_P(HeadwordDialog, ShowsTheHeadwordAndCutsANewOneTo60Characters) {
  Store(kGermanEnglish, "Haus", {{.pos = 1, .translations = {{.text = "house"}}}});
  auto entry = Entry("Haus");
  // 70 characters: 50 a's, five for the two blanks, b, tab and c, then 15 z's. Cutting at 60 keeps
  // five z's, and collapsing the double blank leaves 59 characters. Collapsing first would keep a
  // sixth z, so the expected text also fixes the order of the two steps. A single tab stays as it
  // is.
  const std::string seventy = std::string(50, 'a') + "  b\tc" + std::string(15, 'z');
  ui.ExpectDialog(Template(), [&](DialogPlayer& p) {
    EXPECT_EQ(p.Text(0), Offset() ? "Headword" : "Stichwort");
    EXPECT_EQ(p.Text(kEdit), "Haus");
    p.Type(kEdit, seventy).Click(IDOK);
  });
  EXPECT_EQ(RunHeadwordDialog(nullptr, entry.get(), Template()), IDOK);
  // The first 60 characters, then the white space collapsed.
  EXPECT_EQ(entry->m_pLemma->m_Headword.str(), std::string(50, 'a') + " b\tc" + "zzzzz");
}

TEST_P(HeadwordDialog, RefusesBlanksAndTabsAndPutsTheHeadwordBack) {
  auto entry = Entry("Haus");
  ui.ExpectDialog(Template(), [&](DialogPlayer& p) {
    // The message box opens during Click(IDOK), so its answer has to be queued before the click.
    p.ThenMessageBox(IDOK, Message(438)).Type(kEdit, " \t  \t").Click(IDOK);
    EXPECT_TRUE(p.IsOpen());
    // The refused text is replaced by the entry's headword, and the dialog stays open for another
    // try.
    EXPECT_EQ(p.Text(kEdit), "Haus");
    p.Click(IDCANCEL);
  });
  EXPECT_EQ(RunHeadwordDialog(nullptr, entry.get(), Template()), IDCANCEL);
  EXPECT_EQ(ui.MessageBoxes().back().type, static_cast<UINT>(MB_ICONERROR));
  EXPECT_EQ(entry->m_pLemma->m_Headword, "Haus");
}

TEST_P(HeadwordDialog, AnExistingHeadwordIsTakenOnlyWithYes) {
  // Only Heim is in the dictionary, so typing it into the entry for Haus meets a different entry.
  Store(kGermanEnglish, "Heim", {{.pos = 1, .translations = {{.text = "home"}}}});
  auto entry = Entry("Haus");
  ui.ExpectDialog(Template(), [&](DialogPlayer& p) {
    p.ThenMessageBox(IDNO, Message(440)).Type(kEdit, "Heim").Click(IDOK);
  });
  // Answering No still ends the dialog with IDOK. The return value therefore does not tell whether
  // the headword changed; only m_Headword does.
  EXPECT_EQ(RunHeadwordDialog(nullptr, entry.get(), Template()), IDOK);
  EXPECT_EQ(entry->m_pLemma->m_Headword, "Haus");
  EXPECT_EQ(ui.MessageBoxes().back().type, static_cast<UINT>(MB_ICONERROR | MB_YESNO));

  // The refusal left the entry at Haus, so the same input raises the same question again.
  ui.ExpectDialog(Template(), [&](DialogPlayer& p) {
    p.ThenMessageBox(IDYES, Message(440)).Type(kEdit, "Heim").Click(IDOK);
  });
  EXPECT_EQ(RunHeadwordDialog(nullptr, entry.get(), Template()), IDOK);
  EXPECT_EQ(entry->m_pLemma->m_Headword, "Heim");
}

TEST_P(HeadwordDialog, TheSameHeadwordOrANewOneEndsWithoutAQuestion) {
  Store(kGermanEnglish, "Haus", {{.pos = 1, .translations = {{.text = "house"}}}});
  auto entry = Entry("Haus");
  // The outer blanks are dropped before the comparison. Haus is stored, so without recognising the
  // entry's own headword this would raise the question about an existing one.
  ui.ExpectDialog(Template(), [](DialogPlayer& p) { p.Type(kEdit, "  Haus ").Click(IDOK); });
  EXPECT_EQ(RunHeadwordDialog(nullptr, entry.get(), Template()), IDOK);
  ui.ExpectDialog(Template(), [](DialogPlayer& p) { p.Type(kEdit, "H\xFCtte").Click(IDOK); });
  EXPECT_EQ(RunHeadwordDialog(nullptr, entry.get(), Template()), IDOK);
  // The list covers both runs above, so neither of them may have shown a box.
  EXPECT_TRUE(ui.MessageBoxes().empty());
  EXPECT_EQ(entry->m_pLemma->m_Headword, "H\xFCtte");
}

TEST_P(HeadwordDialog, ARenameBackToTheEntrysOwnHeadwordAsksNothing) {
  Store(kGermanEnglish, "Haus", {{.pos = 1, .translations = {{.text = "house"}}}});
  auto entry = Entry("Haus");
  // This renames the entry in memory only; the dictionary still holds Haus, which the next run
  // finds there.
  ui.ExpectDialog(Template(), [](DialogPlayer& p) { p.Type(kEdit, "Heim").Click(IDOK); });
  EXPECT_EQ(RunHeadwordDialog(nullptr, entry.get(), Template()), IDOK);
  ui.ExpectDialog(Template(), [](DialogPlayer& p) { p.Type(kEdit, "Haus").Click(IDOK); });
  EXPECT_EQ(RunHeadwordDialog(nullptr, entry.get(), Template()), IDOK);
  EXPECT_TRUE(ui.MessageBoxes().empty());
  EXPECT_EQ(entry->m_pLemma->m_Headword, "Haus");
  // Going back to the entry's own headword does not count as overwriting another entry, so nothing
  // is noted here.
  EXPECT_TRUE(entry->m_OverwrittenHeadword.IsEmpty());
}

// A French headword with an aspirated h shows with its mark ("'hache"): OK on it keeps the
// headword, and the mark typed before another h-word is not stored either.
TEST_P(HeadwordDialog, TheMarkOfAFrenchAspiratedHIsNeverStored) {
  constexpr int kFrenchEnglish = 8;
  Store(kFrenchEnglish, "hache", {{.pos = 1, .translations = {{.text = "axe"}}}});
  int result = 0;
  CEditLemma entry(kFrenchEnglish, 0, const_cast<char*>("hache"), &result);
  ui.ExpectDialog(Template(), [](DialogPlayer& p) {
    EXPECT_EQ(p.Text(kEdit), "'hache");
    p.Click(IDOK);
  });
  // Nothing was typed, so the field still held the mark when OK read it; it has to be taken off on
  // the way back.
  EXPECT_EQ(RunHeadwordDialog(nullptr, &entry, Template()), IDOK);
  EXPECT_EQ(entry.m_pLemma->m_Headword, "hache");
  ui.ExpectDialog(Template(), [](DialogPlayer& p) { p.Type(kEdit, "'harpe").Click(IDOK); });
  EXPECT_EQ(RunHeadwordDialog(nullptr, &entry, Template()), IDOK);
  EXPECT_EQ(entry.m_pLemma->m_Headword, "harpe");
}

TEST_P(HeadwordDialog, HelpOpensTheDialogsTopic) {
  auto entry = Entry("Haus");
  ui.ExpectDialog(Template(), [](DialogPlayer& p) {
    p.Click(IDHELP).PressF1();
    EXPECT_EQ(p.LastHelpAnswer(), 1);
    p.Click(IDCANCEL);
  });
  EXPECT_EQ(RunHeadwordDialog(nullptr, entry.get(), Template()), IDCANCEL);
  // One call comes from the Help button and one from F1. ASSERT stops the test before the list is
  // indexed if a call is missing.
  ASSERT_EQ(HtmlHelpCalls().size(), 2u);
  // The help topic follows the MFC rule for dialogs: 0x20000 plus the template number, so each
  // interface language has its own topic.
  EXPECT_EQ(HtmlHelpCalls()[0].data, static_cast<DWORD_PTR>(Template() + 0x20000));
}

INSTANTIATE_TEST_SUITE_P(Interfaces, HeadwordDialog, ::testing::Values(kGerman, kEnglish));

// Every test starts with Haus stored and loaded with one sense, and edits the description of the
// source word behind that sense.
class DescriptionDialog : public DialogsTest, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    DialogsTest::SetUp();
    Store(kGermanEnglish, "Haus", {{.pos = 1, .translations = {{.text = "house"}}}});
    int result = 0;
    // The entry is loaded after Store so that it has a sense; Word() relies on sense 0 being
    // there.
    entry_ = std::make_unique<CEditLemma>(kGermanEnglish, 0, const_cast<char*>("Haus"), &result);
  }
  int Template() const { return CDescriptionDlg::kTemplate + GetParam(); }
  CEditWord* Word() { return entrybuilder::SenseAt(*entry_, 0)->m_pSourceEditWord; }
  // Returns a reference, so a test can plant a text directly in the word, past the limit that the
  // dialog sets for typing.
  CString& Description() { return Word()->m_pWord->m_Description; }

  std::unique_ptr<CEditLemma> entry_;
};

TEST_P(DescriptionDialog, TypingStopsAt2047AndOkCutsAStoredTextTo2048) {
  ui.ExpectDialog(Template(), [](DialogPlayer& p) {
    EXPECT_EQ(p.Text(0), GetParam() ? "Description" : "Beschreibung");
    // Typing stops at the edit control's limit, so the last 953 of the 3000 characters are lost.
    p.Type(kText, std::string(3000, 'x'));
    EXPECT_EQ(p.Text(kText).size(), 2047u);
    p.Click(IDOK);
  });
  EXPECT_EQ(RunDescriptionDialog(nullptr, Word(), Template()), IDOK);
  EXPECT_EQ(Description().GetLength(), 2047);

  // The limit holds for typing only, not for a text the dialog puts in itself. All 3000 characters
  // appear, and OK then keeps 2048, one more than can be typed.
  Description() = CString(std::string(3000, 'y'));
  ui.ExpectDialog(Template(), [](DialogPlayer& p) {
    EXPECT_EQ(p.Text(kText).size(), 3000u);  // a stored text is shown whole
    p.Click(IDOK);
  });
  EXPECT_EQ(RunDescriptionDialog(nullptr, Word(), Template()), IDOK);
  EXPECT_EQ(Description().str(), std::string(2048, 'y'));
}

TEST_P(DescriptionDialog, TakesLinesAndDeleteEmptiesCancelKeeps) {
  Description() = "alt";
  ui.ExpectDialog(Template(),
                  [](DialogPlayer& p) { p.Type(kText, "eins\r\nzwei").Click(IDCANCEL); });
  EXPECT_EQ(RunDescriptionDialog(nullptr, Word(), Template()), IDCANCEL);
  EXPECT_EQ(Description(), "alt");

  ui.ExpectDialog(Template(), [](DialogPlayer& p) {
    EXPECT_EQ(p.Text(kText), "alt");
    // Delete only empties the field. The stored description goes when OK is clicked, so Cancel
    // could still keep it.
    p.Click(CDescriptionDlg::kDelete);
    EXPECT_EQ(p.Text(kText), "");
    EXPECT_TRUE(p.IsOpen());
    p.Click(IDOK);
  });
  EXPECT_EQ(RunDescriptionDialog(nullptr, Word(), Template()), IDOK);
  EXPECT_EQ(Description(), "");
}

TEST_P(DescriptionDialog, WithoutAWordShowsNothingAndStoresNothing) {
  // The opener accepts a null word: the field starts empty, and OK still returns IDOK although the
  // typed text has nowhere to go.
  ui.ExpectDialog(Template(), [](DialogPlayer& p) {
    EXPECT_EQ(p.Text(kText), "");
    p.Type(kText, "verloren").Click(IDOK);
  });
  EXPECT_EQ(RunDescriptionDialog(nullptr, nullptr, Template()), IDOK);
}

TEST_P(DescriptionDialog, TheEditWordOpensItFromItsField) {
  ui.ExpectDialog(Template(), [](DialogPlayer& p) { p.Type(kText, "ein Geb\xE4ude").Click(IDOK); });
  // EditDescription gets the interface language instead of a template number and turns the
  // dialog's result into an edit status: OK with a new text gives kEditChanged, Escape gives
  // kEditUnchanged.
  EXPECT_EQ(Word()->EditDescription(nullptr, 0, GetParam()), kEditChanged);
  EXPECT_EQ(Description(), "ein Geb\xE4ude");
  ui.ExpectDialog(Template(), [](DialogPlayer& p) { p.PressEscape(); });
  EXPECT_EQ(Word()->EditDescription(nullptr, 0, GetParam()), kEditUnchanged);
}

INSTANTIATE_TEST_SUITE_P(Interfaces, DescriptionDialog, ::testing::Values(kGerman, kEnglish));

}  // namespace
}  // namespace dialogstest
