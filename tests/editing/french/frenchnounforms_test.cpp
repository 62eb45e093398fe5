// The forms typed in the French noun dialogs stored back as number kind, inflection class
// and irregular plural.

#include <gtest/gtest.h>

#include <memory>

#include "editing_other/french/editfrenchnoun.h"
#include "frenchtestsupport.h"
#include "lexicon/records/collections.h"
#include "wordclasses/french/words/frenchnoun.h"
#include "wordclasses/french/words/frenchpropernoun.h"

namespace {

using frenchtest::U;
using frenchtest::W;

// Checks how the edit words of common and proper nouns turn typed forms into stored fields. A test
// first puts a base form and deliberately wrong field values into a noun, then calls the edit word
// built over that same noun, and finally reads the noun's own fields. Table rows reuse one noun,
// so Start or StartProper has to run before each row to wipe out the previous result. Literals are
// UTF-8 while the nouns hold Windows-1252, so accented text must pass through W and U.
struct FormsCase {
  const char* masculine;
  const char* feminine;
  const char* plural;
  int number;
  const char* inflectionClass;
  const char* irregularPlural;
};

class FrenchNounFormsTest : public frenchtest::FrenchWordTest {
 protected:
  void SetUp() override {
    FrenchWordTest::SetUp();
    noun_ = std::make_unique<CFrenchNoun>();
    noun_->m_Language = 4;
    edit_ = std::make_unique<CEditFrenchNoun>(noun_.get(), nullptr, 0);
    proper_ = std::make_unique<CFrenchProperNoun>();
    proper_->m_Language = 4;
    properEdit_ = std::make_unique<CEditFrenchProperNoun>(proper_.get(), nullptr);
  }
  // The word as the dialog found it: its base form and stale inflection fields.
  void Start(CNoun* noun, const char* base) {
    noun->m_BaseForm = W(base).c_str();
    noun->m_Lemma = noun->m_BaseForm;
    // No row expects gender 3 or the text "old", so a field the edit word forgets to write fails
    // its check. Number 5 is also a real result: in such a row the class and plural checks have to
    // show that the fields were rewritten.
    noun->m_Gender = 3;
    noun->m_Number = 5;
    noun->m_InflectionClass = "old";
    noun->m_PluralForm = "old";
  }
  void StartProper(const char* base) {
    proper_->m_BaseForm = W(base).c_str();
    proper_->m_Lemma = proper_->m_BaseForm;
    proper_->m_Number = 5;
    proper_->m_InflectionClass = "old";
    proper_->m_PluralForm = "old";
  }
  void ExpectCommonNoun(const FormsCase& c) {
    // A noun without a masculine form starts from its feminine one. In the "gens" row both are
    // empty, so the base form is empty too.
    Start(noun_.get(), c.masculine[0] ? c.masculine : c.feminine);
    edit_->SetNounForms(1, W(c.masculine).c_str(), W(c.feminine).c_str(), W(c.plural).c_str(), 0);
    EXPECT_EQ(noun_->m_Gender, 1) << c.masculine;
    EXPECT_EQ(noun_->m_Number, c.number) << c.masculine;
    EXPECT_EQ(U(noun_->m_InflectionClass), c.inflectionClass) << c.masculine;
    EXPECT_EQ(U(noun_->m_PluralForm), c.irregularPlural) << c.masculine;
  }

