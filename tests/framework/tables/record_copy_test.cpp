// The record copy stores numeric fields again with stores of their own width: the copy must
// still be the record byte for byte, whatever the fields' layout.

#include "framework/tables/record_copy.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(RecordCopy, IsTheRecordByteForByte) {
  const int32_t size = 37;
  const std::vector<std::vector<FieldDescriptor>> layouts = {
      {},  // no fields
      {{ftInteger, 4, 0, ""},
       {ftString, 21, 4, ""},
       {ftFloat, 8, 25, ""},
       {ftWord, 2, 33, ""}},                                                // packed
      {{ftSmallInt, 2, 3, ""}, {ftFloat, 8, 29, ""}},                       // gaps, the end
      {{ftInteger, 4, 0, ""}, {ftInteger, 4, 2, ""}, {ftFloat, 8, 1, ""}},  // overlapping
      {{ftFloat, 8, 33, ""}},  // outside the record: left to the plain copy
  };
  std::string from(size, '\0');
  for (int i = 0; i < size; ++i) from[i] = static_cast<char>(i * 37 + 11);
  for (const auto& fields : layouts) {
    TRecordCopy copy;
    copy.Plan(fields, size);
    std::string to(size + 8, '\x55');
    copy.Copy(reinterpret_cast<uint8_t*>(to.data()), reinterpret_cast<const uint8_t*>(from.data()));
    EXPECT_EQ(to.substr(0, size), from) << fields.size();
    EXPECT_EQ(to.substr(size), std::string(8, '\x55')) << fields.size();  // nothing behind it
  }
}
