// Adjectives and adverbs of the four languages: inflected forms, target-text readers, the
// French and Spanish form parts, and round trips through the records.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "familywords.h"
#include "lexicon/records/partrecords.h"
#include "tests/lexicon/records/engine_fixture.h"

namespace {

using familytest::Make;

// N is taken from the array itself, and the text has to be shorter than N to leave room for the
// final zero. A text that is too long fails the test but returns only from Set: the field stays as
// it was and the caller runs on.
template <std::size_t N>
void Set(char (&field)[N], const std::string& text) {
  ASSERT_LT(text.size(), N);
  std::copy(text.begin(), text.end(), field);
  field[text.size()] = '\0';
}

// The record starts zeroed, so fields that are not set here read as empty text or 0.
transpart Target(const std::string& text, const std::string& features = "") {
  transpart t{};
  Set(t.targetText, text);
  Set(t.features, features);
  return t;
}

using Segments = std::vector<std::pair<std::string, int>>;

// The list holds untyped pointers, so the cast relies on its entries being CMultiwordPart objects.
// In the cases below flag 1 marks the part that is also the base form, 2 another part of the
// compound and 4 the part after "//".
Segments SegmentsOf(const CWord& w) {
  Segments out;
  for (int i = 0; i < w.m_Segments.GetSize(); ++i) {
    const auto* s = static_cast<const CMultiwordPart*>(w.m_Segments[i]);
    out.emplace_back(s->m_Text.str(), s->m_Flags);
  }
  return out;
}

// The ending is both input and output. Left empty, it is filled with the one found: "roter" gives
// "er" and code 1. Given as "en", it is the one to look for, so "roten" matches and "roter"
// returns 0 with "en" kept. The code is written even when no ending is found.
TEST(GermanAdjective, SplitsAttributiveEndings) {
  const struct {
    const char* form;
    const char* endingIn;
    int result;
    const char* ending;
    int code;
  } cases[] = {
      {"rote", "", 1, "e", 2},     {"roter", "", 1, "er", 1}, {"rotes", "", 1, "es", 4},
      {"rot", "", 0, "", 0},       {"gut", "", 0, "", 0},     {"roten", "en", 1, "en", 0},
      {"roter", "en", 0, "en", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.form);
    CGermanAdjective a;
    CString ending = c.endingIn;
    int code = 99;
    EXPECT_EQ(a.RecognizeInflectedForm(c.form, ending, code), c.result);
    EXPECT_EQ(ending, c.ending);
    EXPECT_EQ(code, c.code);
  }
  // Too short to carry an ending: the code is not touched.
  CGermanAdjective a;
  CString ending;
  int code = 99;
  EXPECT_EQ(a.RecognizeInflectedForm("re", ending, code), 0);
  EXPECT_EQ(code, 99);
}

// The code keeps its 7, so for English a caller cannot rely on it having been set.
TEST(EnglishAdjective, RecognisesNoInflectedForm) {
  CEnglishAdjective a;
  for (const char* form : {"reds", "bigger", "nicest", "e"}) {
    CString ending;
    int code = 7;
    EXPECT_EQ(a.RecognizeInflectedForm(form, ending, code), 0) << form;
    EXPECT_EQ(code, 7);
  }
}

// Texts are in Windows-1252, as the records hold them. An empty comparative or superlative means
// that the reader has to leave that member empty.
struct TargetCase {
  const char* cls;
  const char* text;
  const char* base;
  const char* comparative;
  const char* superlative;
  int formClass;  // -1: an adverb, no form class
  Segments segments;
};

// The class behind the CWord decides which members are compared. An adverb takes the second
// branch, where formClass is not looked at, so its -1 is never compared. The assertion there ends
// only this function, and the caller goes on with the next case.
void CheckTarget(const TargetCase& c) {
  SCOPED_TRACE(std::string(c.cls) + " " + c.text);
  std::unique_ptr<CWord> w = Make(c.cls);
  transpart t = Target(c.text);
  const transpart before = t;
  if (auto* a = dynamic_cast<CAdjective*>(w.get())) {
    a->ParseTargetText(&t);
    EXPECT_EQ(a->m_Comparative, c.comparative);
    EXPECT_EQ(a->m_Superlative, c.superlative);
    EXPECT_EQ(a->m_FormClass, c.formClass);
  } else {
    auto* d = dynamic_cast<CAdverb*>(w.get());
    ASSERT_NE(d, nullptr);
    d->ParseTargetText(&t);
    EXPECT_EQ(d->m_Comparative, c.comparative);
    EXPECT_EQ(d->m_Superlative, c.superlative);
  }
  EXPECT_EQ(w->m_BaseForm, c.base);
  EXPECT_EQ(SegmentsOf(*w), c.segments);
  EXPECT_STREQ(t.targetText, before.targetText);  // the reader leaves the record alone
}

// In a list, the separators mean different things: German and English put compared forms after the
// comma and the bar, but a French or Spanish bar leads to the feminine, so no comparative comes of
// it. With "::" the base form is the last part in German and French and the first in English; with
// ":::" it is the first. Quotes go, and a doubled apostrophe becomes one. French also tells a bare
// word, class 4, from a quoted one, class 3.
TEST(AdjectiveTargetText, ReadsEachLanguagesNotation) {
  const TargetCase cases[] = {
      {"CGermanAdjective", "[gut,besser|'am besten']", "gut", "besser", "am besten", 2, {}},
      {"CGermanAdjective", "[gut|besser]", "gut", "besser", "", 2, {}},
      {"CGermanAdjective", "ui('sch\xf6n')", "sch\xf6n", "", "", 1, {}},
      {"CGermanAdjective",
       "'schwarz' :: Brett",
       "Brett",
       "",
       "",
       3,
       {{"schwarz", 2}, {"Brett", 1}}},
      {"CGermanAdjective", "'rot' ::: 'wei\xdf'", "rot", "", "", 3, {{"rot", 1}, {"wei\xdf", 2}}},
      {"CGermanAdjective", "ui(dunkel) - blau", "blau", "", "", 3, {{"dunkel", 2}, {"blau", 1}}},
      {"CGermanAdjective", "'l''auto''s'", "l'auto's", "", "", 3, {}},
      {"CFrenchAdjective", "[beau|'belle']", "beau", "", "", 2, {}},
      {"CFrenchAdjective", "heureux", "heureux", "", "", 4, {}},
      {"CFrenchAdjective", "'l''autre'", "l'autre", "", "", 3, {}},
      // Every doubled apostrophe of a French word is undoubled, not only the first.
      {"CFrenchAdjective", "'d''aujourd''hui'", "d'aujourd'hui", "", "", 3, {}},
      {"CFrenchAdjective", "uif('national')", "national", "", "", 1, {}},
      {"CFrenchAdjective", "'bleu' :: 'clair'", "clair", "", "", 3, {{"bleu", 2}, {"clair", 1}}},
      {"CFrenchAdjective", "vert ::: 'pomme'", "vert", "", "", 3, {{"vert", 1}, {"pomme", 2}}},
      {"CSpanishAdjective", "[r\xe1pido|'r\xe1pida']", "r\xe1pido", "", "", 2, {}},
      {"CSpanishAdjective", "feliz", "feliz", "", "", 3, {}},
      {"CEnglishAdjective", "[good,better|best]", "good", "better", "best", 2, {}},
      {"CEnglishAdjective", "[bad,worse|'the worst']", "bad", "worse", "the worst", 2, {}},
      {"CEnglishAdjective", "ui('red')", "red", "", "", 1, {}},
      {"CEnglishAdjective", "'dark' :: 'blue'", "dark", "", "", 3, {{"dark", 1}, {"blue", 2}}},
      {"CEnglishAdjective", "well + known", "known", "", "", 3, {{"well", 2}, {"known", 1}}},
  };
  for (const auto& c : cases) CheckTarget(c);
}

TEST(AdjectiveTargetText, FrenchKeepsTheFeminineSpanishDropsIt) {
  CFrenchAdjective fr;
  transpart t = Target("[beau|'belle']");
  fr.ParseTargetText(&t);
  EXPECT_EQ(fr.m_FeminineForm, "belle");
  CSpanishAdjective es;
  t = Target("[bueno|'buena']");
  es.ParseTargetText(&t);
  EXPECT_EQ(es.m_FeminineForm, "");
  EXPECT_EQ(es.m_BaseForm, "bueno");
}

// "prepose_pcs" counts only when it stands alone inside xf( ): joined to ts(acc) by "&" it leaves
// the flag at 0.
TEST(AdjectiveTargetText, PreposeFeaturesSetTheFlag) {
  const struct {
    const char* features;
    int preposed;
  } cases[] = {{"adjpre", 1},
               {"xf(prepose_adj)", 1},
               {"xf(ts(acc) & prepose_pcs)", 0},
               {"xf(prepose_pcs)", 1},
               {"", 0},
               {"xf(postpose)", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.features);
    CFrenchAdjective fr;
    // Starting from the opposite value shows that the reader clears the flag as well as setting
    // it.
    fr.m_Preposed = 1 - c.preposed;
    transpart t = Target("grand", c.features);
    fr.ParseTargetText(&t);
    EXPECT_EQ(fr.m_Preposed, c.preposed);
    CSpanishAdjective es;
    es.ParseTargetText(&t);
    EXPECT_EQ(es.m_Preposed, c.preposed);
  }
}

// A German list gives comparative and superlative after commas, while the second entry of a French
// or Spanish list is dropped. In "a :: b :: c" the last part is the base and every part before it
// gets flag 2. English reads gt(x) as the fixed text "used to", whatever its spelling suggests.
TEST(AdverbTargetText, ReadsEachLanguagesNotation) {
  const TargetCase cases[] = {
      {"CGermanAdverb", "['gern',lieber,am liebsten]", "gern", "lieber", "am liebsten", -1, {}},
      {"CGermanAdverb", "a :: b :: c", "c", "", "", -1, {{"a", 2}, {"b", 2}, {"c", 1}}},
      {"CGermanAdverb", "x + y", "y", "", "", -1, {{"x", 2}, {"y", 1}}},
      {"CGermanAdverb", "ui('hier')", "hier", "", "", -1, {}},
      {"CFrenchAdverb", "tr\xe8s // bien", "tr\xe8s", "", "", -1, {{"tr\xe8s", 1}, {"bien", 4}}},
      {"CFrenchAdverb", "[vite|rapidement]", "vite", "", "", -1, {}},
      {"CFrenchAdverb", "'aujourd''hui'", "aujourd'hui", "", "", -1, {}},
      {"CFrenchAdverb", "peu ::: 'a'' peu'", "peu", "", "", -1, {{"peu", 1}, {"a' peu", 2}}},
      {"CSpanishAdverb", "[despacio|lento]", "despacio", "", "", -1, {}},
      {"CSpanishAdverb", "m\xe1s // bien", "m\xe1s", "", "", -1, {{"m\xe1s", 1}, {"bien", 4}}},
      {"CEnglishAdverb", "[fast,faster|fastest]", "fast", "faster", "fastest", -1, {}},
      {"CEnglishAdverb", "gt(x)", "used to", "", "", -1, {}},
      {"CEnglishAdverb", "back :: 'home'", "back", "", "", -1, {{"back", 1}, {"home", 2}}},
      {"CEnglishAdverb", "far // away", "far", "", "", -1, {{"far", 1}, {"away", 4}}},
      {"CEnglishAdverb", "'well'", "well", "", "", -1, {}},
  };
  for (const auto& c : cases) CheckTarget(c);
}

// --- Records.

sourcepart* NewPart(int type, const char* key, const char* kind) {
  // The record is allocated for the array it is added to, which frees it later. new leaves its
  // fields unset, so it is cleared before the few fields that matter are filled.
  auto* r = new sourcepart;
  ClearSourcePart(*r);
  r->number = 17;
  r->type = static_cast<std::int16_t>(type);
  Set(r->key, key);
  Set(r->wordText, std::string("'") + key + "'");
  r->segmentCount = 1;
  Set(r->kind, kind);
  return r;
}

// Owns the records in the array and frees them at the end of the scope, also when an assertion
// leaves the test early. The operator casts without a check, so only sourcepart pointers may be
// added.
struct Records {
  CPtrArray array;
  ~Records() { FreeSourceParts(array); }
  sourcepart& operator[](int i) { return *static_cast<sourcepart*>(array[i]); }
};

class AdjectiveRecords : public EngineTest {};

// One adjective as records: a main part and up to two form parts, then what is expected after
// reading and writing them again.
struct FormCase {
  const char* cls;
  int language;
  const char* mainKind;
  const char* masculine;  // "" for no "msg" part
  const char* feminine;   // "" for no "f" part
  int formClass;
  const char* kindWritten;
  // This is not the feminine itself: a part "f" written for belle carries the masculine form in
  // quotes, 'bel'. For kind "mf" without a masculine it is a pair of quotes with nothing inside,
  // and for "mx" it is empty.
  const char* feminineWordText;
};

// The kind of the main part becomes the form class and is written back from it. A kind the
// language does not know gives class 0 and comes back empty: "odd" in French, and "reg" in Spanish
// although French reads it as 7.
TEST_F(AdjectiveRecords, FrenchAndSpanishFormsRoundTrip) {
  const FormCase cases[] = {
      {"CFrenchAdjective", 4, "m", "bel", "belle", 1, "m", "'bel'"},
      {"CFrenchAdjective", 4, "mx", "", "heureuse", 4, "mx", ""},
      {"CFrenchAdjective", 4, "reg", "", "", 7, "reg", ""},
      {"CFrenchAdjective", 4, "mfsgpl", "", "", 6, "mfsgpl", ""},
      {"CFrenchAdjective", 4, "odd", "", "", 0, "", ""},
      {"CSpanishAdjective", 2, "mf", "", "feliz", 5, "mf", "''"},
      {"CSpanishAdjective", 2, "m0", "buen", "buena", 2, "m0", "'buen'"},
      {"CSpanishAdjective", 2, "reg", "", "", 0, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.cls) + " " + c.mainKind);
    Records in;
    const char* key = c.language == 4 ? "beau" : "bueno";
    in.array.Add(NewPart(c.language == 4 ? 4 : 4, key, c.mainKind));
    if (*c.masculine) in.array.Add(NewPart(21, c.masculine, "msg"));
    if (*c.feminine) in.array.Add(NewPart(21, c.feminine, "f"));
    std::unique_ptr<CWord> w = Make(c.cls);
    // The language is set by hand before the records are read, since Make is given only the class
    // name.
    w->m_Language = c.language;
    w->FillSource(in.array, 0);
    auto* a = dynamic_cast<CAdjective*>(w.get());
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->m_FormClass, c.formClass);

