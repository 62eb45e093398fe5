/*
 * Ties the generic verb to French and moves its data between the object and the dictionary
 * records. Source records carry the frame, the "se" mark and the inflection class; target records
 * carry the features and the target text. ParseInflection restores the class that FillInflection
 * wrote, or works it out from the base form, so m_BaseForm must be set before it is called.
 */
#include "wordclasses/french/words/frenchverb.h"

#include "lexicon/records/partrecords.h"
#include "lexicon/words/drivers.h"
#include "platform/classlib/modulestate.h"
#include "resources/wordforge_module.h"
#include "wordclasses/family/closedclass_french.h"
#include "wordclasses/french/words/frenchadjective.h"
#include "wordclasses/languages/shared/familyslots.h"
#include "wordclasses/languages/shared/verbtexts.h"

using worddrivers::Field;

CFrenchVerb::CFrenchVerb() { AFX_MANAGE_STATE(WordforgeModuleState()); }

CFrenchVerb::CFrenchVerb(const CFrenchVerb* other) : CVerb(other) {
  AFX_MANAGE_STATE(WordforgeModuleState());
  // The frame is copied in the body, when the object is already a CFrenchVerb, so a virtual call
  // made on it here reaches the French overrides.
  familyslots::CopyFrame(*this, *other);
}

CAdjective* CFrenchVerb::CreateAdjective() { return familyslots::NewOrNull<CFrenchAdjective>(); }
CArticle* CFrenchVerb::CreateArticle() { return familyslots::NewOrNull<CFrenchArticle>(); }
CPreposition* CFrenchVerb::CreatePreposition() {
  return familyslots::NewOrNull<CFrenchPreposition>();
}
CPronoun* CFrenchVerb::CreatePronoun() { return familyslots::NewOrNull<CFrenchPronoun>(); }
CComplementSlot* CFrenchVerb::CreateComplementSlot() {
  return familyslots::NewSlotOrNull(familyslots::kFrench, 3);
}
CSyntaxPart* CFrenchVerb::CreateSyntaxPart() {
  return familyslots::NewSyntaxPartOrNull(familyslots::kFrench);
}
CConditionDescriber* CFrenchVerb::CreateConditionDescriber() {
  return familyslots::NewDescriberOrNull(familyslots::kFrench);
}

int CFrenchVerb::FillFrame(sourcepart* record) {
  return familyslots::FillJoinedFrame(*this, record);
}

// GetSyntaxPartsText is virtual, so the text collected here is already in the French form made by
// the override below.
int CFrenchVerb::FillFeatures(transpart* record) {
  CString text;
  GetSyntaxPartsText(text);
  return familyslots::PutRomanceVerbFeatures(record, text, m_BeAuxiliary);
}

CString& CFrenchVerb::GetSyntaxPartsText(CString& out) {
  return familyslots::VerbSyntaxPartsText(*this, true, out);
}

void CFrenchVerb::FillVerbFeatures(sourcepart* record) {
  // The two flags are tested together before the choice, so either one alone gives "se".
  verbtexts::PutCut(record->features, m_BeAuxiliary || m_Reflexive ? "se" : "");
}

// Class 0 is written as "0", not as an empty field. ParseInflection therefore reads it back as a
// known class and does not ask for the class again.
void CFrenchVerb::FillInflection(sourcepart* record) {
  verbtexts::PutCut(record->inflection, std::to_string(m_InflectionClass));
}

void CFrenchVerb::ParseInflection(sourcepart* record) {
  const std::string bracket = Field(record->inflection);
  if (!bracket.empty())
    m_InflectionClass = verbtexts::LeadingNumber(bracket);
  else
    m_InflectionClass = verbtexts::VerbClassOf(0, m_BaseForm);
  // Set whichever branch gave the class, so an object that earlier read a target text returns to
  // the source side.
  m_TargetSide = 0;
}

int CFrenchVerb::FillTargetText(transpart* record, const char* sourceFrame) {
  return worddrivers::Put(record->targetText, verbtexts::RomanceTargetText(*this, sourceFrame))
             ? 0
             : -1;
}
