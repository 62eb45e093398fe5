#pragma once
// A session over dictionaries made fresh in a folder of the test's own.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/hostlibs/lexstore/lexstore.h"

namespace lexstore_test {

inline std::filesystem::path UniqueFolder() {
  const char* root = std::getenv("WF_TEST_TMP");
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::filesystem::path base =
      root != nullptr ? std::filesystem::path(root) : std::filesystem::temp_directory_path();
  auto folder = base / ("lexstore-" + std::to_string(::getpid()) + "-" + info->test_suite_name() +
                        "-" + info->name());
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

class LexstoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = UniqueFolder();
    ASSERT_EQ(LexCreateSession(&h_), 0);
    ASSERT_EQ(DictCreateDB(h_, Path("user.lxd").c_str(), GetWhichDB()), 0);
    ASSERT_EQ(LexAttachDictionary(h_, 0, Path("user.lxd").c_str(), LEX_OPEN_WRITE), 0);
  }
  void TearDown() override {
    LexCloseSession(h_);
    std::filesystem::remove_all(folder_);
  }
  std::string Path(const std::string& name) const { return (folder_ / name).string(); }
  // Creates a dictionary and lists it at slot, writable.
  void AddDictionary(int slot, const std::string& name) {
    ASSERT_EQ(DictCreateDB(h_, Path(name).c_str(), GetWhichDB()), 0);
    ASSERT_EQ(LexAttachDictionary(h_, slot, Path(name).c_str(), LEX_OPEN_WRITE), 0);
  }
  // A headword with an index text naming itself.
  int PutHeadword(int dict, const std::string& word) {
    const std::string index = word +
                              "\x01"
                              "1";
    return DictUpdateLemmaIndexes(h_, dict, word.c_str(), index.c_str());
  }

  std::filesystem::path folder_;
  long h_ = 0;
};

}  // namespace lexstore_test
