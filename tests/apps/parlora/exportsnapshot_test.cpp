// An export while another process renames headwords to names the walk has passed: every
// export (--dic, --xml, --wordlist) reads one state of the dictionary, so each entry
// committed before it began is in its file once, under the name it had then.
//
// The export is stopped (SIGSTOP) once its progress bar shows it under way, the renames run
// to their end in other processes, and the export goes on (SIGCONT): no time is waited for.

#include <gtest/gtest.h>

#include <string>

#include "backgroundrun.h"
#include "parlorarun.h"

namespace parloratest {
namespace {

constexpr int kEntries = 1200;
constexpr int kRenamed = 6;  // the last ones, renamed to names before every other

std::string Number(int i) {
  std::string n = std::to_string(i);
  return std::string(4 - n.size(), '0') + n;
}
std::string HeadwordOf(int i) { return "Kp" + Number(i); }
std::string TranslationOf(int i) { return "tq" + Number(i) + "z"; }

int Occurrences(const std::string& text, const std::string& word) {
  int n = 0;
  for (std::size_t at = 0; (at = text.find(word, at)) != std::string::npos; at += word.size()) ++n;
  return n;
}

TEST(ExportSnapshot, AnExportHoldsEveryEntryOnceWhileAnotherProcessRenamesHeadwords) {
  for (const char* option : {"--dic", "--xml", "--wordlist"}) {
    SCOPED_TRACE(option);
    const ParloraRunner runner;
    std::string list;
    for (int i = 0; i < kEntries; ++i)
      list += HeadwordOf(i) + "@@@" + TranslationOf(i) + "@@@n@@@@@@@@@\n";
    const std::string dict = ImportIntoMine(runner, list);
    ASSERT_FALSE(dict.empty());
    const std::string out = runner.Path("exported");

    BackgroundRun exporter(runner, {"--user-dict", dict, "export", option, out});
    ASSERT_TRUE(exporter.AwaitProgress(kEntries / 20)) << exporter.Errors();
    exporter.Stop();
    // The walk has not come to the entries renamed: they would be met under their old name.
    ASSERT_LT(exporter.Done(), kEntries - kRenamed - kEntries / 20) << exporter.Errors();
    for (int i = kEntries - kRenamed; i < kEntries; ++i) {
      const RunResult renamed =
          runner.Run({"--user-dict", dict, "edit", HeadwordOf(i)},
                     "edit 433 1\ntype 1415 Aa" + Number(i) + "\nclick 1\nclick 1\n");
      ASSERT_NE(renamed.out.find("Saved."), std::string::npos) << renamed.out << renamed.err;
    }
    ASSERT_EQ(exporter.Finish(), 0) << exporter.Errors();
    const std::string text = ReadFile(out);
    for (int i = 0; i < kEntries; ++i)
      EXPECT_EQ(Occurrences(text, TranslationOf(i)), 1) << TranslationOf(i);
    // The renames are stored: the next export finds the entries under their new names.
    EXPECT_NE(runner.Run({"--user-dict", dict, "look", "Aa" + Number(kEntries - 1)})
                  .out.find(TranslationOf(kEntries - 1)),
              std::string::npos);
  }
}

}  // namespace
}  // namespace parloratest
