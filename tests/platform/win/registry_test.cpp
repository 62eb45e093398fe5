// The registry over hive files: types kept exactly, names without case, access masks,
// atomic and durable writes, damaged hives left alone, the machine hive for the
// administrator only.
#include "platform/win/registry.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include "tests/support/temp_folder.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using namespace win;
namespace fs = std::filesystem;

class Registry : public testing::Test {
 protected:
  void SetUp() override {
    root_ = temp_.path() / "registry";
    SetRegistryRoot(root_.string());
  }
  void TearDown() override { SetRegistryRoot(std::nullopt); }
  fs::path UserHive() const { return root_ / "Users" / (std::to_string(geteuid()) + ".hive"); }

  static HKEY Create(HKEY base, std::u16string_view name, REGSAM access = KEY_ALL_ACCESS) {
    HKEY key = 0;
    EXPECT_EQ(RegCreateKeyExW(base, name, access, &key), ERROR_SUCCESS);
    return key;
  }
  static std::vector<std::uint8_t> Query(HKEY key, std::u16string_view name, std::uint32_t& type) {
    std::uint32_t size = 0;
    EXPECT_EQ(RegQueryValueExW(key, name, &type, nullptr, &size), ERROR_SUCCESS);
    std::vector<std::uint8_t> data(size);
    EXPECT_EQ(RegQueryValueExW(key, name, &type, data.data(), &size), ERROR_SUCCESS);
    return data;
  }

  testsupport::TempFolder temp_{"registry"};
  fs::path root_;
};

TEST_F(Registry, ValuesOfEveryTypeKeepTypeAndBytesAcrossProcessesAndReopen) {
  struct Case {
    std::u16string name;
    std::uint32_t type;
    std::vector<std::uint8_t> data;
  };
  const std::vector<Case> cases = {
      {u"", REG_SZ, {'d', 0, 0, 0}},
      {u"none", REG_NONE, {}},
      {u"text", REG_SZ, {'a', 0, 0, 0}},
      {u"expand", REG_EXPAND_SZ, {'%', 0, 0, 0}},
      {u"dword", REG_DWORD, {7, 0, 0, 0}},
      {u"binary", REG_BINARY, {0, 0xFF, 0x0A, 0x25}},
      {u"multi", REG_MULTI_SZ, {'a', 0, 0, 0, 'b', 0, 0, 0, 0, 0}},
      {u"qword", REG_QWORD, {1, 2, 3, 4, 5, 6, 7, 8}},
      {u"odd type", 0x1234, {9}},
      {u"na\u00efve %41 \\ \u4E2D\n", REG_SZ, {}},
  };
  HKEY key = Create(HKEY_CURRENT_USER, u"Software\\Test");
  for (const auto& c : cases)
    ASSERT_EQ(RegSetValueExW(key, c.name, c.type, c.data.data(), uint32_t(c.data.size())),
              ERROR_SUCCESS);
  RegCloseKey(key);

  // Another process sees exactly what was written.
  const pid_t child = fork();
  if (child == 0) {
    HKEY k = 0;
    bool ok = RegOpenKeyExW(HKEY_CURRENT_USER, u"SOFTWARE\\test", KEY_READ, &k) == 0;
    for (const auto& c : cases) {
      std::uint32_t type = 0, size = 64;
      std::uint8_t buffer[64];
      ok = ok && RegQueryValueExW(k, c.name, &type, buffer, &size) == 0 && type == c.type &&
           std::vector<std::uint8_t>(buffer, buffer + std::min<std::uint32_t>(size, 64)) == c.data;
    }
    _exit(ok ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"software\\TEST", KEY_READ, &key), ERROR_SUCCESS);
  for (std::uint32_t i = 0; i < cases.size(); ++i) {
    std::u16string name;
    ASSERT_EQ(RegEnumValueW(key, i, &name), ERROR_SUCCESS);
    EXPECT_EQ(name, cases[i].name);  // in the order written, with the case written
    std::uint32_t type = 0;
    EXPECT_EQ(Query(key, name, type), cases[i].data);
    EXPECT_EQ(type, cases[i].type);
  }
  std::u16string name;
  EXPECT_EQ(RegEnumValueW(key, std::uint32_t(cases.size()), &name), ERROR_NO_MORE_ITEMS);
  RegKeyInfo info;
  ASSERT_EQ(RegQueryInfoKeyW(key, &info), ERROR_SUCCESS);
  EXPECT_EQ(info.values, cases.size());
  EXPECT_EQ(info.maxValueLen, 10u);
  RegCloseKey(key);
}

