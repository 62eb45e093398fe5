// parlora_make_demo as the build runs it: a good source gives the dictionary file, a
// malformed one fails without leaving a file behind or touching the one already there.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/hostlibs/lexstore/lexstore.h"
#include "platform/win/process.h"
#include "tests/support/temp_folder.h"

namespace {

int RunMaker(const std::vector<std::string>& args) {
  std::vector<std::string> argv{"parlora_make_demo"};
  argv.insert(argv.end(), args.begin(), args.end());
  win::ChildProcess child = win::StartProgram(WF_DEMO_MAKER, argv);
  EXPECT_EQ(child.Wait(nullptr, 120000), win::ChildProcess::WaitResult::Ended);
  return child.ExitCode();
}

void Write(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The files in the folder other than the source.
std::vector<std::string> Leftovers(const testsupport::TempFolder& folder) {
  std::vector<std::string> names;
  for (const auto& item : std::filesystem::directory_iterator(folder.path()))
    if (item.path().filename() != "src.txt") names.push_back(item.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

constexpr const char* kGood =
    "Haus\n+ noun n Hauses H\xC3\xA4user\n= house\n\nwarten\n+ verb intr auf+acc\n= wait ; prep: "
    "for\n";

TEST(DemoMaker, BuildsTheDictionaryFile) {
  testsupport::TempFolder folder("maker");
  Write(folder.Native("src.txt"), kGood);
  // An earlier dictionary with the journals a reader left beside it: they belong to the old
  // file and must not stay beside the new one.
  Write(folder.Native("out.lxd"), "earlier");
  Write(folder.Native("out.lxd-wal"), "earlier journal");
  Write(folder.Native("out.lxd-shm"), "earlier index");
  ASSERT_EQ(RunMaker({folder.Native("src.txt"), folder.Native("out.lxd")}), 0);
  EXPECT_EQ(Leftovers(folder), std::vector<std::string>{"out.lxd"});
  long handle = 0;
  ASSERT_EQ(LexCreateSession(&handle), 0);
  EXPECT_EQ(LexAttachDictionary(handle, 63, folder.Native("out.lxd").c_str(), LEX_OPEN_READ), 0);
  int count = 0;
  EXPECT_EQ(DictGetEntryCount(handle, 63, "3", &count), 0);
  EXPECT_EQ(count, 2);
  LexCloseSession(handle);
}

TEST(DemoMaker, MalformedSourceLeavesNoFileAndKeepsTheOldOne) {
  struct Case {
    const char* name;
    std::string source;
  };
  const Case cases[] = {
      {"a syntax error", std::string(kGood) + "\nKatze\n+ noun f Katze\n= cat\n"},
      {"a character without Windows-1252 form",
       std::string(kGood) + "\nPfeil\n+ adj\n= \xE2\x86\x92\n"},
      // Parsed well; the engine refuses the second entry's description (longer than its
      // buffer), after the first entry was stored.
      {"an entry the engine refuses",
       std::string(kGood) + "\nKatze\n+ noun f Katze Katzen ; desc: " + std::string(3000, 'x') +
           "\n= cat\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::TempFolder folder("maker");
    Write(folder.Native("src.txt"), c.source);
    // Without an earlier dictionary nothing is left behind.
    EXPECT_EQ(RunMaker({folder.Native("src.txt"), folder.Native("out.lxd")}), 1);
    EXPECT_EQ(Leftovers(folder), std::vector<std::string>{});
    // An earlier dictionary stays as it was.
    Write(folder.Native("out.lxd"), "earlier");
    EXPECT_EQ(RunMaker({folder.Native("src.txt"), folder.Native("out.lxd")}), 1);
    EXPECT_EQ(Read(folder.Native("out.lxd")), "earlier");
    EXPECT_EQ(Leftovers(folder), std::vector<std::string>{"out.lxd"});
  }
}

TEST(DemoMaker, UsageAndMissingSource) {
  testsupport::TempFolder folder("maker");
  EXPECT_EQ(RunMaker({"--help"}), 0);
  EXPECT_EQ(RunMaker({}), 2);
  EXPECT_EQ(RunMaker({folder.Native("missing.txt"), folder.Native("out.lxd")}), 1);
  EXPECT_FALSE(std::filesystem::exists(folder.Native("out.lxd")));
}

}  // namespace
