#pragma once
// The message of the exception an action is expected to raise:
//
//   EXPECT_EQ(testsupport::ErrorMessage<EListError>([&] { list.Get(3); }),
//             "List index out of bounds (3)");
//
// Gives "" and fails the test when the action raises nothing or another kind of exception.

#include <gtest/gtest.h>

#include <exception>
#include <string>

namespace testsupport {

// The text of the exception being handled, for the failure message.
inline std::string CurrentExceptionText() {
  try {
    throw;
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "(not a std::exception)";
  }
}

template <class Expected = std::exception, class Action>
std::string ErrorMessage(Action&& action) {
  try {
    action();
  } catch (const Expected& e) {
    return e.what();
  } catch (...) {
    ADD_FAILURE() << "other exception: " << CurrentExceptionText();
    return "";
  }
  ADD_FAILURE() << "no exception";
  return "";
}

}  // namespace testsupport
