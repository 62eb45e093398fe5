// The text rules of the French edit words, including the short words whose endings
// cannot be cut.

#include "editing_other/french/frenchrules.h"

#include <gtest/gtest.h>

#include "frenchtestsupport.h"

namespace {

using frenchtest::U;
using frenchtest::W;

// Runs the free functions of frenchrules over tables of inputs and expected results. They work on
// plain strings, so no fixture or word object is needed. PluralShapeClass goes from a plural to a
// class, and ProperNounPlural goes from a class back to a plural, so a change to one usually
// concerns the other.
TEST(FrenchRules, AgreeingPartsTakeTheirPlural) {
  // The -al rule accepts an empty stem ("al" gives "aux") but is case-sensitive, so "Al" just
  // takes an "s". Words in -s or -x stay as they are, and "l" is too short for the rule.
  const struct {
    const char* part;
    const char* plural;
  } cases[] = {
      {"national", "nationaux"},
      {"vieil", "vieux"},
      {"bel", "beaux"},
      {"beau", "beaux"},
      {"gris", "gris"},
      {"heureux", "heureux"},
      {"petit", "petits"},
      {"al", "aux"},
      {"l", "ls"},
      {"", "s"},
      {"Al", "Als"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(frenchrules::AgreeingPartPlural(c.part), c.plural) << c.part;
}

TEST(FrenchRules, ProperNounPluralsByClass) {
  // With "adf" the gender decides: 2 gives "Durandes", 1 gives "Durands". Gender 3 looks at the
  // text as well: the feminine "Durande" gives "Durandes", any doubt gives "Durand(e)s". For
  // "irreg" the class alone cannot yield a plural, so the function returns false.
  const struct {
    const char* base;
    const char* inflectionClass;
    int gender;
    const char* text;
    bool known;
    const char* plural;
  } cases[] = {
      // -al forms -aux (the stem keeps everything before "al"); -eau takes "x".
      {"Cheval", "al", 1, "", true, "Chevaux"},
      {"Moreau", "x", 1, "", true, "Moreaux"},
      {"Travail", "lx", 1, "", true, "Travaux"},
      {"Dupont", "", 1, "", true, "Duponts"},
      {"Durand", "adf", 2, "", true, "Durandes"},
      {"Durand", "adf", 3, "Durande", true, "Durandes"},
      {"Durand", "adf", 3, "Durand", true, "Durand(e)s"},
      {"Durand", "adf", 1, "", true, "Durands"},
      {"Durand", "irreg", 1, "", false, ""},
      // Too short for the cut: nothing is read before the text, the plural is regular.
      {"al", "al", 1, "", true, "als"},
      {"l", "al", 1, "", true, "ls"},
      {"ail", "lx", 1, "", true, "ails"},
      {"x", "lx", 1, "", true, "xs"},
      {"", "al", 1, "", true, "s"},
  };
  for (const auto& c : cases) {
    // The preset text makes a true result without a written plural fail. After false, nothing is
    // promised here about the output.
    CString out = "unchanged";
    EXPECT_EQ(frenchrules::ProperNounPlural(c.base, c.inflectionClass, c.gender, c.text, out),
              c.known)
        << c.base << " " << c.inflectionClass;
    if (c.known) {
      EXPECT_EQ(out, c.plural) << c.base << " " << c.inflectionClass;
    }
  }
}

TEST(FrenchRules, PluralShapesNameTheirClass) {
  // Both words must share the stem: "chev" joins "cheval" and "chevaux", but "cheveaux" has an
  // extra "e" and gets no class. Class "x" means the singular plus "x", which even holds for an
  // empty singular.
  const struct {
    const char* singular;
    const char* plural;
    const char* inflectionClass;
  } cases[] = {
      {"cheval", "chevaux", "al"},
      {"Cheval", "CHEVAUX", "al"},
      {"travail", "travaux", "lx"},
      {"bateau", "bateaux", "x"},
      {"cheval", "cheveaux", ""},
      {"oeil", "yeux", ""},
      {"al", "aux", "al"},
      {"l", "x", ""},
      {"", "x", "x"},
      {"a", "", ""},
      {"", "", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(frenchrules::PluralShapeClass(c.singular, c.plural), c.inflectionClass)
        << c.singular << " " << c.plural;
}

TEST(FrenchRules, AdjectiveInflectionTypes) {
  // "marron" meets the conditions for both 5 (feminine equals masculine) and 2 (plural equals
  // masculine), and 6 must win. Among -al words, "finals" gives 7 while "nationaux" stays 0.
  const struct {
    const char* m;
    const char* f;
    const char* p;
    int type;
  } cases[] = {
      {"grand", "grande", "grands", 0},
      {"beau", "belle", "beaux", 4},
      {"rapide", "rapide", "rapides", 5},
      {"gris", "grise", "gris", 2},
      {"marron", "marron", "marron", 6},
      {"final", "finale", "finals", 7},
      {"national", "nationale", "nationaux", 0},
      {"bon", "bonne", "bons", 1},
      {"Rapide", "RAPIDE", "rapides", 5},
      {"", "", "", 6},
      {"x", "", "x", 2},
  };
  for (const auto& c : cases)
    EXPECT_EQ(frenchrules::AdjectiveInflectionType(c.m, c.f, c.p), c.type) << c.m;
}

TEST(FrenchRules, ReflexivePronounElidesBeforeLowerCaseVowels) {
  // "se " carries its own space and "s'" has none, so a caller can simply put the result in front
  // of the lemma. An "h" does not elide, while "y" and "œ" do.
  const struct {
    const char* lemma;
    const char* pronoun;
  } cases[] = {
      {"asseoir", "s'"},   {"évanouir", "s'"},  {"y prendre", "s'"}, {"œuvrer", "s'"},
      {"souvenir", "se "}, {"habiller", "se "}, {"Asseoir", "se "},  {"", "se "},
  };
  for (const auto& c : cases)
    EXPECT_EQ(frenchrules::ReflexivePronounFor(W(c.lemma).c_str()), c.pronoun) << c.lemma;
}

}  // namespace
