// Case names and spelling-variant labels read from the library's string resources, in the
// three interface languages.

#include <gtest/gtest.h>

#include "platform/classlib/resmodule.h"
#include "resources/wordforge_resources.h"
#include "support.h"
#include "wordclasses/german/germangrammar.h"

namespace {

// GetCaseName and GetLabel take their text from the string resources, so every test here runs with
// the library's resource module set as the resource handle. The handle is global: TearDown clears
// it so that later tests in the same program don't inherit it.
class GermanLabels : public ::testing::Test {
 protected:
  void SetUp() override { AfxSetResourceHandle(RegisterResourceModule(WordforgeResources())); }
  void TearDown() override { AfxSetResourceHandle(nullptr); }
  CGermanGrammar grammar;
  CString out;
};

// The offset picks the language: 0 is German, 10000 English, 40000 French. An unknown keyword such
// as "xyz" still gets its parentheses, with nothing between them.
TEST_F(GermanLabels, CaseNamesFollowTheInterfaceLanguage) {
  struct Case {
    const char* keyword;
    int uiOffset;
    const char* expected;
  };
  const Case cases[] = {
      {"nom", 0, "mit (Nominativ)"},  {"acc", 10000, "mit (accusative)"},
      {"dat", 40000, "mit (Datif)"},  {"gen", 40000, "mit (Génitif)"},
      {"xyz", 0, "mit ()"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(U(grammar.GetCaseName("mit", c.keyword, c.uiOffset, out)), c.expected)
        << c.keyword << " " << c.uiOffset;
  }
}

// With several rule bits set, the highest one names the label: 0x108 holds 0x100 and 8, and the
// text is that of 0x100, not the 'f'/'ph' text of 8.
TEST_F(GermanLabels, SpellingLabelsNameTheHighestRule) {
  struct Case {
    int mask;
    int uiOffset;
    const char* expected;
  };
  const Case cases[] = {
      {0, 0, ""},
      {0x10000, 0, "alte Rechtschreibung"},
      {0x10000, 10000, "old orthography"},
      {8, 0, "neue Rechtschreibung: 'f' statt 'ph'"},
      {0x108, 0, "neue Rechtschreibung: neue Fremdschreibung"},
      {0x200, 40000, "nouvelle orthographe: trois lettres identiques sans trait d'union"},
      {1, 0, "neue Rechtschreibung: Vokale dem Stamm anpassen"},
      {0x20000, 0, "neue Rechtschreibung"},  // no rule text above bit 15
  };
  for (const Case& c : cases) {
    EXPECT_EQ(U(grammar.GetLabel(c.mask, c.uiOffset, out)), c.expected)
        << c.mask << " " << c.uiOffset;
  }
}

}  // namespace