TEST_F(Registry, QueryFollowsTheSystemsBufferRules) {
  HKEY key = Create(HKEY_CURRENT_USER, u"K");
  const std::uint8_t data[] = {1, 2, 3, 4, 5};
  RegSetValueExW(key, u"v", REG_BINARY, data, 5);
  std::uint8_t small[2];
  std::uint32_t size = 2;
  EXPECT_EQ(RegQueryValueExW(key, u"v", nullptr, small, &size), ERROR_MORE_DATA);
  EXPECT_EQ(size, 5u);
  EXPECT_EQ(RegQueryValueExW(key, u"missing", nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegDeleteValueW(key, u"V"), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteValueW(key, u"v"), ERROR_FILE_NOT_FOUND);
  RegCloseKey(key);
}

TEST_F(Registry, KeysCreateEnumerateAndDeleteLeafFirst) {
  HKEY key = Create(HKEY_CURRENT_USER, u"A\\B\\C");
  RegCloseKey(key);
  key = Create(HKEY_CURRENT_USER, u"a\\Second");
  std::uint32_t disposition = 0;
  HKEY again = 0;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"a\\b", KEY_READ, &again, &disposition), 0);
  EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
  RegCloseKey(again);
  RegCloseKey(key);

  HKEY a = 0;
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"A", KEY_READ, &a), ERROR_SUCCESS);
  std::u16string name;
  ASSERT_EQ(RegEnumKeyExW(a, 0, &name), ERROR_SUCCESS);
  EXPECT_EQ(name, u"B");
  ASSERT_EQ(RegEnumKeyExW(a, 1, &name), ERROR_SUCCESS);
  EXPECT_EQ(name, u"Second");
  EXPECT_EQ(RegEnumKeyExW(a, 2, &name), ERROR_NO_MORE_ITEMS);
  // A read-only handle deletes nothing; a key with sub-keys is refused.
  EXPECT_EQ(RegDeleteKeyW(a, u"Second"), ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegDeleteKeyW(HKEY_CURRENT_USER, u"a\\b"), ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegDeleteKeyW(HKEY_CURRENT_USER, u"a\\b\\c"), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteKeyW(HKEY_CURRENT_USER, u"a\\b"), ERROR_SUCCESS);
  EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"a\\b", KEY_READ, &key), ERROR_FILE_NOT_FOUND);
  // A handle to a deleted key says so.
  HKEY second = 0;
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"a\\second", KEY_ALL_ACCESS, &second), 0);
  EXPECT_EQ(RegDeleteKeyW(HKEY_CURRENT_USER, u"A\\SECOND"), ERROR_SUCCESS);
  EXPECT_EQ(RegSetValueExW(second, u"x", REG_NONE, nullptr, 0), ERROR_KEY_DELETED);
  RegCloseKey(second);
  RegCloseKey(a);
  EXPECT_EQ(RegCloseKey(a), ERROR_INVALID_HANDLE);
  EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, std::u16string(256, u'x'), KEY_READ, &key),
            ERROR_INVALID_PARAMETER);
}

// A key lies at most 512 levels deep, counted from the hive's root whatever handle the
// name starts from; a deeper one is refused before anything is made.
TEST_F(Registry, KeysLieAtMost512LevelsDeep) {
  const auto levels = [](int n) {
    std::u16string name;
    for (int i = 0; i < n; ++i) name += u"k\\";
    return name;
  };
  HKEY key = 0;
  EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, levels(513), KEY_ALL_ACCESS, &key),
            ERROR_INVALID_PARAMETER);
  EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"k", KEY_READ, &key), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, levels(250000), KEY_ALL_ACCESS, &key),
            ERROR_INVALID_PARAMETER);
  const HKEY half = Create(HKEY_CURRENT_USER, levels(256));
  EXPECT_EQ(RegCreateKeyExW(half, levels(257), KEY_ALL_ACCESS, &key), ERROR_INVALID_PARAMETER);
  const HKEY deepest = Create(half, levels(256));
  EXPECT_EQ(RegCreateKeyExW(deepest, u"one more", KEY_ALL_ACCESS, &key), ERROR_INVALID_PARAMETER);
  RegCloseKey(deepest);
  RegCloseKey(half);
}