  // The edit words point at the nouns. Members are destroyed in reverse order, so each noun has to
  // stay declared before its edit word.
  std::unique_ptr<CFrenchNoun> noun_;
  std::unique_ptr<CEditFrenchNoun> edit_;
  std::unique_ptr<CFrenchProperNoun> proper_;
  std::unique_ptr<CEditFrenchProperNoun> properEdit_;
};

TEST_F(FrenchNounFormsTest, NumberKindsThatNeedNoClass) {
  // No plural gives 1, a plural without a singular gives 2, and a plural equal to the singular
  // apart from case gives 3. A feminine equal to the masculine, as in "chose", does not lead to
  // class "adf".
  const FormsCase cases[] = {
      {"courage", "", "", 1, "", ""},
      {"chose", "chose", "", 1, "", ""},
      {"", "", "gens", 2, "", ""},
      {"souris", "", "Souris", 3, "", ""},
  };
  for (const FormsCase& c : cases) ExpectCommonNoun(c);
}

// The default plural comes from the lemma builder of the generic classes.
TEST_F(FrenchNounFormsTest, ClassesOfCommonNouns) {
  // A class is stored where the default does not yield the typed plural: "bal" with "baux" fits
  // the -al pattern and gets "al", while "cheval" needs nothing. "yeux" fits no pattern, so the
  // number becomes 5 and the plural itself is kept.
  const FormsCase cases[] = {
      // The library's default already forms -al -> -aux, -eau -> -eaux and the -ail
      // exceptions: such nouns are regular, not irregular.
      {"cheval", "", "chevaux", 4, "", ""},     {"bateau", "", "bateaux", 4, "", ""},
      {"travail", "", "travaux", 4, "", ""},    {"employé", "employée", "employés", 4, "adf", ""},
      {"maison", "", "maisons", 4, "", ""},     {"bal", "", "baux", 4, "al", ""},
      {"oeil", "", "yeux", 5, "irreg", "yeux"},
  };
  for (const FormsCase& c : cases) ExpectCommonNoun(c);
}

// Splitting the typed plural into segments needs the segment operations of the generic
// classes.
TEST_F(FrenchNounFormsTest, AnAdjectiveThatInflectsRegularlyAgrees) {
  Start(noun_.get(), "carte postale");
  AddSegment(noun_.get(), "carte", kSegHead);
  AddSegment(noun_.get(), "postale", kSegPlain);
  edit_->SetNounForms(2, "", "carte postale", "cartes postales", 0);
  // "postales" is the regular plural of "postale", so kSegEnding is added and kSegPlain survives.
  EXPECT_EQ(SegmentAt(noun_.get(), 1)->m_Flags, kSegEnding | kSegPlain);
  EXPECT_EQ(noun_->m_Number, 4);
  // As a translation the flags stay and the singular becomes the target lemma.
  SegmentAt(noun_.get(), 1)->m_Flags = kSegPlain;
  edit_->SetNounForms(2, "", "carte postale", "cartes postales", 1);
  EXPECT_EQ(SegmentAt(noun_.get(), 1)->m_Flags, kSegPlain);
  EXPECT_EQ(noun_->m_StoredLemma, "carte postale");
}

TEST_F(FrenchNounFormsTest, APluralWithoutTheComplementSkipsAgreement) {
  Start(noun_.get(), "pomme de terre");
  AddSegment(noun_.get(), "pomme", kSegHead);
  AddSegment(noun_.get(), "de", kSegPreposition);
  // The typed plural has one word against three segments. kSegEnding is set beforehand so that an
  // agreement step clearing it would be noticed.
  AddSegment(noun_.get(), "terre", kSegEnding | kSegPlain);
  edit_->SetNounForms(2, "", "pomme de terre", "pommes", 0);
  EXPECT_EQ(SegmentAt(noun_.get(), 2)->m_Flags, kSegEnding | kSegPlain);
}

TEST_F(FrenchNounFormsTest, FrameAndGenericTermReplaceTheOldOnes) {
  Start(noun_.get(), "ville");
  // Two old entries, so that a size of 1 proves the whole list was replaced and not just its first
  // element.
  noun_->m_SemTypes.Add(new CStringElement("old"));
  noun_->m_SemTypes.Add(new CStringElement("older"));
  edit_->SetNounFormsAndFrame(2, "", "ville", "", 0, "lieu", 0);
  ASSERT_EQ(noun_->m_SemTypes.GetSize(), 1);
  EXPECT_EQ(*static_cast<CStringElement*>(noun_->m_SemTypes.GetAt(0)), "lieu");
  EXPECT_EQ(noun_->m_Number, 1);
  // An empty frame still clears the list but adds no empty element.
  edit_->SetNounFormsAndFrame(2, "", "ville", "", 0, "", 0);
  EXPECT_EQ(noun_->m_SemTypes.GetSize(), 0);
}

TEST_F(FrenchNounFormsTest, ClassesOfProperNouns) {
  // Unlike common nouns, regular -al, -ail and -eau names do store a class. "dupontS" shows that
  // case is ignored when the plural is compared, and "l" with "x" is too short for any pattern, so
  // it is irregular.
  const FormsCase cases[] = {
      // -al names form -aux and keep "al" as their class.
      {"Cheval", "", "Chevaux", 4, "al", ""},   {"Travail", "", "Travaux", 4, "lx", ""},
      {"Moreau", "", "Moreaux", 4, "x", ""},    {"Durand", "Durande", "Durands", 4, "adf", ""},
      {"Dupont", "", "Duponts", 4, "", ""},     {"Dupont", "", "dupontS", 4, "", ""},
      {"Oeil", "", "Yeux", 5, "irreg", "Yeux"}, {"Al", "", "Aux", 4, "al", ""},
      {"l", "", "x", 5, "irreg", "x"},          {"Alpes", "", "", 1, "", ""},
  };
  for (const FormsCase& c : cases) {
    StartProper(c.masculine);
    properEdit_->SetNounForms(2, c.masculine, c.feminine, c.plural, 0);
    EXPECT_EQ(proper_->m_Gender, 2);
    EXPECT_EQ(proper_->m_Number, c.number) << c.masculine;
    EXPECT_EQ(proper_->m_InflectionClass, c.inflectionClass) << c.masculine;
    EXPECT_EQ(proper_->m_PluralForm, c.irregularPlural) << c.masculine;
  }
}

TEST_F(FrenchNounFormsTest, AProperNounStoresTheHeadOfAnIrregularPlural) {
  StartProper("Oeil");
  // Of the two plural texts, the one without the article is stored.
  properEdit_->DeriveInflectionClass("Oeil", "", "Yeux", "les Yeux");
  EXPECT_EQ(proper_->m_Number, 5);
  EXPECT_EQ(proper_->m_PluralForm, "Yeux");
  properEdit_->SetNounFormsAndGenericTerm(1, "Paris", "", "", "ville", 0);
  ASSERT_EQ(proper_->m_SemTypes.GetSize(), 1);
  EXPECT_EQ(*static_cast<CStringElement*>(proper_->m_SemTypes.GetAt(0)), "ville");
}

}  // namespace
