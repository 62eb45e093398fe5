#include "lexicon/entries/collections.h"

#include <cstring>
#include <map>
#include <string>
#include <utility>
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

const CWordSubjectArea* Area(const CTStruct* t, int i) {
  return static_cast<const CWordSubjectArea*>(t->m_pWord->m_SubjectAreas.GetAt(i));
}

// Whether t shows a subject area. The names are taken afresh from the dictionaries' list
// first, which marks a key the list no longer holds: such a key (its area was removed)
// names no area, and every reader shows the translation without it, so it sorts with the
// translations without areas.
bool ShowsSubjectAreas(const CTStruct* t) {
  if (t == nullptr || t->m_pWord == nullptr || t->m_pWord->m_SubjectAreas.GetSize() == 0)
    return false;
  t->m_pWord->RefreshSubjectAreaNames();
  for (int i = 0; i < t->m_pWord->m_SubjectAreas.GetSize(); ++i)
    if (Area(t, i)->m_Listed) return true;
  return false;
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

namespace {

// Whether one subject area lies below another, asked of the engine once per pair of names
// for as long as the order is used: a sort asks the same pairs again and again, and the
// hierarchy cannot change while it runs (nothing is written).
class AreaOrder {
 public:
  AreaOrder(long handle, int dictionary) : m_handle(handle), m_dictionary(dictionary) {}

  // t's order against e's: -1 when t goes first, 1 after, 0 when undecided.
  int Compare(const CTStruct* t, const CTStruct* e) {
    const bool tHas = Shows(t);
    const bool eHas = Shows(e);
    if (!tHas && !eHas) return 0;
    if (!tHas) return 1;
    if (!eHas) return -1;
    constexpr int kUndecided = 2;
    int r = kUndecided;
    for (int i = 0; i < t->m_pWord->m_SubjectAreas.GetSize(); ++i) {
      if (!Area(t, i)->m_Listed) continue;
      for (int j = 0; j < e->m_pWord->m_SubjectAreas.GetSize(); ++j) {
        if (!Area(e, j)->m_Listed) continue;
        const char* a = Area(t, i)->m_Name;
        const char* b = Area(e, j)->m_Name;
        if (Below(b, a)) {
          // t's area is broader: t first, unless an earlier pair said the opposite.
          r = r == kUndecided ? -1 : (r == 1 ? 0 : r);
        } else if (Below(a, b)) {
          r = r == kUndecided ? 1 : (r == -1 ? 0 : r);
        }
      }
    }
    return r == kUndecided ? 0 : r;
  }

 private:
  // Asked once per translation for as long as the order is used, as the pairs are.
  bool Shows(const CTStruct* t) {
    const auto known = m_shows.find(t);
    if (known != m_shows.end()) return known->second;
    const bool shows = ShowsSubjectAreas(t);
    m_shows.emplace(t, shows);
    return shows;
  }

  bool Below(const char* a, const char* b) {
    if (std::strcmp(a, b) == 0) return false;  // an area is not below itself
    const auto key = std::make_pair(std::string(a), std::string(b));
    const auto known = m_known.find(key);
    if (known != m_known.end()) return known->second;
    const bool below = IsSubEntryDBSG(m_handle, m_dictionary, a, b) != 0;
    m_known.emplace(key, below);
    return below;
  }

  long m_handle;
  int m_dictionary;
  std::map<std::pair<std::string, std::string>, bool> m_known;
  std::map<const CTStruct*, bool> m_shows;
};

// Bisects for t's place; true when an element compares equal (index is then that element).
bool Bisect(const CTransCol& list, const CTStruct* t, int& index, AreaOrder& order) {
  const int n = list.GetSize();
  if (n <= 0) {
    index = n;
    return false;
  }
  int lo = -1;
  int hi = n;
  int r = 1;
  while (r != 0) {
    const int mid = (lo + hi) / 2;
    index = mid;
    r = order.Compare(t, list.Transfer(mid));
    if (r < 0) hi = mid;
    if (r > 0) lo = mid;
    if (hi - lo <= 1) break;
  }
  if (r == 0) return true;
  index = hi;
  return false;
}

int Insert(CTransCol& list, CObject* t, AreaOrder& order, bool allowDuplicates) {
  const auto* transfer = static_cast<const CTStruct*>(t);
  int index = 0;
  const bool found = Bisect(list, transfer, index, order);
  if (found && !allowDuplicates) return -1;
  if (found) {
    index = AfterEqual(list, index, [&](CObject* e) {
      return order.Compare(transfer, static_cast<const CTStruct*>(e));
    });
  }
  list.InsertAt(index, t);
  return index;
}

}  // namespace

int CTransCol::CompareTransfers(const CTStruct* t, const CTStruct* e, long handle, int dictionary) {
  AreaOrder order(handle, dictionary);
  return order.Compare(t, e);
}

int CTransCol::IndexOf(CObject* t, int& index, long handle, int dictionary, int) {
  AreaOrder order(handle, dictionary);
  return Bisect(*this, static_cast<const CTStruct*>(t), index, order) ? 1 : 0;
}

int CTransCol::SortedInsert(CObject* t, long handle, int dictionary, int) {
  AreaOrder order(handle, dictionary);
  return Insert(*this, t, order, AllowDuplicates != 0);
}

int CTransCol::Sort(long handle, int dictionary, int) {
  AreaOrder order(handle, dictionary);
  return Resort(*this, [&](CObject* t) { Insert(*this, t, order, AllowDuplicates != 0); });
}

CTStruct* CTransCol::Transfer(int index) const {
  if (index < 0 || index >= GetSize()) return nullptr;
  return static_cast<CTStruct*>(GetAt(index));
}
