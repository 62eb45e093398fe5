#include "lexicon/entries/collections.h"

#include <vector>

#include "lexicon/entries/sense.h"
#include "lexicon/entries/tstruct.h"
#include "platform/hostlibs/lexstore/lexstore.h"

namespace {

// Takes the elements from the first to the last and places each with insert, which puts
// an element after those equal to it: equal elements keep their order (the engine stores
// the senses in the order the list gives, and every view shows them so).
template <class Insert>
int Resort(CCollection& list, Insert insert) {
  std::vector<CObject*> elements;
  for (int i = 0; i < list.GetSize(); ++i) elements.push_back(list.GetAt(i));
  list.RemoveAll();
  for (CObject* element : elements) insert(element);
  return list.GetSize();
}

// From a position the bisection gave, the position after the run of elements equal to the
// new one (compare answers 0 for them).
template <class Compare>
int AfterEqual(const CCollection& list, int index, Compare compare) {
  while (index < list.GetSize() && compare(list.GetAt(index)) == 0) ++index;
  return index;
}

bool HasSubjectAreas(const CTStruct* t) {
  return t != nullptr && t->m_pWord != nullptr && t->m_pWord->m_SubjectAreas.GetSize() > 0;
}

const char* AreaName(const CTStruct* t, int i) {
  return static_cast<const CWordSubjectArea*>(t->m_pWord->m_SubjectAreas.GetAt(i))->m_Name;
}

}  // namespace

// --- Senses.

int CSenseCol::Compare(CObject* a, CObject* b) {
  auto* x = static_cast<CSense*>(a);
  auto* y = static_cast<CSense*>(b);
  if (x->m_PartOfSpeech != y->m_PartOfSpeech) return x->m_PartOfSpeech < y->m_PartOfSpeech ? -1 : 1;
  if (x->m_Dictionary != y->m_Dictionary) return x->m_Dictionary < y->m_Dictionary ? -1 : 1;
  if (x->m_Dictionary != 0 || x->m_pWord == nullptr || y->m_pWord == nullptr) return 0;
  return x->m_pWord->CompareFrames(y->m_pWord);
}

int CSenseCol::SortedInsert(CObject* sense) {
  int index = 0;
  if (CSortedCollection::IndexOf(sense, index) != 0)
    index = AfterEqual(*this, index, [&](CObject* e) { return Compare(sense, e); });
  InsertAt(index, sense);
  return index;
}

int CSenseCol::Sort() {
  return Resort(*this, [this](CObject* s) { SortedInsert(s); });
}

CSense* CSenseCol::Sense(int index) const {
  if (index < 0 || index >= GetSize()) return nullptr;
  return static_cast<CSense*>(GetAt(index));
}

// --- Translations.

int CTransCol::CompareTransfers(const CTStruct* t, const CTStruct* e, long handle, int dictionary) {
  const bool tHas = HasSubjectAreas(t);
  const bool eHas = HasSubjectAreas(e);
  if (!tHas && !eHas) return 0;
  if (!tHas) return 1;
  if (!eHas) return -1;
  constexpr int kUndecided = 2;
  int r = kUndecided;
  for (int i = 0; i < t->m_pWord->m_SubjectAreas.GetSize(); ++i) {
    for (int j = 0; j < e->m_pWord->m_SubjectAreas.GetSize(); ++j) {
      const char* a = AreaName(t, i);
      const char* b = AreaName(e, j);
      if (IsSubEntryDBSG(handle, dictionary, b, a) != 0) {
        // t's area is broader: t first, unless an earlier pair said the opposite.
        r = r == kUndecided ? -1 : (r == 1 ? 0 : r);
      } else if (IsSubEntryDBSG(handle, dictionary, a, b) != 0) {
        r = r == kUndecided ? 1 : (r == -1 ? 0 : r);
      }
    }
  }
  return r == kUndecided ? 0 : r;
}

int CTransCol::IndexOf(CObject* t, int& index, long handle, int dictionary, int) {
  const int n = GetSize();
  if (n <= 0) {
    index = n;
    return 0;
  }
  int lo = -1;
  int hi = n;
  int r = 1;
  while (r != 0) {
    const int mid = (lo + hi) / 2;
    index = mid;
    r = CompareTransfers(static_cast<CTStruct*>(t), Transfer(mid), handle, dictionary);
    if (r < 0) hi = mid;
    if (r > 0) lo = mid;
    if (hi - lo <= 1) break;
  }
  if (r == 0) return 1;
  index = hi;
  return 0;
}

int CTransCol::SortedInsert(CObject* t, long handle, int dictionary, int language) {
  int index = 0;
  const int found = IndexOf(t, index, handle, dictionary, language);
  if (found != 0 && AllowDuplicates == 0) return -1;
  if (found != 0) {
    const auto* transfer = static_cast<const CTStruct*>(t);
    index = AfterEqual(*this, index, [&](CObject* e) {
      return CompareTransfers(transfer, static_cast<const CTStruct*>(e), handle, dictionary);
    });
  }
  InsertAt(index, t);
  return index;
}

int CTransCol::Sort(long handle, int dictionary, int language) {
  return Resort(*this, [&](CObject* t) { SortedInsert(t, handle, dictionary, language); });
}

CTStruct* CTransCol::Transfer(int index) const {
  if (index < 0 || index >= GetSize()) return nullptr;
  return static_cast<CTStruct*>(GetAt(index));
}
