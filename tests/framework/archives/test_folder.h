#pragma once
// A fresh folder per test, removed afterwards, and small helpers to put archives and
// files into it.

#include <string>
#include <vector>

#include "bag_writer.h"
#include "platform/rtl/types.h"
#include "tests/support/temp_folder.h"

class TestFolder : public testsupport::TempFolder {
 public:
  TestFolder() : TempFolder("archives") {}

  // The folder with a trailing "/".
  WideString WideFolder() const { return Wide() + u"/"; }

  WideString Write(const std::string& name, const std::string& bytes) const {
    bagtest::WriteBytes(Native(name), bytes);
    return Wide(name);
  }
  WideString WriteArchive(const std::string& name, const std::vector<bagtest::BagItem>& items,
                          const bagtest::BagLayout& layout = {}) const {
    return Write(name, bagtest::BuildArchive(items, layout));
  }
};
