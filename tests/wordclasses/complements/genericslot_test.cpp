// The generic complement slot: its answers, and a slot derived from a source slot with
// French values (transfer of prepositions through the tables, dropped and skipped values,
// the role from the origin part).

#include "wordclasses/complements/genericslot.h"

#include <gtest/gtest.h>

#include "lexicon/conditions/describer.h"
#include "wordclasses/complements/frenchvalues.h"
#include "wordclasses/family/closedclass_french.h"
#include "wordclasses/family/closedclass_german.h"

namespace {

// A source language with the German preposition table.
class GermanFiller : public CFillerValue {
 public:
  using CFillerValue::CFillerValue;
  CPreposition* NewPreposition() override { return new CGermanPreposition; }
};

class GermanFillers : public CFillerValueList {
 public:
  CPartValue* NewValue(int code, const CString& text) override {
    return new GermanFiller(code, text);
  }
};

class SourceSlot : public CComplementSlot {
 public:
  SourceSlot() { NewValueList(); }
  CPartValueList* CreateValueList() override { return new GermanFillers; }
  int GetLanguage() override { return 0; }
};

int GermanRow(const char* key) { return CGermanPreposition().FindTableEntry(key); }
int FrenchRow(const char* key) { return CFrenchPreposition().FindTableEntry(key); }

void AddTypes(CSyntaxPart& part, std::initializer_list<int> codes) {
  part.m_pValues = std::make_unique<CPartValueList>();
  for (int code : codes) part.m_pValues->Add(new CPartTypeValue(code, ""));
}

TEST(GenericComplementSlot, Answers) {
  CGenericComplementSlot slot;
  EXPECT_EQ(slot.GetLanguage(), 4);
  EXPECT_EQ(slot.GetPartOfSpeech(), 8);
  EXPECT_EQ(slot.IsComplementRole(), 0);
  CString out = "x";
  EXPECT_EQ(slot.GetRoleLabel(out, 0), "");
  EXPECT_EQ(slot.RoleFromKeyword("aiobj"), 4);
  EXPECT_EQ(slot.GetCase(), 102);  // the default case of aiobj
  EXPECT_EQ(slot.RoleFromKeyword("aundef"), 0);
  EXPECT_EQ(slot.RoleFromKeyword("obj"), -1);
  std::unique_ptr<CPartValueList> list(slot.CreateValueList());
  EXPECT_NE(list, nullptr);
  slot.m_SemType = "\xEAtre humain";
  EXPECT_EQ(slot.GetSemTypeCode(), "human");
}

TEST(GenericComplementSlot, CarriesValuesOverInFrench) {
  SourceSlot source;
  source.m_OneFlag = 1;
  source.m_SemType = "Mensch";
  source.m_pValues->AddValue(100, "");
  source.m_pValues->AddValue(GermanRow("mit@dat"), "");
  source.m_pValues->AddValue(GermanRow("abseits@gen"), "");  // no French equivalent
  source.m_pValues->AddValue(124, "wegen@gen");              // a literal maps through its row too
  source.m_pValues->AddValue(112, "");

  CGenericComplementSlot slot;
  EXPECT_EQ(slot.InitFromSource(&source, nullptr, nullptr), 16);
  EXPECT_EQ(slot.m_Code, 16);
  EXPECT_EQ(slot.m_pLink, &source);
  EXPECT_EQ(slot.GetOneFlag(), 1);
  EXPECT_EQ(slot.m_SemType, "\xEAtre humain");
  ASSERT_EQ(slot.m_pValues->GetSize(), 5);
  const int codes[] = {100, FrenchRow("avec"), 124, FrenchRow("\xE0 cause de"), 129};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(slot.GetValue(i)->m_Code, codes[i]) << i;
  EXPECT_EQ(slot.GetValue(2)->m_Text, "abseits@gen");
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(static_cast<CFillerValue*>(slot.GetValue(i))->GetLanguage(), 4);
}

TEST(GenericComplementSlot, TypesFromTheOriginPartAndTheRole) {
  SourceSlot source;
  source.m_pValues->AddValue(GermanRow("mit@dat"), "");
  source.m_pValues->AddValue(100, "");

  // The last type goes with the last value; earlier values without a type reuse it.
  CSyntaxPart origin;
  origin.m_Code = 101;
  AddTypes(origin, {101});
  CGenericComplementSlot slot;
  EXPECT_EQ(slot.InitFromSource(&source, nullptr, &origin), 2);
  ASSERT_EQ(slot.m_pValues->GetSize(), 2);
  EXPECT_EQ(slot.GetValue(0)->m_Code, 100);  // a preposition asked as a case: a noun phrase
  EXPECT_EQ(slot.GetValue(1)->m_Code, 100);

  origin.m_Code = 102;
  AddTypes(origin, {FrenchRow("sur"), 102});
  EXPECT_EQ(slot.InitFromSource(&source, nullptr, &origin), 4);
  EXPECT_EQ(slot.GetValue(0)->m_Code, FrenchRow("sur"));

  // Every value maps to free text: role 0, nothing kept.
  origin.m_Code = 104;
  AddTypes(origin, {104});
  SourceSlot single;
  single.m_pValues->AddValue(100, "");
  EXPECT_EQ(slot.InitFromSource(&single, nullptr, &origin), 0);
  EXPECT_EQ(slot.m_pValues->GetSize(), 0);

  // Values the describer does not name are left out, which is not dropping them.
  CConditionDescriber describer;
  AddTypes(describer, {77});
  EXPECT_EQ(slot.InitFromSource(&single, &describer, nullptr), 16);
  EXPECT_EQ(slot.m_pValues->GetSize(), 0);

  // Without a source slot.
  EXPECT_EQ(slot.InitFromSource(nullptr, nullptr, nullptr), 16);
  EXPECT_EQ(slot.m_SemType, "");
}

TEST(FrenchFillerValues, NotationsTheSlotReads) {
  const struct {
    const char* notation;
    int code;
    const char* text;
  } cases[] = {
      {"n", 100, ""},
      {"quesj", 129, ""},
      {"que", 129, ""},
      {"p('avec')", FrenchRow("avec"), ""},
      {"p([au|cour])", FrenchRow("au cour de"), ""},
      {"p(['\xE0'|cause])", FrenchRow("\xE0 cause de"), ""},
      {"p([d,apost|'apr\xE8s'])", FrenchRow("d''apr\xE8s"), ""},
      // The pair's key is doubled where the table's is not: still the table's row.
      {"p([jusqu|apost])", FrenchRow("jusqu'\xE0"), ""},
      {"p('jusqu''\xE0')", FrenchRow("jusqu'\xE0"), ""},
      {"p('hors')", FrenchRow("hors de"), ""},  // the pair's short form
      {"p('zu')", 124, "zu"},
      {"inf('pour')", 111, "pour"},
      {"inf(de)", 111, "de"},
      {"zzz", 7, "keep"},  // nothing matches: the value keeps what it had
  };
  for (const auto& c : cases) {
    CFrenchFillerValue v(7, "keep");
    EXPECT_EQ(v.ParseNotation(0, c.notation), c.code) << c.notation;
    EXPECT_EQ(v.m_Text, c.text) << c.notation;
  }
  CFrenchFillerValue a(3, ""), b(5, ""), lit(124, "x"), n(100, "");
  EXPECT_EQ(a.SameCase(&b), 1);
  EXPECT_EQ(lit.SameCase(&lit), 1);
  EXPECT_EQ(a.SameCase(&n), 0);
  EXPECT_EQ(a.SameCase(&lit), 0);
}

}  // namespace
