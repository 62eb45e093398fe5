// StartImportDlg as a host calls it: the import dialog of the interface language (French has
// one of its own), then the merge dialog of German or English for the new dictionary.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/classlib/uidriver.h"
#include "platform/classlib/winmsg.h"
#include "shell/importexports.h"
#include "tests/shell/exportfixture.h"

namespace {

using namespace exportfixture;

class ImportExportsTest : public ExportTest {
 protected:
  void SetUp() override {
    ExportTest::SetUp();
    UiDriver::Current().Reset();
  }
  void TearDown() override {
    UiDriver::Current().VerifyDone();
    UiDriver::Current().Reset();
    ExportTest::TearDown();
  }
};

TEST_F(ImportExportsTest, TheTemplatesFollowTheInterfaceLanguage) {
  const std::string list = temp_.Native("list.txt");
  std::ofstream(list) << "Haus@@@house\n";
  struct Case {
    int guiLang;
    UINT import;
    UINT merge;
  };
  for (const Case c : {Case{0, 452, 454}, Case{1, 10452, 10454}, Case{4, 30452, 10454}}) {
    SCOPED_TRACE(c.guiLang);
    LoadOptions(kGermanEnglish, c.guiLang, 0);
    const std::string target = temp_.Native("neu" + std::to_string(c.guiLang));
    UiDriver::Current().ExpectDialog(c.import, [&](DialogPlayer& p) {
      UiDriver::Current().ExpectFileDialog(list);
      p.Click(1332);  // the word list
      UiDriver::Current().ExpectFileDialog(target);
      p.Click(1336);                                // a new dictionary
      UiDriver::Current().ExpectMessageBox(IDYES);  // merge what the import made
      UiDriver::Current().ExpectDialog(c.merge, [](DialogPlayer& merge) { merge.Click(IDCANCEL); });
      p.Click(IDOK);
    });
    EXPECT_EQ(StartImportDlg(Handle(), 0, nullptr, 0, "", 0), 0);
    UiDriver::Current().VerifyDone();
  }
}

}  // namespace
