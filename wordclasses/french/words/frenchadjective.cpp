#include "wordclasses/french/words/frenchadjective.h"

#include <cstring>
#include <string>

#include "lexicon/records/partrecords.h"
#include "platform/classlib/modulestate.h"
#include "resources/wordforge_module.h"
#include "wordclasses/family/closedclass_french.h"
#include "wordclasses/languages/shared/familyslots.h"
#include "wordclasses/languages/shared/romanceadjective.h"

CFrenchAdjective::CFrenchAdjective() { AFX_MANAGE_STATE(WordforgeModuleState()); }

CFrenchAdjective::CFrenchAdjective(const CFrenchAdjective* other) : CAdjective(other) {
  AFX_MANAGE_STATE(WordforgeModuleState());
}

CAdjective* CFrenchAdjective::CreateAdjective() {
  return familyslots::NewOrNull<CFrenchAdjective>();
}
CArticle* CFrenchAdjective::CreateArticle() { return familyslots::NewOrNull<CFrenchArticle>(); }
CPreposition* CFrenchAdjective::CreatePreposition() {
  return familyslots::NewOrNull<CFrenchPreposition>();
}
CPronoun* CFrenchAdjective::CreatePronoun() { return familyslots::NewOrNull<CFrenchPronoun>(); }
CComplementSlot* CFrenchAdjective::CreateComplementSlot() {
  return familyslots::NewSlotOrNull(familyslots::kFrench, 4);
}
CSyntaxPart* CFrenchAdjective::CreateSyntaxPart() {
  return familyslots::NewSyntaxPartOrNull(familyslots::kFrench);
}
CConditionDescriber* CFrenchAdjective::CreateConditionDescriber() {
  return familyslots::NewDescriberOrNull(familyslots::kFrench);
}

int CFrenchAdjective::FillFeatures(transpart* record) {
  CString text;
  GetSyntaxPartsText(text);
  std::string features;
  if (!text.IsEmpty())
    // The blank before the closing parenthesis is part of the stored form.
    features = m_Preposed ? familyslots::TsFeature(text, "prepose_pcs")
                          : std::string("xf(ts(") + text.GetString() + ") )";
  else if (m_Preposed)
    features = "xf(prepose_pcs)";
  return familyslots::PutFeatures(record, "", features);
}

void CFrenchAdjective::ParseTargetText(transpart* record) {
  romanceadjective::ParseTargetText(*this, *record, &m_FeminineForm, m_Preposed);
}

void CFrenchAdjective::ParseInflectionClass(sourcepart* record) {
  const int code = romanceadjective::ClassCode(
      std::string(record->kind, strnlen(record->kind, sizeof record->kind)), true);
  if (code != 0) m_FormClass = code;
}

void CFrenchAdjective::FillInflectionClass(sourcepart* record) {
  const std::string tag = romanceadjective::ClassTag(m_FormClass, true);
  std::memset(record->kind, 0, sizeof record->kind);
  tag.copy(record->kind, sizeof record->kind - 1);
}

void CFrenchAdjective::MakeFormParts(int dictionary, sourcepart* main, sourcepart*& first,
                                     sourcepart*& second) {
  romanceadjective::MakeFormParts(dictionary, *main, m_MasculineForm, m_FeminineForm, false, first,
                                  second);
}

int CFrenchAdjective::NextBaseFormCandidate(CString form, int stage, CString& candidate) {
  return romanceadjective::NextBaseFormCandidate(form, stage, candidate);
}

void CFrenchAdjective::ParseAttachedPart(sourcepart* record) {
  const std::string tag(record->kind, strnlen(record->kind, sizeof record->kind));
  const CString form(std::string(record->key, strnlen(record->key, sizeof record->key)).c_str());
  if (tag == "f") m_FeminineForm = form;
  if (tag == "msg") m_MasculineForm = form;
  if (tag == "compar" || tag == "comparsup") m_Comparative = form;
  if (tag == "superl" || tag == "comparsup") m_Superlative = form;
}

void CFrenchAdjective::AddFeminineForm(CString& target) {
  if (m_FeminineForm.IsEmpty()) return;
  target = ("[" + target.str() + "|'" + m_FeminineForm.str() + "']").c_str();
}
