#pragma once
// Syntax parts and complement slots: the complement frame of a word.
//
// A complement slot (CComplementSlot) is a valency slot of a word: a role (a single bit:
// 1 subj, 2 obj, 4 iobj, 8 gobj, 16 comp, 1024 rflx, 4096 pred, 8192 objpred, 16384 nid),
// an optional '1' flag, an optional semantic restriction and a list of filler values. The
// dictionary stores it in the slot notation
//     role[1][(values)][#literal][ : restriction]      e.g.  obj1(n) : human
// A syntax part (CSyntaxPart) belongs to a transfer: a code and a list of complement-type
// values naming how the target realises one complement. Condition describers are syntax
// parts too. The language classes supply the value lists, role tables and labels.

#include <memory>

#include "lexicon/complements/partvaluelist.h"
#include "platform/classlib/cobject.h"
#include "platform/classlib/cstring.h"

class CComplementSlot;
class CConditionDescriber;

class CSyntaxPart : public CObject {
 public:
  CSyntaxPart() = default;
  ~CSyntaxPart() override = default;
  CSyntaxPart(const CSyntaxPart&) = delete;
  CSyntaxPart& operator=(const CSyntaxPart&) = delete;

  // A new, empty value list of the concrete class; null here.
  virtual CPartValueList* CreateValueList();

  CPartValue* GetValue(int index) const;  // null outside the list
  // The code of a syntax-part text (nom 100, acc 101, dat 102, gen 103, x 105, del 104,
  // e 555, pc(of) 126, a preposition 124, iobj( 102, comp( 124, item( 134, else 999); it is
  // stored and returned.
  int CodeFromText(const char* text);
  // Fills the value list from a text whose values are separated by '|' in quotes; the
  // pieces of a preposition alternative p('an' '|' 'auf') are joined into single values.
  void ParseValuesText(const char* text);
  // Clears the link; with a text: code, a new value list, the values.
  void InitFromText(const char* text);
  // Code, text and copies of the other part's values (the old list is deleted).
  void CopyFrom(const CSyntaxPart* other);
  // The notation of the values; a part of code 105 linked to a slot takes the slot's value
  // notation instead, with "p(" written as "pc(".
  CString& GetValuesText(CString& out) const;

  int m_Code = 0;
  CString m_Text;
  std::unique_ptr<CPartValueList> m_pValues;
  CComplementSlot* m_pLink = nullptr;  // not owned

 protected:
  void NewValueList();  // replaces the list by a new one from CreateValueList
};
