#include "lexicon/records/partnumbers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine_fixture.h"
#include "lexicon/records/partrecords.h"

namespace {

class PartNumbers : public EngineTest {
 protected:
  SystemStruct Record() {
    SystemStruct record{};
    EXPECT_EQ(DictGetSystemStructEx(handle_, 0, record.ints), 0);
    return record;
  }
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

// A counter below the first valid number (a damaged system record) hands out nothing: a
// translation numbered 0 or 1 would read back without its number, and lose its
// description right after it was saved.
TEST_F(PartNumbers, RefusesACounterBelowTheFirstValidNumber) {
  const struct Case {
    int counter;
    int value;
    int first;  // -1: refused
  } cases[] = {
      {kSystemNextTransferPart, 0, -1},  {kSystemNextTransferPart, 1, -1},
      {kSystemNextTransferPart, -5, -1}, {kSystemNextTransferPart, INT32_MIN, -1},
      {kSystemNextTransferPart, 2, 2},   {kSystemNextSourcePart, 0, -1},
      {kSystemNextSourcePart, -1, -1},   {kSystemNextSourcePart, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.counter) + ": " + std::to_string(c.value));
    SystemStruct record = Record();
    record.ints[c.counter] = c.value;
    ASSERT_EQ(DictUpdateSystemStructEx(handle_, 0, record.ints), 0);
    const int got = c.counter == kSystemNextTransferPart ? AllocTransferPartNumbers(0, 1)
                                                         : AllocSourcePartNumbers(0, 1);
    EXPECT_EQ(got, c.first);
    if (c.first < 0) EXPECT_EQ(Record().ints[c.counter], c.value) << "the counter stays";
  }
}

// A counter that went back below numbers in use (a damaged system record) must not hand
// them out again: the new parts would overwrite another entry's translations or take over
// their descriptions.
TEST_F(PartNumbers, RefusesNumbersThatAreInUseAlready) {
  SystemStruct record = Record();
  const int first = record.ints[kSystemNextSourcePart];
  ASSERT_EQ(DictUpdateTransferPartsChar(handle_, 0, (std::to_string(first + 2) + "\t'x'").c_str()),
            0);
  EXPECT_EQ(AllocSourcePartNumbers(0, 3), -1);
  EXPECT_EQ(Record().ints[kSystemNextSourcePart], first) << "the counter stays";
  EXPECT_EQ(AllocSourcePartNumbers(0, 2), first);

  const int firstTransfer = record.ints[kSystemNextTransferPart];
  ASSERT_EQ(DictUpdateTransferDescription(handle_, 0, firstTransfer + 1, "colloquial"), 0);
  EXPECT_EQ(AllocTransferPartNumbers(0, 2), -1);
  EXPECT_EQ(Record().ints[kSystemNextTransferPart], firstTransfer);
  EXPECT_EQ(AllocTransferPartNumbers(0, 1), firstTransfer);
}

}  // namespace
