#include "wordclasses/spanish/words/spanishverb.h"

#include "lexicon/records/partrecords.h"
#include "platform/classlib/modulestate.h"
#include "resources/wordforge_module.h"
#include "wordclasses/family/closedclass_spanish.h"
#include "wordclasses/languages/shared/familyslots.h"
#include "wordclasses/spanish/words/spanishadjective.h"

CSpanishVerb::CSpanishVerb() { AFX_MANAGE_STATE(WordforgeModuleState()); }

CSpanishVerb::CSpanishVerb(const CSpanishVerb* other) : CVerb(other) {
  AFX_MANAGE_STATE(WordforgeModuleState());
  familyslots::CopyFrame(*this, *other);
}

CAdjective* CSpanishVerb::CreateAdjective() { return familyslots::NewOrNull<CSpanishAdjective>(); }
CArticle* CSpanishVerb::CreateArticle() { return familyslots::NewOrNull<CSpanishArticle>(); }
CPreposition* CSpanishVerb::CreatePreposition() {
  return familyslots::NewOrNull<CSpanishPreposition>();
}
CPronoun* CSpanishVerb::CreatePronoun() { return familyslots::NewOrNull<CSpanishPronoun>(); }
CComplementSlot* CSpanishVerb::CreateComplementSlot() {
  return familyslots::NewSlotOrNull(familyslots::kSpanish, 3);
}
CSyntaxPart* CSpanishVerb::CreateSyntaxPart() {
  return familyslots::NewSyntaxPartOrNull(familyslots::kSpanish);
}
CConditionDescriber* CSpanishVerb::CreateConditionDescriber() {
  return familyslots::NewDescriberOrNull(familyslots::kSpanish);
}

int CSpanishVerb::FillFrame(sourcepart* record) {
  return familyslots::FillJoinedFrame(*this, record);
}

int CSpanishVerb::FillFeatures(transpart* record) {
  CString text;
  GetSyntaxPartsText(text);
  std::string features;
  if (m_BeAuxiliary)
    features = text.IsEmpty() ? "xf(etre_verb)" : familyslots::TsFeature(text, "etre_verb");
  else if (!text.IsEmpty())
    features = familyslots::TsFeature(text, "");
  return familyslots::PutFeatures(record, "", features);
}

CString& CSpanishVerb::GetSyntaxPartsText(CString& out) {
  return familyslots::VerbSyntaxPartsText(*this, true, out);
}
