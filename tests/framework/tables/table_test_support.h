#pragma once
// Helpers shared by the table tests: the message of an expected exception, and a folder
// with table files in it.

#include <gtest/gtest.h>

#include <string>

#include "table_writer.h"
#include "tests/framework/archives/test_folder.h"

// The message of the exception of kind E an action raises ("" plus a test failure when it
// raises none or another kind).
template <class E, class Action>
std::string ErrorOf(Action&& action) {
  try {
    action();
  } catch (const E& e) {
    return e.what();
  } catch (const std::exception& e) {
    ADD_FAILURE() << "other exception: " << e.what();
    return "";
  }
  ADD_FAILURE() << "no exception";
  return "";
}

// Writes the table's main file (and its memo file when it has one) into the folder under
// the base name and extension given; returns the main file's wide name.
inline WideString WriteTable(const TestFolder& folder, const std::string& fileName,
                             const tabletest::Table& table) {
  std::string main, memo;
  table.Build(main, memo);
  if (table.HasMemo()) {
    const std::string base = fileName.substr(0, fileName.rfind('.'));
    folder.Write(base + ".AMB", memo);
  }
  return folder.Write(fileName, main);
}
