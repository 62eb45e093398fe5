// What a process kept from a dictionary (its subject-area list, the tree's shape, the areas
// an import line names) against what other processes commit meanwhile: a long-lived
// session keeps an area another process gave an entry, two processes moving areas leave a
// tree without a cycle or an orphan, an import goes on giving its lines the area (its
// line's own or its default) another process removed, made again, and a killed import's
// log names every line it stored.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "interactive.h"
#include "parlorarun.h"
#include "plainreader.h"
#include "plainwriter.h"

namespace parloratest {
namespace {

std::vector<std::string> Keys(const std::vector<StoredArea>& areas) {
  std::vector<std::string> keys;
  for (const StoredArea& a : areas) keys.push_back(a.key + "<-" + a.parent);
  return keys;
}

TEST(OtherCommits, ALongSessionKeepsTheAreaAnotherProcessGaveAnEntry) {
  ParloraRunner runner;
  const std::string dict = ImportIntoMine(runner, "E@@@e1@@@n@@@Alt@@@@@@\n");
  ASSERT_FALSE(dict.empty());
  Interactive a(runner, {"--user-dict", dict, "shell"});
  ASSERT_TRUE(a.Started());
  ASSERT_TRUE(a.AwaitOutput(kShellPrompt)) << a.Output();
  ASSERT_TRUE(a.Type("look E"));
  ASSERT_TRUE(a.AwaitNew(kShellPrompt)) << a.Output();

  std::ofstream(runner.Path("b.txt"), std::ios::binary) << "E@@@e3@@@n@@@NeuB@@@@@@\n";
  const RunResult b =
      runner.Run({"import", runner.Path("b.txt"), "--dict", runner.Path("mine"), "--run"});
  ASSERT_EQ(b.status, 0) << b.err;

  // A changes only e1's text and saves.
  ASSERT_TRUE(a.Type("edit E"));
  ASSERT_TRUE(a.AwaitNew(kEntryPrompt)) << a.Output();
  for (const char* step : {"edit 433 6", "type 1449 e1x", "click 1", "click 1"})
    ASSERT_TRUE(a.Type(step));
  ASSERT_TRUE(a.AwaitNew("Saved.")) << a.Output();
  ASSERT_TRUE(a.AwaitNew(kShellPrompt)) << a.Output();
  ASSERT_TRUE(a.Type("quit"));
  EXPECT_EQ(a.Finish(), 0) << a.Output();

  const RunResult after = runner.Run({"--user-dict", dict, "edit", "E"}, "escape\n");
  EXPECT_NE(after.out.find("e1x"), std::string::npos) << after.out;
  EXPECT_NE(after.out.find("NeuB"), std::string::npos) << after.out;
  EXPECT_NE(after.out.find("Alt"), std::string::npos) << after.out;
}

// Moving an area under another in the translation dialog of field: the actions.
std::string MoveIn(const std::string& area, const std::string& under) {
  return "choose 1325 " + area + "\nclick 1506\ntype 1629 " + under + "\nclick 1\n";
}

TEST(OtherCommits, TwoProcessesMovingAreasCrosswiseLeaveNoCycle) {
  ParloraRunner runner;
  const std::string dict =
      ImportIntoMine(runner, "X@@@x1@@@n@@@Blau@@@@@@\nY@@@y1@@@n@@@Gelb@@@@@@\n");
  ASSERT_FALSE(dict.empty());
  // B opens its dialog while both areas stand at the top.
  Interactive b(runner, {"--user-dict", dict, "edit", "Y"});
  ASSERT_TRUE(b.Started());
  ASSERT_TRUE(b.AwaitOutput(kEntryPrompt)) << b.Output();
  ASSERT_TRUE(b.Type("edit 433 6"));
  ASSERT_TRUE(b.AwaitNew(kTranslationPrompt)) << b.Output();

  const RunResult a = runner.Run({"--user-dict", dict, "edit", "X"},
                                 "edit 433 6\n" + MoveIn("Blau", "Gelb") + "click 1\nclick 1\n");
  ASSERT_NE(a.out.find("Saved."), std::string::npos) << a.out << a.err;

  // B moves Gelb under Blau, which is under Gelb now: refused and said.
  for (const char* step : {"choose 1325 Gelb", "click 1506", "type 1629 Blau", "click 1"})
    ASSERT_TRUE(b.Type(step));
  ASSERT_TRUE(b.AwaitNew(kTranslationPrompt)) << b.Output();
  for (const char* step : {"ok", "click 1", "click 1"}) ASSERT_TRUE(b.Type(step));
  b.CloseInput();
  b.Finish();

  const std::vector<StoredArea> areas = StoredAreas(dict);
  EXPECT_EQ(UnrootedAreas(areas), std::vector<std::string>{})
      << testing::PrintToString(Keys(areas));
  EXPECT_EQ(areas.size(), 2u) << testing::PrintToString(Keys(areas));
}

// How many lines a protocol says were stored.
int StoredLines(const std::string& protocol) {
  int n = 0;
  for (std::size_t at = 0; (at = protocol.find("gespeichert-", at)) != std::string::npos; ++at) ++n;
  return n;
}

// Looks at the protocol until it tells of count stored lines; false after a minute.
bool AwaitStoredLines(const std::string& protocol, int count) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (StoredLines(ReadFile(protocol)) < count) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

// What starts a parlora that stops itself right after it first put out text: an import's
// log line of its first stored line ("gespeichert-", written after the line's commit), a
// merge's progress line of 5 % (" 5% ", drawn before the next entry is stored). Standing
// there it holds no write transaction. Empty where no library may be preloaded (under the
// sanitizers).
std::vector<std::string> StoppingAfter(const std::string& text) {
  if (std::string(PARLORA_STOP_AFTER_WRITE).empty()) return {};
  return {"/usr/bin/env", std::string("LD_PRELOAD=") + PARLORA_STOP_AFTER_WRITE,
          "PARLORA_STOP_AFTER_TEXT=" + text};
}

// Stops the import between two of its lines, once its log shows a line stored. An import
// started as StoppingAfter("gespeichert-") says stops there by itself, however fast it
// runs. Otherwise the test takes the dictionary's write lock (the import's line in hand is
// committed first, the next one waits for it), stops the import, and lets the lock go: the
// import then holds no write transaction, and on going on takes the lock its line waited
// for; but a fast import may end first. False when the import ended first.
bool PauseBetweenLines(Interactive& import, const std::string& protocol, const std::string& dict,
                       bool stopsByItself) {
  if (stopsByItself) return import.AwaitStopped() && StoredLines(ReadFile(protocol)) == 1;
  if (!AwaitStoredLines(protocol, 1)) return false;
  HeldWrite other(dict, 60000);
  if (!other.Held() || !import.Running()) return false;
  import.Pause();
  return true;
}

// The area an import's line names, or the import's default area (--subject-areas), is
// resolved inside each line's write: removed by another process meanwhile, it is made again.
void ImportWhileAnotherRemovesTheArea(bool asDefault) {
  ParloraRunner runner;
  const std::string dict = ImportIntoMine(runner, "Z@@@z1@@@n@@@Eigenzone@@@@@@\n");
  ASSERT_FALSE(dict.empty());
  constexpr int kLines = 3000;
  std::string list;
  for (int i = 0; i < kLines; ++i)
    list += "W" + std::to_string(i) + "@@@w" + std::to_string(i) + "@@@n@@@" +
            (asDefault ? "" : "Eigenzone") + "@@@@@@\n";
  std::ofstream(runner.Path("long.txt"), std::ios::binary) << list;
  // B stands ready in the dialog, to remove the area while the import runs.
  Interactive b(runner, {"--user-dict", dict, "edit", "Z"});
  ASSERT_TRUE(b.AwaitOutput(kEntryPrompt)) << b.Output();
  ASSERT_TRUE(b.Type("edit 433 6"));
  ASSERT_TRUE(b.AwaitNew(kTranslationPrompt)) << b.Output();

  const std::string protocol = runner.Path("long.prt");
  std::vector<std::string> args = {
      "--user-dict", runner.Path("user.lxd"), "import",     runner.Path("long.txt"),
      "--dict",      runner.Path("mine"),     "--protocol", protocol,
      "--run"};
  if (asDefault) args.insert(args.end(), {"--subject-areas", "Eigenzone"});
  const std::vector<std::string> stopping = StoppingAfter("gespeichert-");
  Interactive a(args, runner.Path(), runner.Path("config"), stopping);
  ASSERT_TRUE(a.Started());
  // The import has stored lines with the area, and stands between two lines while B
  // removes the area and saves.
  ASSERT_TRUE(PauseBetweenLines(a, protocol, dict, !stopping.empty())) << ReadFile(protocol);
  for (const char* step : {"choose 1325 Eigenzone", "click 1328", "yes", "click 1", "click 1"})
    ASSERT_TRUE(b.Type(step));
  ASSERT_TRUE(b.AwaitNew("Saved.")) << b.Output();
  EXPECT_EQ(b.Finish(), 0) << b.Output();
  bool listed = false;
  for (const StoredArea& area : StoredAreas(dict)) listed = listed || area.name == "Eigenzone";
  ASSERT_FALSE(listed) << "the removal was not stored";
  // The lines stored before the removal, as the dictionary holds them.
  const std::vector<std::string> before = StoredHeadwords(dict);
  int first = 0;
  while (first < kLines &&
         std::find(before.begin(), before.end(), "W" + std::to_string(first)) != before.end())
    ++first;
  ASSERT_GT(first, 0);
  ASSERT_LT(first, kLines);
  a.Resume();
  EXPECT_EQ(a.Finish(), 0) << a.Output();
  EXPECT_EQ(StoredLines(ReadFile(protocol)), kLines) << ReadFile(protocol);

  // Every line stored after the removal holds the area, and the list holds it again.
  for (const int line : {first, kLines - 1}) {
    const RunResult after =
        runner.Run({"--user-dict", dict, "edit", "W" + std::to_string(line)}, "escape\n");
    EXPECT_NE(after.out.find("Eigenzone"), std::string::npos) << line << ": " << after.out;
  }
  listed = false;
  for (const StoredArea& area : StoredAreas(dict)) listed = listed || area.name == "Eigenzone";
  EXPECT_TRUE(listed) << testing::PrintToString(Keys(StoredAreas(dict)));
}

TEST(OtherCommits, AnImportGivesItsLinesTheAreaAnotherProcessRemoved) {
  ImportWhileAnotherRemovesTheArea(false);
}

TEST(OtherCommits, AnImportGivesItsLinesTheDefaultAreaAnotherProcessRemoved) {
  ImportWhileAnotherRemovesTheArea(true);
}

// An import killed in the middle of its stores (SIGKILL) leaves a log of whole lines that
// names every line the dictionary holds, but for the one it was storing: each line is in
// the log before the next line's commit.
TEST(OtherCommits, AKilledImportsLogNamesEveryStoredLineWhole) {
  ParloraRunner runner;
  const std::string dict = ImportIntoMine(runner, "Z@@@z1@@@n@@@@@@@@@\n");
  ASSERT_FALSE(dict.empty());
  constexpr int kLines = 3000;
  std::string list;
  for (int i = 0; i < kLines; ++i)
    list += "W" + std::to_string(i) + "@@@w" + std::to_string(i) + "@@@n@@@@@@@@@\n";
  std::ofstream(runner.Path("long.txt"), std::ios::binary) << list;
  const std::string protocol = runner.Path("long.prt");
  Interactive a(runner, {"--user-dict", runner.Path("user.lxd"), "import", runner.Path("long.txt"),
                         "--dict", runner.Path("mine"), "--protocol", protocol, "--run"});
  ASSERT_TRUE(a.Started());
  ASSERT_TRUE(AwaitStoredLines(protocol, 1)) << ReadFile(protocol);
  a.Kill();
  const std::string log = ReadFile(protocol);
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back(), '\n') << "the log ends inside a line";
  const std::vector<std::string> stored = StoredHeadwords(dict);
  int unlogged = 0;
  for (const std::string& headword : stored) {
    if (headword.rfind("W", 0) != 0) continue;
    const std::string line = "gespeichert-: " + headword + "@@@w" + headword.substr(1) + "@@@";
    if (log.find(line) == std::string::npos) ++unlogged;
  }
  EXPECT_LE(unlogged, 1) << stored.size() << " stored, " << StoredLines(log) << " logged";
  ASSERT_LT(StoredLines(log), kLines) << "the import ended before the kill";
}

// Looks at the dictionary until it holds a headword beginning with prefix; false after a
// minute.
bool AwaitStoredHeadword(const std::string& dict, const std::string& prefix) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  for (;;) {
    for (const std::string& h : StoredHeadwords(dict))
      if (h.rfind(prefix, 0) == 0) return true;
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

// A merge transfers the source's areas once, then stores its entries one by one: an area
// another process removes meanwhile is made again, under its key, by the next entry that
// names it, so no merged entry names an area the dictionary does not list.
TEST(OtherCommits, AMergeGivesItsEntriesTheAreaAnotherProcessRemoved) {
  ParloraRunner runner;
  const std::string dict = ImportIntoMine(runner, "Z@@@z1@@@n@@@Quelle@@@@@@\n");
  ASSERT_FALSE(dict.empty());
  constexpr int kEntries = 1500;
  std::string list;
  for (int i = 0; i < kEntries; ++i)
    list += "Mg" + std::to_string(i) + "@@@m" + std::to_string(i) + "@@@n@@@Quelle@@@@@@\n";
  std::ofstream(runner.Path("other.txt"), std::ios::binary) << list;
  const RunResult made =
      runner.Run({"import", runner.Path("other.txt"), "--dict", runner.Path("other"), "--run"});
  ASSERT_EQ(made.status, 0) << made.err;
  // B stands ready in the dialog, to remove the area while the merge runs.
  Interactive b(runner, {"--user-dict", dict, "edit", "Z"});
  ASSERT_TRUE(b.AwaitOutput(kEntryPrompt)) << b.Output();
  ASSERT_TRUE(b.Type("edit 433 6"));
  ASSERT_TRUE(b.AwaitNew(kTranslationPrompt)) << b.Output();

  const std::vector<std::string> stopping = StoppingAfter(" 5% ");
  Interactive merge({"--user-dict", dict, "merge", runner.Path("other.de"), "--run"}, runner.Path(),
                    runner.Path("config"), stopping);
  ASSERT_TRUE(merge.Started());
  // The merge has stored entries and stands between two of them while B removes the area:
  // stopped by itself once it drew 5 %, however fast it runs; or by the test, which takes
  // the write lock (the entry in hand is committed first), stops it and lets the lock go.
  if (!stopping.empty()) {
    ASSERT_TRUE(merge.AwaitStopped());
    ASSERT_TRUE(AwaitStoredHeadword(dict, "Mg"));
  } else {
    ASSERT_TRUE(AwaitStoredHeadword(dict, "Mg"));
    HeldWrite other(dict, 60000);
    ASSERT_TRUE(other.Held());
    ASSERT_TRUE(merge.Running());
    merge.Pause();
  }
  for (const char* step : {"choose 1325 Quelle", "click 1328", "yes", "click 1", "click 1"})
    ASSERT_TRUE(b.Type(step));
  ASSERT_TRUE(b.AwaitNew("Saved.")) << b.Output();
  EXPECT_EQ(b.Finish(), 0) << b.Output();
  bool listed = false;
  for (const StoredArea& area : StoredAreas(dict)) listed = listed || area.name == "Quelle";
  ASSERT_FALSE(listed) << "the removal was not stored";
  ASSERT_LT(StoredHeadwords(dict).size(), static_cast<std::size_t>(kEntries))
      << "the merge ended before the removal";
  merge.Resume();
  EXPECT_EQ(merge.Finish(), 0) << merge.Output();

  listed = false;
  for (const StoredArea& area : StoredAreas(dict)) listed = listed || area.name == "Quelle";
  EXPECT_TRUE(listed) << testing::PrintToString(Keys(StoredAreas(dict)));
  const RunResult last =
      runner.Run({"--user-dict", dict, "edit", "Mg" + std::to_string(kEntries - 1)}, "escape\n");
  EXPECT_NE(last.out.find("Quelle"), std::string::npos) << last.out;
}

}  // namespace
}  // namespace parloratest
