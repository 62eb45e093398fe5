/*
 * Tests folders opened as baggage locations, whose entries are collected by a background scan.
 * TBaggage.Open returns while that scan may still be running, and the finished list reaches the
 * location through the main thread's queue. A test that looks at Entries therefore has to call
 * WaitForScan first, which serves that queue. Lookups have to work before, during and after the
 * handover, and closing the set has to stop a scan that is under way. ScanFolder is also called
 * directly, which checks the listing without threads or queue.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "expect_error.h"
#include "framework/archives/bag_reader_thread.h"
#include "framework/archives/baggage.h"
#include "framework/archives/baggage_stream.h"
#include "platform/rtl/threads.h"
#include "test_folder.h"

namespace {

// Serves the main thread's queue until the folder location's scan has handed over.
bool WaitForScan(const TBagObject& location) {
  // The limit of 20 seconds turns a scan that never reports back into a failed assertion instead
  // of a hanging test run.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (location.ScanFinished == 0 && std::chrono::steady_clock::now() < deadline) {
    // The handover is carried out inside this call, on the main thread. Merely sleeping here would
    // never let ScanFinished change.
    CheckSynchronize(20);
  }
  // The flag is read once more instead of reporting the time-out, so a scan that finishes in the
  // last round still counts.
  return location.ScanFinished != 0;
}

std::string ReadItem(TBaggage& set, const std::string& name) {
  auto stream = set.CreateStream(Utf8ToWide(name), 0);
  std::string data(static_cast<std::size_t>(stream->Size()), '\0');
  if (!data.empty()) stream->ReadBuffer(data.data(), static_cast<int64_t>(data.size()));
  return data;
}

// Gives the names as stored, so tests see the upper case and the cut to 12 characters, in list
// order.
std::vector<std::string> EntryNames(const TBagObject& location) {
  std::vector<std::string> names;
  for (const BagEntry& e : location.Entries) names.push_back(e.NameText());
  return names;
}

}  // namespace

TEST(FolderLocation, ItemsAreFoundBeforeAndAfterTheScan) {
  TestFolder folder;
  folder.Write("Sound.wav", "RIFF....");
  folder.Write("table.adb", "table");
  TBaggage set;
  set.Open(folder.Wide());
  const TBagObject& location = *set.Locations(0);
  EXPECT_EQ(location.Kinds, TBagObject::kDirectory);
  EXPECT_EQ(location.Directory, folder.WideFolder());
  // Right after the open the scan may still run; the item is found by its file.
  EXPECT_EQ(ReadItem(set, "SOUND.WAV"), "RIFF....");
  ASSERT_TRUE(WaitForScan(location));
  // The finished list holds upper-case names in sorted order, whatever the spelling on disk.
  EXPECT_EQ(EntryNames(location), (std::vector<std::string>{"SOUND.WAV", "TABLE.ADB"}));
  EXPECT_EQ(ReadItem(set, "sound.WAV"), "RIFF....");
  EXPECT_EQ(ReadItem(set, "Table.adb"), "table");
  EXPECT_FALSE(set.ItemExists(u"absent.txt"));
  EXPECT_FALSE(set.HasArchiveLocation());
}

TEST(FolderLocation, LookupDuringTheScanAddsTheFileOnce) {
  TestFolder folder;
  folder.Write("one.txt", "1");
  TBaggage set;
  set.Open(folder.Wide());
  TBagObject& location = *set.Locations(0);
  // Stand in for a scan still running: entries found one by one.
  if (location.ScanFinished == 0) {
    // Both spellings must give the same index: whichever call runs first adds the entry, and the
    // other finds it. The order in which the two arguments are evaluated does not matter.
    EXPECT_EQ(set.FindInDirectory(&location, "one.txt"), set.FindInDirectory(&location, "ONE.TXT"));
    EXPECT_EQ(set.FindInDirectory(&location, "two.txt"), -1);
  }
  ASSERT_TRUE(WaitForScan(location));
  // The file was possibly entered by a lookup and also found by the scan, yet the final list holds
  // it once.
  EXPECT_EQ(EntryNames(location), (std::vector<std::string>{"ONE.TXT"}));
}

TEST(FolderLocation, ScanListsPlainFilesSortedAndCutTo12) {
  TestFolder folder;
  std::vector<std::string> expected;
  for (int i = 0; i < 1500; ++i) {
    char name[32];
    // Names are created from f1499.dat down to f0000.dat, so a list left in order of creation
    // would not pass as sorted.
    std::snprintf(name, sizeof name, "f%04d.dat", 1499 - i);
    folder.Write(name, std::string(static_cast<std::size_t>(i % 7), 'x'));
    std::string upper = name;
    std::transform(upper.begin(), upper.end(), upper.begin(), ::toupper);
    expected.push_back(upper);
  }
  folder.Write("longname_one.txt", "a");
  folder.Write("longname_two.txt", "b");
  // This name and the next are equal in their first 12 characters. Both entries stay in the list,
  // which is why LONGFILENAME is expected twice.
  folder.Write("longfilename1.txt", "c");
  folder.Write("longfilename2.txt", "d");
  folder.Write(".hidden", "h");
  std::filesystem::create_directories(folder.Native("subfolder"));
  for (const char* n : {"LONGFILENAME", "LONGFILENAME", "LONGNAME_ONE", "LONGNAME_TWO"}) {
    expected.push_back(n);
  }
  std::sort(expected.begin(), expected.end());

  TBagScanState state;
  const std::vector<BagEntry> entries = TBagReaderThread::ScanFolder(folder.WideFolder(), state);
  std::vector<std::string> names;
  for (const BagEntry& e : entries) names.push_back(e.NameText());
  EXPECT_EQ(names, expected);
  // 1500 numbered files and the four long names make 1504. The hidden file and the subfolder are
  // left out.
  EXPECT_EQ(entries.size(), 1504u);

  TBaggage set;
  set.Open(folder.Wide());
  ASSERT_TRUE(WaitForScan(*set.Locations(0)));
  EXPECT_EQ(set.Locations(0)->Entries.size(), 1504u);
  // The two longname files still differ within 12 characters, so the cut name leads to exactly one
  // of them.
  EXPECT_EQ(ReadItem(set, "longname_two.txt"), "b");
  // F0003.DAT was written when i was 1496, and 1496 % 7 is 5, so five characters are expected.
  EXPECT_EQ(ReadItem(set, "F0003.DAT"), std::string(1496 % 7, 'x'));
}

TEST(FolderLocation, StoppedScanDeliversNothing) {
  TestFolder folder;
  folder.Write("a.txt", "a");
  TBagScanState state;
  // The stop is requested before the scan begins, so even the one file present must not be
  // delivered.
  state.Stop = true;
  EXPECT_TRUE(TBagReaderThread::ScanFolder(folder.WideFolder(), state).empty());
}

TEST(FolderLocation, ClosingDuringTheScanIsSafe) {
  TestFolder folder;
  // Many files make it likelier that the scan is still at work when Clear is called right after
  // Open. The repeated rounds let Clear meet it at different stages.
  for (int i = 0; i < 300; ++i) folder.Write("file" + std::to_string(i) + ".txt", "x");
  for (int round = 0; round < 5; ++round) {
    TBaggage set;
    set.Open(folder.Wide());
    set.Clear();  // the scan is stopped and hands nothing to the gone location
    EXPECT_EQ(set.LocationCount(), 0);
  }
  // Nothing is left queued for the main thread.
  EXPECT_FALSE(CheckSynchronize(50));
}
