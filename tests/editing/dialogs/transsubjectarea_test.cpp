// The translation and subject areas dialog over a real dictionary with subject areas in
// the system and the active dictionary, Formwell32 loaded for the name dialog of Move; run
// as the sense view runs it for Add Translation and for a translation's fields.

#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "editing/dialogopeners.h"
#include "editing/dialogs/transsubjectareadlg.h"
#include "editing/editlemma.h"
#include "editing/editsense.h"
#include "editing/edittstruct.h"
#include "lexicon/entries/sense.h"
#include "lexicon/entries/tstruct.h"
#include "lexicon/words/word.h"
#include "platform/hostlibs/formwell/formwell.h"
#include "tests/editing/dialogs/dialogstestsupport.h"
#include "tests/platform/hostlibs/lexstore_child.h"

namespace dialogstest {
namespace {

using S = CTransSubjectAreaDlg;

struct Area {
  const char* key;
  const char* parent;
};

class TransSubjectAreaDialog : public DialogsTest, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    DialogsTest::SetUp();
    FormwellLoad("C:\\Programme\\Parlora");
    PutAreas(63, {{"Technik", "1root"}, {"Elektro", "Technik"}, {"Medizin", "1root"}});
    PutAreas(0, {{"Eigenes", "1root"}});
  }
  void TearDown() override {
    FormwellUnload();
    lexstore::FailNextWritesForTesting(0);
    DialogsTest::TearDown();
  }
  int Offset() const { return GetParam(); }
  int Template() const { return S::kTemplate + Offset(); }
  std::string Message(int base) const {
    CString text;
    text.LoadString(static_cast<UINT>(base + Offset()));
    return text.str();
  }
  void PutAreas(int dict, const std::vector<Area>& areas) {
    std::unique_ptr<SGList, CSubjectAreaListBox::FreeList> list(
        CreateSGList(static_cast<int>(areas.size())));
    for (std::size_t i = 0; i < areas.size(); ++i) {
      SGRecord& r = list->records[i];
      std::snprintf(r.parent, sizeof r.parent, "%s", areas[i].parent);
      std::snprintf(r.key, sizeof r.key, "%s", areas[i].key);
      std::snprintf(r.names[0], sizeof r.names[0], "%s", areas[i].key);
      std::snprintf(r.names[1], sizeof r.names[1], "%s", areas[i].key);
    }
    ASSERT_EQ(DictUpdateSGList(handle_, dict, list.get()), 0);
  }
  std::vector<std::string> ActiveAreas() {
    SGList* read = nullptr;
    DictGetSGList(handle_, 0, &read);
    std::unique_ptr<SGList, CSubjectAreaListBox::FreeList> list(read);
    std::vector<std::string> out;
    for (int i = 0; list && i < list->count; ++i) out.emplace_back(list->records[i].key);
    return out;
  }
  std::unique_ptr<CEditLemma> Entry(int pair, const char* headword) {
    int result = 0;
    return std::make_unique<CEditLemma>(pair, 0, const_cast<char*>(headword), &result);
  }
  static std::vector<std::string> Keys(CEditTStruct* translation) {
    std::vector<std::string> out;
    for (int i = 0; i < translation->GetSubjectAreaCount(); ++i) {
      CString key;
      translation->GetSubjectArea(key, i);
      out.push_back(key.str());
    }
    return out;
  }
  // Flips the check of the tree's row whose name is `name` (select, then Space).
  static void CheckArea(DialogPlayer& p, const std::string& name) {
    const HWND tree = GetDlgItem(p.Hwnd(), S::kTree);
    const int rows = static_cast<int>(SendMessage(tree, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < rows; ++i) {
      const auto* row =
          reinterpret_cast<const SARowRecord*>(SendMessage(tree, LB_GETITEMDATA, i, 0));
      if (name == row->record.key) {
        p.ChooseIndex(S::kTree, i).PressChar(S::kTree, ' ');
        return;
      }
    }
    ADD_FAILURE() << "no row " << name;
  }
};

TEST_P(TransSubjectAreaDialog, AddsATranslationWithRegionAndSubjectAreas) {
  Store(kGermanEnglish, "Haus", {{.pos = 1, .translations = {{.text = "house"}}}});
  auto entry = Entry(kGermanEnglish, "Haus");
  CEditSense* sense = entrybuilder::SenseAt(*entry, 0);
  ui.ExpectDialog(Template(), [&](DialogPlayer& p) {
    EXPECT_EQ(p.Text(0), Offset() ? "Translation And Subject Areas"
                                  : "\xDC"
                                    "bersetzung und Sachgebiete");
    EXPECT_EQ(p.Text(S::kTranslationEdit), "");
    const std::vector<std::string> regions = p.Items(S::kRegionCombo);
    ASSERT_EQ(regions.size(), 3u);
    EXPECT_EQ(regions[1], Offset() ? "British English" : "Britisches Englisch");
    EXPECT_EQ(p.Selection(S::kRegionCombo), 0);
    CheckArea(p, "Technik");
    p.Type(S::kTranslationEdit, std::string(80, 'd')).ChooseIndex(S::kRegionCombo, 2);
    p.Click(IDOK);
  });
  sense->OpenTransferDialog(nullptr, Offset());
  ASSERT_EQ(sense->GetTransferCount(), 2);
  CEditTStruct* added = sense->GetCurrentTransfer();
  ASSERT_NE(added, nullptr);
  CString text;
  EXPECT_EQ(added->getTranslation(text).str(), std::string(80, 'd'));
  EXPECT_EQ(added->GetRegion(), 2);
  EXPECT_EQ(Keys(added), std::vector<std::string>{"Technik"});
  // The checked subject area and what it hangs under reached the active dictionary's list.
  const std::vector<std::string> active = ActiveAreas();
  EXPECT_NE(std::find(active.begin(), active.end(), "Technik"), active.end());
}

TEST_P(TransSubjectAreaDialog, EditingKeepsAnUnchangedTextAndTakesRegionAndAreas) {
  Store(kGermanEnglish, "Haus",
        {{.pos = 1, .translations = {{.text = "house", .areas = "Medizin", .region = 1}}}});
  auto entry = Entry(kGermanEnglish, "Haus");
  CEditSense* sense = entrybuilder::SenseAt(*entry, 0);
  CEditTStruct* translation = sense->GetTransfer(0);
  sense->SetCurrentTransfer(translation);
  ui.ExpectDialog(Template(), [&](DialogPlayer& p) {
    EXPECT_EQ(p.Text(S::kTranslationEdit), "house");
    EXPECT_EQ(p.Selection(S::kRegionCombo), 1);
    CheckArea(p, "Medizin");  // off
    CheckArea(p, "Eigenes");  // on
    p.ChooseIndex(S::kRegionCombo, 0).Click(IDOK);
  });
  EXPECT_EQ(RunTranslationDialog(nullptr, sense, Template(), Offset()), IDOK);
  EXPECT_EQ(translation->m_EditState, kStateLoaded);  // the text was not set again
  EXPECT_EQ(translation->GetRegion(), 0);
  EXPECT_EQ(Keys(translation), std::vector<std::string>{"Eigenes"});
  EXPECT_EQ(sense->GetCurrentTransfer(), nullptr);
}

TEST_P(TransSubjectAreaDialog, ATextLongerThan80IsRefusedAndAnEmptyOneToo) {
  const std::string long81(81, 'l');
  Store(kGermanFrench, "Haus", {{.pos = 1, .translations = {{.text = long81.c_str()}}}});
  auto entry = Entry(kGermanFrench, "Haus");
  CEditSense* sense = entrybuilder::SenseAt(*entry, 0);
  sense->SetCurrentTransfer(sense->GetTransfer(0));
  ui.ExpectDialog(Template(), [&](DialogPlayer& p) {
    EXPECT_EQ(p.Items(S::kRegionCombo), std::vector<std::string>{""});  // no English side
    EXPECT_EQ(p.Text(S::kTranslationEdit), long81);  // a stored text is shown whole
    p.ThenMessageBox(IDOK, Message(722)).Click(IDOK);
    EXPECT_TRUE(p.IsOpen());
    p.ThenMessageBox(IDOK, Message(323)).Type(S::kTranslationEdit, " \t").Click(IDOK);
    EXPECT_TRUE(p.IsOpen());
    p.Type(S::kTranslationEdit, "s'abriter").Click(IDOK);
  });
  EXPECT_EQ(RunTranslationDialog(nullptr, sense, Template(), Offset()), IDOK);
  CString text;
  EXPECT_EQ(sense->GetTransfer(0)->getTranslation(text), "se abriter");
  EXPECT_EQ(sense->GetTransfer(0)->GetRegion(), 0);
}

TEST_P(TransSubjectAreaDialog, RemoveAndMoveReportTheTreesResults) {
  Store(kGermanEnglish, "Haus", {{.pos = 1, .translations = {{.text = "house"}}}});
  auto entry = Entry(kGermanEnglish, "Haus");
  CEditSense* sense = entrybuilder::SenseAt(*entry, 0);
  const UINT nameDialog = Offset() ? 824 : 823;
  ui.ExpectDialog(Template(), [&](DialogPlayer& p) {
    // The root row is selected at opening: it cannot go.
    p.ThenMessageBox(IDOK, Message(328)).Click(S::kRemove);
    EXPECT_EQ(ui.MessageBoxes().back().type, static_cast<UINT>(MB_ICONERROR));
    // The name dialog comes first, then the message about its answer.
    ui.ExpectDialog(nameDialog, [](DialogPlayer& n) { n.Click(IDCANCEL); });
    p.Click(S::kMove);  // cancelled: nothing
    ui.ExpectDialog(nameDialog, [](DialogPlayer& n) { n.Click(IDOK); });
    ui.ExpectMessageBox(IDOK, Message(334));  // an empty name
    p.Click(S::kMove);
    CheckArea(p, "Eigenes");
    ui.ExpectDialog(nameDialog, [](DialogPlayer& n) { n.Type(1629, "Nirgends").Click(IDOK); });
    ui.ExpectMessageBox(IDOK, Message(319));  // no such target
    p.Click(S::kMove);
    p.Click(IDCANCEL);
  });
  EXPECT_EQ(RunTranslationDialog(nullptr, sense, Template(), Offset()), IDCANCEL);
  EXPECT_EQ(sense->GetTransferCount(), 1);
}

TEST_P(TransSubjectAreaDialog, AListThatCannotBeWrittenKeepsTheTranslationAndTheDialog) {
  Store(kGermanEnglish, "Haus",
        {{.pos = 1, .translations = {{.text = "house", .areas = "Medizin"}}}});
  auto entry = Entry(kGermanEnglish, "Haus");
  CEditSense* sense = entrybuilder::SenseAt(*entry, 0);
  CEditTStruct* translation = sense->GetTransfer(0);
  sense->SetCurrentTransfer(translation);
  ui.ExpectDialog(Template(), [&](DialogPlayer& p) {
    CheckArea(p, "Technik");
    p.Type(S::kTranslationEdit, "home");
    lexstore::FailNextWritesForTesting(1);
    p.ThenMessageBox(IDOK, Message(330)).Click(IDOK);
    EXPECT_TRUE(p.IsOpen());
    p.Click(IDCANCEL);
  });
  EXPECT_EQ(RunTranslationDialog(nullptr, sense, Template(), Offset()), IDCANCEL);
  CString text;
  EXPECT_EQ(translation->getTranslation(text), "house");
  EXPECT_EQ(Keys(translation), std::vector<std::string>{"Medizin"});
}

// The translation's field holds 100 characters of subject areas and region: a set that
// would be stored cut is refused with 433 like too many, up to the exact limit; what is
// taken is stored whole and read back so.
TEST_P(TransSubjectAreaDialog, AreasThatTheFieldCannotHoldAreRefused) {
  // Thirteen keys of 12 characters; six take 6 * 12 + 5 * 5 = 97 characters, with the
  // British region 2 + 2 + 97 + 1 = 102.
  std::vector<Area> areas;
  std::vector<std::string> keys;
  for (int i = 1; i <= 13; ++i)
    keys.push_back("Sachgebiet" + std::string(i < 10 ? "0" : "") + std::to_string(i));
  for (const std::string& key : keys) areas.push_back({key.c_str(), "1root"});
  PutAreas(0, areas);
  Store(kGermanEnglish, "Haus", {{.pos = 1, .translations = {{.text = "house"}}}});
  auto entry = Entry(kGermanEnglish, "Haus");
  CEditSense* sense = entrybuilder::SenseAt(*entry, 0);
  sense->SetCurrentTransfer(sense->GetTransfer(0));
  ui.ExpectDialog(Template(), [&](DialogPlayer& p) {
    for (const std::string& key : keys) CheckArea(p, key);
    p.ThenMessageBox(IDOK, Message(433)).Click(IDOK);
    EXPECT_TRUE(p.IsOpen());
    for (std::size_t i = 6; i < keys.size(); ++i) CheckArea(p, keys[i]);
    p.ChooseIndex(S::kRegionCombo, 1).ThenMessageBox(IDOK, Message(433)).Click(IDOK);
    EXPECT_TRUE(p.IsOpen());
    p.ChooseIndex(S::kRegionCombo, 0).Click(IDOK);
  });
  EXPECT_EQ(RunTranslationDialog(nullptr, sense, Template(), Offset()), IDOK);
  ASSERT_EQ(entry->SaveInDB(0), 0);

  const std::vector<std::string> six(keys.begin(), keys.begin() + 6);
  auto stored = Entry(kGermanEnglish, "Haus");
  EXPECT_EQ(Keys(entrybuilder::TranslationAt(*stored, 0, 0)), six);
}

// The sense's line is the union of its translations' lists: it keeps every area, well past
// the 100 characters of one list, and a union the source's field cannot hold is refused
// with 433 as one list is.
TEST_P(TransSubjectAreaDialog, TheSensesLineKeepsTheUnionOfItsTranslationsAreas) {
  std::vector<Area> areas;
  std::vector<std::string> keys;
  for (int i = 1; i <= 18; ++i)
    keys.push_back("Sachgebiet" + std::string(i < 10 ? "0" : "") + std::to_string(i));
  for (const std::string& key : keys) areas.push_back({key.c_str(), "1root"});
  PutAreas(0, areas);
  Store(kGermanEnglish, "Haus",
        {{.pos = 1, .translations = {{.text = "house"}, {.text = "building"}, {.text = "home"}}}});
  auto entry = Entry(kGermanEnglish, "Haus");
  CEditSense* sense = entrybuilder::SenseAt(*entry, 0);
  // Six keys each: 97 characters, within one translation's list.
  const auto choose = [&](int translation, int from, int to, bool refusedFirst, int keep) {
    sense->SetCurrentTransfer(sense->GetTransfer(translation));
    ui.ExpectDialog(Template(), [&](DialogPlayer& p) {
      for (int i = from; i < to; ++i) CheckArea(p, keys[i]);
      if (refusedFirst) {
        p.ThenMessageBox(IDOK, Message(433)).Click(IDOK);
        EXPECT_TRUE(p.IsOpen());
        for (int i = from + keep; i < to; ++i) CheckArea(p, keys[i]);
      }
      p.Click(IDOK);
    });
    EXPECT_EQ(RunTranslationDialog(nullptr, sense, Template(), Offset()), IDOK);
  };
  choose(0, 0, 6, false, 6);
  choose(1, 6, 12, false, 6);
  // Eighteen keys would take 3 + 18 * 12 + 17 + 1 = 237 characters of the source's field;
  // fifteen take 198.
  choose(2, 12, 18, true, 3);
  ASSERT_EQ(entry->SaveInDB(0), 0);

  auto stored = Entry(kGermanEnglish, "Haus");
  const CWord* word = entrybuilder::SenseAt(*stored, 0)->m_pSense->m_pWord;
  std::vector<std::string> line;
  for (int i = 0; i < word->m_SubjectAreas.GetSize(); ++i)
    line.emplace_back(static_cast<const CWordSubjectArea*>(word->m_SubjectAreas[i])->m_Key);
  std::sort(line.begin(), line.end());
  EXPECT_EQ(line, std::vector<std::string>(keys.begin(), keys.begin() + 15));
}

// Runs in a child process: another user's program creates the subject area "Kunst" in the
// folder's user dictionary and reports what came of it in the file "done".
TEST(TransSubjectAreaChild, DISABLED_CreateArea) {
  const char* folder = std::getenv("LEXSTORE_CHILD_FOLDER");
  if (folder == nullptr) GTEST_SKIP();
  long h = 0;
  ASSERT_EQ(LexOpenSession(folder, &h), 0);
  const int created = DictInsertSG("Kunst", "", h, 0);
  LexCloseSession(h);
  std::ofstream(std::filesystem::path(folder) / "done") << created;
}

// An open entry dialog keeps its transaction: a translation's OK that adds no subject area
// to the dictionary writes nothing, and another process creates an area meanwhile at once;
// one that adds an area writes it beside the other process's, which stays.
TEST_P(TransSubjectAreaDialog, AnOpenEntryKeepsNobodyOutAndOtherUsersAreasStay) {
  Store(kGermanEnglish, "Haus",
        {{.pos = 1, .translations = {{.text = "house", .areas = "Eigenes"}}}});
  ASSERT_EQ(DictBeginTransaction(handle_, 0), 0);
  auto entry = Entry(kGermanEnglish, "Haus");
  CEditSense* sense = entrybuilder::SenseAt(*entry, 0);
  CEditTStruct* translation = sense->GetTransfer(0);
  const auto otherUserCreatesAnArea = [&] {
    const std::filesystem::path folder(temp_.Native(""));
    std::filesystem::remove(folder / "done");
    const pid_t child =
        lexstore_test::StartChild(folder, "TransSubjectAreaChild.DISABLED_CreateArea");
    if (child <= 0) return std::string("not started");
    const bool done = lexstore_test::AwaitFile(folder / "done", child);
    if (!done) ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    std::string answer = "no answer";
    if (done) std::ifstream(folder / "done") >> answer;
    return answer;
  };

  sense->SetCurrentTransfer(translation);
  ui.ExpectDialog(Template(),
                  [&](DialogPlayer& p) { p.Type(S::kTranslationEdit, "home").Click(IDOK); });
  EXPECT_EQ(RunTranslationDialog(nullptr, sense, Template(), Offset()), IDOK);
  EXPECT_EQ(otherUserCreatesAnArea(), "0");

  sense->SetCurrentTransfer(translation);
  ui.ExpectDialog(Template(), [&](DialogPlayer& p) {
    CheckArea(p, "Technik");
    p.Click(IDOK);
  });
  EXPECT_EQ(RunTranslationDialog(nullptr, sense, Template(), Offset()), IDOK);
  ASSERT_EQ(entry->SaveInDB(0), 0);
  ASSERT_EQ(DictEndTransaction(handle_, 0), 0);
  std::vector<std::string> active = ActiveAreas();
  std::sort(active.begin(), active.end());
  EXPECT_EQ(active, (std::vector<std::string>{"Eigenes", "Kunst", "Technik"}));
  auto stored = Entry(kGermanEnglish, "Haus");
  EXPECT_EQ(Keys(entrybuilder::TranslationAt(*stored, 0, 0)),
            (std::vector<std::string>{"Eigenes", "Technik"}));
}

INSTANTIATE_TEST_SUITE_P(Interfaces, TransSubjectAreaDialog, ::testing::Values(kGerman, kEnglish));

}  // namespace
}  // namespace dialogstest
