// Lines whose records cannot be written: refused before the store (the word classes measure
// them as they store them), and stores that can never succeed are not asked about again.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/hostlibs/lexstore/lexstore.h"
#include "shell/import/importhook.h"
#include "shell/import/wordlistfit.h"
#include "tests/shell/import/importfixture.h"

namespace {

using importtest::Counts;
using importtest::ImportTest;
using importtest::Stored;

class FitTest : public ImportTest {
 protected:
  void SetUp() override {
    ImportTest::SetUp();
    SetImportLineHookState(
        [](void* context, const ImportLineReport& report) {
          static_cast<std::vector<ImportLineReport>*>(context)->push_back(report);
        },
        &reports_);
  }
  void TearDown() override {
    SetImportLineHookState(nullptr, nullptr);
    ImportTest::TearDown();
  }
  std::vector<ImportLineReport> reports_;
};

// No message box is expected: the fixture fails on one that shows.
TEST_F(FitTest, RecordsThatCannotBeWrittenAreRefusedBeforeTheStore) {
  const std::string longTarget =
      "ceremonial driving bringing down of cattle from the mountain pastures into the valley in "
      "autumn";
  const std::string sentence =
      "A love of nature links the two writers.@@@Die Liebe zur Natur verbindet die beiden "
      "Schriftsteller.";
  const Counts c = Import("Abtrieb@@@" + longTarget + "\n" + sentence +
                          "\nAbtrieb@@@ceremonial driving of cattle\n");
  EXPECT_EQ(c.read, 3);
  EXPECT_EQ(c.imported, 1);
  ASSERT_EQ(reports_.size(), 3u);
  EXPECT_EQ(reports_[0].refusal, ImportRefusal::TooLongToStore);
  EXPECT_EQ(reports_[0].status, 387);
  EXPECT_EQ(reports_[1].refusal, ImportRefusal::TooLongToStore);
  EXPECT_EQ(reports_[2].refusal, ImportRefusal::None);
  EXPECT_EQ(Entry("Abtrieb"),
            (std::vector<Stored>{{1, "", "ceremonial driving of cattle", "", {}}}));
  // What was tried and given back left no gap in the part numbers: the next store takes
  // the numbers it would have taken anyway.
  SystemStruct before{};
  ASSERT_EQ(DictGetSystemStructEx(handle_, 0, before.ints), 0);
  Import("Abtrieb@@@" + longTarget + "\n");
  SystemStruct after{};
  ASSERT_EQ(DictGetSystemStructEx(handle_, 0, after.ints), 0);
  EXPECT_EQ(after.ints[2], before.ints[2]);
  EXPECT_EQ(after.ints[3], before.ints[3]);
}

// The check measures without writing: it answers the same when every change of the
// dictionary after its reading of the system record (which, inside a transaction, is
// prepared as a change) fails, and leaves the record as it was.
TEST_F(FitTest, TheCheckWritesNothing) {
  const struct {
    const char* target;
    bool fits;
  } cases[] = {
      {"ceremonial driving of cattle", true},
      {"ceremonial driving bringing down of cattle from the mountain pastures into the valley in "
       "autumn",
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target);
    ASSERT_EQ(DictBeginTransaction(handle_, 0), 0);
    SystemStruct before{};
    ASSERT_EQ(DictGetSystemStructEx(handle_, 0, before.ints), 0);
    std::string headword = "Abtrieb";
    int result = 0;
    CEditLemma entry(0, 0, headword.data(), &result);
    CEditSense* sense = entry.AddSense(0, 0, 1, 1, c.target, "", "", 0, "", "");
    ASSERT_NE(sense, nullptr);
    ASSERT_NE(sense->GetTransfer(0), nullptr);
    lexstore::FailWritesAfterForTesting(1, 1000);
    EXPECT_EQ(wordlistfit::RecordsFit(*entry.m_pLemma, *sense->GetTransfer(0)->m_pTransfer, 0),
              c.fits);
    lexstore::FailNextWritesForTesting(0);
    SystemStruct after{};
    ASSERT_EQ(DictGetSystemStructEx(handle_, 0, after.ints), 0);
    EXPECT_EQ(std::vector<int>(after.ints, after.ints + kSystemStructInts),
              std::vector<int>(before.ints, before.ints + kSystemStructInts));
    ASSERT_EQ(DictAbortTransaction(handle_, 0), 0);
  }
}

// The store files at most 1024 parts under one key; the verbs "... sein" all go under
// "sein". Once it is full, each further line is protocolled at once (386), with no question
// that Retry could never answer.
TEST_F(FitTest, AFullKeyFailsTheLineWithoutAsking) {
  std::string list;
  for (int i = 0; i < 1030; ++i)
    list += "wort" + std::to_string(i) + " sein@@@be w" + std::to_string(i) + "@@@v\n";
  list += "Haus@@@house\n";
  const Counts c = Import(list);
  EXPECT_EQ(c.read, 1031);
  EXPECT_LT(c.imported, 1030);
  EXPECT_EQ(reports_.back().refusal, ImportRefusal::None);
  long full = 0;
  for (const ImportLineReport& r : reports_)
    if (r.refusal == ImportRefusal::KeyFull) {
      ++full;
      EXPECT_EQ(r.status, 386);
    }
  EXPECT_EQ(full, 1031 - c.imported);  // Haus is stored too
  EXPECT_NE(Protocol().find("***Fehler beim Speichern im W\xf6rterbuch-: wort1029 sein"),
            std::string::npos);
}

}  // namespace