    Records out;
    ASSERT_EQ(w->FillSourceParts(out.array, 0), 0);
    // beau with bel and belle comes to 1 + 1 + 1 = 3 records, and a "reg" adjective without form
    // parts to 1.
    const int expected = 1 + (*c.masculine ? 1 : 0) + (*c.feminine ? 1 : 0);
    ASSERT_EQ(out.array.GetSize(), expected);
    EXPECT_STREQ(out[0].key, key);
    EXPECT_STREQ(out[0].kind, c.kindWritten);
    // The index moves on only past a part that exists, so the feminine is looked for at 2 after a
    // masculine and at 1 without one. The masculine is written first.
    int i = 1;
    if (*c.masculine) {
      EXPECT_STREQ(out[i].key, c.masculine);
      EXPECT_STREQ(out[i].kind, "msg");
      EXPECT_EQ(out[i].type, 21);
      // Form parts are tied to their adjective by its key, not by its number.
      EXPECT_STREQ(out[i].reference, key);
      EXPECT_EQ(out[i].wordText, "'" + std::string(c.masculine) + "'");
      EXPECT_GT(out[i].number, out[0].number);
      ++i;
    }
    if (*c.feminine) {
      EXPECT_STREQ(out[i].key, c.feminine);
      EXPECT_STREQ(out[i].kind, "f");
      EXPECT_EQ(out[i].type, 21);
      EXPECT_STREQ(out[i].reference, key);
      EXPECT_STREQ(out[i].wordText, c.feminineWordText);
      // The count does not survive the round trip: the part was read with 1 and is written with 0.
      EXPECT_EQ(out[i].segmentCount, 0);
    }
  }
}

