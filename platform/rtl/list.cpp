/*
 * Keeps an ordered sequence of raw pointers in a vector and checks indexes before the vector is
 * touched, so a bad one ends in EListError with the list unchanged. Searches compare the pointers
 * themselves, not what they point to. Removing or clearing only drops slots; freeing the objects
 * stays with the caller or a descendant.
 */
#include "platform/rtl/list.h"

#include <algorithm>
#include <string>

#include "platform/rtl/exceptions.h"

TList::~TList() = default;

void TList::IndexError(int Index) {
  throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
}

void TList::SetCapacity(int NewCapacity) {
  if (NewCapacity < Count()) {
    throw EListError("List capacity out of bounds (" + std::to_string(NewCapacity) + ")");
  }
  // reserve never shrinks the block, so a value between Count and the present capacity changes
  // nothing.
  items_.reserve(static_cast<size_t>(NewCapacity));
}

void TList::SetCount(int NewCount) {
  if (NewCount < 0) throw EListError("List count out of bounds (" + std::to_string(NewCount) + ")");
  items_.resize(static_cast<size_t>(NewCount), nullptr);
}

void* TList::Get(int Index) const {
  if (Index < 0 || Index >= Count()) IndexError(Index);
  return items_[static_cast<size_t>(Index)];
}

void TList::Put(int Index, void* Item) {
  if (Index < 0 || Index >= Count()) IndexError(Index);
  items_[static_cast<size_t>(Index)] = Item;
}

int TList::Add(void* Item) {
  items_.push_back(Item);
  return Count() - 1;
}

void TList::Insert(int Index, void* Item) {
  if (Index < 0 || Index > Count()) IndexError(Index);
  items_.insert(items_.begin() + Index, Item);
}

void TList::Delete(int Index) {
  if (Index < 0 || Index >= Count()) IndexError(Index);
  items_.erase(items_.begin() + Index);
}

int TList::Remove(void* Item) {
  const int index = IndexOf(Item);
  // Goes through the virtual Delete, so a descendant's override also sees items removed by value.
  if (index >= 0) Delete(index);
  return index;
}

int TList::IndexOf(void* Item) const {
  const auto it = std::find(items_.begin(), items_.end(), Item);
  return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
}

void TList::Clear() {
  items_.clear();
  items_.shrink_to_fit();
}

void* TList::Extract(void* Item) {
  const auto it = std::find(items_.begin(), items_.end(), Item);
  if (it == items_.end()) return nullptr;
  items_.erase(it);
  return Item;
}

void TList::Exchange(int Index1, int Index2) {
  if (Index1 < 0 || Index1 >= Count()) IndexError(Index1);
  if (Index2 < 0 || Index2 >= Count()) IndexError(Index2);
  std::swap(items_[static_cast<size_t>(Index1)], items_[static_cast<size_t>(Index2)]);
}

// NewIndex is the item's final place, counted after the removal: with a, b, c, d, Move(0, 2)
// erases a and reinserts it at 2, giving b, c, a, d. Both indexes are checked before the erase, so
// a bad one loses no item.
void TList::Move(int CurIndex, int NewIndex) {
  if (CurIndex == NewIndex) return;
  if (NewIndex < 0 || NewIndex >= Count()) IndexError(NewIndex);
  void* item = Get(CurIndex);
  items_.erase(items_.begin() + CurIndex);
  items_.insert(items_.begin() + NewIndex, item);
}

void TList::Pack() { std::erase(items_, nullptr); }

void TList::Sort(const std::function<int(void*, void*)>& Compare) {
  std::stable_sort(items_.begin(), items_.end(),
                   [&](void* a, void* b) { return Compare(a, b) < 0; });
}
