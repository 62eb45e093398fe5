// The French inflection stand-in: noun plurals by class, verb classes and forms, and the
// default feminine of adjectives, as the French grammar routines and edit words call them.
#include "platform/hostlibs/flexa/flexa.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/win/codepage.h"

namespace {

// The library works on Windows-1252 text while the literals here are UTF-8, so W converts on the
// way in and U on the way out. Plain ASCII such as "venir" has the same bytes in both and is
// passed directly.
CString W(const char* utf8) { return CString(win::Utf8ToCp1252(utf8)); }
std::string U(const CString& text) { return win::Cp1252ToUtf8(text.str()); }

// An empty cls leaves the plural to be worked out from the word itself. The 2 in the spec's fourth
// place asks for the plural; fnoun's return value is dropped, so a refused form shows up as "".
std::string Plural(const char* word, const char* cls = "", int gender = 1) {
  CFFlexClass c(gender, cls);
  CFFlexSpec spec(0, 0, 0, 2, gender, 0, 0, 0, 0, 0);
  CString out;
  fnoun(&c, &spec, W(word), out);
  return U(out);
}

// Several rows share an ending but not a plural: "cheval" and "festival", "travail" and "détail",
// "bijou" and "trou", "feu" and "pneu". A rule on the ending alone cannot pass them all. In "pomme
// de terre" just the head noun changes.
TEST(FlexaNoun, RegularPlurals) {
  const struct {
    const char* word;
    const char* plural;
  } cases[] = {
      {"table", "tables"},    {"bateau", "bateaux"},
      {"cheval", "chevaux"},  {"festival", "festivals"},
      {"travail", "travaux"}, {"détail", "détails"},
      {"bijou", "bijoux"},    {"trou", "trous"},
      {"pneu", "pneus"},      {"feu", "feux"},
      {"nez", "nez"},         {"prix", "prix"},
      {"bras", "bras"},       {"pomme de terre", "pommes de terre"},
  };
  for (const auto& c : cases) EXPECT_EQ(Plural(c.word), c.plural) << c.word;
}

TEST(FlexaNoun, ClassesAndIrregularStem) {
  EXPECT_EQ(Plural("journal", "al"), "journaux");
  EXPECT_EQ(Plural("bateau", "x"), "bateaux");
  EXPECT_EQ(Plural("vitrail", "lx"), "vitraux");
  EXPECT_EQ(Plural("bal", "s"), "bals");
  EXPECT_EQ(Plural("souris", "inv", 2), "souris");
  EXPECT_EQ(Plural("table", "al", 2), "");  // the class does not fit: no form

  CFFlexClass irregular(1, "irreg");
  // The stem stored under "pl" is returned whole as the plural, while the singular spec gives back
  // the word passed in.
  irregular.AddSecstem(W("yeux"), "pl");
  CFFlexSpec pl(0, 0, 0, 2, 1, 0, 0, 0, 0, 0), sg(0, 0, 0, 1, 1, 0, 0, 0, 0, 0);
  CString out;
  fnoun(&irregular, &pl, "oeil", out);
  EXPECT_EQ(U(out), "yeux");
  fnoun(&irregular, &sg, "oeil", out);
  EXPECT_EQ(U(out), "oeil");
  // out still holds "oeil" here, so the next check shows that a failed call clears it.
  EXPECT_EQ(fnoun(&irregular, &pl, "", out), 0);
  EXPECT_TRUE(out.IsEmpty());
}

struct VerbCase {
  const char* verb;
  const char* cls;
  const char* stem;
  const char* present3;
  const char* pastAvoir;
};

// Each verb makes a round trip: getVerbMorph splits it into class and stem, and fverb must rebuild
// every form from those two alone. For class 10 the stem is the whole infinitive.
TEST(FlexaVerb, ClassesStemsAndForms) {
  const VerbCase cases[] = {
      {"parler", "1", "parl", "parle", "a parlé"},
      {"lever", "1", "lev", "lève", "a levé"},
      {"acheter", "1", "achet", "achète", "a acheté"},
      {"appeler", "1", "appel", "appelle", "a appelé"},
      {"jeter", "1", "jet", "jette", "a jeté"},
      {"préférer", "1", "préfér", "préfère", "a préféré"},
      {"nettoyer", "1", "nettoy", "nettoie", "a nettoyé"},
      {"finir", "2", "fin", "finit", "a fini"},
      {"vendre", "3", "vend", "vend", "a vendu"},
      {"rompre", "3", "romp", "rompt", "a rompu"},
      {"dormir", "4", "dorm", "dort", "a dormi"},
      {"être", "10", "être", "est", "a été"},
      {"faire", "10", "faire", "fait", "a fait"},
      {"comprendre", "10", "comprendre", "comprend", "a compris"},
      {"recevoir", "10", "recevoir", "reçoit", "a reçu"},
  };
  for (const VerbCase& c : cases) {
    CString cls, stem;
    EXPECT_EQ(getVerbMorph(0, W(c.verb), cls, stem), 1) << c.verb;
    EXPECT_EQ(U(cls), c.cls) << c.verb;
    EXPECT_EQ(U(stem), c.stem) << c.verb;
    CString again;
    // getVerbMorph gives the class as text but getVerbStem takes a number, hence the conversion;
    // both must agree on the stem.
    EXPECT_EQ(getVerbStem(0, W(c.verb), std::atoi(cls), again), 1);
    EXPECT_EQ(U(again), c.stem);

    CFFlexClass fc(0, cls);
    // The first two places choose the form: 5 the infinitive, 1 with 1 the present, 1 with 9 the
    // compound past. Person, number and gender follow, and the 1 in the ninth place selects avoir.
    CFFlexSpec citation(5, 1, 3, 1, 1, 0, 0, 0, 0, 0), present(1, 1, 3, 1, 1, 0, 0, 0, 0, 0),
        past(1, 9, 3, 1, 1, 0, 0, 0, 1, 0);
    CString out;
    fverb(&fc, &citation, stem, out, 0);
    EXPECT_EQ(U(out), c.verb);
    fverb(&fc, &present, stem, out, 0);
    EXPECT_EQ(U(out), c.present3) << c.verb;
    fverb(&fc, &past, stem, out, 0);
    EXPECT_EQ(U(out), c.pastAvoir) << c.verb;
  }
}

TEST(FlexaVerb, EtreAgreementPluralsAndFailures) {
  CFFlexClass fc(0, "10");
  // A 2 in the ninth place selects être, and the participle then agrees: number 2 and gender 2
  // turn "venu" into "venues".
  CFFlexSpec past(1, 9, 3, 1, 1, 0, 0, 0, 2, 1), pastFem(1, 9, 3, 2, 2, 0, 0, 0, 2, 1);
  CString out;
  fverb(&fc, &past, "venir", out, 0);
  EXPECT_EQ(U(out), "est venu");
  fverb(&fc, &pastFem, "venir", out, 0);
  EXPECT_EQ(U(out), "sont venues");

  CFFlexClass first(0, "1");
  // First person plural: the stem's spelling must change before -ons to keep its soft sound,
  // "mang" gaining an e and "commenc" a cedilla.
  CFFlexSpec we(1, 1, 1, 2, 1, 0, 0, 0, 0, 0);
  fverb(&first, &we, "mang", out, 0);
  EXPECT_EQ(U(out), "mangeons");
  fverb(&first, &we, "commenc", out, 0);
  EXPECT_EQ(U(out), "commençons");

  CString cls, stem;
  EXPECT_EQ(getVerbMorph(0, "xyz", cls, stem), 0);
  EXPECT_TRUE(cls.IsEmpty());
  // The reflexive "se " is dropped before the verb is split, leaving "laver" and so "lav".
  EXPECT_EQ(getVerbMorph(0, "se laver", cls, stem), 1);
  EXPECT_EQ(U(stem), "lav");
  // "finir" belongs to class 2, so asking for its class 3 stem fails and clears the "lav" left
  // from the call before.
  EXPECT_EQ(getVerbStem(0, "finir", 3, stem), 0);
  EXPECT_TRUE(stem.IsEmpty());
  // Unlike fnoun, fverb cannot do without a class: an empty one gives 0 and an empty result.
  CFFlexClass none(0, "");
  EXPECT_EQ(fverb(&none, &past, "parl", out, 0), 0);
  EXPECT_TRUE(out.IsEmpty());
}

// Look-alike endings are paired on purpose: "muet" doubles its t but "complet" takes a grave
// accent, and "menteur" gives -euse but "créateur" -rice.
TEST(FlexaAdjective, DefaultFeminine) {
  const struct {
    const char* m;
    const char* f;
  } cases[] = {
      {"grand", "grande"},     {"rouge", "rouge"},        {"heureux", "heureuse"},
      {"actif", "active"},     {"cher", "chère"},         {"cruel", "cruelle"},
      {"pareil", "pareille"},  {"ancien", "ancienne"},    {"bon", "bonne"},
      {"muet", "muette"},      {"complet", "complète"},   {"blanc", "blanche"},
      {"public", "publique"},  {"beau", "belle"},         {"vieux", "vieille"},
      {"menteur", "menteuse"}, {"créateur", "créatrice"}, {"long", "longue"},
      {"gros", "grosse"},      {"frais", "fraîche"},
  };
  for (const auto& c : cases) {
    CString out;
    EXPECT_EQ(crDefaultAdjFemForm(W(c.m), out, 1), 1);
    EXPECT_EQ(U(out), c.f) << c.m;
  }
  // Starting from "x" proves that the failing call empties out.
  CString out = "x";
  EXPECT_EQ(crDefaultAdjFemForm("", out, 1), 0);
  EXPECT_TRUE(out.IsEmpty());
}

}  // namespace
