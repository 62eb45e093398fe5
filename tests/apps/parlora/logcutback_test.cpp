// An import beside an export stopped with Ctrl-Z: the export's snapshot keeps every page the
// import commits in the log, which grows far past its limit. Once both ended, the log is cut
// back to its limit: by the export as it ends its read, last, or (the export killed) by the
// next run at its open, before every later run rebuilds the log's index from it whole.
//
// The export is stopped (SIGSTOP) once its progress bar shows it under way; the import runs
// to its end beside it; the export goes on (SIGCONT) or is killed. No time is waited for.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <string>

#include "backgroundrun.h"
#include "parlorarun.h"

namespace parloratest {
namespace {

constexpr long long kLogLimit = 64LL << 20;  // the engine's journal_size_limit
constexpr int kEntries = 1200;               // the export's walk
constexpr int kImported = 3500;              // about 80 MiB of log beside the stopped export

std::string Number(int i) {
  std::string n = std::to_string(i);
  return std::string(5 - n.size(), '0') + n;
}

// The log's size beside the dictionary; 0 when there is none.
long long LogSize(const std::string& dictionary) {
  struct stat st {};
  return ::stat((dictionary + "-wal").c_str(), &st) == 0 ? static_cast<long long>(st.st_size) : 0;
}

TEST(LogCutBack, AnImportBesideAStoppedExportLeavesTheLogWithinItsLimitOnceBothEnded) {
  struct Case {
    const char* name;
    bool exportEnds;  // the export goes on to its end; else it is killed
  };
  for (const Case c :
       {Case{"the export goes on and ends", true}, Case{"the export is killed", false}}) {
    SCOPED_TRACE(c.name);
    const ParloraRunner runner;
    std::string list;
    for (int i = 0; i < kEntries; ++i) list += "Kp" + Number(i) + "@@@tq" + Number(i) + "z@@@n\n";
    const std::string dict = ImportIntoMine(runner, list);
    ASSERT_FALSE(dict.empty());

    BackgroundRun exporter(runner,
                           {"--user-dict", dict, "export", "--xml", runner.Path("out.xml")});
    ASSERT_TRUE(exporter.AwaitProgress(kEntries / 20)) << exporter.Errors();
    exporter.Stop();
    std::string more;
    for (int i = 0; i < kImported; ++i) more += "Zw" + Number(i) + "@@@tz" + Number(i) + "q@@@n\n";
    std::ofstream(runner.Path("more.txt"), std::ios::binary) << more;
    const RunResult imported =
        runner.Run({"import", runner.Path("more.txt"), "--dict", runner.Path("mine"), "--run"});
    ASSERT_EQ(imported.status, 0) << imported.out << imported.err;
    // What the fixture is for: the stopped reader let the log grow past its limit.
    ASSERT_GT(LogSize(dict), kLogLimit);

    if (c.exportEnds) {
      ASSERT_EQ(exporter.Finish(), 0) << exporter.Errors();
      EXPECT_LE(LogSize(dict), kLogLimit) << "once both ended";
    } else {
      exporter.Kill();
    }
    // The next run, a reader, finds every entry, and leaves the log within its limit.
    const RunResult looked =
        runner.Run({"--user-dict", dict, "look", "Zw" + Number(kImported - 1)});
    EXPECT_EQ(looked.status, 0) << looked.err;
    EXPECT_NE(looked.out.find("tz" + Number(kImported - 1) + "q"), std::string::npos) << looked.out;
    EXPECT_LE(LogSize(dict), kLogLimit) << "after the next look";
    const RunResult older = runner.Run({"--user-dict", dict, "look", "Kp" + Number(kEntries - 1)});
    EXPECT_NE(older.out.find("tq" + Number(kEntries - 1) + "z"), std::string::npos) << older.out;
  }
}

}  // namespace
}  // namespace parloratest
