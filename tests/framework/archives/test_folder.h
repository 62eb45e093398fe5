#pragma once
// A fresh folder per test (pid and test name), removed afterwards, and small helpers to
// put archives and files into it.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bag_writer.h"
#include "platform/rtl/types.h"

class TestFolder {
 public:
  TestFolder() {
    const char* root = std::getenv("WF_TEST_TMP");
    std::filesystem::path base = root != nullptr && *root != '\0'
                                     ? std::filesystem::path(root)
                                     : std::filesystem::temp_directory_path();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = "archives_" + std::to_string(::getpid());
    if (info != nullptr) name += std::string("_") + info->test_suite_name() + "_" + info->name();
    for (char& c : name) {
      if (c == '/') c = '_';
    }
    path_ = base / name;
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TestFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TestFolder(const TestFolder&) = delete;
  TestFolder& operator=(const TestFolder&) = delete;

  std::string Native(const std::string& name = "") const { return (path_ / name).string(); }
  WideString Wide(const std::string& name = "") const { return Utf8ToWide(Native(name)); }
  // The folder with a trailing "/".
  WideString WideFolder() const { return Utf8ToWide(path_.string() + "/"); }

  WideString Write(const std::string& name, const std::string& bytes) const {
    bagtest::WriteBytes(Native(name), bytes);
    return Wide(name);
  }
  WideString WriteArchive(const std::string& name, const std::vector<bagtest::BagItem>& items,
                          const bagtest::BagLayout& layout = {}) const {
    return Write(name, bagtest::BuildArchive(items, layout));
  }

 private:
  std::filesystem::path path_;
};
