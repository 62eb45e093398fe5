/*
 * The constructor builds a unique path and creates it, the name methods derive their forms from
 * Native, and the destructor removes the whole tree.
 */
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <system_error>

#include "platform/win/codepage.h"
#include "platform/win/volumes.h"

namespace testsupport {

namespace {

std::filesystem::path BaseFolder() {
  const char* root = std::getenv("WF_TEST_TMP");
  if (root != nullptr && *root != '\0') return root;
  return std::filesystem::temp_directory_path();
}

// With prefix "test", a test Suite.Name/0 gives "test_Suite_Name_0_" and 16 hex digits; outside a
// running test the middle part is left out.
std::string UniqueName(std::string_view prefix) {
  std::string name(prefix);
  if (const auto* info = ::testing::UnitTest::GetInstance()->current_test_info()) {
    name += std::string("_") + info->test_suite_name() + "_" + info->name();
  }
  // Parameterised tests put '/' into their names.
  for (char& c : name) {
    // A slash left in would split the name into nested folders, and the destructor would remove
    // just the innermost.
    if (c == '/') c = '_';
  }
  std::random_device random;
  // Two 32-bit draws fill 64 bits: 16 hex digits, plus the closing null for hex[17].
  const unsigned long long part = (static_cast<unsigned long long>(random()) << 32) | random();
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", part);
  return name + "_" + hex;
}

}  // namespace

TempFolder::TempFolder(std::string_view prefix) : path_(BaseFolder() / UniqueName(prefix)) {
  std::filesystem::create_directories(path_);
}

TempFolder::~TempFolder() {
  // With an error code a failed removal does not throw out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::string TempFolder::Native(std::string_view name) const {
  // Joining an empty name would add a trailing slash.
  return name.empty() ? path_.string() : (path_ / name).string();
}

std::u16string TempFolder::Wide(std::string_view name) const {
  return win::Utf8ToUtf16(Native(name));
}

std::u16string TempFolder::Windows(std::string_view name) const {
  return win::WindowsFileName(Native(name));
}

}  // namespace testsupport
