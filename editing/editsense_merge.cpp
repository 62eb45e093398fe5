// Merging equal translations before the presentation export: translations of one sense
// with the same lemma text, the same target part of speech and compatible conditions
// become one, the last of them taking the others' subject areas, conditions, descriptions
// and transfer numbers (its tid text). Deleted and already merged translations take no
// part: a deleted translation is not shown, and merging one would bring it back.
#include <memory>
#include <string>
#include <vector>

#include "editing/editsense.h"
#include "editing/edittstruct.h"
#include "editing/editword.h"
#include "editing/subjectareas.h"
#include "editing/viewstates.h"
#include "lexicon/complements/complementslot.h"
#include "lexicon/conditions/describer.h"
#include "lexicon/entries/tstruct.h"
#include "lexicon/words/word.h"

namespace {

// The translations that merge into one: the first (the last in list order) and the
// further ones in the order they were met.
class CTranslationGroup : public CObject {
 public:
  CTranslationGroup(const CString& text, int first, int pos)
      : m_Text(text), m_First(first), m_Pos(pos) {}

  CString m_Text;
  int m_First;
  int m_Pos;
  std::vector<int> m_Further;
};

CWord* Word(CEditTStruct* view) {
  return view != nullptr && view->m_pTransfer != nullptr ? view->m_pTransfer->m_pWord : nullptr;
}

// A describer that restricts nothing a merge must keep apart.
bool IsFree(const CConditionDescriber* d) {
  const CComplementSlot* slot = d->GetOwnerSlot();
  return slot == nullptr || slot->m_Code == 1 || d->m_Text == "x";
}

// Whether b's conditions fit a (the group's first): compared from the last describer on.
bool SameConditions(CWord& a, CWord& b) {
  const int na = a.GetDescriberCount();
  const int nb = b.GetDescriberCount();
  if (nb == 0) return true;
  const int common = na < nb ? na : nb;
  for (int k = 1; k <= common; ++k) {
    const CConditionDescriber* da = a.GetDescriber(na - k);
    const CConditionDescriber* db = b.GetDescriber(nb - k);
    if (da == nullptr || db == nullptr) return false;
    const CComplementSlot* slot = da->GetOwnerSlot();
    if (slot != db->GetOwnerSlot()) return false;
    if (slot != nullptr && slot->m_Code != 1 && da->m_Text != db->m_Text) return false;
  }
  CWord& longer = na > nb ? a : b;
  for (int i = 0; i < (na > nb ? na - nb : nb - na); ++i) {
    const CConditionDescriber* d = longer.GetDescriber(i);
    if (d != nullptr && !IsFree(d)) return false;
  }
  return true;
}

// A copy of a describer for the word t, linked to the same source slot.
CConditionDescriber* CopyDescriber(CWord& t, CConditionDescriber* from) {
  CConditionDescriber* copy = t.NewConditionDescriber(from->GetOwnerSlot(), nullptr);
  if (copy == nullptr) return nullptr;
  copy->CSyntaxPart::CopyFrom(from);
  copy->m_pLink = from->GetOwnerSlot();
  return copy;
}

void MergeDescribers(CWord& t, CWord& m) {
  for (int i = m.GetDescriberCount() - 1; i >= 0; --i) {
    CConditionDescriber* d = m.GetDescriber(i);
    if (d == nullptr) continue;
    const CComplementSlot* slot = d->GetOwnerSlot();
    if (slot == nullptr || slot->m_Code == 1) {
      if (CConditionDescriber* copy = CopyDescriber(t, d)) t.m_Describers.InsertAt(0, copy);
      continue;
    }
    int found = -1;
    for (int j = t.GetDescriberCount() - 1; j >= 0 && found < 0; --j) {
      const CConditionDescriber* e = t.GetDescriber(j);
      if (e != nullptr && e->GetOwnerSlot() == slot) found = j;
    }
    if (found < 0) {
      if (CConditionDescriber* copy = CopyDescriber(t, d)) t.m_Describers.Add(copy);
    } else if (t.GetDescriber(found)->m_Text == "x" && d->m_Text != "x" && d->m_Text != "f") {
      if (CConditionDescriber* copy = CopyDescriber(t, d)) {
        delete t.GetDescriber(found);
        t.m_Describers.SetAt(found, copy);
      }
    }
  }
}

void MergeGroup(CEditSense& sense, const CTranslationGroup& group) {
  CEditTStruct* first = sense.GetTransfer(group.m_First);
  CWord* t = Word(first);
  if (t == nullptr) return;
  const int hadNoDescribers = t->GetDescriberCount() == 0 ? 1 : 0;
  for (const int index : group.m_Further) {
    CEditTStruct* view = sense.GetTransfer(index);
    CWord* m = Word(view);
    if (m == nullptr) continue;
    // An area both carry is shown once.
    for (int i = 0; i < m->m_SubjectAreas.GetSize(); ++i) {
      const auto* area = static_cast<const CWordSubjectArea*>(m->m_SubjectAreas.GetAt(i));
      if (area != nullptr) subjectareas::AddKey(*t, area->m_Key, area->m_Name);
    }
    MergeDescribers(*t, *m);
    if (!m->m_Description.IsEmpty()) {
      if (!t->m_Description.IsEmpty()) t->m_Description += "\n";
      t->m_Description += m->m_Description;
    }
    first->m_TidText += std::to_string(view->m_pTransfer->m_TransferPart.sequence).c_str();
    first->m_TidText += "-";
    if (first->m_pTargetEditWord != nullptr)
      first->m_pTargetEditWord->m_ConditionsInBrackets = hadNoDescribers;
    sense.SetCurrentTransfer(view);
    sense.MarkCurrentMerged();
  }
  first->m_TidText += std::to_string(first->m_pTransfer->m_TransferPart.sequence).c_str();
}

}  // namespace

int CEditSense::MergeEqualTranslations() {
  std::vector<std::unique_ptr<CTranslationGroup>> groups;
  int merged = 0;
  for (int i = m_Translations.GetSize() - 1; i >= 0; --i) {
    CEditTStruct* view = GetTransfer(i);
    CWord* word = Word(view);
    if (word == nullptr || !viewstates::ShowsTranslation(*view)) continue;
    CString text;
    view->getTranslation(text);
    const int pos = view->GetPos();
    CTranslationGroup* joined = nullptr;
    for (auto g = groups.rbegin(); g != groups.rend() && joined == nullptr; ++g) {
      CTranslationGroup& group = **g;
      if (group.m_Text != text || group.m_Pos != pos) continue;
      if (SameConditions(*Word(GetTransfer(group.m_First)), *word)) joined = &group;
    }
    if (joined != nullptr) {
      joined->m_Further.push_back(i);
      ++merged;
    } else {
      groups.push_back(std::make_unique<CTranslationGroup>(text, i, pos));
    }
  }
  for (const auto& group : groups)
    if (!group->m_Further.empty()) MergeGroup(*this, *group);
  return merged;
}
