// The subject-area name functions as the host calls them: Wordforge has loaded Formwell32
// beside itself, so the dialogs come up without the host doing anything.

#include <gtest/gtest.h>

#include <string>

#include "editing/subjectareas/sanames.h"
#include "platform/classlib/resmodule.h"
#include "platform/classlib/uidriver.h"

namespace {

TEST(SubjectAreaNames, FormwellIsLoadedBesideTheLibrary) {
  const HINSTANCE formwell = GetModuleHandle("Formwell32.dll");
  ASSERT_NE(formwell, nullptr);
  const HINSTANCE wordforge = GetModuleHandle("Wordforge.dll");
  ASSERT_NE(wordforge, nullptr);
  char formwellFile[260] = {};
  char wordforgeFile[260] = {};
  ASSERT_GT(GetModuleFileName(formwell, formwellFile, sizeof formwellFile), 0u);
  ASSERT_GT(GetModuleFileName(wordforge, wordforgeFile, sizeof wordforgeFile), 0u);
  const std::string folder(wordforgeFile, std::string(wordforgeFile).find_last_of('\\') + 1);
  EXPECT_EQ(std::string(formwellFile), folder + "Formwell32.dll");
}

TEST(SubjectAreaNames, HostGetsTheTypedName) {
  UiDriver& ui = UiDriver::Current();
  ui.Reset();
  ui.ExpectDialog(824, [](DialogPlayer& p) { p.Type(1629, "Technik").Click(IDOK); });
  char name[32] = "";
  EXPECT_EQ(GetNewSAName2(1, nullptr, name), 0);
  EXPECT_STREQ(name, "Technik");
  ui.VerifyDone();
}

}  // namespace
