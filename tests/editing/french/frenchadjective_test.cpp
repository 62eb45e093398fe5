// The French adjective and adverb edit words: the compact storage of the three forms, the
// position text in both interfaces, the inflection and usage texts and the complements of a
// translation.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "editing_other/french/editfrenchadjective.h"
#include "frenchtestsupport.h"
#include "wordclasses/french/words/frenchadjective.h"
#include "wordclasses/french/words/frenchadverb.h"

namespace {

using frenchtest::U;
using frenchtest::W;

// Added as the interface offset to get the English texts; 0 gives the German ones.
constexpr int kEnglish = 10000;

// Holds one French adjective and the edit word working on it. Tests write the word's fields
// directly and check what the edit word makes of them, or the reverse.
class FrenchAdjectiveTest : public frenchtest::FrenchWordTest {
 protected:
  void SetUp() override {
    FrenchWordTest::SetUp();
    adjective_ = std::make_unique<CFrenchAdjective>();
    adjective_->m_Language = 4;
    edit_ = std::make_unique<CEditFrenchAdjective>(adjective_.get(), nullptr, 0);
  }
  // The form fields get values no test expects, "old" and 99, so a field that SetForms fails to
  // overwrite shows up at once.
  void Set(const char* base) {
    adjective_->m_BaseForm = W(base).c_str();
    adjective_->m_Lemma = adjective_->m_BaseForm;
    adjective_->m_MasculineForm = "old";
    adjective_->m_FeminineForm = "old";
    adjective_->m_FormClass = 99;
  }

  // The edit word keeps a plain pointer to the adjective. Members are destroyed in reverse order,
  // so the adjective must stay declared first to outlive it.
  std::unique_ptr<CFrenchAdjective> adjective_;
  std::unique_ptr<CEditFrenchAdjective> edit_;
};

// Forms that can be derived are not stored: grand/grande/grands leaves both fields empty with
// class 0. The unexpected "grosse" is kept with class 1. For "beau", "bel" is kept as the
// alternative with class 4, but "belle" is not, as it follows from the base form.
TEST_F(FrenchAdjectiveTest, FormsAreStoredCompactly) {
  // m, f and p are the typed forms; type, alternative and feminine are what the word must hold
  // afterwards.
  const struct {
    const char* base;
    const char* m;
    const char* f;
    const char* p;
    int type;
    const char* alternative;
    const char* feminine;
  } cases[] = {
      {"grand", "grand", "grande", "grands", 0, "", ""},
      {"rapide", "rapide", "rapide", "rapides", 5, "", ""},
      {"gris", "gris", "grise", "gris", 2, "", ""},
      {"marron", "marron", "marron", "marron", 6, "", ""},
      {"final", "final", "finale", "finals", 7, "", ""},
      {"national", "national", "nationale", "nationaux", 0, "", ""},
      // A feminine the library would not form is kept.
      {"grand", "grand", "grosse", "grands", 1, "", "grosse"},
      // The masculine differs only in case: no alternative.
      {"grand", "Grand", "grande", "grands", 0, "", ""},
      // An alternative masculine; the forms are read from the base form.
      {"beau", "bel", "belle", "beaux", 4, "bel", ""},
  };
  for (const auto& c : cases) {
    Set(c.base);
    edit_->SetForms(c.m, c.f, c.p, 1);
    EXPECT_EQ(adjective_->m_FormClass, c.type) << c.m;
    EXPECT_EQ(adjective_->m_MasculineForm, c.alternative) << c.m;
    EXPECT_EQ(adjective_->m_FeminineForm, c.feminine) << c.m;
    // The position is stored independently of the form class, so it must be 1 in each case.
    EXPECT_EQ(edit_->GetPosition(), 1);
  }
}

// The reverse of the test above: whatever was left out on storing must be rebuilt. "final" and
// "national" share an ending but have the plurals "finals" and "nationaux", so the class has to
// tell them apart, and "bel" must come back instead of its base form "beau".
TEST_F(FrenchAdjectiveTest, TypedFormsReadBackAsTyped) {
  const struct {
    const char* base;
    const char* m;
    const char* f;
    const char* p;
  } cases[] = {
      {"beau", "beau", "belle", "beaux"},
      {"beau", "bel", "belle", "beaux"},
      {"heureux", "heureux", "heureuse", "heureux"},
      {"grand", "grand", "grande", "grands"},
      {"rapide", "rapide", "rapide", "rapides"},
      {"gris", "gris", "grise", "gris"},
      {"marron", "marron", "marron", "marron"},
      {"final", "final", "finale", "finals"},
      {"national", "national", "nationale", "nationaux"},
      {"bon", "bon", "bonne", "bons"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.m) + " " + c.p);
    Set(c.base);
    edit_->SetForms(c.m, c.f, c.p, 0);
    CString m, f, p;
    edit_->GetForms(m, f, p);
    EXPECT_EQ(m, c.m);
    EXPECT_EQ(f, c.f);
    EXPECT_EQ(p, c.p);
  }
}

TEST_F(FrenchAdjectiveTest, DialogFormsComeFromTheWord) {
  Set("grand");
  edit_->SetForms("grand", "grande", "grands", 0);
  CString m, f, p;
  edit_->GetForms(m, f, p);
  EXPECT_EQ(m, "grand");
  EXPECT_EQ(f, "grande");
  EXPECT_EQ(p, "grands");
  EXPECT_EQ(edit_->GetPosition(), 0);
}

