/*
 * Supplies search and deletion for arrays of object pointers and strings. SortedInsert relies on
 * the virtual IndexOf for both the duplicate test and the insertion position, and that bisection
 * in turn relies on the virtual Compare, so a subclass changes the order by overriding Compare
 * alone. Deletion takes the pointer out of the array before the object is destroyed.
 */
#include "lexicon/records/collections.h"

#include "platform/win/charcase.h"

CCollection::~CCollection() = default;

int CCollection::IndexOf(CObject* /*obj*/, int& /*index*/) { return 0; }

void CCollection::FreeAll() {
  const int count = GetSize();
  // The size is read again on each pass because an element's destructor could shrink the array.
  for (int i = 0; i < count && i < GetSize(); ++i) {
    CObject* element = GetAt(i);
    if (element != nullptr) {
      SetAt(i, nullptr);  // no dangling pointer while the rest is deleted
      delete element;
    }
  }
  RemoveAll();
}

int CCollection::GetItemIndex(CObject* obj) const {
  for (int i = 0; i < GetSize(); ++i) {
    if (GetAt(i) == obj) return i;
  }
  return -1;
}

int CCollection::FindFirstStringIndex(CString text) const {
  if (text.IsEmpty()) return -1;
  for (int i = 0; i < GetSize(); ++i) {
    const auto* element = dynamic_cast<const CStringElement*>(GetAt(i));
    if (element != nullptr && _mbsicmp(element->GetString(), text.GetString()) == 0) return i;
  }
  return -1;
}

void CCollection::removeObject(CString text) {
  const int index = FindFirstStringIndex(text);
  if (index < 0) return;
  CObject* element = GetAt(index);
  RemoveAt(index);
  delete element;
}

// With this constant answer the bisection keeps moving right, so SortedInsert appends.
int CSortedCollection::Compare(CObject* /*a*/, CObject* /*b*/) { return 1; }

int CSortedCollection::IndexOf(CObject* obj, int& index) {
  const int n = GetSize();
  if (n <= 0) {
    index = n;
    return 0;
  }
  // Both bounds lie outside the unsearched range. With three elements, an object sorting between
  // the last two probes 1 (lo = 1), then 2 (hi = 2), and stops with insertion position 2.
  int lo = -1;
  int hi = n;
  int r = 1;
  while (r != 0) {
    const int mid = (lo + hi) / 2;
    index = mid;
    r = Compare(obj, GetAt(mid));
    if (r < 0) hi = mid;
    if (r > 0) lo = mid;
    if (hi - lo <= 1) break;
  }
  if (r == 0) return 1;
  index = hi;
  return 0;
}

int CSortedCollection::SortedInsert(CObject* obj) {
  int index = 0;
  const int found = IndexOf(obj, index);
  if (found != 0 && AllowDuplicates == 0) return -1;
  InsertAt(index, obj);
  return index;
}

int CStringCollection::IndexOf(const char* /*text*/, int& /*index*/) { return 0; }

int CStringCollection::GetItemIndex(const char* text) const {
  if (text == nullptr) return -1;
  for (int i = 0; i < GetSize(); ++i) {
    if (_mbscmp(GetAt(i).GetString(), text) == 0) return i;
  }
  return -1;
}

int CStringCollection::operator==(const CStringCollection& other) const {
  if (GetSize() != other.GetSize()) return -1;
  // Repeats are not counted: {a, a} against {a, b} gives 0, the reverse gives 1.
  for (int i = 0; i < GetSize(); ++i) {
    if (other.GetItemIndex(GetAt(i).GetString()) < 0) return 1;
  }
  return 0;
}

int CStringCollection::operator!=(const CStringCollection& other) const {
  return (*this == other) == 0 ? 1 : 0;
}
