#pragma once
// The library's three small containers: CCollection (object pointers, not owned by the
// array itself), CSortedCollection (kept in the order of a virtual Compare, searched by
// bisection) and CStringCollection (owned strings).
//
// A CCollection never deletes its elements in its destructor: whoever fills it with owned
// objects empties it through FreeAll (or its own loop) before it goes away.

#include "platform/classlib/cobject.h"
#include "platform/classlib/collections.h"
#include "platform/classlib/cstring.h"

// A heap text that can stand in a CCollection (the word's semantic-type labels, for
// example), so that FreeAll deletes it like any other element.
class CStringElement : public CObject, public CString {
 public:
  using CString::CString;
  CStringElement() = default;
  explicit CStringElement(const CString& text) : CString(text) {}
};

class CCollection : public CObArray {
 public:
  CCollection() = default;
  ~CCollection() override;  // frees the array only

  // Not found (0) in the base; subclasses that search override it. index is untouched.
  virtual int IndexOf(CObject* obj, int& index);
  // Deletes every non-null element (index order), then empties the array.
  virtual void FreeAll();

  // Index of the first element that is the same pointer as obj; -1 when none.
  int GetItemIndex(CObject* obj) const;
  // For a collection of CStringElement: index of the first text equal to text ignoring
  // case (_mbsicmp); -1 when none matches, the collection is empty or text is empty.
  int FindFirstStringIndex(CString text) const;
  // Removes and deletes the element FindFirstStringIndex finds; nothing when none.
  void removeObject(CString text);
};

class CSortedCollection : public CCollection {
 public:
  CSortedCollection() = default;

  // Negative when a sorts before b, 0 when equal, positive after. The base answers 1.
  virtual int Compare(CObject* a, CObject* b);
  // 1 with index at an equal element the bisection met; 0 with index at the insertion
  // position that keeps the order.
  int IndexOf(CObject* obj, int& index) override;
  // Inserts obj in order and returns its position; -1 (nothing inserted, the caller keeps
  // obj) when an equal element exists and AllowDuplicates is 0.
  int SortedInsert(CObject* obj);

  int AllowDuplicates = 1;
};

class CStringCollection : public CStringArray {
 public:
  CStringCollection() = default;

  virtual int IndexOf(const char* text, int& index);  // always 0, index untouched

  // Index of the first string equal to text (_mbscmp); -1 when none.
  int GetItemIndex(const char* text) const;

  // Inverted on purpose, as callers expect: 0 when the counts agree and every string of
  // this collection occurs somewhere in other, 1 when one does not, -1 for other counts.
  int operator==(const CStringCollection& other) const;
  // 1 when operator== gives 0, else 0.
  int operator!=(const CStringCollection& other) const;
};
