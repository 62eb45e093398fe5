/*
 * Sets the session handle and the language globals through the library's setters and reads them
 * back. SetGlobalVars takes the language pair from the loaded options, or from its second argument
 * when there are none. Loaded options outlast a single test, so the fixture unloads them before
 * and after each one.
 */
#include "lexicon/records/globals.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/hostlibs/prefdeck/prefdeck.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

class Globals : public ::testing::Test {
 protected:
  void SetUp() override { PrefdeckUnload(); }
  void TearDown() override { PrefdeckUnload(); }
  void LoadOptionsWithPair(int pair) {
    const fs::path file = folder_ / "options.ini";
    // The temporary stream closes at the end of this statement, so the file is complete before
    // PrefdeckLoad reads it.
    std::ofstream(file) << "[Optionen]\nSprachpaar=" << pair << "\n";
    ASSERT_EQ(PrefdeckLoad(file.string().c_str()), 0);
    ASSERT_NE(GetPOptionen(), nullptr);
  }

  // Must stay declared before folder_, whose initializer calls it.
  testsupport::TempFolder temp_{"globals"};
  fs::path folder_ = temp_.path();
};

TEST_F(Globals, TransHandleKeepsTheLastValueGiven) {
  for (const TransHandleType handle : {7, 0, -1, 2147483647}) {
    EXPECT_EQ(SetTransHandle(handle), 0);
    EXPECT_EQ(GetTransHandle(), handle);
  }
}

TEST_F(Globals, WithoutOptionsThePairIsTheValue) {
  // Pair 5 is German-French, its reverse 7 French-German.
  EXPECT_EQ(SetGlobalVars(42, 5), 0);
  EXPECT_EQ(SourceLanguageCode, 0);
  EXPECT_EQ(TargetLanguageCode, 4);
  EXPECT_EQ(ReverseLanguagePair, 7);
  EXPECT_EQ(LookupDictionary, 5);
  EXPECT_EQ(GetTransHandle(), 42);
}

// Callers that read the target pair see the same values as those that read the names.
TEST_F(Globals, TargetPairHoldsTheTargetCodeAndTheValue) {
  // The array and the two names share storage, so a write through either shows in the other; the
  // test tries both directions.
  SetGlobalVars(1, 5);
  EXPECT_EQ(TargetLanguageCodes[0], 4);
  EXPECT_EQ(TargetLanguageCodes[1], 5);
  TargetLanguageCodes[1] = 63;
  EXPECT_EQ(LookupDictionary, 63);
  LookupDictionary = 66;
  TargetLanguageCode = 1;
  EXPECT_EQ(TargetLanguageCodes[1], 66);
  EXPECT_EQ(TargetLanguageCodes[0], 1);
}

TEST_F(Globals, WithOptionsThePairComesFromThem) {
  LoadOptionsWithPair(8);  // French-English
  // Here 66 reaches only LookupDictionary. The languages come from pair 8 in the options: source
  // 4, target 1, reverse pair 4.
  EXPECT_EQ(SetGlobalVars(9, 66), 0);
  EXPECT_EQ(SourceLanguageCode, 4);
  EXPECT_EQ(TargetLanguageCode, 1);
  EXPECT_EQ(ReverseLanguagePair, 4);
  EXPECT_EQ(LookupDictionary, 66);
  EXPECT_EQ(GetTransHandle(), 9);
}

}  // namespace
