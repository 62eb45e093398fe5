// Tracing inflected French and Spanish adjectives to their base forms in a small dictionary,
// and the French display forms.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lexicon/records/globals.h"
#include "tests/lexicon/entries/entrytestsupport.h"
#include "wordclasses/french/words/frenchadjective.h"
#include "wordclasses/spanish/words/spanishadjective.h"

namespace {

using entrytest::Part;

std::vector<std::string> Candidates(const char* form) {
  std::vector<std::string> out;
  CString candidate;
  for (int stage = 0, guard = 0; guard < 20; ++guard) {
    stage = CFrenchAdjective::NextBaseFormCandidate(form, stage, candidate);
    if (candidate.IsEmpty()) break;
    out.push_back(candidate.str());
  }
  return out;
}

TEST(BaseFormCandidates, FollowTheSuffixRulesStageByStage) {
  const struct {
    const char* form;
    std::vector<std::string> candidates;
  } cases[] = {
      {"belles", {"belles", "bel", "bell", "belle"}},
      {"heureuse", {"heureuse", "heureur", "heureux", "heureus"}},
      {"nationaux", {"nationaux", "national", "nationau"}},
      {"bonnes", {"bonnes", "bon", "bonn", "bonne"}},
      {"premi\xe8res", {"premi\xe8res", "premier", "premi\xe8r", "premi\xe8re"}},
      {"NATIONAUX", {"NATIONAUX", "NATIONal", "NATIONAU"}},  // suffixes ignore the case of A-Z
      {"vert", {"vert"}},
      {"", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.form);
    EXPECT_EQ(Candidates(c.form), c.candidates);
  }
  // The Spanish adjective uses the same rules.
  CString candidate;
  EXPECT_EQ(CSpanishAdjective::NextBaseFormCandidate("grandes", 1, candidate), 4);
  EXPECT_EQ(candidate, "grand");
}

TEST(BaseFormCandidates, CandidateTestSkipsTheFormItself) {
  EXPECT_TRUE(CFrenchAdjective::IsBaseFormCandidate("nationaux", 0, 0, "national"));
  EXPECT_FALSE(CFrenchAdjective::IsBaseFormCandidate("nationaux", 0, 0, "nationaux"));
  EXPECT_FALSE(CFrenchAdjective::IsBaseFormCandidate("nationaux", 0, 0, "National"));
  EXPECT_TRUE(CFrenchAdjective::IsBaseFormCandidate("vert", 0, 0, ""));  // the list's end
}

TEST(FrenchAdjectiveForms, FollowTheInflectionClass) {
  const struct {
    const char* base;
    const char* masculine;
    const char* feminine;
    int formClass;
    const char* wantMasculine;
    const char* wantFeminine;
    const char* wantPlural;
  } cases[] = {
      {"rapide", "", "", 5, "rapide", "rapide", "rapides"},
      {"chic", "", "", 6, "chic", "chic", "chic"},
      {"gris", "", "grise", 2, "gris", "grise", "gris"},
      {"national", "", "nationale", 0, "national", "nationale", "nationaux"},
      {"grand", "", "grande", 0, "grand", "grande", "grands"},
      {"final", "", "finale", 7, "final", "finale", "finals"},
      // Type 4 adds "x", as the edit word derives it; a form already ending in "x" (a
      // translation's plain form) stays as it is.
      {"heureux", "", "heureuse", 4, "heureux", "heureuse", "heureux"},
      {"beau", "", "belle", 4, "beau", "belle", "beaux"},
      {"doux", "", "douce", 3, "doux", "douce", "doux"},
      // A translation's plain "beau" (its text holds no type): the regular plural of -eau.
      {"beau", "", "belle", 3, "beau", "belle", "beaux"},
      {"nouveau", "", "nouvelle", 0, "nouveau", "nouvelle", "nouveaux"},
      // The plural is made from the base form, from which the edit word derived the type.
      {"beau", "bel", "belle", 4, "bel", "belle", "beaux"},
      {"beau", "bel", "belle", 1, "bel", "belle", "beaus"},
      {"NATIONAL", "", "NATIONALE", 3, "NATIONAL", "NATIONALE", "NATIONAux"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.base);
    CFrenchAdjective a;
    a.m_BaseForm = c.base;
    a.m_MasculineForm = c.masculine;
    a.m_FeminineForm = c.feminine;
    a.m_FormClass = c.formClass;
    CString masculine, feminine, plural;
    a.GetForms(masculine, feminine, plural);
    EXPECT_EQ(masculine, c.wantMasculine);
    EXPECT_EQ(feminine, c.wantFeminine);
    EXPECT_EQ(plural, c.wantPlural);
  }
  // Without a stored feminine the inflection library gives the default one.
  CFrenchAdjective a;
  a.m_BaseForm = "grand";
  CString masculine, feminine, plural;
  a.GetForms(masculine, feminine, plural);
  EXPECT_FALSE(feminine.IsEmpty());
}

// A dictionary with French adjectives, a noun, and one adjective kept in the system
// dictionary (63) only.
class BaseForms : public entrytest::EntryTest {
 protected:
  void SetUp() override {
    EntryTest::SetUp();
    saved_ = {SourceLanguageCode, ReverseLanguagePair, LookupDictionary};
    Attach(63, "system.lxd");
    Attach(5, "reverse.lxd");
    PutParts(0, "national", {Part(100, "national", 4)});
    PutParts(0, "heureux", {Part(110, "heureux", 4), Part(111, "heureuse", 21, "", "", "heureux")});
    SetKind(0, "heureux", 110, "mx", 111, "f");
    PutParts(0, "table", {Part(120, "table", 3)});
    PutParts(0, "grande", {Part(130, "grande", 4)});
    PutParts(63, "vert", {Part(140, "vert", 4)});
    PutParts(5, "rouge", {Part(150, "rouge", 4)});
  }
  void TearDown() override {
    SourceLanguageCode = saved_[0];
    ReverseLanguagePair = saved_[1];
    LookupDictionary = saved_[2];
    EntryTest::TearDown();
  }
  // Rewrites the two parts of a headword with the tags in @905.
  void SetKind(int dict, const char* headword, int mainNumber, const char* mainKind, int formNumber,
               const char* formKind) {
    sourcepart main = Part(mainNumber, headword, 4);
    CopyField(main.kind, mainKind);
    sourcepart form = Part(formNumber, "heureuse", 21, "", "", headword);
    CopyField(form.kind, formKind);
    PutParts(dict, headword, {main, form});
  }
  std::vector<int> saved_;
};

TEST_F(BaseForms, FindsTheAdjectiveOfAnInflectedForm) {
  const struct {
    const char* form;
    int found;
    const char* masculine;
    const char* feminine;
    const char* plural;
  } cases[] = {
      {"nationales", 1, "national", "", "nationaux"},
      {"national", 1, "national", "", "nationaux"},
      {"heureuses", 1, "heureux", "heureuse", "heureux"},
      {"tables", 0, "", "", ""},  // a noun only
      {"inconnues", 0, "", "", ""},
      {"vertes", 0, "", "", ""},  // only in the system dictionary
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.form);
    char buffer[1024] = {};
    std::string(c.form).copy(buffer, sizeof buffer - 1);
    CString masculine, feminine, plural;
    EXPECT_EQ(CFrenchAdjective::FindExistingAdjective(buffer, 0, entrytest::kGermanFrench,
                                                      masculine, feminine, plural),
              c.found);
    EXPECT_STREQ(buffer, c.form);  // the buffer holds the form again
    EXPECT_EQ(masculine, c.masculine);
    if (*c.feminine) {
      EXPECT_EQ(feminine, c.feminine);
    }
    EXPECT_EQ(plural, c.plural);
    EXPECT_EQ(CFrenchAdjective::FindAdjectiveEntry(buffer, 0, 0, entrytest::kGermanFrench),
              c.found);
  }
}

