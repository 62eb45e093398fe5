// The automatic merge commits each headword without syncing the active dictionary's log and
// makes the dictionary durable again however the walk ends: completed, stopped by the host
// between headwords, with a store given up, or with the final checkpoint refused (reported).
// A counting file layer under the engine shows the syncs; the person is the UiDriver.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "platform/classlib/cwnd.h"
#include "platform/classlib/msgbox.h"
#include "platform/classlib/uidriver.h"
#include "platform/win/codepage.h"
#include "shell/merge/mergedlg.h"
#include "shell/merge/mergeentrydlg.h"
#include "shell/merge/mergeexports.h"
#include "tests/platform/hostlibs/synccounter.h"
#include "tests/shell/exportfixture.h"

namespace merge_durability_test {

using namespace exportfixture;

constexpr int kScratch = 5;
constexpr int kHeadwords = 30;

std::string Ansi(const char* utf8) { return win::Utf8ToCp1252(utf8); }
const std::string kCompleted = Ansi("Das Zusammenführen ist beendet.");
const std::string kStoreFailed = "Fehler beim Speichern des Eintrags";
const std::string kContinueLater =
    Ansi("Das Zusammenführen wurde abgebrochen. Möchten Sie später fortfahren?");

std::string Word(int i) { return "Wort" + std::to_string(100 + i); }

// The host's hook: stops the walk before the headword at g_stopAt; runs g_atFirst once the
// first headword is done.
long g_stopAt = -1;
void (*g_atFirst)() = nullptr;
int Hook(long done, long) {
  if (done == 1 && g_atFirst != nullptr) g_atFirst();
  return done == g_stopAt ? 1 : 0;
}

// A reader of the active dictionary that keeps the snapshot it began with: the log written
// after it cannot be checkpointed whole while it lasts.
sqlite3* g_reader = nullptr;
std::string g_activePath;
void BeginReading() {
  ASSERT_EQ(sqlite3_open_v2(g_activePath.c_str(), &g_reader, SQLITE_OPEN_READONLY, nullptr),
            SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(g_reader, "BEGIN; SELECT count(*) FROM sqlite_master;", nullptr, nullptr,
                         nullptr),
            SQLITE_OK);
}

class MergeDurability : public ExportTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(counting_.Registered());
    ExportTest::SetUp();
    UiDriver::Current().Reset();
    g_stopAt = -1;
    g_atFirst = nullptr;
    g_activePath = temp_.Native("user.lxd");
    SetMergeProgressHook(&Hook);
    const std::string path = temp_.Native("source.lxd");
    ASSERT_EQ(DictCreateDB(handle_, path.c_str(), GetWhichDB()), 0);
    ASSERT_EQ(LexAttachDictionary(handle_, kScratch, path.c_str(), LEX_OPEN_WRITE), 0);
    for (int i = 0; i < kHeadwords; ++i) Store(kScratch, Word(i).c_str(), kNoun, {"word"});
    ASSERT_EQ(DictCloseDBEx(handle_, kScratch), 0);
    source_ = path;
  }
  void TearDown() override {
    SetMergeProgressHook(nullptr);
    lexstore::FailNextWritesForTesting(0);
    if (g_reader != nullptr) sqlite3_close(g_reader);
    g_reader = nullptr;
    UiDriver::Current().VerifyDone();
    ExportTest::TearDown();
  }

  struct Box {
    int answer;
    std::string text;
  };
  // Runs the automatic merge (take the source), answering the boxes in order; answers the
  // syncs of logs it made and keeps what the merge dialog reports.
  int Merge(const std::vector<Box>& boxes) {
    UiDriver::Current().ExpectDialog(CMergeDlg::kTemplate, [this](DialogPlayer& p) {
      auto* dialog = dynamic_cast<CMergeDlg*>(CWnd::FromHandlePermanent(p.Hwnd()));
      ASSERT_NE(dialog, nullptr);
      p.Type(CMergeDlg::kSourceEdit, source_).Check(CMergeDlg::kNoEntries).Click(IDOK);
      skipped_ = dialog->SkippedHeadwords();
      durabilityFailed_ = dialog->DurabilityFailed();
    });
    for (const Box& box : boxes) UiDriver::Current().ExpectMessageBox(box.answer, box.text);
    const int before = counting_.WalSyncs();
    EXPECT_EQ(StartMergeDlg(Handle(), nullptr), 0);
    return counting_.WalSyncs() - before;
  }

  // Whether a commit of the active dictionary syncs its log again.
  bool CommitsSync() {
    const int before = counting_.WalSyncs();
    Store(kActive, "danach", kNoun, {"after"});
    return counting_.WalSyncs() > before;
  }

  int Stored() {
    int count = 0;
    DictGetEntryCount(handle_, kActive, "3", &count);
    return count;
  }

  lexstore_test::SyncCountingVfs counting_;  // before the fixture opens any dictionary
  std::string source_;
  std::vector<SkippedHeadword> skipped_;
  bool durabilityFailed_ = false;
};

TEST_F(MergeDurability, TheWalkSyncsOnlyAtItsEndAndCommitsSyncAgainAfterwards) {
  const int syncs = Merge({{IDOK, kCompleted}});
  EXPECT_LT(syncs, kHeadwords / 2) << "no sync per headword";
  EXPECT_GE(syncs, 1) << "the end of the walk synced the log";
  EXPECT_EQ(Stored(), kHeadwords);
  EXPECT_TRUE(skipped_.empty());
  EXPECT_FALSE(durabilityFailed_);
  EXPECT_TRUE(CommitsSync());
}

TEST_F(MergeDurability, StoppedBetweenHeadwordsTheDictionaryIsDurableAgain) {
  g_stopAt = 10;
  Merge({{IDNO, kContinueLater}});
  EXPECT_EQ(Stored(), 10);
  EXPECT_FALSE(durabilityFailed_);
  EXPECT_TRUE(CommitsSync());
}

TEST_F(MergeDurability, AStoreGivenUpIsListedAndTheDictionaryIsDurableAgain) {
  lexstore::FailNextWritesForTesting(1);
  Merge({{IDCANCEL, kStoreFailed}, {IDOK, kCompleted}});
  EXPECT_EQ(skipped_, (std::vector<SkippedHeadword>{
                          {CString(Word(0).c_str()), SkippedHeadword::Reason::StoreGivenUp}}));
  EXPECT_EQ(Stored(), kHeadwords - 1);
  EXPECT_TRUE(CommitsSync());
}

// Another reader keeps the log from being checkpointed whole: the merged entries are
// committed and their log is synced in its place, so they are safe from a power cut and
// the merge has not failed.
TEST_F(MergeDurability, ABusyFinalCheckpointSyncsTheLogAndIsNoFailure) {
  g_atFirst = &BeginReading;
  Merge({{IDOK, kCompleted}});
  EXPECT_FALSE(durabilityFailed_);
  EXPECT_EQ(Stored(), kHeadwords);
  sqlite3_close(g_reader);
  g_reader = nullptr;
  EXPECT_TRUE(CommitsSync());
}

}  // namespace merge_durability_test