// A key's whole path is at most 32767 characters, counted from the hive's root whatever
// handle the name starts from: one request of 511 of the longest names of 'é' would make
// a hive of hundreds of megabytes (every key line holds its whole path).
TEST_F(Registry, AKeyPathIsAtMost32767CharactersLong) {
  const auto names = [](int n, char16_t c) {
    std::u16string path;
    for (int i = 0; i < n; ++i) path += std::u16string(255, c) + u"\\";
    return path;
  };
  HKEY key = 0;
  EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, names(511, u'\u00e9'), KEY_ALL_ACCESS, &key),
            ERROR_INVALID_PARAMETER);
  EXPECT_FALSE(fs::exists(UserHive()) && fs::file_size(UserHive()) > 4096);
  // 128 names of 255 characters and the 127 backslashes between them: 32767 exactly.
  const HKEY half = Create(HKEY_CURRENT_USER, names(64, u'x'));
  EXPECT_EQ(RegCreateKeyExW(half, names(64, u'y') + u"z", KEY_ALL_ACCESS, &key),
            ERROR_INVALID_PARAMETER);
  const HKEY longest = Create(half, names(64, u'y'));
  EXPECT_EQ(RegCreateKeyExW(longest, u"z", KEY_ALL_ACCESS, &key), ERROR_INVALID_PARAMETER);
  RegCloseKey(longest);
  RegCloseKey(half);
  EXPECT_LT(fs::file_size(UserHive()), 8u << 20);
}

TEST_F(Registry, AccessMaskLimitsWhatAHandleDoes) {
  RegCloseKey(Create(HKEY_CURRENT_USER, u"K"));
  HKEY query = 0;
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"K", KEY_QUERY_VALUE, &query), 0);
  const std::uint8_t one = 1;
  EXPECT_EQ(RegSetValueExW(query, u"v", REG_BINARY, &one, 1), ERROR_ACCESS_DENIED);
  std::u16string name;
  EXPECT_EQ(RegEnumKeyExW(query, 0, &name), ERROR_ACCESS_DENIED);
  HKEY sub = 0;
  EXPECT_EQ(RegCreateKeyExW(query, u"new", KEY_READ, &sub), ERROR_ACCESS_DENIED);
  RegCloseKey(query);
}

TEST_F(Registry, DamagedHiveIsReportedAndNeverOverwritten) {
  RegCloseKey(Create(HKEY_CURRENT_USER, u"K"));
  std::string text;
  {
    std::ifstream in(UserHive());
    text.assign(std::istreambuf_iterator<char>(in), {});
  }
  for (const std::string& damaged :
       {text.substr(0, text.size() - 4), std::string("garbage\n"), text + "value x 1 zz\n"}) {
    std::ofstream(UserHive(), std::ios::trunc) << damaged;
    HKEY key = 0;
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"K", KEY_READ, &key), ERROR_BADDB);
    EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"L", KEY_ALL_ACCESS, &key), ERROR_BADDB);
    std::ifstream in(UserHive());
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), damaged);
  }
  // No temporary file is left beside the hive.
  for (const auto& entry : fs::directory_iterator(root_ / "Users"))
    EXPECT_EQ(entry.path().string().find(".new."), std::string::npos) << entry.path();
}

// A name planted where a writer might put its temporary file (a link to another file) is
// neither followed nor truncated: the hive goes through a new scratch of the writer's own.
TEST_F(Registry, AHiveIsWrittenWholeWithoutTouchingANamePlantedBesideIt) {
  RegCloseKey(Create(HKEY_CURRENT_USER, u"K"));
  const fs::path victim = temp_.path() / "victim";
  std::ofstream(victim) << "kept";
  const fs::path planted = UserHive().string() + ".new." + std::to_string(getpid());
  fs::create_symlink(victim, planted);
  RegCloseKey(Create(HKEY_CURRENT_USER, u"L"));
  std::ifstream in(victim);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "kept");
  EXPECT_TRUE(fs::is_symlink(planted));
  HKEY key = 0;
  EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"L", KEY_READ, &key), ERROR_SUCCESS);
  RegCloseKey(key);
}