// A spelling of the candidate whose index row the engine cannot take (a line feed in it, as
// damage behind the engine's back leaves it) is stepped over: its entry gives no adjective,
// and the spelling after it in the walk is still found, in French and in Spanish.
TEST_F(BaseForms, ADamagedSpellingBeforeTheAdjectiveIsSteppedOver) {
  for (const char* damaged : {"National", "Grande"}) {
    PutParts(0, damaged, {Part(damaged[0] == 'N' ? 160 : 161, damaged, 3)});
    const std::string index = Index(0, damaged);
    ASSERT_EQ(DictUpdateLemmaIndexes(handle_, 0, damaged, (index + "\n" + index).c_str()), 0);
    char found[LEX_MAX_HEADWORD];
    ASSERT_EQ(DictGetLemmaIndexes(handle_, 0, damaged, LEX_MODE_AT_OR_AFTER, nullptr, found),
              LEX_E_FORMAT);
  }
  char buffer[1024] = "Nationales";
  CString masculine, feminine, plural;
  EXPECT_EQ(CFrenchAdjective::FindExistingAdjective(buffer, 0, entrytest::kGermanFrench, masculine,
                                                    feminine, plural),
            1);
  EXPECT_STREQ(buffer, "Nationales");
  EXPECT_EQ(masculine, "national");
  std::string("Grandes").copy(buffer, sizeof buffer - 1);
  buffer[7] = '\0';
  EXPECT_EQ(CSpanishAdjective::FindExistingAdjective(buffer, 0, 0, 2), 1);
}

