// Target slots derived from source slots: values carried over through the transfer of
// each language, the restriction converted, and the role by the rule of the target class.

#include <gtest/gtest.h>

#include <memory>

#include "lexicon/complements/complementslot.h"
#include "lexicon/conditions/describer.h"
#include "wordclasses/complements/languagefactory.h"

namespace {

constexpr int kGerman = 0, kEnglish = 1, kSpanish = 2, kFrench = 4;
constexpr int kNoun = 1, kVerb = 3, kAdjective = 4, kAdverb = 5;

struct Derivation {
  int sourceLanguage, sourcePos;
  const char* source;  // slot notation
  int targetLanguage, targetPos;
  const char* origin;  // syntax-part text of the transfer; null: none
  int role;
  const char* values;  // notation of the derived slot's values
};

TEST(TargetSlot, DerivedFromSourceSlots) {
  const Derivation cases[] = {
      // A German verb slot from an English object asked as a dative: an indirect object.
      {kEnglish, kVerb, "obj(n)", kGerman, kVerb, "dat", 4, "n"},
      {kEnglish, kVerb, "obj(n)", kGerman, kVerb, "acc", 2, "n"},
      {kEnglish, kVerb, "comp(p('with'))", kGerman, kVerb, nullptr, 16, "p(['mit'|dat])"},
      {kEnglish, kVerb, "comp(p('with'))", kGerman, kVerb, "gen", 8, "n"},
      {kEnglish, kVerb, "subj(n)", kGerman, kVerb, nullptr, 1, "n"},
      // Values that all map to free text: nothing left, role 0.
      {kEnglish, kVerb, "comp(n '|' thatc)", kGerman, kVerb, "del", 0, ""},
      // A particle is not wanted in German.
      {kEnglish, kVerb, "comp(pt('up'))", kGerman, kVerb, nullptr, 0, ""},
      // English reflexives are not carried over.
      {kGerman, kVerb, "rflx(d)", kEnglish, kVerb, nullptr, 0, "en"},
      // French has no reflexive kind of value: the code stays, written as a noun phrase.
      {kGerman, kVerb, "rflx(d)", kFrench, kVerb, nullptr, 1024, "n"},
      // Genitive objects exist in German only: elsewhere the source role stays.
      {kGerman, kVerb, "gobj(n)", kFrench, kVerb, "gen", 0, "n"},
      {kGerman, kVerb, "obj(n)", kFrench, kVerb, "gen", 2, "n"},
      // A German genitive attribute becomes a French noun complement with de.
      {kGerman, kNoun, "nobj(n)", kFrench, kNoun, nullptr, 16, "p('de')"},
      {kGerman, kNoun, "nobj(n)", kSpanish, kNoun, nullptr, 16, "p('de')"},
      {kGerman, kNoun, "nid(n)", kFrench, kNoun, nullptr, 16384, "n"},
      // An English of-object is a plain noun phrase in a German or English noun slot.
      {kEnglish, kNoun, "nobj(p('of'))", kGerman, kNoun, nullptr, 2, "n"},
      {kEnglish, kNoun, "nobj(p('of'))", kEnglish, kNoun, nullptr, 2, "n"},
      {kGerman, kNoun, "ncomp(p(['mit'|dat]))", kGerman, kNoun, nullptr, 16, "p(['mit'|dat])"},
      {kGerman, kNoun, "ncomp(p(['mit'|dat]))", kEnglish, kNoun, "pc('with')", 16, "p('with')"},
      {kGerman, kNoun, "ncomp(p(['mit'|dat]))", kEnglish, kNoun, nullptr, 2, "p('with')"},
      // Adjectives.
      {kEnglish, kAdjective, "aobj(p('of'))", kGerman, kAdjective, nullptr, 8, "p(['von'|dat])"},
      {kEnglish, kAdjective, "aobj(p('at'))", kGerman, kAdjective, "dat", 4, "n"},
      {kGerman, kAdjective, "aobj(n)", kFrench, kAdjective, nullptr, 16, "n"},
      {kGerman, kAdjective, "aobj(n)", kEnglish, kAdjective, "acc", 16, "n"},
      // Adverbs.
      {kGerman, kAdverb, "avgobj(n)", kGerman, kAdverb, "gen", 8, "n"},
      {kGerman, kAdverb, "avgobj(n)", kFrench, kAdverb, "gen", 2, "n"},
  };
  for (const Derivation& d : cases) {
    const std::unique_ptr<CComplementSlot> source(
        NewLanguageComplementSlot(d.sourceLanguage, d.sourcePos));
    source->Parse(d.source, d.sourceLanguage);
    std::unique_ptr<CSyntaxPart> origin;
    if (d.origin != nullptr) {
      origin.reset(NewLanguageSyntaxPart(d.targetLanguage));
      origin->InitFromText(d.origin);
    }
    const std::unique_ptr<CComplementSlot> target(
        NewLanguageComplementSlot(d.targetLanguage, d.targetPos));
    const int role = target->InitFromSource(source.get(), nullptr, origin.get());
    const std::string what = std::string(d.source) + " -> " + std::to_string(d.targetLanguage) +
                             "/" + std::to_string(d.targetPos);
    EXPECT_EQ(role, d.role) << what;
    EXPECT_EQ(target->m_Code, d.role) << what;
    EXPECT_EQ(target->m_pLink, source.get()) << what;
    CString values;
    target->m_pValues->GetValuesNotation(values);
    EXPECT_EQ(values, d.values) << what;
  }
}

TEST(TargetSlot, RestrictionFlagAndDescriber) {
  const std::unique_ptr<CComplementSlot> source(NewLanguageComplementSlot(kGerman, kVerb));
  source->Parse("obj1(n '|' dass) : human", kGerman);
  ASSERT_EQ(source->m_SemType, "Mensch");

  const std::unique_ptr<CComplementSlot> french(NewLanguageComplementSlot(kFrench, kVerb));
  french->InitFromSource(source.get(), nullptr, nullptr);
  EXPECT_EQ(french->m_SemType, "\xEAtre humain");
  EXPECT_EQ(french->GetOneFlag(), 1);
  CString values;
  EXPECT_EQ(french->m_pValues->GetValuesNotation(values), "n '|' que");

  // Adverb slots take no restriction.
  const std::unique_ptr<CComplementSlot> adverb(NewLanguageComplementSlot(kFrench, kAdverb));
  adverb->InitFromSource(source.get(), nullptr, nullptr);
  EXPECT_EQ(adverb->m_SemType, "");

  // A describer with values keeps only the source values it names (not in English).
  const std::unique_ptr<CConditionDescriber> describer(NewLanguageConditionDescriber(kGerman));
  describer->Attach(source.get(), "f");
  describer->m_pValues.reset(new CPartValueList);
  describer->m_pValues->Add(new CPartValue(112, CString()));
  const std::unique_ptr<CComplementSlot> german(NewLanguageComplementSlot(kGerman, kVerb));
  source->m_OneFlag = 0;
  EXPECT_EQ(german->InitFromSource(source.get(), describer.get(), nullptr), 2);
  EXPECT_EQ(german->m_pValues->GetValuesNotation(values), "dass");
  EXPECT_EQ(german->m_pDescriber, describer.get());
  EXPECT_EQ(german->GetOneFlag(), 1);  // the condition "f" fills the German verb slot
  const std::unique_ptr<CComplementSlot> english(NewLanguageComplementSlot(kEnglish, kVerb));
  english->InitFromSource(source.get(), describer.get(), nullptr);
  EXPECT_EQ(english->m_pValues->GetSize(), 2);
  EXPECT_EQ(english->GetOneFlag(), 0);
}

}  // namespace
