/*
 * Keeps the values of one slot or part, which the list owns, and joins them into notation or user
 * text. The plain list adds nothing through its Add methods; the derived lists create values
 * through NewValue and NewParsedValue. A merge starts with PurgeAdded and then calls AddUnique for
 * each value, and the marks these two set decide what the filler list shows.
 */
#include "lexicon/complements/partvaluelist.h"

#include <algorithm>
#include <memory>
#include <string_view>

#include "lexicon/complements/syntaxpart.h"
#include "lexicon/complements/valuenotation.h"
#include "lexicon/words/closedclass.h"

CPartValueList::~CPartValueList() { FreeAll(); }

CPartValue* CPartValueList::GetValue(int index) const {
  if (index < 0 || index >= GetSize()) return nullptr;
  // The cast is unchecked, so nothing but CPartValue objects may be put into the list.
  return static_cast<CPartValue*>(GetAt(index));
}

int CPartValueList::AddCopy(CPartValue*) { return 0; }
int CPartValueList::AddCode(int) { return 0; }
int CPartValueList::AddValue(int, const CString&) { return 0; }
int CPartValueList::AddParsed(int, const char*) { return 0; }
CString& CPartValueList::GetFirstText(int, int, const CString&, CString& out) { return out; }
CString& CPartValueList::GetDefaultText(int, int, CString& out) { return out; }
int CPartValueList::GetFirstPreposition(const CString&, CString&, CString&) { return 0; }
CString& CPartValueList::GetUserText(int, int, const CString&, int, CString& out, int&) {
  return out;
}
CString& CPartValueList::GetTypeLabels(int, CString& out) { return out; }
CPartValue* CPartValueList::NewValue(int, const CString&) { return nullptr; }
CPartValue* CPartValueList::NewParsedValue(int, const char*) { return nullptr; }

int CPartValueList::FindCode(int code) const {
  for (int i = 0; i < GetSize(); ++i)
    if (GetValue(i)->m_Code == code) return i;
  return -1;
}

int CPartValueList::Contains(int code) const { return FindCode(code) != -1 ? 1 : 0; }

int CPartValueList::FindPrepCase(const CString& preposition, const CString& caseName) const {
  for (int i = 0; i < GetSize(); ++i)
    if (GetValue(i)->MatchesPrepCase(preposition, caseName)) return i;
  return -1;
}

int CPartValueList::FindPreposition(CString& preposition, CString& caseName) const {
  for (int i = 0; i < GetSize(); ++i)
    if (GetValue(i)->GetPrepCase(preposition, caseName)) return i;
  return -1;
}

int CPartValueList::AnyNominal(void* context) const {
  // An empty list sets no limit and counts as nominal; AnyClausal, in contrast, answers 0 for it.
  if (GetSize() == 0) return 1;
  for (int i = 0; i < GetSize(); ++i)
    if (GetValue(i)->IsNominal(context)) return 1;
  return 0;
}

int CPartValueList::AnyNominalOrPrepositional(void* context) const {
  if (GetSize() == 0) return 1;
  for (int i = 0; i < GetSize(); ++i)
    if (GetValue(i)->IsNominalOrPrepositional(context)) return 1;
  return 0;
}

int CPartValueList::AnyClausal(void* context) const {
  for (int i = 0; i < GetSize(); ++i)
    if (GetValue(i)->IsClausal(context)) return 1;
  return 0;
}

CString& CPartValueList::GetValuesNotation(CString& out) const {
  out.Empty();
  for (int i = 0; i < GetSize(); ++i) {
    // The same separator that CComplementSlot::ParseValues splits at, blanks included.
    if (i > 0) out += " '|' ";
    out += GetValue(i)->GetNotation();
  }
  return out;
}

void CPartValueList::CopyValuesFrom(const CSyntaxPart* part) {
  if (part == nullptr || part->m_pValues == nullptr || part->m_pValues.get() == this) return;
  for (int i = 0; i < part->m_pValues->GetSize(); ++i) AddCopy(part->m_pValues->GetValue(i));
}

