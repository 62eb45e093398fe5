#pragma once
// A fresh temporary folder per test, removed afterwards.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

class TempDir {
 public:
  TempDir() {
    const char* base = std::getenv("WF_TEST_TMP");
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    path_ =
        std::filesystem::path(base ? base : std::filesystem::temp_directory_path().string()) /
        ("rtl_" + std::to_string(::getpid()) + "_" + info->test_suite_name() + "_" + info->name());
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }
  // A file name inside the folder as the wide text the streams take.
  std::u16string Wide(const std::string& name) const {
    const std::string s = (path_ / name).string();
    return std::u16string(s.begin(), s.end());
  }

 private:
  std::filesystem::path path_;
};