TEST_F(AdjectiveRecords, FrenchReadsComparedForms) {
  Records in;
  in.array.Add(NewPart(4, "bon", "m"));
  in.array.Add(NewPart(21, "meilleur", "comparsup"));
  in.array.Add(NewPart(21, "pire", "superl"));
  CFrenchAdjective fr;
  fr.m_Language = 4;
  fr.FillSource(in.array, 0);
  EXPECT_EQ(fr.m_Comparative, "meilleur");
  EXPECT_EQ(fr.m_Superlative, "pire");
  CSpanishAdjective es;  // knows only "f" and "msg"
  es.m_Language = 2;
  es.FillSource(in.array, 0);
  EXPECT_EQ(es.m_Comparative, "");
  EXPECT_EQ(es.m_Superlative, "");
}

// The accent is lost only in the written key; the word in memory keeps it. Whoever looks up a
// Spanish record by key has to use "rapido" for rápido.
TEST_F(AdjectiveRecords, SpanishIsStoredWithoutAccents) {
  Records in;
  in.array.Add(NewPart(4, "r\xe1pido", ""));
  CSpanishAdjective es;
  es.m_Language = 2;
  es.FillSource(in.array, 0);
  EXPECT_EQ(es.m_BaseForm, "r\xe1pido");
  Records out;
  ASSERT_EQ(es.FillSourceParts(out.array, 0), 0);
  EXPECT_STREQ(out[0].key, "rapido");
}

