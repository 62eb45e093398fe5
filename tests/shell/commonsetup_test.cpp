// The common set-up of the window exports, row by row, through the library as the host sees
// it: the options the test loads through Prefdeck are the ones the library reads.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/classlib/modulestate.h"
#include "platform/classlib/resmodule.h"
#include "platform/hostlibs/prefdeck/prefdeck.h"
#include "shell/commonsetup.h"
#include "shell/helpfile.h"
#include "shell/languageglobals.h"
#include "tests/support/temp_folder.h"

namespace {

constexpr int kUnset = -7;  // what the globals hold before a row runs

struct SetUpCase {
  const char* name;
  SetUpRow row;
  bool readsEdition;
  bool setsReversePair;
  bool setsValue;
};

const SetUpCase kRows[] = {
    {"StartDictDlgExt", setup_rows::kStartDictDlgExt, true, true, true},
    {"StartImportDlg", setup_rows::kStartImportDlg, false, true, true},
    {"StartMergeDlg", setup_rows::kStartMergeDlg, false, true, false},
    {"StartExportDlg", setup_rows::kStartExportDlg, false, true, false},
    {"StartTranListDlg", setup_rows::kStartTranListDlg, false, false, false},
};

class CommonSetUpTest : public ::testing::Test {
 protected:
  void TearDown() override {
    PrefdeckUnload();
    SetTransHandle(0);
  }
  // A settings file as the host writes it, loaded by the test program.
  void LoadOptions(int pair, int guiLang, int edition) {
    const auto file = temp_.path() / "settings.ini";
    std::ofstream(file) << "[Optionen]\nSprachpaar=" << pair << "\nGuiLang=" << guiLang
                        << "\nVersion=" << edition << "\n";
    ASSERT_EQ(PrefdeckLoad(file.string().c_str()), 0);
    ASSERT_NE(GetPOptionen(), nullptr);
  }
  // Fills every global with a value the rows do not write, by a row of all steps on pair 10
  // (es-de: source 2, target 0, reverse 9).
  void Scramble() {
    LoadOptions(10, 0, 0);
    using enum SetUpStep;
    const SetUpStep all[] = {Options, LanguageCodes, ReversePair, Value, Handle};
    CommonSetUp(all, kUnset, kUnset);
    PrefdeckUnload();
  }
  testsupport::TempFolder temp_{"shell_setup"};
};

TEST_F(CommonSetUpTest, EachRowWritesItsGlobalsFromTheHostsOptions) {
  for (const SetUpCase& c : kRows) {
    SCOPED_TRACE(c.name);
    Scramble();
    LoadOptions(4, 1, 12);  // en-fr, English interface, edition 12
    const SetUpOptions read = CommonSetUp(c.row, 1234, 33);
    EXPECT_EQ(read, (SetUpOptions{4, 1, c.readsEdition ? 12 : 0}));
    EXPECT_EQ(read.InterfaceOffset(), 10000);

    const LanguageGlobals g = GetLanguageGlobals();
    EXPECT_EQ(g.sourceLanguageCode, 1);
    EXPECT_EQ(g.targetLanguageCodes[0], 4);
    EXPECT_EQ(g.reverseLanguagePair, c.setsReversePair ? 8 : 9);
    EXPECT_EQ(g.targetLanguageCodes[1], c.setsValue ? 33 : kUnset);
    EXPECT_EQ(g.transHandle, 1234);
    EXPECT_EQ(GetTransHandle(), 1234);
  }
}

TEST_F(CommonSetUpTest, WithoutOptionsThePairInterfaceAndEditionAreZero) {
  for (const SetUpCase& c : kRows) {
    SCOPED_TRACE(c.name);
    Scramble();
    ASSERT_EQ(GetPOptionen(), nullptr);
    const SetUpOptions read = CommonSetUp(c.row, 5, 2);
    EXPECT_EQ(read, (SetUpOptions{0, 0, 0}));
    EXPECT_EQ(read.InterfaceOffset(), 0);
    const LanguageGlobals g = GetLanguageGlobals();
    EXPECT_EQ(g.sourceLanguageCode, 0);  // pair 0: de-en
    EXPECT_EQ(g.targetLanguageCodes[0], 1);
    EXPECT_EQ(g.reverseLanguagePair, c.setsReversePair ? 1 : 9);
    EXPECT_EQ(g.targetLanguageCodes[1], c.setsValue ? 2 : kUnset);
    EXPECT_EQ(g.transHandle, 5);
  }
}

TEST_F(CommonSetUpTest, OptionsChangedByTheHostAreReadAtTheNextCall) {
  LoadOptions(0, 0, 11);
  GetPOptionen()->m_Sprachpaar = 7;  // fr-de, set by the host on its own object
  GetPOptionen()->SetGuiLang(4);
  GetPOptionen()->SetVersion(12);
  EXPECT_EQ(CommonSetUp(setup_rows::kStartDictDlgExt, 1, 0), (SetUpOptions{7, 4, 12}));
  EXPECT_EQ(GetLanguageGlobals().sourceLanguageCode, 4);
  EXPECT_EQ(GetLanguageGlobals().reverseLanguagePair, 5);
  EXPECT_EQ(CommonSetUp(setup_rows::kStartDictDlgExt, 1, 0).InterfaceOffset(), 0);
}

TEST_F(CommonSetUpTest, OrderMattersWhereARowReadsWhatAnEarlierStepWrote) {
  // Steps 2 and 3 before step 1 work on the pair the row has read so far: none, pair 0.
  LoadOptions(5, 0, 0);  // de-fr
  using enum SetUpStep;
  const SetUpStep codesFirst[] = {LanguageCodes, Options, ReversePair};
  CommonSetUp(codesFirst, 0, 0);
  EXPECT_EQ(GetLanguageGlobals().targetLanguageCodes[0], 1);  // pair 0's target
  EXPECT_EQ(GetLanguageGlobals().reverseLanguagePair, 7);     // pair 5's reverse
}

TEST_F(CommonSetUpTest, TheExportRowChangesTheLibrarysResourcesNotTheCallers) {
  AFX_MODULE_STATE* const caller = AfxGetModuleState();
  const HINSTANCE before = AfxGetResourceHandle();
  CommonSetUp(setup_rows::kStartExportDlg, 1, 0);
  EXPECT_EQ(AfxGetModuleState(), caller);
  EXPECT_EQ(AfxGetResourceHandle(), before);
}

TEST(HelpFileSpecTest, KeepsTheLastSelectorAndLeavesTheModuleStateAlone) {
  EXPECT_EQ(GetHelpFileSpec(), 0);
  AFX_MODULE_STATE* const caller = AfxGetModuleState();
  for (const int selector : {3, -1, 0, 1}) {
    SetHelpFileSpec(selector);
    EXPECT_EQ(GetHelpFileSpec(), selector);
    EXPECT_EQ(AfxGetModuleState(), caller);
  }
}

}  // namespace
