// An import killed at any moment loses nothing it committed and leaves no broken
// dictionary: a child process (this program, running the disabled child test) creates the
// dictionary and imports 20,000 lines; the parent kills it (SIGKILL) before the first
// commit, in its first milliseconds, inside the creation (stopped there by the engine's
// create hook: the new file is built whole but has not taken its name yet), in the middle
// of the run and as the last lines end (the final checkpoint). Then the
// dictionary opens, holds exactly the first K lines, each entry whole, and K is at least the
// number of lines the protocol reports.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tests/shell/import/importfixture.h"
#include "tests/support/child_test_run.h"

namespace {

constexpr int kLines = 20000;
constexpr const char* kChildFolder = "WF_IMPORT_KILL_CHILD";
constexpr const char* kChildStopsInCreate = "WF_IMPORT_KILL_IN_CREATE";
constexpr const char* kInCreateMarker = "in-create";

// The child's create hook: tells the parent where it stands and waits for its end.
void StopInCreate(const char* temporaryPath) {
  std::ofstream(std::filesystem::path(temporaryPath).parent_path() / kInCreateMarker)
      << temporaryPath;
  for (;;) pause();
}

std::string Headword(int line) {
  char text[32];
  std::snprintf(text, sizeof text, "Wort%05d", line);
  return text;
}

std::string ListBytes() {
  std::string list;
  for (int i = 0; i < kLines; ++i) list += Headword(i) + "@@@word" + std::to_string(i) + "\n";
  return list;
}

long ProtocolLines(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  long lines = 0;
  for (char c : bytes) lines += c == '\n';
  return lines;
}

// The child: what Create and Import of the dialog do, on the folder it is given.
TEST(ImportKillChild, DISABLED_CreatesAndImports) {
  const char* folder = std::getenv(kChildFolder);
  ASSERT_NE(folder, nullptr);
  const std::string dictionary = std::string(folder) + "/target.de";
  long handle = 0;
  ASSERT_EQ(LexCreateSession(&handle), 0);
  if (std::getenv(kChildStopsInCreate) != nullptr) lexstore::SetCreateHookForTesting(&StopInCreate);
  ASSERT_EQ(LexCreateDictionary(handle, dictionary.c_str(), GetWhichDB(), 0), 0);
  ASSERT_EQ(LexAttachDictionary(handle, 0, dictionary.c_str(), LEX_OPEN_WRITE), 0);
  SetTransHandle(static_cast<TransHandleType>(handle));
  InstallLanguageWords();
  InstallLanguageEditWords();
  InstallGenericSlotFactory();
  AfxSetResourceHandle(RegisterResourceModule(WordforgeResources()));
  CCollection none;
  CWordListImporter importer((std::string(folder) + "/list.txt").c_str(), 0,
                             (std::string(folder) + "/list.prt").c_str(), "@@@", 1, &none, 0, 0,
                             nullptr);
  long read = 0;
  importer.Run(&read, nullptr, nullptr);
  EXPECT_EQ(read, kLines);
  LexCloseSession(handle);
}

class ImportKillTest : public importtest::ImportTest {
 protected:
  // Checks the folder after the child died: the dictionary opens (or was never made) and
  // holds the first K lines whole.
  void Verify(const std::string& folder) {
    const std::string dictionary = folder + "/target.de";
    const long protocol = ProtocolLines(folder + "/list.prt");
    if (!std::filesystem::exists(dictionary)) {
      EXPECT_EQ(protocol, 0);
      return;
    }
    ASSERT_EQ(LexAttachDictionary(handle_, 1, dictionary.c_str(), LEX_OPEN_WRITE), 0)
        << "the dictionary opens";
    int count = -1;
    ASSERT_EQ(DictGetEntryCount(handle_, 1, "3", &count), 0);
    EXPECT_GE(count, protocol) << "every line the protocol reports is stored";
    std::string index(LEX_MAX_INDEX, '\0');
    for (int line = 0; line < count; line += std::max(1, count / 50)) {
      ASSERT_EQ(DictGetLemmaIndexes(handle_, 1, Headword(line).c_str(), LEX_MODE_EXACT,
                                    index.data(), nullptr),
                0)
          << "line " << line << " of the first " << count;
    }
    if (count > 0) {
      // The last stored entry loads whole, with its translation.
      DictListEntry list[LEX_DICT_COUNT];
      DictGetDictList(handle_, list);
      std::swap(list[0], list[1]);
      DictSetDictList(handle_, list);
      EXPECT_EQ(
          Entry(Headword(count - 1).c_str()),
          (std::vector<importtest::Stored>{{1, "", "word" + std::to_string(count - 1), "", {}}}));
      std::swap(list[0], list[1]);
      DictSetDictList(handle_, list);
    }
    if (count < kLines) {
      EXPECT_NE(DictGetLemmaIndexes(handle_, 1, Headword(count).c_str(), LEX_MODE_EXACT,
                                    index.data(), nullptr),
                0)
          << "nothing after the first " << count << " lines";
    }
    DictListEntry list[LEX_DICT_COUNT];
    DictGetDictList(handle_, list);
    DictCloseDB(handle_, list[1]);
  }
};

TEST_F(ImportKillTest, KilledAnywhereTheDictionaryHoldsTheFirstLinesWhole) {
  // The moment of each kill: a delay after the start, a number of protocol lines, or the
  // child's stop inside the creation.
  struct KillPoint {
    const char* name;
    int delayMs;
    long afterProtocolLines;  // 0: by delay
    bool inCreate = false;
  };
  const KillPoint points[] = {
      {"at once", 0, 0},         {"first milliseconds", 3, 0}, {"inside the creation", 0, 0, true},
      {"while starting", 30, 0}, {"mid-run", 0, 2000},         {"at the end", 0, kLines}};
  const std::string list = ListBytes();
  int index = 0;
  for (const KillPoint& point : points) {
    SCOPED_TRACE(point.name);
    const std::string folder = temp_.Native("kill" + std::to_string(index++));
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "/list.txt", std::ios::binary) << list;
    std::vector<std::string> environment = {std::string(kChildFolder) + "=" + folder};
    if (point.inCreate) environment.push_back(std::string(kChildStopsInCreate) + "=1");
    testsupport::ChildTestRun child("ImportKillChild.DISABLED_CreatesAndImports", environment);
    ASSERT_TRUE(child.Started());
    if (point.inCreate) {
      EXPECT_TRUE(child.WaitUntil([&] {
        return std::filesystem::exists(folder + "/" + kInCreateMarker);
      })) << "the child stops inside the creation";
    } else if (point.afterProtocolLines == 0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(point.delayMs));
    } else {
      child.WaitUntil(
          [&] { return ProtocolLines(folder + "/list.prt") >= point.afterProtocolLines; });
    }
    child.Kill();
    Verify(folder);
    if (point.inCreate) {
      // The file built whole never took its name, and what it left behind does not stand
      // in the way of the next Create of the same dictionary.
      const std::string dictionary = folder + "/target.de";
      EXPECT_FALSE(std::filesystem::exists(dictionary));
      std::set<std::string> before;
      for (const auto& entry : std::filesystem::directory_iterator(folder))
        before.insert(entry.path().filename().string());
      EXPECT_TRUE(std::any_of(before.begin(), before.end(), [](const std::string& name) {
        return name.find(".creating") != std::string::npos;
      })) << "the killed creation left its file";
      ASSERT_EQ(LexCreateDictionary(handle_, dictionary.c_str(), GetWhichDB(), 0), LEX_OK);
      // That Create removed them: the killed creation's file and its companions.
      std::set<std::string> after;
      for (const auto& entry : std::filesystem::directory_iterator(folder))
        after.insert(entry.path().filename().string());
      EXPECT_EQ(after, (std::set<std::string>{"list.txt", kInCreateMarker, "target.de"}));
      ASSERT_EQ(LexAttachDictionary(handle_, 1, dictionary.c_str(), LEX_OPEN_WRITE), 0);
      DictListEntry list[LEX_DICT_COUNT];
      DictGetDictList(handle_, list);
      DictCloseDB(handle_, list[1]);
    }
  }
}

}  // namespace