// A position before the noun always gives a text, worded as a fact for a translation and as a
// possibility for a source word. A position after the noun is mentioned only in the editable view.
TEST_F(FrenchAdjectiveTest, PositionTextInBothInterfaces) {
  const struct {
    int preposed;
    int isTarget;
    int editable;
    int uiOffset;
    const char* expected;
  } cases[] = {
      {1, 1, 0, 0, "steht vor dem Substantiv"},
      {1, 0, 0, 0, "kann vor dem Substantiv stehen"},
      {0, 0, 1, 0, "steht hinter dem Substantiv"},
      {0, 1, 0, 0, ""},
      {1, 1, 1, kEnglish, "stands before the noun"},
      {1, 0, 0, kEnglish, "can stand before the noun"},
      {0, 1, 1, kEnglish, "stands after the noun"},
      {0, 0, 0, kEnglish, ""},
  };
  for (const auto& c : cases) {
    adjective_->m_Preposed = c.preposed;
    // Filled beforehand so that a method returning without clearing the text fails the cases that
    // expect an empty one.
    CString out = "unchanged";
    EXPECT_EQ(edit_->ExtraSyntaxText(out, c.isTarget, c.editable, c.uiOffset), c.expected)
        << c.preposed << c.isTarget << c.editable << c.uiOffset;
  }
}

// Masculine and feminine form one pair, comparative and superlative the other. A pair appears as
// soon as one of its halves is stored, with "-" for the missing half; a pair with nothing stored
// is left out.
TEST_F(FrenchAdjectiveTest, InflectionTextShowsStoredFormsAndDegrees) {
  const struct {
    const char* masculine;
    const char* feminine;
    const char* comparative;
    const char* superlative;
    const char* expected;
  } cases[] = {
      {"", "", "", "", ""},
      {"", "grosse", "", "", " (-, grosse) "},
      {"bel", "", "", "", " (bel, -) "},
      {"", "", "meilleur", "", " (meilleur, -) "},
      {"bel", "belle", "", "le plus beau", " (bel, belle) (-, le plus beau) "},
  };
  for (const auto& c : cases) {
    adjective_->m_MasculineForm = c.masculine;
    adjective_->m_FeminineForm = c.feminine;
    adjective_->m_Comparative = c.comparative;
    adjective_->m_Superlative = c.superlative;
    CString out = "unchanged";
    EXPECT_EQ(edit_->InflectionText(out), c.expected);
  }
}

// The slots are added in the order 16, 0, 4, 2 but shown as 2, 4, 16, and the slot with code 0 is
// dropped. With no slots at all the text is empty, not the bare headword.
TEST_F(FrenchAdjectiveTest, UsageTextGroupsObjectsBeforePrepositions) {
  Set("fier");
  CString out = "unchanged";
  EXPECT_EQ(edit_->GetSyntaxText(out), "");
  AddSlot(adjective_.get(), 16, "de qc");
  AddSlot(adjective_.get(), 0, "ignored");
  AddSlot(adjective_.get(), 4, "à qn");
  AddSlot(adjective_.get(), 2, "qc");
  EXPECT_EQ(U(edit_->GetSyntaxText(out)), "fier qc à qn de qc");
}

// The second number is a mask of roles already given. For source role 2 the dative (4) comes
// first; with 4 taken it is "pour" in role 16; with 0x34 = 4 + 16 + 32 nothing is free, so the
// result is -1 and the notation stays untouched.
TEST_F(FrenchAdjectiveTest, PartnerComplementsOfAnAdjective) {
  Set("fier");
  const struct {
    int source;
    int given;
    int role;
    const char* notation;
  } cases[] = {
      {2, 0, 4, "dat"},       {2, 4, 16, "pc('pour')"},  {4, 4, 16, "pc('à')"},
      {8, 4, 16, "pc('de')"}, {8, 0x14, 32, "pc('de')"}, {2, 0x34, -1, "unchanged"},
      {16, 0, 16, "x"},       {16, 0x30, 4, "dat"},      {1, 0, -1, "unchanged"},
  };
  for (const auto& c : cases) {
    CString notation = "unchanged";
    EXPECT_EQ(edit_->DefaultTargetComplement(c.source, c.given, notation), c.role)
        << c.source << " " << c.given;
    EXPECT_EQ(U(notation), c.notation) << c.source << " " << c.given;
  }
  // Once the adjective has a prepositional slot of its own, the placeholder "x" gives way to that
  // slot's preposition.
  AddSlot(adjective_.get(), 16, nullptr, "de");
  CString notation;
  EXPECT_EQ(edit_->DefaultTargetComplement(16, 0, notation), 16);
  EXPECT_EQ(notation, "pc('de')");
}

TEST_F(FrenchAdjectiveTest, TheAdverbIsTheGenericAdverb) {
  CFrenchAdverb adverb;
  adverb.m_Language = 4;
  CEditFrenchAdverb edit(&adverb, nullptr);
  // Binding the reference already requires the French class to derive from the generic adverb; the
  // checks then go through that base.
  CEditAdverb& generic = edit;
  EXPECT_EQ(generic.GetPos(), 5);
  EXPECT_EQ(generic.m_pWord, &adverb);
}

}  // namespace
