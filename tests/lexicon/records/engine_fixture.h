#pragma once
// A test fixture with one engine session holding a fresh writable dictionary in slot 0;
// the library's handle points at it while the test runs.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "lexicon/records/globals.h"
#include "platform/hostlibs/lexstore/lexstore.h"
#include "tests/support/temp_folder.h"

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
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
  }

  testsupport::TempFolder temp_{"lexicon"};
  std::filesystem::path folder_ = temp_.path();
  long handle_ = 0;
};
