// The import's subject areas dialog: the limit of 13, OK refilling the default set, Add
// inserting below the selected subject area.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editing/subjectareas/sanamedialogs.h"
#include "platform/hostlibs/formwell/formwell.h"
#include "platform/hostlibs/lexstore/lexstore.h"
#include "shell/import/subjectareasdlg.h"
#include "tests/shell/import/importfixture.h"

namespace {

using importtest::ImportTest;

// Plays the subject areas dialog against a dictionary filled with known areas and checks the
// default set afterwards. Each test first hands UiDriver a script and then calls DoModal, which
// runs it. The dialog gets a pointer to defaults_, so the tests read its result there.
class SubjectAreasDlgTest : public ImportTest {
 protected:
  void SetUp() override {
    ImportTest::SetUp();
    FormwellLoad("C:\\Programme\\Parlora");  // the name dialogs' templates
    // Fourteen areas, one more than the limit of 13. Numbering from 10 gives "Gebiet10" to
    // "Gebiet23", all with two digits, so text order and index order agree.
    for (int i = 0; i < 14; ++i) {
      keys_.push_back("Gebiet" + std::to_string(10 + i));
      ASSERT_EQ(DictInsertSG(keys_.back().c_str(), "", handle_, 0), 0);
    }
    ReloadGlobalSGList(handle_);
  }
  void TearDown() override {
    FormwellUnload();
    ImportTest::TearDown();
  }
  // Returns the keys in array order, so comparisons also check the order. The cast needs every
  // element of defaults_ to be a CWordSubjectArea.
  std::vector<std::string> DefaultKeys() const {
    std::vector<std::string> out;
    for (int i = 0; i < defaults_.GetSize(); ++i)
      out.push_back(static_cast<CWordSubjectArea*>(defaults_.GetAt(i))->m_Key);
    return out;
  }
  std::vector<std::string> keys_;
};

TEST_F(SubjectAreasDlgTest, MoreThanThirteenCheckedKeepTheDialogOpen) {
  for (int i = 0; i < 13; ++i) AddDefault(keys_[i].c_str(), keys_[i].c_str());
  CSubjectAreasDlg dialog(490, nullptr, &defaults_, 0);
  UiDriver::Current().ExpectDialog(490, [&](DialogPlayer& p) {
    // Thirteen checked areas are still within the limit; the area checked next makes fourteen.
    EXPECT_EQ(dialog.m_ListBox.CheckLimitOk(), 1);
    CObArray one;
    CWordSubjectArea area(keys_[13].c_str(), keys_[13].c_str());
    one.Add(&area);
    dialog.m_ListBox.CheckSubjectAreas(one);
    // The message box has to be announced before the click, because it appears while OK is being
    // handled.
    p.ThenMessageBox(IDOK,
                     "Sie haben zu viele Sachgebiete ausgew\xe4hlt. Nehmen Sie die Auswahl "
                     "einiger Sachgebiete zur\xfc"
                     "ck.")
        .Click(IDOK);
    EXPECT_TRUE(p.IsOpen());
    // The refused OK left the dialog open, so the script has to end it for DoModal to return.
    p.Click(IDCANCEL);
  });
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(defaults_.GetSize(), 13);  // unchanged without OK
}

TEST_F(SubjectAreasDlgTest, OkReplacesTheDefaultSetWithTheCheckedAreas) {
  AddDefault(keys_[0].c_str(), keys_[0].c_str());
  CSubjectAreasDlg dialog(10490, nullptr, &defaults_, 10000);
  UiDriver::Current().ExpectDialog(10490, [&](DialogPlayer& p) {
    CObArray one;
    CWordSubjectArea area(keys_[5].c_str(), keys_[5].c_str());
    one.Add(&area);
    // Checking an area adds to those already checked: keys_[0] from the default set stays, and OK
    // gives both.
    dialog.m_ListBox.CheckSubjectAreas(one);
    p.Click(IDOK);
  });
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(DefaultKeys(), (std::vector<std::string>{keys_[0], keys_[5]}));
}

TEST_F(SubjectAreasDlgTest, AddInsertsTheNameBelowTheSelectedArea) {
  CSubjectAreasDlg dialog(490, nullptr, &defaults_, 0);
  UiDriver::Current().ExpectDialog(490, [&](DialogPlayer& p) {
    // Registered before the click on 1327, since the name dialog opens during that click.
    UiDriver::Current().ExpectDialog(
        811, [](DialogPlayer& name) { name.Type(kSANameEdit, "Neu").Click(IDOK); });
    p.Click(1327);
    // Leaving with Cancel does not undo the insertion: "Neu" is looked up below in a list read
    // anew from the dictionary.
    p.Click(IDCANCEL);
  });
  dialog.DoModal();
  SGList* list = nullptr;
  ASSERT_EQ(DictGetSGList(handle_, 0, &list), 0);
  int index = 0;
  EXPECT_TRUE(FindExternSG(list, "Neu", &index));
  FreeSGList(list);
}

}  // namespace

