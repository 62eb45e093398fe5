#include "lexicon/records/partnumbers.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "lexicon/records/globals.h"
#include "lexicon/records/partrecords.h"
#include "platform/hostlibs/lexstore.h"

namespace {

namespace fs = std::filesystem;

// One engine session with a fresh writable dictionary in slot 0.
class PartNumbers : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* root = std::getenv("WF_TEST_TMP");
    folder_ = fs::path(root != nullptr ? root : fs::temp_directory_path().string()) /
              ("partnumbers-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_);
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
    fs::remove_all(folder_);
  }

  SystemStruct Record() {
    SystemStruct record{};
    EXPECT_EQ(DictGetSystemStructEx(handle_, 0, record.ints), 0);
    return record;
  }

  fs::path folder_;
  long handle_ = 0;
};

TEST_F(PartNumbers, ReservesBlocksFromTheSystemRecord) {
  SystemStruct before = Record();
  before.ints[40] = 1234;  // an int the library must pass back unchanged
  ASSERT_EQ(DictUpdateSystemStructEx(handle_, 0, before.ints), 0);
  const int firstSource = before.ints[kSystemNextSourcePart];
  const int firstTransfer = before.ints[kSystemNextTransferPart];

  EXPECT_EQ(AllocSourcePartNumbers(0, 1), firstSource);
  EXPECT_EQ(AllocSourcePartNumbers(0, 5), firstSource + 1);
  EXPECT_EQ(AllocSourcePartNumbers(0, 1), firstSource + 6);
  EXPECT_EQ(AllocTransferPartNumbers(0, 2), firstTransfer);
  EXPECT_EQ(AllocTransferPartNumbers(0, 1), firstTransfer + 2);

  const SystemStruct after = Record();
  EXPECT_EQ(after.ints[kSystemNextSourcePart], firstSource + 7);
  EXPECT_EQ(after.ints[kSystemNextTransferPart], firstTransfer + 3);
  EXPECT_EQ(after.ints[40], 1234);
}

TEST_F(PartNumbers, AnswersMinusOneWhenTheEngineRefuses) {
  EXPECT_EQ(AllocSourcePartNumbers(5, 1), -1);  // no dictionary in slot 5
  EXPECT_EQ(AllocTransferPartNumbers(99, 1), -1);
  SetTransHandle(0);  // no session
  EXPECT_EQ(AllocSourcePartNumbers(0, 1), -1);
}

TEST_F(PartNumbers, RefusesABlockThatWouldWrapTheCounter) {
  SystemStruct record = Record();
  record.ints[kSystemNextSourcePart] = INT32_MAX - 1;
  ASSERT_EQ(DictUpdateSystemStructEx(handle_, 0, record.ints), 0);
  EXPECT_EQ(AllocSourcePartNumbers(0, 5), -1);
  EXPECT_EQ(Record().ints[kSystemNextSourcePart], INT32_MAX - 1);
  EXPECT_EQ(AllocSourcePartNumbers(0, 1), INT32_MAX - 1);
}

}  // namespace