void CPartValueList::PurgeAdded() {
  // Runs backwards so that a removal does not shift the values still to be visited.
  for (int i = GetSize() - 1; i >= 0; --i) {
    auto* filler = dynamic_cast<CFillerValue*>(GetValue(i));
    if (filler == nullptr) continue;
    if (filler->m_Added) {
      RemoveAt(i);
      delete filler;
    } else {
      filler->m_Marked = 0;
    }
  }
}

// An equal value already present is only marked, so it survives the next purge; a new one is also
// flagged as added and goes with it. If A is in the list and A and B are merged, both are marked,
// but the next PurgeAdded deletes B and unmarks A.
void CPartValueList::AddUnique(int code, const char* notation) {
  std::unique_ptr<CPartValue> value(NewParsedValue(code, notation));
  if (!value) return;
  for (int i = 0; i < GetSize(); ++i) {
    if (GetValue(i)->IsEqual(*value)) {
      if (auto* filler = dynamic_cast<CFillerValue*>(GetValue(i))) filler->m_Marked = 1;
      return;
    }
  }
  if (auto* filler = dynamic_cast<CFillerValue*>(value.get())) {
    filler->m_Marked = 1;
    filler->m_Added = 1;
  }
  // Ownership is given up only after Add has returned, so the value is still freed if Add throws.
  Add(value.get());
  value.release();
}

namespace {
// Takes over the value in every case and returns 1 when it was added, 0 for null, which is what a
// list without a NewValue of its own produces.
int AppendOwned(CPartValueList& list, CPartValue* value) {
  if (value == nullptr) return 0;
  std::unique_ptr<CPartValue> owned(value);
  list.Add(owned.get());
  owned.release();
  return 1;
}
}  // namespace

int CPartTypeValueList::AddCopy(CPartValue* value) {
  if (value == nullptr) return 0;
  // Only code and text are carried over, not the merge marks of a filler value.
  return AppendOwned(*this, NewValue(value->m_Code, value->m_Text));
}
int CPartTypeValueList::AddCode(int code) { return AppendOwned(*this, NewValue(code, CString())); }
int CPartTypeValueList::AddValue(int code, const CString& text) {
  return AppendOwned(*this, NewValue(code, text));
}
int CPartTypeValueList::AddParsed(int code, const char* notation) {
  return AppendOwned(*this, NewParsedValue(code, notation));
}

namespace {

// Whether the list shows the value: 123 and 118 are the English particle kinds "p" and
// "pt", never shown when merged.
bool FillerTakesPart(const CFillerValue* v, int all) {
  if (v == nullptr) return false;
  // With all at 0 the original values and the marked ones pass; otherwise only marked ones do.
  // Codes 123 and 118 still show as original values when all is 0.
  return (all == 0 && v->m_Added == 0) || (v->m_Marked && v->m_Code != 123 && v->m_Code != 118);
}

// Whether text is already one of the alternatives of shown, written "a/ b/ c".
bool IsAlternativeOf(const CString& shown, const CString& text) {
  const std::string_view all = shown.view();
  const std::string_view wanted = text.view();
  // Whole alternatives are compared: in "abc/ de" the text "de" is found at position 5, while "d"
  // is not found. After the last one, from passes the end and the loop stops.
  for (std::size_t from = 0; from <= all.size();) {
    const std::size_t end = std::min(all.find("/ ", from), all.size());
    if (all.substr(from, end - from) == wanted) return true;
    from = end + 2;
  }
  return false;
}

}  // namespace

CFillerValue* CFillerValueList::GetFiller(int index) const {
  return dynamic_cast<CFillerValue*>(GetValue(index));
}

