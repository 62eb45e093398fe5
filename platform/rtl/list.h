#pragma once
// TList: a growable array of untyped pointers; it owns nothing. Index errors raise
// EListError "List index out of bounds (%d)". Add, Insert, Delete, Remove, IndexOf and
// Clear are virtual so that the framework's lists can add ownership and sorting.

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/rtl/object.h"

// The rule for an item whose key equals one already in a sorted list.
enum TDuplicates : uint8_t { dupIgnore = 0, dupAccept = 1, dupError = 2 };

class TList : public TObject {
 public:
  TList() = default;
  ~TList() override;

  int Count() const { return static_cast<int>(items_.size()); }
  int Capacity() const { return static_cast<int>(items_.capacity()); }
  void SetCapacity(int NewCapacity);  // below Count raises EListError
  void SetCount(int NewCount);        // new slots are nullptr

  void* Get(int Index) const;
  void Put(int Index, void* Item);
  void* operator[](int Index) const { return Get(Index); }
  void* First() const { return Get(0); }
  void* Last() const { return Get(Count() - 1); }

  virtual int Add(void* Item);
  virtual void Insert(int Index, void* Item);  // Index may equal Count
  virtual void Delete(int Index);
  virtual int Remove(void* Item);  // index it had, or -1
  virtual int IndexOf(void* Item) const;
  virtual void Clear();

  void* Extract(void* Item);  // removes without any freeing; nullptr when absent
  void Exchange(int Index1, int Index2);
  void Move(int CurIndex, int NewIndex);
  void Pack();  // drops the nullptr slots
  // Orders by Compare (negative, zero, positive); stable.
  void Sort(const std::function<int(void*, void*)>& Compare);

  // Direct access for descendants that insert at a searched position.
  const std::vector<void*>& List() const { return items_; }

 protected:
  [[noreturn]] static void IndexError(int Index);

 private:
  std::vector<void*> items_;
};
