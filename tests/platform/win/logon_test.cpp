#include "platform/win/logon.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

namespace {

bool PamLoaded() {
  void* library = ::dlopen("libpam.so.0", RTLD_NOW | RTLD_NOLOAD);
  if (library == nullptr) return false;
  ::dlclose(library);  // only the reference RTLD_NOLOAD took
  return true;
}

// The authentication modules come into the process with the first check, not with the
// program; refusals work the same after.
TEST(Logon, LoadsTheModulesAtTheFirstCheckAndRefusesUnknownAccounts) {
  EXPECT_FALSE(PamLoaded());
  EXPECT_FALSE(win::PamAuthenticate("no-such-service-here", "root", "x"));
  EXPECT_TRUE(PamLoaded());
  EXPECT_FALSE(win::PamAuthenticate("login", "no-such-user-here", "x"));
  EXPECT_FALSE(win::PamAuthenticate("", "root", "x"));
  EXPECT_FALSE(win::PamAuthenticate("login", "root", std::string("a\0b", 3)));
}

}  // namespace