CString& CFillerValueList::GetFirstText(int role, int caseCode, const CString& restriction,
                                        CString& out) {
  CFillerValue* first = GetFiller(0);
  // Also taken when the first value is not a filler; the default text does not use the
  // restriction.
  if (first == nullptr) return GetDefaultText(role, caseCode, out);
  return first->GetUserText(role, caseCode, restriction, out, 1);
}

CString& CFillerValueList::GetDefaultText(int role, int caseCode, CString& out) {
  // A temporary plain noun phrase supplies the wording and is freed on return. If the language
  // makes no such value, out stays as it was.
  std::unique_ptr<CPartValue> value(NewValue(100, CString()));
  if (auto* filler = dynamic_cast<CFillerValue*>(value.get()))
    filler->GetUserText(role, caseCode, CString(), out, 1);
  return out;
}

int CFillerValueList::GetFirstPreposition(const CString& gate, CString& preposition,
                                          CString& caseName) {
  if (gate.IsEmpty() || GetSize() == 0) return 0;
  const std::unique_ptr<CPreposition> word(GetValue(0)->NewPreposition());
  if (word) {
    // Goes by code, not by list order: with codes 7 and 3 in the list, row 3 is tried first. A
    // code whose row yields no word is passed over.
    for (int code = 0; code <= 133; ++code) {
      if (!Contains(code)) continue;
      word->GetTableEntry(code, preposition, caseName);
      if (!preposition.IsEmpty()) return 1;
    }
  }
  // Literals come last, after all table rows; the result is 1 even if the split leaves the word
  // empty.
  const int literal = FindCode(124);
  if (literal < 0) return 0;
  SplitWordAtCase(GetValue(literal)->m_Text, preposition, caseName);
  return 1;
}

bool CFillerValueList::TakesPart(int index, int all) const {
  return FillerTakesPart(GetFiller(index), all);
}

// Of several equal values only the last is shown, since each earlier one finds its twin further
// on.
bool CFillerValueList::HasEqualLater(int index) const {
  for (int j = index + 1; j < GetSize(); ++j)
    if (GetValue(index)->IsEqual(*GetValue(j))) return true;
  return false;
}

// Joins the wordings with "/ " and leaves out repeats: values reading "a", "b" and "a" give "a/
// b". Empty wordings add no separator.
CString& CFillerValueList::GetUserText(int role, int caseCode, const CString& restriction, int all,
                                       CString& out, int& outInt) {
  out.Empty();
  outInt = 0;
  const int last = GetSize() - 1;
  // Each value is looked up once: an item's check and the look-ahead before it share it.
  CFillerValue* next = last >= 0 ? GetFiller(0) : nullptr;
  for (int i = 0; i <= last; ++i) {
    CFillerValue* const v = next;
    next = i < last ? GetFiller(i + 1) : nullptr;
    if (!FillerTakesPart(v, all) || HasEqualLater(i)) continue;
    // A value is final when it is the last, when no filler follows or when the next has another
    // case. The direct neighbour decides, even if it is itself left out afterwards.
    const int final = i == last || next == nullptr || v->SameCase(next) == 0 ? 1 : 0;
    CString text;
    v->GetUserText(role, caseCode, restriction, text, final);
    // Values that read alike name one choice ("se" of either reflexive case).
    if (text.IsEmpty() || IsAlternativeOf(out, text)) continue;
    if (!out.IsEmpty()) out += "/ ";
    out += text;
  }
  return out;
}

// Uses the same selection as GetUserText but joins with " / ", and equal labels of different
// values are all kept.
CString& CFillerValueList::GetTypeLabels(int all, CString& out) {
  out.Empty();
  for (int i = 0; i < GetSize(); ++i) {
    if (!TakesPart(i, all) || HasEqualLater(i)) continue;
    CString label;
    GetFiller(i)->GetTypeLabel(label);
    if (label.IsEmpty()) continue;
    if (!out.IsEmpty()) out += " / ";
    out += label;
  }
  return out;
}
