// Module states: a library's exported function runs with the library's resources and name
// and hands the caller's state back, also when it throws.

#include <gtest/gtest.h>

#include <cstdio>
#include <stdexcept>
#include <string>
#include <thread>

#include "platform/classlib/cstring.h"
#include "platform/classlib/modulestate.h"
#include "platform/classlib/msgbox.h"
#include "platform/classlib/resmodule.h"

namespace {

const StringResource kHostStrings[] = {{1, "host text", 9}};
const StringResource kLibraryStrings[] = {{1, "library text", 12}, {2, "only here", 9}};
const ResourceModule kHost = {"host", kHostStrings, 1, nullptr, 0, nullptr, 0};
const ResourceModule kLibrary = {"library", kLibraryStrings, 2, nullptr, 0, nullptr, 0};

AFX_MODULE_STATE* LibraryState() {
  static AFX_MODULE_STATE state(RegisterResourceModule(kLibrary), "Library");
  return &state;
}

// What the library would export: loads a text of its own and answers what it saw.
extern "C" int LibraryExport(UINT id, char* out, int size, bool fail) {
  AFX_MANAGE_STATE(LibraryState());
  CString text;
  text.LoadString(id);
  std::snprintf(out, static_cast<std::size_t>(size), "%s/%s", text.GetString(), AfxGetAppName());
  if (fail) throw std::runtime_error("export failed");
  return 0;
}

// An export that calls another export of the same library, and then the host's resources
// through a resource switch of its own.
extern "C" int LibraryExportNested(char* out, int size) {
  AFX_MANAGE_STATE(LibraryState());
  LibraryExport(2, out, size, false);
  {
    ResourceScope host(RegisterResourceModule(kHost));
    CString text;
    text.LoadString(1);
    if (text != "host text") return 1;
  }
  return AfxGetResourceHandle() == LibraryState()->m_hCurrentInstanceHandle ? 0 : 2;
}

struct ModuleStateTest : ::testing::Test {
  void SetUp() override {
    AfxSetResourceHandle(RegisterResourceModule(kHost));
    AfxSetAppName("Host");
  }
  void TearDown() override {
    AfxSetResourceHandle(nullptr);
    AfxSetAppName("");
  }
  void ExpectHostState() const {
    EXPECT_EQ(AfxGetModuleState(), AfxGetAppModuleState());
    EXPECT_EQ(AfxGetResourceHandle(), RegisterResourceModule(kHost));
    EXPECT_STREQ(AfxGetAppName(), "Host");
    CString text;
    text.LoadString(1);
    EXPECT_EQ(text, "host text");
  }
  char seen[64] = {};
};

TEST_F(ModuleStateTest, ExportSeesItsLibraryAndTheCallerGetsItsStateBack) {
  EXPECT_EQ(LibraryExport(1, seen, sizeof seen, false), 0);
  EXPECT_STREQ(seen, "library text/Library");
  ExpectHostState();
  EXPECT_EQ(LibraryExportNested(seen, sizeof seen), 0);
  EXPECT_STREQ(seen, "only here/Library");
  ExpectHostState();
  // The library's own resources were not moved by the switch inside it.
  EXPECT_EQ(LibraryState()->m_hCurrentResourceHandle.load(),
            LibraryState()->m_hCurrentInstanceHandle);
}

TEST_F(ModuleStateTest, CallerGetsItsStateBackWhenTheExportThrows) {
  EXPECT_THROW(LibraryExport(1, seen, sizeof seen, true), std::runtime_error);
  EXPECT_STREQ(seen, "library text/Library");
  ExpectHostState();
}

TEST_F(ModuleStateTest, SwitchingIsPerThread) {
  AFX_MODULE_STATE* other = nullptr;
  {
    AFX_MANAGE_STATE(LibraryState());
    EXPECT_EQ(AfxGetModuleState(), LibraryState());
    EXPECT_EQ(AfxGetInstanceHandle(), RegisterResourceModule(kLibrary));
    std::thread([&other] { other = AfxGetModuleState(); }).join();
  }
  EXPECT_EQ(other, AfxGetAppModuleState());
  ExpectHostState();
}

}  // namespace
