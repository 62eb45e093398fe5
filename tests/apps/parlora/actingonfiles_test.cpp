// What parlora creates, replaces or removes on someone's behalf, while another process or
// another user moves names meanwhile: nothing outside the target changes, nothing of the
// person's goes, and a refusal names its cause.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "parlorarun.h"
#include "tests/support/temp_folder.h"

namespace {
namespace actingonfiles {

namespace fs = std::filesystem;
using parloratest::ParloraRunner;
using parloratest::RunResult;

bool Says(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

void ListOf(const std::string& path, int refused, int good) {
  std::ofstream out(path);
  for (int line = 0; line < refused; ++line) out << "@@@\n";
  for (int line = 0; line < good; ++line) out << "Wort" << line << "@@@word" << line << "\n";
}

// An import that stores nothing into a new dictionary while a second import, started once
// the file is there, stores into it: what the second says it stored is there afterwards.
TEST(ParloraActingOnFiles, AnEmptyNewDictionaryIsNeverRemovedUnderAnotherImport) {
  const testsupport::TempFolder shared("shared");
  const std::string dict = shared.Native("new.lxd");
  const ParloraRunner first, second;
  ListOf(first.Path("refused.txt"), 200000, 0);
  ListOf(second.Path("blist.txt"), 300000, 500);
  auto firstRun = std::async(std::launch::async, [&] {
    return first.Run({"import", "refused.txt", "--dict", dict, "--run"});
  });
  while (!fs::exists(dict) &&
         firstRun.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
    std::this_thread::yield();
  const RunResult stored = second.Run({"import", "blist.txt", "--dict", dict, "--run"});
  const RunResult none = firstRun.get();
  EXPECT_EQ(none.status, 1) << none.err;
  ASSERT_EQ(stored.status, 0) << stored.err;
  EXPECT_TRUE(Says(stored.out, "500")) << stored.out;
  ASSERT_TRUE(fs::exists(dict));
  const RunResult look = second.RunDefault({"--user-dict", dict, "look", "Wort499"});
  EXPECT_EQ(look.status, 0) << look.err;
  EXPECT_TRUE(Says(look.out, "word499")) << look.out;
}

}  // namespace actingonfiles
}  // namespace
