// The library's exported functions run under Wordforge's module state and give the caller's
// state back.

#include <gtest/gtest.h>

#include "lexicon/records/globals.h"
#include "lexicon/records/partstext.h"
#include "platform/classlib/modulestate.h"
#include "platform/classlib/msgbox.h"
#include "platform/classlib/resmodule.h"
#include "platform/hostlibs/prefdeck/prefdeck.h"
#include "resources/wordforge_module.h"

namespace {

const ResourceModule kHost = {"host", nullptr, 0, nullptr, 0, nullptr, 0};

TEST(ExportedFunctions, LeaveTheCallersModuleStateAsItWas) {
  PrefdeckUnload();
  const HINSTANCE host = RegisterResourceModule(kHost);
  AfxSetResourceHandle(host);
  AfxSetAppName("Host");
  sourcepart records[2] = {};
  int number = 0;
  char lemma[101] = {};
  SetWordAndLex(records, "Haus", 3, 2);
  EXPECT_EQ(SplitTidFromLemma("12#Haus", &number, lemma, 0), 0);
  EXPECT_EQ(SetGlobalVars(1, 5), 0);
  EXPECT_EQ(AfxGetModuleState(), AfxGetAppModuleState());
  EXPECT_EQ(AfxGetResourceHandle(), host);
  EXPECT_STREQ(AfxGetAppName(), "Host");
  // What the exports switch to: the library's own state, with its name.
  EXPECT_NE(WordforgeModuleState(), AfxGetAppModuleState());
  EXPECT_EQ(WordforgeModuleState()->m_appName, "Wordforge");
  AfxSetResourceHandle(nullptr);
  AfxSetAppName("");
}

}  // namespace
