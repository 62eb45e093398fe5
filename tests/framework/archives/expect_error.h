#pragma once
// The message of the EBaggage an action raises ("" plus a test failure when it raises
// none or another kind).

#include <string>
#include <utility>

#include "framework/archives/baggage_error.h"
#include "tests/support/expect_error.h"

template <class Action>
std::string BaggageErrorOf(Action&& action) {
  return testsupport::ErrorMessage<EBaggage>(std::forward<Action>(action));
}
