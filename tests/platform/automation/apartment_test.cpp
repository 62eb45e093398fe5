/*
 * Checks that CoInitialize and CoUninitialize are counted separately for each thread, and that
 * surplus calls do no harm.
 */
#include <thread>

#include <gtest/gtest.h>

#include "platform/automation/apartment.h"

namespace {

TEST(Apartment, InitialisationsPairPerThread) {
  ASSERT_EQ(CoInitializeCount(), 0);
  EXPECT_EQ(CoInitialize(nullptr), S_OK);
  EXPECT_EQ(CoInitialize(nullptr), S_FALSE) << "already initialised";
  std::thread other([] {
    EXPECT_EQ(CoInitialize(nullptr), S_OK) << "each thread has its own";
    CoUninitialize();
  });
  other.join();
  CoUninitialize();
  // Two calls less one; the other thread's pair does not count here.
  EXPECT_EQ(CoInitializeCount(), 1);
  CoUninitialize();
  CoUninitialize();  // one too many: nothing happens
  EXPECT_EQ(CoInitializeCount(), 0);
  EXPECT_EQ(CoInitialize(nullptr), S_OK);
  CoUninitialize();
}

}  // namespace