// The texts are given with each form in quotes because the writer puts them there. A bare word
// would be read as well but would come back quoted and not match.
TEST_F(AdjectiveRecords, TargetTextRoundTrips) {
  const struct {
    const char* cls;
    int language;
    const char* text;
  } cases[] = {
      {"CFrenchAdjective", 4, "['beau'|'belle']"},
      {"CFrenchAdjective", 4, "'national'"},
      {"CFrenchAdjective", 4, "['heureux'|'heureuse']"},
      {"CSpanishAdjective", 2, "'r\xe1pido'"},
      {"CGermanAdjective", 0, "'sch\xf6n'"},
      {"CEnglishAdjective", 1, "'red'"},
      {"CGermanAdverb", 0, "'hier'"},
      {"CFrenchAdverb", 4, "'vite'"},
      {"CSpanishAdverb", 2, "'despacio'"},
      {"CEnglishAdverb", 1, "'well'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.cls) + " " + c.text);
    std::unique_ptr<CWord> w = Make(c.cls);
    w->m_Language = c.language;
    transpart in = Target(c.text);
    w->FillTransfer(&in, 0);
    transpart out{};
    ASSERT_EQ(w->FillTransferPart(&out, 5, "", 0, 0), 0);
    EXPECT_STREQ(out.targetText, c.text);
  }
}

// A feminine form turns the target into a list of two, and without one only the quoted base form
// is written. The second call reuses the same record, so the shorter text has to replace the
// longer one completely.
TEST_F(AdjectiveRecords, FrenchFeminineIsWrittenAroundTheTarget) {
  CFrenchAdjective fr;
  fr.m_Language = 4;
  fr.m_BaseForm = "beau";
  fr.m_FeminineForm = "belle";
  transpart out{};
  ASSERT_EQ(fr.FillTransferPart(&out, 5, "", 0, 0), 0);
  EXPECT_STREQ(out.targetText, "['beau'|'belle']");
  fr.m_FeminineForm.Empty();
  ASSERT_EQ(fr.FillTransferPart(&out, 5, "", 0, 0), 0);
  EXPECT_STREQ(out.targetText, "'beau'");
}

}  // namespace
