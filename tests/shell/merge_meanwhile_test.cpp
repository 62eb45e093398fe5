// A merge over a headword that another process makes or deletes in the active dictionary
// after the merge looked whether the dictionary holds it and before the merge writes. An
// entry made meanwhile is kept as it was (never overwrite) or replaced by the source's whole
// (take the source), never mixed with the source's senses; an entry deleted meanwhile is
// absent, and the source's entry is taken. The other process is a second session on the
// same file; it acts at the moment the merge reads the headword's entry from the source,
// which comes between the merge's look at the target and its write.

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>

#include "editing/editlemma.h"
#include "lexicon/records/globals.h"
#include "platform/classlib/msgbox.h"
#include "platform/classlib/uidriver.h"
#include "platform/hostlibs/lexstore/lexstore.h"
#include "shell/merge/mergedlg.h"
#include "shell/merge/mergeexports.h"
#include "tests/shell/mergefixture.h"

namespace merge_meanwhile_test {

using namespace exportfixture;
using namespace mergefixture;

class MergeMeanwhile;
MergeMeanwhile* g_test = nullptr;

class MergeMeanwhile : public MergeTest {
 protected:
  void SetUp() override {
    MergeTest::SetUp();
    ASSERT_EQ(LexCreateSession(&other_), 0);
    ASSERT_EQ(
        LexAttachDictionary(other_, kActive, temp_.Native("user.lxd").c_str(), LEX_OPEN_WRITE), 0);
    g_test = this;
    SetMergeProgressHook(&Progress);
  }
  void TearDown() override {
    SetMergeProgressHook(nullptr);
    g_test = nullptr;
    LexCloseSession(other_);
    MergeTest::TearDown();
  }

  // Before the first headword: the merge's source is open in this session, in a slot of its
  // own; its reads are watched from now on.
  static int Progress(long done, long) {
    // The headword handled afresh comes here again with the same count: watched once.
    if (done != 0 || g_test == nullptr || g_test->observed_ != 0) return 0;
    std::array<DictListEntry, LEX_DICT_COUNT> list{};
    if (DictGetDictList(g_test->handle_, list.data()) != LEX_OK) return 0;
    for (int slot = 0; slot < LEX_DICT_COUNT; ++slot) {
      const DictListEntry& entry = list[static_cast<std::size_t>(slot)];
      if (entry.present != 0 && std::filesystem::path(entry.path) == g_test->source_ &&
          LexObserveKeys(g_test->handle_, slot, &OnSourceRead, g_test) == LEX_OK)
        ++g_test->observed_;
    }
    return 0;
  }

  // The merge reads the headword's entry from the source: the other process makes its own
  // entry of that headword in the active dictionary, or deletes the one there, once.
  static void OnSourceRead(void* context, int access, int, const char* key, int keyLength,
                           const char*, int) {
    auto* test = static_cast<MergeMeanwhile*>(context);
    if (access != LEX_KEY_READ || test->made_ || std::string(key, keyLength) != test->meanwhile_)
      return;
    test->made_ = true;
    const auto previous = GetTransHandle();
    SetTransHandle(static_cast<TransHandleType>(test->other_));
    if (test->deletes_) {
      std::string word = test->meanwhile_;
      int result = 0;
      CEditLemma entry(kGermanEnglish, kActive, word.data(), &result);
      EXPECT_EQ(result, 0);
      entry.DeleteEntry(0);
      EXPECT_EQ(entry.SaveInDB(0), 0);
    } else {
      test->Store(kActive, test->meanwhile_.c_str(), kNoun, {"building"});
    }
    SetTransHandle(previous);
  }

  long other_ = 0;
  std::string source_;              // the merge's source file
  std::string meanwhile_ = "Haus";  // the headword the other process makes
  bool deletes_ = false;            // the other process deletes the entry, else makes it
  bool made_ = false;               // the other process acted
  int observed_ = 0;
};

// Per mode and move of the other process: what the active dictionary's headword holds
// after the merge.
TEST_F(MergeMeanwhile, AnEntryMadeOrDeletedAfterTheLookIsHandledAsItIsThen) {
  const struct {
    const char* name;
    int subMode;
    bool deletes;
    const char* after;
  } cases[] = {
      {"never overwrite, made meanwhile: it stays as it was", CMergeDlg::kNeverOverwrite, false,
       "1:building; "},
      {"take the source, made meanwhile: the source's entry whole", CMergeDlg::kAlwaysTakeSource,
       false, "1:dwelling;home; "},
      {"never overwrite, deleted meanwhile: the source's entry", CMergeDlg::kNeverOverwrite, true,
       "1:dwelling;home; "},
      {"take the source, deleted meanwhile: the source's entry", CMergeDlg::kAlwaysTakeSource, true,
       "1:dwelling;home; "},
  };
  int run = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh headword per run: the previous run's would be found by the first look.
    meanwhile_ = "Haus" + std::to_string(run);
    deletes_ = c.deletes;
    made_ = false;
    observed_ = 0;
    source_ = MakeSource("source" + std::to_string(run) + ".lxd",
                         {{meanwhile_, kNoun, {"home", "dwelling"}}, {"Katze", kNoun, {"cat"}}});
    ++run;
    if (c.deletes) Store(kActive, meanwhile_.c_str(), kNoun, {"building"});
    ASSERT_EQ(Fingerprint(kActive, meanwhile_), c.deletes ? "1:building; " : "-");
    ExpectMerge(source_, CMergeDlg::kNoEntries, c.subMode);
    UiDriver::Current().ExpectMessageBox(IDOK, kCompleted);
    EXPECT_EQ(StartMergeDlg(Handle(), nullptr), 0);
    EXPECT_EQ(observed_, 1);
    ASSERT_TRUE(made_) << "the merge never read the source's entry";
    EXPECT_EQ(Fingerprint(kActive, meanwhile_), c.after);
    EXPECT_EQ(Fingerprint(kActive, "Katze"), "1:cat; ");
    UiDriver::Current().VerifyDone();
    UiDriver::Current().Reset();
  }
}

}  // namespace merge_meanwhile_test
