// A German verb with a separable part as a translation: its text as the callers get it
// (getTranslation, the translation list, the look-up of a translation by its text) is the
// verb as written, before the store and after the next load.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "editing/editlemma.h"
#include "editing/editsense.h"
#include "editing/edittstruct.h"
#include "tests/editing/model/modeltestsupport.h"

namespace separableverbtext {

using modeltest::ModelTest;
using modeltest::ViewAt;

constexpr int kEnglishGerman = 1;
constexpr int kFrenchGerman = 7;
constexpr int kVerb = 3;

struct VerbCase {
  int pair;
  int sourceLanguage;
  const char* headword;
  const char* translation;
};

// A separable part (ab, lieb), two of them (herab), and a plain verb beside them.
constexpr VerbCase kCases[] = {
    {kFrenchGerman, 4, "donner", "abgeben"},       {kFrenchGerman, 4, "aimer", "liebhaben"},
    {kFrenchGerman, 4, "abaisser", "herablassen"}, {kEnglishGerman, 1, "give", "abgeben"},
    {kEnglishGerman, 1, "lower", "senken"},
};

std::string Text(CEditTStruct* translation) {
  CString out;
  return translation->getTranslation(out).str();
}

std::string List(CEditLemma& entry) {
  char buffer[256] = {};
  entry.GetTranslationList(kVerb, buffer, sizeof buffer);
  return buffer;
}

using SeparableVerbText = ModelTest;

TEST_F(SeparableVerbText, TheTranslationsTextIsTheVerbAsWritten) {
  for (const VerbCase& c : kCases) {
    SCOPED_TRACE(c.translation);
    const std::string line = std::string(c.translation) + "\n";
    {
      int result = -1;
      const auto entry = Open(c.pair, 0, c.headword, &result);
      CEditSense* added =
          entry->AddSense(0, c.sourceLanguage, 0, kVerb, c.translation, "", "", 0, "", "");
      ASSERT_NE(added, nullptr);
      EXPECT_EQ(Text(added->GetTransfer(0)), c.translation);
      EXPECT_EQ(entry->HasTranslation(kVerb, c.translation), 1);
      ASSERT_EQ(entry->SaveInDB(0), 0);
    }
    int result = -1;
    const auto loaded = Open(c.pair, 0, c.headword, &result);
    ASSERT_EQ(result, 0);
    ASSERT_EQ(loaded->m_Senses.GetSize(), 1);
    EXPECT_EQ(Text(ViewAt(*loaded, 0)->GetTransfer(0)), c.translation);
    EXPECT_NE(ViewAt(*loaded, 0)->FindTransfer(c.translation), nullptr);
    EXPECT_EQ(loaded->HasTranslation(kVerb, c.translation), 1);
    EXPECT_EQ(List(*loaded), line);
  }
}

}  // namespace separableverbtext
