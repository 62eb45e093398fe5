// Noun inflection: the class table, forms from a class, the class from typed forms.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "support.h"
#include "wordclasses/german/germangrammar.h"
#include "wordclasses/german/nounclasses.h"

namespace {

// The four forms are in UTF-8. Among the class cases below, status 1 goes with singular forms
// only, 2 with plural forms only and 3 with both; 0 is an unknown code. A status of 1 does not
// promise any text: "Tisch" with x55 returns 1 and four empty forms.
struct Forms {
  std::string nomSg, genSg, nomPl, datPl;
  short status;
};

// The lemma is converted to Windows-1252 and the results back to UTF-8, but code and plural are
// passed on as they are, so a plural with umlauts would have to come in Windows-1252 already. The
// buffers are converted whatever the status is, which relies on InflectNoun having terminated all
// four.
Forms Inflect(const char* lemma, int gender, const char* code, const char* plural = nullptr) {
  CGermanGrammar g;
  char a[200], b[200], c[200], d[200];
  const std::string l = W(lemma);
  const short s = g.InflectNoun(a, b, c, d, l.c_str(), gender, code, plural);
  return {U(a), U(b), U(c), U(d), s};
}

// The row with code "-" ends the table and is not counted. The four gender counts add up to the
// whole, 99 + 84 + 59 + 2 = 244, so no row has gender class 3. Adding a class means changing the
// total and one of these counts.
TEST(NounClassTable, CountsOrderAndTerminator) {
  const GermanNounClass* t = GermanNounClassTable();
  int byGender[5] = {};
  int n = 0;
  for (; std::strcmp(t[n].classCode, "-") != 0; ++n) ++byGender[t[n].genderClass];
  EXPECT_EQ(n, 244);
  EXPECT_EQ(byGender[1], 99);
  EXPECT_EQ(byGender[4], 84);
  EXPECT_EQ(byGender[2], 59);
  EXPECT_EQ(byGender[0], 2);
  EXPECT_STREQ(t[0].classCode, "a_nsg");
  EXPECT_STREQ(t[243].classCode, "nurpl1");
  for (int i = 0; i < n; ++i) {
    // Two equivalences tie the code to the rules: rule 2 is missing exactly in the "_nsg" rows,
    // and rule 0 exactly in the rows of gender class 0.
    const bool nsg = std::strstr(t[i].classCode, "_nsg") != nullptr;
    EXPECT_EQ(t[i].rules[2].present == 0, nsg) << t[i].classCode;
    EXPECT_EQ(t[i].rules[0].present == 0, t[i].genderClass == 0) << t[i].classCode;
    for (const GermanNounFormRule& r : t[i].rules) {
      if (!r.present) continue;
      // A rule's endings stop at a null pointer, at "-" or after ten entries, whichever comes
      // first.
      int k = 0;
      while (k < 10 && r.endings[k] && std::strcmp(r.endings[k], "-") != 0) ++k;
      EXPECT_LE(k, 4) << t[i].classCode;
    }
  }
}

// "(e)" in a form marks an e that may be left out, so "Tisch(e)s" stands for Tischs and Tisches.
// The dative plural adds n to the plural unless that already ends in n or s: Tische gives Tischen,
// while Wagen and Autos stay as they are.
TEST(NounInflection, FormsFromClass) {
  const struct {
    const char* lemma;
    int gender;
    const char* code;
    Forms want;
  } cases[] = {
      {"Gedanke", 1, "g_nsg", {"Gedanke", "Gedankens", "", "", 1}},
      {"Tisch", 1, "d", {"Tisch", "Tisch(e)s", "Tische", "Tischen", 3}},
      {"Baum", 1, "d", {"Baum", "Baum(e)s", "Bäume", "Bäumen", 3}},
      {"Fluß", 1, "d2", {"Fluß", "Flusses", "Flüsse", "Flüssen", 3}},
      {"Haus", 4, "e1", {"Haus", "Hauses", "Häuser", "Häusern", 3}},
      {"Name", 1, "g", {"Name", "Namens", "Namen", "Namen", 3}},
      {"Museum", 4, "x1", {"Museum", "Museums", "Museen", "Museen", 3}},
      {"Kaufmann", 1, "x55", {"Kaufmann", "Kaufmann(e)s", "Kaufleute", "Kaufleuten", 3}},
      {"Vater", 1, "b", {"Vater", "Vaters", "Väter", "Vätern", 3}},
      {"Garten", 1, "b", {"Garten", "Gartens", "Gärten", "Gärten", 3}},
      {"Kugel", 2, "f", {"Kugel", "Kugel", "Kugeln", "Kugeln", 3}},
      {"Frau", 2, "f", {"Frau", "Frau", "Frauen", "Frauen", 3}},
      {"Lehrerin", 2, "f", {"Lehrerin", "Lehrerin", "Lehrerinnen", "Lehrerinnen", 3}},
      {"Dorn", 1, "f2", {"Dorn", "Dorns", "Dornen", "Dornen", 3}},
      {"Beamte", 1, "adf", {"Beamte", "Beamten", "Beamte", "Beamten", 3}},
      {"Auto", 4, "h", {"Auto", "Autos", "Autos", "Autos", 3}},
      {"Rhythmus", 1, "x2", {"Rhythmus", "Rhythmus", "Rhythmen", "Rhythmen", 3}},
      {"Lehrer", 1, "a1", {"Lehrer", "Lehrers", "Lehrer", "Lehrern", 3}},
      {"Wagen", 1, "a1", {"Wagen", "Wagens", "Wagen", "Wagen", 3}},
      {"Hand", 2, "j", {"Hand", "Hand", "Hände", "Händen", 3}},
      {"Leute", 0, "nurpl", {"", "", "Leute", "Leute", 2}},
      {"Eltern", 0, "nurpl", {"", "", "Eltern", "Eltern", 2}},
      {"Leute", 0, "nurpl1", {"", "", "Leute", "Leuten", 2}},
      {"Ferien", 4, "nurpl", {"", "", "Ferien", "Ferien", 2}},  // plural-only code wins
      {"Schema", 4, "x8", {"Schema", "Schemas", "Schemata", "Schemata", 3}},
      {"Index", 1, "x5", {"Index", "Indexes", "Indizes", "Indizes", 3}},
  };
  for (const auto& c : cases) {
    const Forms f = Inflect(c.lemma, c.gender, c.code);
    EXPECT_EQ(f.nomSg, c.want.nomSg) << c.lemma;
    EXPECT_EQ(f.genSg, c.want.genSg) << c.lemma;
    EXPECT_EQ(f.nomPl, c.want.nomPl) << c.lemma;
    EXPECT_EQ(f.datPl, c.want.datPl) << c.lemma;
    EXPECT_EQ(f.status, c.want.status) << c.lemma;
  }
}

TEST(NounInflection, UnknownAndUnfittingClassesAndGivenPlural) {
  EXPECT_EQ(Inflect("Tisch", 1, "zz").status, 0);
  const Forms f = Inflect("Tisch", 1, "x55");  // x55 needs -mann
  EXPECT_EQ(f.status, 1);
  // The joined text is empty only if each of the four forms is.
  EXPECT_EQ(f.nomSg + f.genSg + f.nomPl + f.datPl, "");
  const Forms given = Inflect("Atlas", 1, "c", "Atlanten");
  EXPECT_EQ(given.nomPl, "Atlanten");
  EXPECT_EQ(given.datPl, "Atlanten");

  CGermanGrammar g;
  CString a, b, c, d;
  // Unlike InflectNoun, GetNounForms falls back on the lemma: where x55 yields nothing for
  // "Tisch", all four strings hold "Tisch".
  g.GetNounForms(CString("Tisch"), 1, "x55", a, b, c, d, 0);
  EXPECT_EQ(U(a) + U(b) + U(c) + U(d), "TischTischTischTisch");
  g.GetNounForms(CString("tisch"), 1, "d", a, b, c, d, 0);
  EXPECT_EQ(U(c), "Tische");  // capitalised
  char long_[300];
  // 299 letters do not fit the 200-byte buffers, so the lemma is refused with 0.
  std::memset(long_, 'a', 299);
  long_[299] = '\0';
  char o[4][200];
  EXPECT_EQ(g.InflectNoun(o[0], o[1], o[2], o[3], long_, 1, "c", nullptr), 0);
}

// A doubled vowel becomes a single umlaut, so "Saal" turns into "Säl", one letter shorter. A word
// without a vowel to change returns 0 but is still copied to the buffer.
TEST(NounInflection, UmlautAndCapitals) {
  CGermanGrammar g;
  char buf[200];
  const struct {
    const char* in;
    const char* out;
    int changed;
  } cases[] = {{"Haus", "Häus", 1},   {"Aal", "Äl", 1},        {"Saal", "Säl", 1},
               {"Tisch", "Tisch", 0}, {"Mutter", "Mütter", 1}, {"Koch", "Köch", 1}};
  for (const auto& c : cases) {
    EXPECT_EQ(g.ApplyUmlaut(buf, W(c.in).c_str()), c.changed) << c.in;
    EXPECT_EQ(U(buf), c.out);
  }
  // Only the first letter: the parts after a hyphen stay as written.
  std::strcpy(buf, "ost-West-Konflikt");
  EXPECT_STREQ(g.CapitalizeNoun(buf), "Ost-West-Konflikt");
  std::strcpy(buf, "T-shirt");
  EXPECT_STREQ(g.CapitalizeNoun(buf), "T-shirt");
  std::strcpy(buf, W("ärger").c_str());
  EXPECT_EQ(U(g.CapitalizeNoun(buf)), "Ärger");
}

// This is the way back from InflectNoun: "Baumes" fits the class whose genitive is written
// "Baum(e)s". Empty singular forms lead to the plural-only code although gender 1 was passed.
TEST(NounClassFromForms, TypedFormsGiveTheirClass) {
  CGermanGrammar g;
  const struct {
    const char* nomSg;
    const char* genSg;
    const char* nomPl;
    const char* datPl;
    int gender;
    int proper;
    const char* code;
  } cases[] = {
      {"Baum", "Baumes", "Bäume", "Bäumen", 1, 0, "d"},
      {"Kaufmann", "Kaufmannes", "Kaufleute", "Kaufleuten", 1, 0, "x55"},
      {"Blume", "Blume", "Blumen", "Blumen", 2, 0, "f"},
      {"Auto", "Autos", "Autos", "Autos", 4, 0, "h"},
      {"", "", "Leute", "Leute", 1, 0, "nurpl"},
      {"Hans", "Hans'", "Hanse", "Hansen", 1, 1, "m2"},
      {"Hans", "Hans'", "Hanse", "Hansen", 1, 0, ""},  // never an "m" code for a common noun
      {"Tisch", "Tischxx", "Tische", "Tischen", 1, 0, ""},
  };
  for (const auto& c : cases) {
    // The "?" shows that a search without a match writes an empty code. A null form is different:
    // the call then leaves the code as it was, which "keep" shows below.
    char code[12] = "?";
    g.FindNounClassForForms(W(c.nomSg).c_str(), W(c.genSg).c_str(), W(c.nomPl).c_str(),
                            W(c.datPl).c_str(), c.gender, code, c.proper);
    EXPECT_STREQ(code, c.code) << c.nomSg << "/" << c.nomPl;
  }
  char code[12] = "keep";
  g.FindNounClassForForms(nullptr, "", "", "", 1, code, 0);
  EXPECT_STREQ(code, "keep");
  EXPECT_EQ(g.CheckNounClassCode(1, "x55"), 1);
  EXPECT_EQ(g.CheckNounClassCode(2, "x55"), 0);
  // A plural-only code is accepted with a gender that is not its own class, here 4, whereas x55 is
  // tied to gender 1.
  EXPECT_EQ(g.CheckNounClassCode(4, "nurpl"), 1);
}

}  // namespace
