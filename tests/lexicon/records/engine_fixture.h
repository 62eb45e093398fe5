#pragma once
// A test fixture with one engine session holding a fresh writable dictionary in slot 0;
// the library's handle points at it while the test runs.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "lexicon/records/globals.h"
#include "platform/hostlibs/lexstore/lexstore.h"

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* root = std::getenv("WF_TEST_TMP");
    folder_ = std::filesystem::path(
                  root != nullptr ? root : std::filesystem::temp_directory_path().string()) /
              ("lexicon-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    long handle = 0;
    ASSERT_EQ(LexCreateSession(&handle), 0);
    handle_ = handle;
    const std::string path = (folder_ / "user.lxd").string();
    ASSERT_EQ(DictCreateDB(handle_, path.c_str(), GetWhichDB()), 0);
    ASSERT_EQ(LexAttachDictionary(handle_, 0, path.c_str(), LEX_OPEN_WRITE), 0);
    SetTransHandle(static_cast<TransHandleType>(handle_));
  }
  void TearDown() override {
    LexCloseSession(handle_);
    SetTransHandle(0);
    std::filesystem::remove_all(folder_);
  }

  std::filesystem::path folder_;
  long handle_ = 0;
};
