/*
 * Keeps pointer lists in key order by binary search and frees the items of owning lists. Both
 * sorted lists find a place through BinarySearch, let TakesItem judge an equal key, and insert
 * there. The search relies on that order, so a key must not change while its item is in a list.
 */
#include "framework/base/lists.h"

#include "platform/rtl/exceptions.h"

namespace {

// The search shared by both sorted lists; compare(mid) is Compare(Key, item at mid).
template <class CompareAt>
bool BinarySearch(int count, uint8_t duplicates, CompareAt compareAt, int& index) {
  int lo = 0;
  int hi = count - 1;
  bool found = false;
  while (lo <= hi) {
    // Unsigned addition keeps lo + hi from overflowing int.
    const int mid = static_cast<int>((static_cast<unsigned>(lo) + static_cast<unsigned>(hi)) >> 1);
    const int c = compareAt(mid);
    if (c > 0) {
      lo = mid + 1;
    } else {
      hi = mid - 1;
      if (c == 0) {
        found = true;
        // Puts lo above hi and so ends the loop at this item. Under dupAccept the search goes on
        // to the left: for key 5 in 3, 5, 5, 5, 9 it meets index 2, then 0 and 1, and ends at 1.
        if (duplicates != dupAccept) lo = mid;
      }
    }
  }
  index = lo;
  return found;
}

// The duplicates rule of a sorted insertion: whether the item goes in at the searched
// place. An equal key under dupIgnore leaves the item out (it stays the caller's).
bool TakesItem(bool found, uint8_t duplicates) {
  if (!found || duplicates == dupAccept) return true;
  if (duplicates == dupError) throw EListError("Duplicate Entry");
  return false;
}

}  // namespace

// ---- TObjectList

TObjectList::~TObjectList() { TObjectList::Clear(); }

void TObjectList::FreeObject(void* Item) { delete static_cast<TObject*>(Item); }

int TObjectList::Add(void* Item) { return TList::Add(Item); }

void TObjectList::Delete(int Index) {
  void* item = Get(Index);  // checks the index before anything is freed
  if (OwnsObjects) FreeObject(item);
  TList::Delete(Index);
}

int TObjectList::Remove(void* Item) {
  const int index = IndexOf(Item);
  // IndexOf and Delete are virtual, so a sorted descendant finds the item by key here.
  if (index != -1) Delete(index);
  return index;
}

int TObjectList::IndexOf(void* Item) const { return TList::IndexOf(Item); }

void TObjectList::Clear() {
  if (OwnsObjects) {
    // The slots still hold the freed pointers until TList::Clear runs, so FreeObject must not look
    // at earlier items.
    for (int i = 0; i < Count(); ++i) FreeObject(Get(i));
  }
  TList::Clear();
}

// ---- TSortedList

bool TSortedList::Find(const void* Key, int& Index) const {
  return BinarySearch(
      Count(), Duplicates, [&](int mid) { return Compare(Key, Get(mid)); }, Index);
}

int TSortedList::Add(void* Item) {
  int index = 0;
  // TakesItem throws before the insertion, so a refused item leaves the list unchanged.
  if (TakesItem(Find(Item, index), Duplicates)) TList::Insert(index, Item);
  return index;
}

// ---- TSortedObjectList

bool TSortedObjectList::Find(const void* Item, int& Index) const {
  return FindKey(KeyOf(Item), Index);
}

bool TSortedObjectList::FindKey(const void* Key, int& Index) const {
  return BinarySearch(
      Count(), Duplicates, [&](int mid) { return Compare(Key, Get(mid)); }, Index);
}

int TSortedObjectList::Add(void* Item) {
  int index = 0;
  if (TakesItem(Find(Item, index), Duplicates)) TList::Insert(index, Item);
  return index;
}

int TSortedObjectList::IndexOf(void* Item) const {
  int index = 0;
  return Find(Item, index) ? index : -1;
}

int TSortedObjectList::Remove(void* Item) {
  if (Duplicates != dupAccept) return TObjectList::Remove(Item);
  int index = 0;
  if (!Find(Item, index)) return -1;
  const void* key = KeyOf(Item);
  for (; index < Count() && Compare(key, Get(index)) == 0; ++index) {
    if (Get(index) == Item) {
      Delete(index);
      // The key may point into the item that Delete has just freed, so the loop must not go on
      // comparing with it.
      return index;
    }
  }
  return -1;
}

// ---- TSortedIDList

TSortedIDList::TSortedIDList() {
  // The slots hold numbers, not addresses, so they must not be deleted as objects.
  OwnsObjects = 0;
  Duplicates = dupIgnore;
}

int TSortedIDList::Compare(const void* Key, const void* Item) const {
  const int32_t key = FromItem(Key);
  const int32_t item = FromItem(Item);
  // For 5 against 9 this is 0 - 1 = -1.
  return (key > item) - (key < item);
}

bool TSortedIDList::Contains(int32_t ID) const {
  int index = 0;
  return FindKey(ToItem(ID), index);
}

// ---- TStringObjectList

TStringObjectList::~TStringObjectList() { TStringObjectList::Clear(); }

void TStringObjectList::FreeObject(TObject* Object) { delete Object; }

void TStringObjectList::Clear() {
  if (OwnsObjects) {
    for (int i = 0; i < Count(); ++i) {
      if (TObject* object = Objects(i)) FreeObject(object);
    }
  }
  TStringList::Clear();
}

void TStringObjectList::Delete(int Index) {
  if (OwnsObjects) {
    // The object is fetched first, since after the deletion Index would no longer mean this
    // string.
    if (TObject* object = Objects(Index)) FreeObject(object);
  }
  TStringList::Delete(Index);
}