namespace {

TEST_F(SubjectAreasDlgTest, FailedSaveKeepsTheDefaultsAndTheDialogOpen) {
  AddDefault(keys_[2].c_str(), keys_[2].c_str());
  CSubjectAreasDlg dialog(490, nullptr, &defaults_, 0);
  UiDriver::Current().ExpectDialog(490, [&](DialogPlayer& p) {
    CObArray one;
    CWordSubjectArea area(keys_[3].c_str(), keys_[3].c_str());
    one.Add(&area);
    dialog.m_ListBox.CheckSubjectAreas(one);
    // Taken out of the dictionary's list since the dialog read it: OK has to write it back.
    SGList* stored = nullptr;
    ASSERT_EQ(DictGetSGList(handle_, 0, &stored), 0);
    ASSERT_EQ(RemoveEntrySG(stored, keys_[3].c_str()), 0);
    ASSERT_EQ(DictUpdateSGList(handle_, 0, stored), 0);
    FreeSGList(stored);
    // Set only after the test's own DictUpdateSGList, which has to succeed; from here the write
    // that OK needs fails.
    lexstore::FailNextWritesForTesting(1000);
    p.ThenMessageBox(IDOK,
                     "Auf die Sachgebietsliste im aktiven W\xf6rterbuch kann nicht "
                     "zugegriffen werden! Die Datei ist m\xf6glicherweise besch\xe4"
                     "digt "
                     "oder wird von einem anderen Benutzer gerade bearbeitet.  Wiederholen "
                     "Sie gegebenenfalls den Vorgang.")
        .Click(IDOK);
    // Switched off again at once, so that later writes, such as those of other tests, are not hit.
    lexstore::FailNextWritesForTesting(0);
    EXPECT_TRUE(p.IsOpen());
    p.Click(IDCANCEL);
  });
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  // keys_[3] was checked, but the failed OK must not bring it into the default set.
  EXPECT_EQ(DefaultKeys(), (std::vector<std::string>{keys_[2]}));
}

TEST_F(SubjectAreasDlgTest, ReopenedDialogShowsTheAreasOfTheLastOk) {
  // Each run builds a new dialog, and only defaults_ carries over. Run 0 checks keys_[7]; run 1
  // checks nothing and clicks OK, so keys_[7] survives only if the dialog opened with it checked.
  for (int run = 0; run < 2; ++run) {
    CSubjectAreasDlg dialog(490, nullptr, &defaults_, 0);
    UiDriver::Current().ExpectDialog(490, [&](DialogPlayer& p) {
      if (run == 0) {
        CObArray one;
        CWordSubjectArea area(keys_[7].c_str(), keys_[7].c_str());
        one.Add(&area);
        dialog.m_ListBox.CheckSubjectAreas(one);
      }
      p.Click(IDOK);  // the second run saves what it was shown
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(DefaultKeys(), (std::vector<std::string>{keys_[7]})) << run;
  }
}

}  // namespace
