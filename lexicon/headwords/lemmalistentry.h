#pragma once
// One headword of a CLemmaList and the dictionaries (0-63) that hold it, in the order the
// list's merge met them. The numbers are kept as plain integers.

#include "platform/classlib/carray.h"
#include "platform/classlib/cobject.h"
#include "platform/classlib/cstring.h"
#include "platform/export.h"

class WF_EXPORT CLemmaListEntry : public CObject {
 public:
  CLemmaListEntry() = default;
  explicit CLemmaListEntry(const CString& headword) : m_Headword(headword) {}
  ~CLemmaListEntry() override;

  // Empties m_Dictionaries; the destructor calls it.
  virtual void DeleteIt();

  // Appends dictionary unless it is recorded already.
  void AddDictionary(int dictionary);

  CString m_Headword;
  CArray<int, int> m_Dictionaries;
  // Kept only by a list that judges its rows (CLemmaList::JudgeIndexRows): whether a
  // dictionary's lemma-index row of the headword read as damaged by the rule every reader
  // of an entry applies to that row, and whether one was empty (which readers judge by the
  // parts filed under the headword, a record the list does not read).
  bool m_IndexDamaged = false;
  bool m_IndexEmpty = false;
};
