/*
 * Runs the URL cache on real files in a scratch folder and checks both what callers get and what
 * stays on disk. An entry takes three steps: the create call hands out a file name, the test
 * writes bytes there, and the commit call ties that file to the key. A lookup then yields the name
 * to read back. The fixture wraps these steps and points the cache folder, a setting the calls
 * share, at its own place. The last two tests need no fixture: they check the choice of folder and
 * the arithmetic of file times.
 */
#include "platform/wininet/urlcache.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/win/volumes.h"

using namespace wininet;
namespace fs = std::filesystem;

namespace {

// A day in FILETIME units of 100 ns: 86400 seconds times 10,000,000 is 864,000,000,000.
constexpr std::uint64_t kDay = 24ull * 3600 * 10000000;

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The stream is a temporary, so it is flushed and closed when the statement ends and the bytes are
// there for the next cache call. Truncation keeps a shorter text from leaving the old tail behind.
void WriteAll(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

class UrlCache : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* base = std::getenv("WF_TEST_TMP");
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Process id and test name keep test processes running side by side out of each other's
    // folders.
    root_ = fs::path(base ? base : fs::temp_directory_path().string()) /
            ("urlcache_" + std::to_string(::getpid()) + "_" + info->name());
    // A process id can come round again, so leftovers under the same name are cleared first.
    fs::remove_all(root_);
    SetUrlCacheFolder(root_.string());
  }
  void TearDown() override {
    SetUrlCacheFolder(std::nullopt);
    std::error_code ec;
    // The overload with an error code does not throw when the removal fails.
    fs::remove_all(root_, ec);
  }

  // Stores bytes under the key the way callers do: create, write, commit.
  bool Store(const std::u16string& key, const std::string& bytes,
             std::uint64_t expire = FileTimeValue(CurrentFileTime()) + 365 * kDay) {
    std::u16string name;
    if (!CreateUrlCacheEntryW(key.c_str(), 0, u"", &name, 0)) return false;
    WriteAll(win::NativeFileName(name), bytes);
    return CommitUrlCacheEntryW(key.c_str(), name.c_str(), FileTimeOf(expire), CurrentFileTime(),
                                NORMAL_CACHE_ENTRY) != 0;
  }

  // Gives nullopt when the lookup fails; callers can then read GetLastError for the reason.
  std::optional<std::string> Lookup(const std::u16string& key) {
    UrlCacheEntryInfo info;
    if (!GetUrlCacheEntryInfoW(key.c_str(), &info)) return std::nullopt;
    return ReadAll(win::NativeFileName(info.localFileName));
  }

  // The iterator throws if the folder does not exist, so a test stores something before it counts.
  std::size_t FilesIn(const std::string& folder) const {
    std::size_t n = 0;
    for (const auto& entry : fs::directory_iterator(root_ / folder)) n += entry.is_regular_file();
    return n;
  }

  fs::path root_;
};

TEST_F(UrlCache, StoredEntryIsFoundByItsKeyInAnyCase) {
  const std::u16string key = u"http://127.0.0.1/Data/X.BAG#README.TXT";
  ASSERT_TRUE(Store(key, "item bytes"));
  EXPECT_EQ(Lookup(u"http://127.0.0.1/data/x.bag#readme.txt"), "item bytes");

  UrlCacheEntryInfo info;
  ASSERT_TRUE(GetUrlCacheEntryInfoW(key.c_str(), &info));
  // The key comes back in lower case, not as it was stored.
  EXPECT_EQ(info.sourceUrl, u"http://127.0.0.1/data/x.bag#readme.txt");
  EXPECT_EQ(info.size, 10u);
  EXPECT_EQ(info.cacheEntryType, NORMAL_CACHE_ENTRY);
  const std::uint64_t now = FileTimeValue(CurrentFileTime());
  EXPECT_LE(FileTimeValue(info.lastModifiedTime), now);
  EXPECT_GT(FileTimeValue(info.lastModifiedTime), now - kDay);
  // Store's default expiry is 365 days ahead; asking for more than 364 leaves a day's slack for
  // the time the test takes.
  EXPECT_GT(FileTimeValue(info.expireTime), now + 364 * kDay);
  EXPECT_TRUE(GetUrlCacheEntryInfoW(key.c_str(), nullptr));  // asking only whether it is there
}

