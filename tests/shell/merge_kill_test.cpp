// A merge killed at any moment loses no headword it finished and leaves none half merged:
// a child process (this program, running the disabled child test) merges a source of 2,000
// entries automatically (take the source) into an active dictionary that holds every second
// of them with another translation; the parent kills it (SIGKILL) at once, in its first
// milliseconds, in the middle of the walk and as the walk ends (the final checkpoint). Then
// the active dictionary opens and, in the walk's order, holds the source's entries up to
// some headword and its own old ones after it, each entry whole.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/classlib/uidriver.h"
#include "shell/merge/mergedlg.h"
#include "shell/merge/mergeexports.h"
#include "tests/shell/exportfixture.h"
#include "tests/support/child_test_run.h"

namespace merge_kill_test {

using namespace exportfixture;

constexpr int kEntries = 2000;
constexpr int kScratch = 5;
constexpr const char* kChildFolder = "WF_MERGE_KILL_CHILD";

std::string Headword(int i) {
  char text[32];
  std::snprintf(text, sizeof text, "Wort%05d", i);
  return text;
}

// The child tells how far the walk got: one byte per headword begun.
std::string g_progressFile;
int Progress(long, long) {
  std::ofstream(g_progressFile, std::ios::app) << '.';
  return 0;
}

long ProgressBytes(const std::string& path) {
  std::error_code error;
  const auto size = std::filesystem::file_size(path, error);
  return error ? 0 : static_cast<long>(size);
}

class MergeKillChild : public ExportTest {};

// The child: the merge over the folder it is given, as a host runs it.
TEST_F(MergeKillChild, DISABLED_MergesTheSource) {
  const char* folder = std::getenv(kChildFolder);
  ASSERT_NE(folder, nullptr);
  long handle = 0;
  ASSERT_EQ(LexCreateSession(&handle), 0);
  const std::string active = std::string(folder) + "/active.lxd";
  ASSERT_EQ(LexAttachDictionary(handle, kActive, active.c_str(), LEX_OPEN_WRITE), 0);
  SetTransHandle(static_cast<TransHandleType>(handle));
  g_progressFile = std::string(folder) + "/progress";
  SetMergeProgressHook(&Progress);
  const std::string source = std::string(folder) + "/source.lxd";
  UiDriver::Current().Reset();
  UiDriver::Current().ExpectDialog(CMergeDlg::kTemplate, [&](DialogPlayer& p) {
    p.Type(CMergeDlg::kSourceEdit, source).Check(CMergeDlg::kNoEntries).Click(IDOK);
  });
  UiDriver::Current().ExpectMessageBox(IDOK);
  EXPECT_EQ(StartMergeDlg(static_cast<int>(handle), nullptr), 0);
  SetMergeProgressHook(nullptr);
  SetTransHandle(0);
  LexCloseSession(handle);
}

class MergeKillTest : public ExportTest {
 protected:
  // Makes a dictionary file of entries first, first + step, ... with the translation prefix.
  void MakeDictionary(const std::string& path, int first, int step, const std::string& prefix) {
    ASSERT_EQ(DictCreateDB(handle_, path.c_str(), GetWhichDB()), 0);
    ASSERT_EQ(LexAttachDictionary(handle_, kScratch, path.c_str(), LEX_OPEN_WRITE), 0);
    ASSERT_EQ(LexSetBulkDurability(handle_, kScratch, 1), 0);
    for (int i = first; i < kEntries; i += step) {
      const std::string translation = prefix + std::to_string(i);
      Store(kScratch, Headword(i).c_str(), kNoun, {translation.c_str()});
    }
    ASSERT_EQ(LexSetBulkDurability(handle_, kScratch, 0), 0);
    ASSERT_EQ(DictCloseDBEx(handle_, kScratch), 0);
  }

  // The translations of a headword in the dictionary of the slot ("" when it has none).
  std::string Translations(int slot, const std::string& headword) {
    std::string word = headword;
    int result = -1;
    CEditLemma entry(kGermanEnglish, slot, word.data(), &result);
    if (result != 0) return "";
    std::vector<char> list(4096);
    entry.GetTranslationList(kNoun, list.data(), static_cast<int>(list.size()));
    std::string text = list.data();
    if (!text.empty() && text.back() == '\n') text.pop_back();  // one a line
    return text;
  }

  // After the child died: the source's entries up to a cut, the active dictionary's own
  // after it, each whole.
  void Verify(const std::string& folder, long begun) {
    const std::string active = folder + "/active.lxd";
    ASSERT_EQ(LexAttachDictionary(handle_, kScratch, active.c_str(), LEX_OPEN_WRITE), 0)
        << "the dictionary opens";
    int cut = 0;
    while (cut < kEntries && Translations(kScratch, Headword(cut)) == "word" + std::to_string(cut))
      ++cut;
    // Every headword finished before the one being handled at the kill.
    EXPECT_GE(cut, begun - 1);
    for (int i = cut; i < kEntries; ++i) {
      const std::string expected = i % 2 == 0 ? "old" + std::to_string(i) : "";
      ASSERT_EQ(Translations(kScratch, Headword(i)), expected)
          << Headword(i) << " after the cut at " << cut;
    }
    EXPECT_EQ(DictCloseDBEx(handle_, kScratch), 0);
  }
};

TEST_F(MergeKillTest, KilledAnywhereEachHeadwordIsMergedWholeOrNotAtAll) {
  struct KillPoint {
    const char* name;
    int delayMs;
    long afterHeadwords;  // 0: by delay
  };
  const KillPoint points[] = {{"at once", 0, 0},
                              {"first milliseconds", 3, 0},
                              {"mid-walk", 0, kEntries / 2},
                              {"as the walk ends", 0, kEntries}};
  int index = 0;
  for (const KillPoint& point : points) {
    SCOPED_TRACE(point.name);
    const std::string folder = temp_.Native("kill" + std::to_string(index++));
    std::filesystem::create_directories(folder);
    MakeDictionary(folder + "/source.lxd", 0, 1, "word");
    MakeDictionary(folder + "/active.lxd", 0, 2, "old");
    const std::string progress = folder + "/progress";
    testsupport::ChildTestRun child("MergeKillChild.DISABLED_MergesTheSource",
                                    {std::string(kChildFolder) + "=" + folder});
    ASSERT_TRUE(child.Started());
    if (point.afterHeadwords == 0)
      std::this_thread::sleep_for(std::chrono::milliseconds(point.delayMs));
    else
      child.WaitUntil([&] { return ProgressBytes(progress) >= point.afterHeadwords; });
    child.Kill();
    Verify(folder, ProgressBytes(progress));
  }
}

}  // namespace merge_kill_test