TEST_F(BaseForms, SpanishFindsOnlyWhetherThereIsOne) {
  char buffer[1024] = "grandes";
  EXPECT_EQ(CSpanishAdjective::FindExistingAdjective(buffer, 0, 0, 2), 1);
  EXPECT_STREQ(buffer, "grandes");
  std::string("mesas").copy(buffer, sizeof buffer - 1);
  buffer[5] = '\0';
  EXPECT_EQ(CSpanishAdjective::FindExistingAdjective(buffer, 0, 0, 2), 0);
}

TEST_F(BaseForms, LookupSearchesTheDictionariesOfTheSourceLanguage) {
  // No options object is loaded here: the look-up works from the language globals.
  SourceLanguageCode = 4;
  CFrenchAdjective fr;
  CString ending = "x";
  int code = 9;
  EXPECT_EQ(fr.RecognizeInflectedForm("nationales", ending, code), 1);
  EXPECT_EQ(fr.RecognizeInflectedForm("vertes", ending, code), 1);  // dictionary 63 after 0
  EXPECT_EQ(fr.RecognizeInflectedForm("rouges", ending, code), 0);
  EXPECT_EQ(fr.RecognizeInflectedForm("", ending, code), 0);
  EXPECT_EQ(ending, "x");  // ending and code are never touched
  EXPECT_EQ(code, 9);

  // Another source language: the reverse look-up dictionary only.
  SourceLanguageCode = 0;
  LookupDictionary = 5;
  EXPECT_EQ(fr.RecognizeInflectedForm("rouges", ending, code), 1);
  EXPECT_EQ(fr.RecognizeInflectedForm("nationales", ending, code), 0);

  CSpanishAdjective es;
  SourceLanguageCode = 2;
  EXPECT_EQ(es.RecognizeInflectedForm("grandes", ending, code), 1);
  SourceLanguageCode = 4;
  EXPECT_EQ(es.RecognizeInflectedForm("grandes", ending, code), 0);  // dictionary 5: no
}

TEST_F(BaseForms, EngineBaseFormIsTriedFirst) {
  SourceLanguageCode = 4;
  ASSERT_EQ(LexAddWordForm(handle_, 0, "meilleures", "national"), 0);
  char buffer[1024] = "meilleures";
  EXPECT_EQ(CFrenchAdjective::LookupBaseForm(buffer), 1);
  EXPECT_STREQ(buffer, "meilleures");
}

}  // namespace
