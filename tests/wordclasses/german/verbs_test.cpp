// Verb forms and participles, and the prefix analysis of verbs.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "support.h"
#include "wordclasses/german/germangrammar.h"
#include "wordclasses/german/verbtables.h"

namespace {

// second is empty unless the verb has two participles, as reiten has with geritten and gereitet.
struct Participles {
  std::string first, second;
};

// A null insep reaches GetPastParticiple as null and not as empty text. The converted strings are
// temporaries that live until the call returns, and the results are copied out of p and q before
// those go.
Participles Participle(const char* sep, const char* insep, const char* verb, int strong = 0) {
  CGermanGrammar g;
  char p[200], q[200];
  g.GetPastParticiple(W(sep).c_str(), insep ? W(insep).c_str() : nullptr, W(verb).c_str(), strong,
                      p, q);
  return {U(p), U(q)};
}

// An empty infinitive ends the verb table. Its order allows equal neighbours, so one infinitive
// may have several rows, while the prefix table is strictly ascending and holds each prefix once.
// strcmp compares bytes as unsigned, which puts umlauts after z.
TEST(StrongVerbTable, SortedWithEndRowAndNoGeParticiples) {
  int rows = 0;
  while (StrongVerbTable[rows].infinitive[0]) ++rows;
  EXPECT_EQ(rows, 237);
  for (int i = 1; i < rows; ++i)
    EXPECT_LE(std::strcmp(StrongVerbTable[i - 1].infinitive, StrongVerbTable[i].infinitive), 0)
        << StrongVerbTable[i].infinitive;
  // The mark "0+" at the start of a participle is what the count goes by; a new row with that mark
  // changes the 17.
  int noGe = 0;
  for (int i = 0; i < rows; ++i) noGe += std::strncmp(StrongVerbTable[i].participle, "0+", 2) == 0;
  EXPECT_EQ(noGe, 17);
  int kinds = 0;
  for (int i = 1; i < VerbPrefixKindRows; ++i)
    EXPECT_LT(std::strcmp(VerbPrefixKindTable[i - 1].prefix, VerbPrefixKindTable[i].prefix), 0);
  for (const VerbPrefixKind& k : VerbPrefixKindTable) kinds += k.kind == 4;
  EXPECT_EQ(kinds, 13);
}

// The prefix look-ups scan only the rows of the word's first letter: each letter's rows
// stand together, in the order of the letters, and a prefix's beginning never comes
// before the prefix (the first match is the longest).
TEST(SeparablePrefixTable, GroupedByLetterInOrderLongerFirst) {
  CGermanGrammar g;
  int rows = 0;
  for (; SeparablePrefixTable[rows].letter >= 0; ++rows) {
    const SeparablePrefix& row = SeparablePrefixTable[rows];
    // The cast matters for umlauts: where char is signed, ü (0xFC) would reach LetterIndex as a
    // negative number instead of the byte it maps to 28.
    EXPECT_EQ(g.LetterIndex(static_cast<unsigned char>(row.prefix[0])), row.letter) << row.prefix;
    if (rows > 0) {
      EXPECT_LE(SeparablePrefixTable[rows - 1].letter, row.letter) << row.prefix;
    }
    for (int earlier = 0; earlier < rows; ++earlier) {
      // Comparing over the length of the earlier row asks whether that row is a beginning of the
      // current one. With "ab" ahead of a longer prefix that starts with ab, a scan that takes the
      // first match would never get to the longer one.
      const char* const before = SeparablePrefixTable[earlier].prefix;
      // (the table holds one prefix twice; a repeated row finds nothing new)
      EXPECT_FALSE(std::strcmp(row.prefix, before) != 0 &&
                   std::strncmp(row.prefix, before, std::strlen(before)) == 0)
          << before << " stands before " << row.prefix;
    }
  }
  EXPECT_GT(rows, 300);
}

// "ge" follows exactly the prefixes of kind 4; text outside the table, a prefix's
// beginning or a longer text never.
TEST(VerbPrefixKinds, GeAfterExactlyTheKindFourPrefixes) {
  CGermanGrammar g;
  for (const VerbPrefixKind& k : VerbPrefixKindTable) {
    EXPECT_EQ(g.IsGeAfterPrefix(k.prefix), k.kind == 4 ? 1 : 0) << k.prefix;
    // Only a kind 4 prefix can show a match by beginning, since the other kinds answer 0 for their
    // exact text already.
    const std::string longer = std::string(k.prefix) + "x";
    if (k.kind == 4) {
      EXPECT_EQ(g.IsGeAfterPrefix(longer.c_str()), 0) << longer;
    }
  }
  EXPECT_EQ(g.IsGeAfterPrefix(""), 0);
  EXPECT_EQ(g.IsGeAfterPrefix(nullptr), 0);
  EXPECT_EQ(g.IsGeAfterPrefix("\xFF"), 0);
}

// The strong argument does not switch strong forms on: backen gives "gebacken" with 0. It decides
// for hängen, where 0 gives "gehängt" and 1 "gehangen". The prefix counts too: reiten has two
// participles alone and after "be", but after "ver" only "verreitet". "not" stands in the
// inseparable place and still takes ge, giving "notgelandet". Verbs in -ieren go without ge,
// except those like schmieren and the strong frieren.
TEST(Participles, StrongWeakSeparableInseparableAndIeren) {
  const struct {
    const char* sep;
    const char* insep;
    const char* verb;
    int strong;
    const char* first;
    const char* second;
  } cases[] = {
      {"", nullptr, "backen", 0, "gebacken", ""},
      {"ab", nullptr, "backen", 0, "abgebacken", ""},
      {"", nullptr, "befehlen", 0, "befohlen", ""},
      {"", nullptr, "reiten", 0, "geritten", "gereitet"},
      {"", "be", "reiten", 0, "beritten", "bereitet"},
      {"", "ver", "reiten", 0, "verreitet", ""},
      {"", nullptr, "hängen", 0, "gehängt", ""},
      {"", nullptr, "hängen", 1, "gehangen", ""},
      {"", nullptr, "atmen", 0, "geatmet", ""},
      {"", nullptr, "sammeln", 0, "gesammelt", ""},
      {"ab", nullptr, "reisen", 0, "abgereist", ""},
      {"", nullptr, "studieren", 0, "studiert", ""},
      {"", nullptr, "frieren", 0, "gefroren", ""},
      {"", nullptr, "schmieren", 0, "geschmiert", ""},
      {"", nullptr, "trompeten", 0, "trompetet", ""},
      {"", "not", "landen", 0, "notgelandet", ""},
      {"", "ver", "kaufen", 0, "verkauft", ""},
      {"an", nullptr, "kommen", 0, "angekommen", ""},
      {"", "ver", "gessen", 0, "vergessen", ""},
      {"", nullptr, "schaffen", 0, "geschaffen", "geschafft"},
      {"", nullptr, "bringen", 0, "gebracht", ""},
  };
  for (const auto& c : cases) {
    const Participles p = Participle(c.sep, c.insep, c.verb, c.strong);
    EXPECT_EQ(p.first, c.first) << c.sep << "|" << (c.insep ? c.insep : "") << "|" << c.verb;
    EXPECT_EQ(p.second, c.second) << c.verb;
  }
}

// The buffers are filled in the order present, past, subjunctive, imperative, participle, and are
// used again by each call. The stem atm needs an e before the ending, hence "atmet" and "atmete",
// while sammel takes the t directly. The strong flag picks between "hing" and "hängte".
TEST(VerbForms, FiniteForms) {
  CGermanGrammar g;
  char pr[200], pa[200], su[200], im[200], pp[200];
  g.GetVerbForms("", "", "atmen", 0, pr, pa, su, im, pp);
  EXPECT_EQ(U(pr) + "|" + U(pa) + "|" + U(su) + "|" + U(im), "atmet|atmete|atmete|atme");
  g.GetVerbForms("", "", "reden", 0, pr, pa, su, im, pp);
  EXPECT_EQ(U(im), "red(e)");
  g.GetVerbForms("", "", "sammeln", 0, pr, pa, su, im, pp);
  EXPECT_EQ(U(pr) + "|" + U(pa), "sammelt|sammelte");
  g.GetVerbForms("", "", W("hängen").c_str(), 1, pr, pa, su, im, pp);
  EXPECT_EQ(U(pa), "hing");
  g.GetVerbForms("", "", W("hängen").c_str(), 0, pr, pa, su, im, pp);
  EXPECT_EQ(U(pa), "hängte");
  g.GetVerbForms("", "ge", "lingen", 0, pr, pa, su, im, pp);
  EXPECT_EQ(U(pa) + "|" + U(pp), "gelang|gelungen");
  // Without this reset the buffer would still hold the imperative text from an earlier call, and
  // the comparison with an empty imperative below would fail.
  im[0] = '\0';  // the row has no imperative: the buffer is left alone
  g.GetVerbForms("", "miss", "lingen", 0, pr, pa, su, im, pp);
  EXPECT_EQ(U(pr) + "|" + U(su) + "|" + U(im), "misslingt|misslänge|");
  // The first argument is the whole infinitive and the second its separable prefix: ankommen
  // without "an" is kommen, which is strong, and anmachen leaves the weak machen.
  EXPECT_EQ(g.IsStrongVerb("ankommen", "an", "", "", 0), 1);
  EXPECT_EQ(g.IsStrongVerb("anmachen", "an", "", "", 0), 0);
}

// The last argument differs between the two methods. For the past tense, 1 asks for the weak form,
// so komm gives "kommte"; for the participle, 1 asks for the second one and falls back on the
// first if there is none. A separable prefix stands after the past tense, "kam an", but in front
// of the participle, "abgebacken".
TEST(VerbForms, FromTheStem) {
  CGermanGrammar g;
  CString out;
  EXPECT_EQ(g.PastTenseFromStem(out, "komm", "an", "", 0, 0), 1);
  EXPECT_EQ(U(out), "kam an");
  EXPECT_EQ(g.PastTenseFromStem(out, "komm", "", "", 0, 1), 1);
  EXPECT_EQ(U(out), "kommte");  // weak forms only
  EXPECT_EQ(g.PastTenseFromStem(out, "", "", "", 0, 0), 0);
  EXPECT_EQ(g.ParticipleFromStem(out, "schaff", "", "", 0, 1), 1);
  EXPECT_EQ(U(out), "geschafft");  // the second participle of a double-participle verb
  EXPECT_EQ(g.ParticipleFromStem(out, "schaff", "", "", 0, 0), 1);
  EXPECT_EQ(U(out), "geschaffen");
  EXPECT_EQ(g.ParticipleFromStem(out, "back", "ab", "", 0, 1), 1);
  EXPECT_EQ(U(out), "abgebacken");  // no second participle: the first one
  EXPECT_EQ(g.ParticipleFromStem(out, "wander", "", "", 0, 0), 1);
  EXPECT_EQ(U(out), "gewandert");
}

// The infinitive ending depends on the stem: wander and feier take only n, but scher and leer,
// which also end in r, take en. The way back is compared for six of the eight stems, leaving out
// scher and tu.
TEST(VerbForms, InfinitiveAndStem) {
  CGermanGrammar g;
  const char* stems[][2] = {{"sei", "sein"},       {"tu", "tun"},       {"scher", "scheren"},
                            {"wander", "wandern"}, {"feier", "feiern"}, {"spiel", "spielen"},
                            {"leer", "leeren"},    {"bau", "bauen"}};
  for (const auto& s : stems) {
    CString out;
    EXPECT_EQ(g.InfinitiveFromStem(out, s[0]), 1);
    EXPECT_EQ(U(out), s[1]);
    CString back;
    g.StemFromInfinitive(s[1], back);
    if (std::string(s[0]) != "scher" && std::string(s[0]) != "tu") {
      EXPECT_EQ(U(back), s[0]);
    }
  }
  CString out;
  EXPECT_EQ(g.InfinitiveFromStem(out, ""), 0);
  // Only the n is taken off here, because the e belongs to the stem: knien gives knie, not kni.
  EXPECT_EQ(g.StemFromInfinitive("knien", out), 1);
  EXPECT_EQ(U(out), "knie");
}

// A beginning that looks like a prefix is not enough: betten starts with "be", yet nothing is
// split off. Case counts as well, since capital letters have no letter index and "Anfangen" finds
// nothing. Text up to a hyphen stays with the prefix that follows it, so Auto-anfahren gives
// "Auto-an". The result is 1 as soon as one of the three parts is found.
TEST(VerbPrefixes, TablesAndAnalysis) {
  CGermanGrammar g;
  char a[200], b[200], c[200];
  const struct {
    const char* verb;
    const char* sep;
    const char* sep2;
    const char* insep;
    int found;
  } cases[] = {
      {"anfangen", "an", "", "", 1},
      {"hintenanstellen", "hinten", "an", "", 1},
      {"betten", "", "", "", 0},
      {"Anfangen", "", "", "", 0},
      {"vorbereiten", "vor", "", "be", 1},
      {"verkaufen", "", "", "ver", 1},
      {"gehen", "", "", "", 0},
      {"Auto-anfahren", "Auto-an", "", "", 1},
      // Letters that read as a separable part before an inseparable verb's stem.
      {"umarmen", "", "", "um", 1},
      {"umzingeln", "", "", "um", 1},
      {"beinhalten", "", "", "be", 1},
      {"beirren", "", "", "be", 1},
      {"übereignen", "", "", "über", 1},
      {"unterbrechen", "", "", "unter", 1},
      {"Auto-umarmen", "", "", "Auto-um", 1},
      // ... and the separable verbs of the same prefixes.
      {"umsteigen", "um", "", "", 1},
      {"beitragen", "bei", "", "", 1},
      {"übereinstimmen", "überein", "", "", 1},
  };
  for (const auto& t : cases) {
    const int found = g.AnalyseVerbByTables(W(t.verb).c_str(), a, b, c);
    EXPECT_EQ(U(a) + "|" + U(b) + "|" + U(c), std::string(t.sep) + "|" + t.sep2 + "|" + t.insep)
        << t.verb;
    EXPECT_EQ(found, t.found) << t.verb;
  }
  char out[200];
  g.ThirdPersonFromInfinitive("atmen", out);
  EXPECT_STREQ(out, "atmet");
  // The ss of the stem turns into ß before the t, as in the older spelling.
  g.ThirdPersonFromInfinitive(W("küssen").c_str(), out);
  EXPECT_EQ(U(out), "küßt");
  g.ThirdPersonFromInfinitive("sein", out);
  EXPECT_STREQ(out, "sein");
  // The second argument chooses the match: with 0 the text may go on after the prefix, with 1 it
  // has to be the prefix itself, so "aufs" fails although it begins with "auf".
  EXPECT_EQ(g.FindSeparablePrefix("aufstehen", 0), 1);
  EXPECT_EQ(g.FindSeparablePrefix("auf", 1), 1);
  EXPECT_EQ(g.FindSeparablePrefix("aufs", 1), 0);
  EXPECT_EQ(g.FindSeparablePrefix("xaver", 0), 0);
  EXPECT_EQ(g.IsInseparablePrefix("zerbrechen"), 1);
  EXPECT_EQ(g.LetterIndex(static_cast<unsigned char>('\xFC')), 28);
  EXPECT_EQ(g.LetterIndex('A'), -1);
}

TEST(VerbPrefixes, AnalyseVerbWithAndWithoutTheSegmenter) {
  CGermanGrammar g;
  CString s1, s2, in, stem;
  // A folder that does not exist leaves AnalyseVerb with the tables alone. Setting the real folder
  // afterwards takes effect on the same g, so the order of the two halves matters: the results
  // further down depend on segmenter data.
  SetSegmenterDataFolder("/nonexistent-folder");
  g.AnalyseVerb("vorbereiten", s1, s2, in, stem);
  EXPECT_EQ(U(s1) + "|" + U(s2) + "|" + U(in) + "|" + U(stem), "vor||be|reit");
  SetSegmenterDataFolder(WF_SEGDATA_DIR);
  g.AnalyseVerb("vorbereiten", s1, s2, in, stem);
  // The segmenter's first solution reads +vor<be=reit%en.
  EXPECT_EQ(U(s1) + "|" + U(in) + "|" + U(stem), "vor|be|reit");
  g.AnalyseVerb("anfangen", s1, s2, in, stem);
  EXPECT_EQ(U(s1) + "|" + U(in) + "|" + U(stem), "an||fang");
  // The segmenter reads +vor=erledig%en: the inseparable prefix of the stem is the tables'.
  g.AnalyseVerb("vorerledigen", s1, s2, in, stem);
  EXPECT_EQ(U(s1) + "|" + U(in) + "|" + U(stem), "vor|er|ledig");
  g.AnalyseVerb("", s1, s2, in, stem);
  EXPECT_TRUE(stem.IsEmpty());
  char a[200], b[200], c[200], d[200];
  // The buffers receive separable prefix, second separable prefix, inseparable prefix and stem, in
  // this order.
  EXPECT_EQ(g.AnalyseVerbBySegments("anfangen", a, b, c, d), 1);
  EXPECT_EQ(std::string(a) + "|" + d, "an|fang");
  // The segmenter reads a separable part in an inseparable verb (+um=arm%en, +bein=halt%en):
  // the table's inseparable reading holds; a separable verb of the same prefix stays one.
  const struct {
    const char* verb;
    const char* expected;  // separable|inseparable|stem
  } splits[] = {
      {"umarmen", "|um|arm"},
      {"umringen", "|um|ring"},
      {"beinhalten", "|be|inhalt"},
      {"beirren", "|be|irr"},
      {"überanstrengen", "|über|anstreng"},
      {"übereignen", "|über|eign"},
      {"durchsuchen", "|durch|such"},
      {"widersprechen", "|wider|sprech"},
      {"umsteigen", "um||steig"},
      {"durchführen", "durch||führ"},
      {"widerspiegeln", "wider||spiegel"},
  };
  // When the table's reading wins, the stem is cut anew after its prefix: for beinhalten the
  // segmenter's part would be halt, but "be" leaves "inhalt".
  for (const auto& t : splits) {
    g.AnalyseVerb(W(t.verb).c_str(), s1, s2, in, stem);
    EXPECT_EQ(U(s1) + "|" + U(in) + "|" + U(stem), t.expected) << t.verb;
  }
}

// Each inseparable reading stands where the letters would read otherwise: its verb begins
// with a separable part, and its prefix is an inseparable one the forms know.
TEST(VerbPrefixes, InseparableReadingsOverrideASeparablePart) {
  // A row pairs a prefix with the beginning of the verbs it applies to, and a row with an empty
  // prefix ends the table.
  CGermanGrammar g;
  int rows = 0;
  for (const PseudoPrefix* p = InseparableReadingTable; p->prefix[0]; ++p, ++rows) {
    const std::string beginning = p->beginning;
    EXPECT_EQ(beginning.compare(0, std::strlen(p->prefix), p->prefix), 0) << U(p->beginning);
    EXPECT_EQ(g.FindSeparablePrefix(p->beginning, 0), 1) << U(p->beginning);
    EXPECT_EQ(g.IsInseparablePrefix(p->prefix), 1) << U(p->prefix);
    // The beginning has to go at least two bytes past the prefix, so a row for "um" needs four or
    // more. A shorter one would also catch separable verbs of that prefix.
    EXPECT_GE(beginning.size(), std::strlen(p->prefix) + 2) << U(p->beginning);
  }
  // The lower bound keeps the test from passing on an empty table, where the loop would check
  // nothing.
  EXPECT_GT(rows, 50);
}

}  // namespace
