#pragma once
// The message of the EBaggage an action raises ("" plus a test failure when it raises
// none or another kind).

#include <gtest/gtest.h>

#include <string>

#include "framework/archives/baggage_error.h"

template <class Action>
std::string BaggageErrorOf(Action&& action) {
  try {
    action();
  } catch (const EBaggage& e) {
    return e.what();
  } catch (const std::exception& e) {
    ADD_FAILURE() << "other exception: " << e.what();
    return "";
  }
  ADD_FAILURE() << "no exception";
  return "";
}
