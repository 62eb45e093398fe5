/*
 * Builds a French complement slot from a slot of another language. InitFromSource converts the
 * source's filler values one by one, guided by the types of an origin syntax part and filtered by
 * a describer, then derives the slot's role from the outcome. The factory function registers the
 * class with CRest.
 */
#include "wordclasses/complements/genericslot.h"

#include <memory>

#include "lexicon/complements/semtypetable.h"
#include "lexicon/conditions/describer.h"
#include "lexicon/words/rest.h"
#include "lexicon/words/word.h"
#include "wordclasses/complements/frenchvalues.h"

namespace {
// The row with the empty name ends the table. The second column holds the roles InitFromSource can
// assign: 2, 4, 16 and 0.
const RoleTableRow kRoles[] = {
    {"objprep", 2, -1, -1, "objprep"},
    {"aiobj", 4, 102, -1, "aiobj"},
    {"acomp", 16, -1, -1, "acomp"},
    {"aundef", 0, -1, -1, "aundef"},
    {"", 0, -1, -1, ""},
};
}  // namespace

CPartValueList* CGenericComplementSlot::CreateValueList() { return new CPartValueList; }

CString CGenericComplementSlot::GetSemTypeCode() {
  return SemTypeCodeFromLabel(m_SemType, 4, 0, 1);
}

CString& CGenericComplementSlot::GetRoleLabel(CString& out, int) {
  out.Empty();
  return out;
}

int CGenericComplementSlot::GetLanguage() { return 4; }
int CGenericComplementSlot::GetPartOfSpeech() { return 8; }
int CGenericComplementSlot::IsComplementRole() { return 0; }
const RoleTableRow* CGenericComplementSlot::GetRoleTable() { return kRoles; }

int CGenericComplementSlot::InitFromSource(CComplementSlot* source, CConditionDescriber* describer,
                                           CSyntaxPart* origin) {
  NewValueList();
  m_pLink = source;
  m_pDescriber = describer;
  m_pOriginPart = origin;
  if (source != nullptr && !source->m_SemType.IsEmpty())
    m_SemType = ConvertSemTypeLabel(source->m_SemType, source->GetLanguage(), 4);

  const int n = source != nullptr && source->m_pValues ? source->m_pValues->GetSize() : 0;
  int k = origin != nullptr && origin->m_pValues ? origin->m_pValues->GetSize() - 1 : -1;
  const int d = describer != nullptr && describer->m_pValues ? describer->m_pValues->GetSize() : 0;
  // Until the origin part supplies a type, the values are copied (type 105).
  const auto placeholder = std::make_unique<CFrenchPartTypeValue>(105, CString());
  CPartValue* type = placeholder.get();
  int dropped = 0;
  // Values and types are paired from their ends. With three values and two types, value 2 gets
  // type 1, value 1 gets type 0, and value 0 keeps type 0 because k has run below zero.
  for (int i = n - 1; i >= 0; --i, --k) {
    if (k >= 0) type = origin->GetValue(k);
    auto* v = dynamic_cast<CFillerValue*>(source->GetValue(i));
    // Values filtered out here do not count as dropped. An empty describer list filters nothing.
    if (v == nullptr || (d != 0 && !describer->m_pValues->Contains(v->m_Code))) continue;
    auto value = std::make_unique<CFrenchFillerValue>(v, type);
    if (value->m_Code == 999) {
      ++dropped;
      continue;
    }
    // Inserting at the front while walking backwards keeps the source order. The pointer is
    // released only once the list holds it.
    m_pValues->InsertAt(0, value.get());
    value.release();
  }
  int role = 16;
  // Role 0 needs every source value to have become 999, and it takes precedence over the origin's
  // code.
  if (n > 0 && dropped == n)
    role = 0;
  else if (origin != nullptr && origin->m_Code == 101)
    role = 2;
  else if (origin != nullptr && origin->m_Code == 102)
    role = 4;
  m_OneFlag = source != nullptr ? source->GetOneFlag() : 0;
  m_Code = role;
  return role;
}

void InstallGenericSlotFactory() {
  CRest::SetSlotFactory([]() -> CComplementSlot* { return new CGenericComplementSlot; });
}
