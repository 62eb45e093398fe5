#pragma once
// The framework's general containers: an owning object list, two sorted lists with a
// binary search and a rule for equal keys, a sorted list of 32-bit identifiers and a
// string list that owns the objects attached to its strings.
//
// Binary search (TSortedList::Find, TSortedObjectList::FindKey): under dupAccept the index
// is that of the first of several equal items; under the other rules it is the first
// equal item the search meets; when nothing is found it is where the key belongs.
//
// Owning lists free their items through the virtual FreeObject. C++ does not dispatch to
// a descendant from a base destructor, so a descendant that overrides FreeObject calls
// Clear() in its own destructor.

#include <cstdint>

#include "platform/rtl/list.h"
#include "platform/rtl/stringlist.h"

class TObjectList : public TList {
 public:
  TObjectList() = default;
  ~TObjectList() override;

  uint8_t OwnsObjects = 1;

  virtual void FreeObject(void* Item);  // default: deletes it as a TObject
  int Add(void* Item) override;
  void Delete(int Index) override;  // frees the item when owning
  int Remove(void* Item) override;  // Delete(IndexOf(Item)) when found
  int IndexOf(void* Item) const override;
  void Clear() override;  // when owning, frees every item from index 0 upwards
};

class TSortedList : public TList {
 public:
  TSortedList() = default;

  uint8_t Duplicates = dupError;

  // Negative, zero or positive as Key sorts before, with or after Item.
  virtual int Compare(const void* Key, const void* Item) const = 0;
  // Sorted insertion with the item as its own key; EListError "Duplicate Entry" under
  // dupError; under dupIgnore the index of the equal item (Item stays the caller's).
  int Add(void* Item) override;
  virtual bool Find(const void* Key, int& Index) const;
};

class TSortedObjectList : public TObjectList {
 public:
  TSortedObjectList() = default;

  uint8_t Duplicates = dupError;

  int Add(void* Item) override;  // sorted insertion by KeyOf(Item), rules as TSortedList
  // The index Find gives for the item's key, or -1: an equal item need not be Item.
  int IndexOf(void* Item) const override;
  // Removes Item itself: under dupAccept the equal items are searched for this very
  // pointer (-1 when it is not in the list); otherwise the equal item is removed.
  int Remove(void* Item) override;
  virtual bool Find(const void* Item, int& Index) const;
  virtual bool FindKey(const void* Key, int& Index) const;
  virtual const void* KeyOf(const void* Item) const { return Item; }
  virtual int Compare(const void* Key, const void* Item) const = 0;
};

// 32-bit identifiers stored in the pointer slots; owns nothing, ignores duplicates.
class TSortedIDList : public TSortedObjectList {
 public:
  TSortedIDList();

  // Compares the values, never their difference, so ids far apart cannot overflow.
  int Compare(const void* Key, const void* Item) const override;
  bool Contains(int32_t ID) const;
  int AddID(int32_t ID) { return Add(ToItem(ID)); }
  int32_t IDs(int Index) const { return FromItem(Get(Index)); }

  static void* ToItem(int32_t ID) { return reinterpret_cast<void*>(static_cast<intptr_t>(ID)); }
  static int32_t FromItem(const void* Item) {
    return static_cast<int32_t>(reinterpret_cast<intptr_t>(Item));
  }
};

class TStringObjectList : public TStringList {
 public:
  TStringObjectList() = default;
  ~TStringObjectList() override;

  uint8_t OwnsObjects = 1;

  virtual void FreeObject(TObject* Object);  // nil objects are skipped
  void Clear() override;
  void Delete(int Index) override;
};
