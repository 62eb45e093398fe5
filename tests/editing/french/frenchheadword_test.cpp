// Typed headwords through the generic headword operations and the French rules: segments,
// head, defaults and the lemma forms built from them. These need the generic classes'
// segment and lemma operations, so they wait (disabled) until those are merged.

#include <gtest/gtest.h>

#include <memory>

#include "editing_other/french/editfrenchnoun.h"
#include "editing_other/french/editfrenchverb.h"
#include "frenchtestsupport.h"
#include "wordclasses/french/words/frenchnoun.h"
#include "wordclasses/french/words/frenchverb.h"

namespace {

using frenchtest::U;
using frenchtest::W;

class FrenchHeadwordTest : public frenchtest::FrenchWordTest {
 protected:
  std::string Lemma(CEditWord& edit, int compose, int flags) {
    CString out;
    return U(edit.CreateLemma("", compose, flags, out));
  }
};

TEST_F(FrenchHeadwordTest, ANounWithAComplementTakesItsPluralOnTheHead) {
  CFrenchNoun noun;
  noun.m_Language = 4;
  CEditFrenchNoun edit(&noun, nullptr, 0);
  edit.SetLemmaText("la pomme de terre", 0);
  EXPECT_EQ(noun.m_Gender, 2);
  EXPECT_EQ(Lemma(edit, 1, 0), "pomme de terre");
  EXPECT_EQ(Lemma(edit, 1, 1), "pommes de terre");
  noun.m_Number = 4;
  CString out;
  EXPECT_EQ(U(edit.InflectionText(out, 0, 0)), "la; Pl.: pommes de terre");
}

TEST_F(FrenchHeadwordTest, ARegularNounGetsItsDefaultsAndPlural) {
  CFrenchNoun noun;
  noun.m_Language = 4;
  CEditFrenchNoun edit(&noun, nullptr, 0);
  edit.SetLemmaText("cheval", 0);
  EXPECT_EQ(noun.m_Gender, 1);
  EXPECT_EQ(noun.m_InflectionClass, "al");
  EXPECT_EQ(Lemma(edit, 1, 1), "chevaux");
  CString plural;
  EXPECT_EQ(edit.GetPluralForm(plural), "chevaux");
  // The dialog's forms of the same noun leave it regular.
  edit.SetNounForms(1, "cheval", "", "chevaux", 0);
  EXPECT_EQ(noun.m_Number, 4);
  EXPECT_EQ(noun.m_InflectionClass, "");
  EXPECT_EQ(noun.m_PluralForm, "");
  EXPECT_EQ(edit.GetPluralForm(plural), "chevaux");
}

TEST_F(FrenchHeadwordTest, AReflexiveVerbIsShownWithItsPronoun) {
  CFrenchVerb verb;
  verb.m_Language = 4;
  CEditFrenchVerb edit(&verb, nullptr, 0, 0);
  edit.SetLemmaText("se souvenir", 0);
  const CComplementSlot* reflexive = verb.FindSlot(1024, 1);
  ASSERT_NE(reflexive, nullptr);
  EXPECT_EQ(reflexive->m_OneFlag, 1);
  EXPECT_EQ(Lemma(edit, 1, 0), "se souvenir");
  EXPECT_EQ(edit.GetReflexive(), 1);
}

}  // namespace