TEST_F(UrlCache, MissingKeyIsFileNotFound) {
  // With a neighbour stored under the same address, the miss below is decided by the part after
  // '#'.
  ASSERT_TRUE(Store(u"http://h/a.bag#one", "1"));
  EXPECT_FALSE(GetUrlCacheEntryInfoW(u"http://h/a.bag#two", nullptr));
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  EXPECT_FALSE(DeleteUrlCacheEntryW(u"http://h/a.bag#two"));
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

TEST_F(UrlCache, NewCommitReplacesTheEntryAndItsData) {
  const std::u16string key = u"http://h/a.bag#baggage0";
  ASSERT_TRUE(Store(key, "first"));
  ASSERT_TRUE(Store(key, "second, longer"));
  EXPECT_EQ(Lookup(key), "second, longer");
  EXPECT_EQ(FilesIn("entries"), 2u);  // one record, one data file
  // The commit takes the file out of "pending", so two rounds of Store leave nothing there.
  EXPECT_EQ(FilesIn("pending"), 0u);
}

TEST_F(UrlCache, ExpiredEntryIsAbsentAndRemoved) {
  const std::u16string key = u"http://h/a.bag#old";
  // An expiry already past does not make the commit fail; the entry is found stale at the lookup.
  ASSERT_TRUE(Store(key, "stale", FileTimeValue(CurrentFileTime()) - kDay));
  EXPECT_FALSE(Lookup(key));
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(FilesIn("entries"), 0u);
}

TEST_F(UrlCache, UncommittedFileIsNoEntry) {
  const std::u16string key = u"http://h/a.bag#half";
  std::u16string name;
  ASSERT_TRUE(CreateUrlCacheEntryW(key.c_str(), 0, u"", &name, 0));
  WriteAll(win::NativeFileName(name), "half written");
  EXPECT_FALSE(Lookup(key));
}

TEST_F(UrlCache, AbandonedPendingFilesAreClearedByLaterCreations) {
  std::u16string abandoned, recent;
  ASSERT_TRUE(CreateUrlCacheEntryW(u"http://h/a#1", 0, u"", &abandoned, 0));
  ASSERT_TRUE(CreateUrlCacheEntryW(u"http://h/a#2", 0, u"", &recent, 0));
  const fs::path old = win::NativeFileName(abandoned);
  // Age is judged by the last write time, so two hours are faked instead of waited for. The call
  // throws if the file is missing, so creation must already have put one on disk.
  fs::last_write_time(old, fs::file_time_type::clock::now() - std::chrono::hours(2));
  std::u16string next;
  ASSERT_TRUE(CreateUrlCacheEntryW(u"http://h/a#3", 0, u"", &next, 0));
  EXPECT_FALSE(fs::exists(old));
  EXPECT_TRUE(fs::exists(win::NativeFileName(recent)));  // may still be written
}

TEST_F(UrlCache, KeysNeverBecomePaths) {
  const std::u16string key = u"../../escape/..\\x#/etc/passwd";
  ASSERT_TRUE(Store(key, "contained"));
  EXPECT_EQ(Lookup(key), "contained");
  for (const auto& entry : fs::recursive_directory_iterator(root_)) {
    if (!entry.is_regular_file()) continue;
    EXPECT_EQ(entry.path().filename().string().find("escape"), std::string::npos);
    // A file must lie exactly two levels down, as in root_/entries/file.
    EXPECT_EQ(entry.path().parent_path().parent_path(), root_) << entry.path();
  }
  // Where the key would lead if joined to root_/entries: the first ".." gives root_, the second
  // its parent.
  EXPECT_FALSE(fs::exists(root_.parent_path() / "escape"));
}

TEST_F(UrlCache, CommitTakesOnlyFilesTheCacheGaveOut) {
  ASSERT_TRUE(Store(u"http://h/a#x", "x"));  // makes the folders
  const fs::path foreign = root_ / "foreign.data";
  WriteAll(foreign, "not from the cache");
  const std::u16string name = win::WindowsFileName(foreign.string());
  EXPECT_FALSE(CommitUrlCacheEntryW(u"http://h/a#y", name.c_str(), CurrentFileTime(),
                                    CurrentFileTime(), NORMAL_CACHE_ENTRY));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  // A refused commit leaves the caller's file in place with its contents.
  EXPECT_EQ(ReadAll(foreign), "not from the cache");
  // The text begins with the pending folder but resolves to root_/foreign.data, so comparing the
  // start of the path would not be enough to refuse it.
  const std::u16string sneaky = win::WindowsFileName((root_ / "pending/../foreign.data").string());
  EXPECT_FALSE(CommitUrlCacheEntryW(u"http://h/a#y", sneaky.c_str(), CurrentFileTime(),
                                    CurrentFileTime(), NORMAL_CACHE_ENTRY));
  EXPECT_TRUE(fs::exists(foreign));
}

TEST_F(UrlCache, DamagedRecordsCountAsAbsent) {
  const std::u16string key = u"http://h/a.bag#item";
  ASSERT_TRUE(Store(key, "0123456789"));
  fs::path record, data;
  for (const auto& entry : fs::directory_iterator(root_ / "entries")) {
    (entry.path().extension() == ".entry" ? record : data) = entry.path();
  }
  const std::string good = ReadAll(record);

  // Data cut short behind the record's back.
  WriteAll(data, "01234");
  // The record says 10 bytes and the file now has 5. The failed lookup must not delete the record,
  // since restoring the data brings the entry back below.
  EXPECT_FALSE(Lookup(key));
  WriteAll(data, "0123456789");
  ASSERT_EQ(Lookup(key), "0123456789");

  // In turn: an empty record, one of another form, one cut in half, one whose data name leads out
  // of the folder, and a good one with a line too many.
  const std::string damaged[] = {
      "", "garbage", good.substr(0, good.size() / 2),
      std::string("urlcache 1\nkey 00\ndata ../../x.data\nsize 1\ntype 1\nexpire 0\nmodified 0\n"),
      good + "extra 1\n"};
  for (const std::string& text : damaged) {
    // Writes the record anew in each round, so a round does not depend on what the lookup before
    // it left on disk.
    WriteAll(record, text);
    EXPECT_FALSE(Lookup(key)) << text;
  }
  // The slot is free again for a new entry.
  ASSERT_TRUE(Store(key, "again"));
  EXPECT_EQ(Lookup(key), "again");
}

TEST_F(UrlCache, DeleteRemovesTheEntry) {
  const std::u16string key = u"http://h/a.bag#gone";
  ASSERT_TRUE(Store(key, "x"));
  EXPECT_TRUE(DeleteUrlCacheEntryW(key.c_str()));
  EXPECT_FALSE(Lookup(key));
  EXPECT_EQ(FilesIn("entries"), 0u);
}

TEST(UrlCacheFolder, DefaultsToTheUsersCacheFolder) {
  // The values are copied into strings because changing the environment may invalidate the
  // pointers getenv returned. The pointers themselves are later tested only for null, which tells
  // an unset variable from an empty one.
  const char* winRoot = std::getenv("WF_WIN_ROOT");
  const std::string savedRoot = winRoot ? winRoot : "";
  const char* xdg = std::getenv("XDG_CACHE_HOME");
  const std::string savedXdg = xdg ? xdg : "";
  ::unsetenv("WF_WIN_ROOT");
  ::setenv("XDG_CACHE_HOME", "/somewhere/cache", 1);
  SetUrlCacheFolder(std::nullopt);
  EXPECT_EQ(UrlCacheFolder(), "/somewhere/cache/parlora/urlcache");
  // A folder set by the program wins over the environment until nullopt takes it back.
  SetUrlCacheFolder("/elsewhere");
  EXPECT_EQ(UrlCacheFolder(), "/elsewhere");
  SetUrlCacheFolder(std::nullopt);
  if (xdg)
    ::setenv("XDG_CACHE_HOME", savedXdg.c_str(), 1);
  else
    ::unsetenv("XDG_CACHE_HOME");
  if (winRoot) ::setenv("WF_WIN_ROOT", savedRoot.c_str(), 1);
}

// The high half holds the upper 32 bits. The last check tells the 1601 start from a 1970 one:
// 153036 days up to 2020 give the number below, while a count from 1970 would be near
// 16000000000000000 and fail.
TEST(FileTimes, SplitAndJoinAndStartIn1601) {
  const std::uint64_t value = 0x0123456789ABCDEFull;
  const FILETIME t = FileTimeOf(value);
  EXPECT_EQ(t.dwHighDateTime, 0x01234567u);
  EXPECT_EQ(t.dwLowDateTime, 0x89ABCDEFu);
  EXPECT_EQ(FileTimeValue(t), value);
  // 2020-01-01 UTC is 132223104000000000.
  EXPECT_GT(FileTimeValue(CurrentFileTime()), 132223104000000000ull);
}

}  // namespace