// The hive's lock is opened in the hive's folder, never through a link or into a pipe at its
// name: a link planted there (dangling or not) neither makes nor opens the file it names,
// a pipe never holds the write up, and the write is refused.
TEST_F(Registry, ALinkOrPipeAtTheLocksNameIsNeitherFollowedNorWaitedOn) {
  RegCloseKey(Create(HKEY_CURRENT_USER, u"K"));
  const fs::path lock = UserHive().string() + ".lock";
  const fs::path victim = temp_.path() / "victim";
  const struct {
    const char* name;
    void (*plant)(const fs::path& lock, const fs::path& victim);
  } cases[] = {
      {"a dangling link", [](const fs::path& l, const fs::path& v) { fs::create_symlink(v, l); }},
      {"a link to a file",
       [](const fs::path& l, const fs::path& v) {
         std::ofstream(v) << "kept";
         fs::create_symlink(v, l);
       }},
      {"a pipe", [](const fs::path& l, const fs::path&) { ASSERT_EQ(mkfifo(l.c_str(), 0600), 0); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(lock);
    fs::remove(victim);
    c.plant(lock, victim);
    const bool victimBefore = fs::exists(victim);
    HKEY key = 0;
    EXPECT_NE(RegCreateKeyExW(HKEY_CURRENT_USER, u"L", KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
    EXPECT_EQ(fs::exists(victim), victimBefore);
    if (victimBefore) {
      std::ifstream in(victim);
      EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "kept");
    }
  }
}

// The hive's folders are made each in the one held before it: a link at the root's name
// that another user could exchange is not followed by root.
TEST_F(Registry, TheHivesFolderIsNotMadeThroughALinkInAFolderOthersMayWrite) {
  if (geteuid() != 0) GTEST_SKIP() << "the walk refuses such a link to root";
  const fs::path open = temp_.path() / "open";
  const fs::path elsewhere = temp_.path() / "elsewhere";
  fs::create_directory(open);
  fs::permissions(open, fs::perms::all);
  fs::create_directory(elsewhere);
  fs::create_directory_symlink(elsewhere, open / "registry");
  SetRegistryRoot((open / "registry").string());
  HKEY key = 0;
  EXPECT_NE(RegCreateKeyExW(HKEY_CURRENT_USER, u"K", KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
  EXPECT_TRUE(fs::is_empty(elsewhere));
}

TEST_F(Registry, MachineHiveIsWrittenOnlyByTheAdministrator) {
  const auto attempt = [] {
    HKEY key = 0;
    const LSTATUS open = RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"Software\\M", KEY_ALL_ACCESS, &key);
    const std::uint8_t one = 1;
    const LSTATUS direct = RegSetValueExW(HKEY_LOCAL_MACHINE, u"v", REG_BINARY, &one, 1);
    HKEY read = 0;
    const LSTATUS reads = RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"", KEY_READ, &read);
    return std::tuple(open, direct, reads);
  };
  if (geteuid() != 0) {
    EXPECT_EQ(attempt(), std::tuple(ERROR_ACCESS_DENIED, ERROR_ACCESS_DENIED, ERROR_SUCCESS));
    return;
  }
  EXPECT_EQ(attempt(), std::tuple(ERROR_SUCCESS, ERROR_SUCCESS, ERROR_SUCCESS));
  EXPECT_EQ(fs::status(root_ / "Machine.hive").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                fs::perms::others_read);
  // An ordinary user reads the machine hive but cannot change it.
  fs::permissions(root_, fs::perms::all);
  const pid_t child = fork();
  if (child == 0) {
    if (setgid(65534) != 0 || setuid(65534) != 0) _exit(3);
    HKEY key = 0;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"software\\m", KEY_READ, &key) != 0) _exit(4);
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"software\\m", KEY_SET_VALUE, &key) !=
        ERROR_ACCESS_DENIED)
      _exit(5);
    const std::uint8_t one = 1;
    _exit(RegSetValueExW(HKEY_LOCAL_MACHINE, u"w", REG_BINARY, &one, 1) == ERROR_ACCESS_DENIED ? 0
                                                                                               : 6);
  }
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
