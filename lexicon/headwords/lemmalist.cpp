#include "lexicon/headwords/lemmalist.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "lexicon/headwords/headwordmerge.h"
#include "lexicon/records/dictionaryset.h"
#include "lexicon/records/globals.h"
#include "platform/hostlibs/lexstore/lexstore.h"

namespace {

long EngineHandle() { return static_cast<long>(GetTransHandle()); }

}  // namespace

CLemmaList::CLemmaList() { AllowDuplicates = 0; }

CLemmaList::~CLemmaList() { CLemmaList::DeleteAll(); }

int CLemmaList::IndexOf(CObject* entry, int& index) {
  const auto* wanted = dynamic_cast<const CLemmaListEntry*>(entry);
  if (wanted == nullptr) return 0;
  // Byte equality, as _mbscmp answers it. Every merge step searches the whole list, so
  // the loop stays cheap: the elements are the list's own entries and need no checked cast.
  const char* text = wanted->m_Headword.GetString();
  const int length = wanted->m_Headword.GetLength();
  for (int i = 0; i < GetSize(); ++i) {
    const auto* element = static_cast<const CLemmaListEntry*>(GetAt(i));
    if (element == nullptr) continue;
    const CString& other = element->m_Headword;
    if (other.GetLength() == length &&
        std::memcmp(other.GetString(), text, static_cast<std::size_t>(length)) == 0) {
      index = i;
      return 1;
    }
  }
  return 0;
}

int CLemmaList::Compare(CObject* /*a*/, CObject* /*b*/) { return -1; }

void CLemmaList::DeleteAll() { FreeAll(); }

void CLemmaList::DeleteLemma(CString headword) {
  const int index = Find(headword);
  if (index < 0) return;
  CObject* entry = GetAt(index);
  RemoveAt(index);
  delete entry;
}

CLemmaListEntry* CLemmaList::GetEntry(int index) const {
  return static_cast<CLemmaListEntry*>(GetAt(index));
}

int CLemmaList::Find(const CString& headword) {
  CLemmaListEntry probe(headword);
  int index = -1;
  return IndexOf(&probe, index) != 0 ? index : -1;
}

int CLemmaList::CollationPosition(const CString& headword, long handle, int dictionary) const {
  // The first entry that sorts after headword (the list is in this order already).
  int lo = 0;
  int hi = GetSize();
  while (lo < hi) {
    const int mid = lo + (hi - lo) / 2;
    const CLemmaListEntry* entry = GetEntry(mid);
    const CString other = entry != nullptr ? entry->m_Headword : CString();
    const int r = DictStrCmp(handle, dictionary, headword.GetString(), headword.GetLength(),
                             other.GetString(), other.GetLength());
    if (r < 0)
      hi = mid;
    else
      lo = mid + 1;
  }
  return lo;
}

namespace {

void Note(CLemmaListEntry& entry, const IndexRowVerdict& verdict) {
  entry.m_IndexDamaged = entry.m_IndexDamaged || verdict.damaged;
  entry.m_IndexEmpty = entry.m_IndexEmpty || verdict.empty;
}

}  // namespace

bool CLemmaList::Merge(const CString& headword, int dictionary, Placement placement, long handle,
                       int collationDictionary, const IndexRowVerdict& verdict) {
  auto candidate = std::make_unique<CLemmaListEntry>(headword);
  int index = -1;
  if (IndexOf(candidate.get(), index) != 0) {
    if (auto* found = GetEntry(index); found != nullptr) {
      found->AddDictionary(dictionary);
      Note(*found, verdict);
    }
    return false;
  }
  candidate->AddDictionary(dictionary);
  Note(*candidate, verdict);
  switch (placement) {
    case Placement::End:
      Add(candidate.get());
      break;
    case Placement::Front:
      InsertAt(0, candidate.get());
      break;
    case Placement::Collation:
      InsertAt(CollationPosition(headword, handle, collationDictionary), candidate.get());
      break;
  }
  candidate.release();  // the list owns it now
  return true;
}

int CLemmaList::GetList(int selector, const char* start, int n) {
  if (n <= 0) return 0;
  const long handle = EngineHandle();
  const std::vector<int> dictionaries = PresentDictionaries(handle, selector);
  if (dictionaries.empty()) return 0;
  const int collation = dictionaries.front();
  std::vector<char> index(LEX_MAX_INDEX);
  std::vector<char> headword(LEX_MAX_HEADWORD);
  for (const int d : dictionaries) {
    int rc = DictGetLemmaIndexes(handle, d, start != nullptr ? start : "", LEX_MODE_AT_OR_AFTER,
                                 index.data(), headword.data());
    int taken = 0;
    // A row the engine cannot take (LEX_E_FORMAT) comes with its headword and the cursor on
    // it: it is listed by that name, for a reader to find its entry damaged, and the walk
    // goes on past it rather than ending there and hiding every headword after it.
    while (rc == LEX_OK || rc == LEX_E_FORMAT) {
      if (headword[0] != '\0') {
        Merge(CString(headword.data()), d, Placement::Collation, handle, collation);
        if (++taken >= n) break;
      }
      rc = DictGetNextLemmaIndexes(handle, d, index.data(), headword.data());
    }
  }
  return 0;
}

int CLemmaList::GetListEx(int selector, const char* start, int n) {
  if (n <= 0) return 0;
  const long handle = EngineHandle();
  HeadwordMerge merge(handle, PresentDictionaries(handle, selector), WalkDirection::Down,
                      m_JudgeRows);
  merge.StartAt(start != nullptr ? start : "");
  int dictionary = 0;
  const std::string* headword = nullptr;
  for (int steps = 0; steps < n && merge.Peek(dictionary, headword); ++steps) {
    Merge(CString(headword->c_str()), dictionary, Placement::End, handle, dictionary,
          merge.Verdict());
    merge.Advance();
  }
  return 0;
}

int CLemmaList::ExpandListDown(int selector, int n) { return Expand(selector, n, true); }

int CLemmaList::ExpandListUp(int selector, int n) { return Expand(selector, n, false); }

int CLemmaList::Expand(int selector, int n, bool down) {
  if (GetSize() == 0) return LEX_NOT_FOUND;
  const CLemmaListEntry* edge = GetEntry(down ? GetSize() - 1 : 0);
  if (edge == nullptr) return LEX_NOT_FOUND;
  if (n <= 0) return 0;
  const CString from = edge->m_Headword;
  const long handle = EngineHandle();
  HeadwordMerge merge(handle, PresentDictionaries(handle, selector),
                      down ? WalkDirection::Down : WalkDirection::Up, m_JudgeRows);
  // A list judging its rows starts on its edge headword again: the page that ended there may
  // have ended between its dictionaries, and its other rows are judged now (the entry is
  // there already, so the step adds nothing).
  if (m_JudgeRows)
    merge.StartOn(from.GetString());
  else
    merge.StartBeyond(from.GetString());
  int added = 0;
  int dictionary = 0;
  const std::string* headword = nullptr;
  while (merge.Peek(dictionary, headword)) {
    const CString text(headword->c_str());
    // Once n headwords are new, the walk still records the other dictionaries of the last
    // one (they follow it directly), so that no entry is left with part of its numbers.
    if (added >= n && Find(text) < 0) break;
    if (Merge(text, dictionary, down ? Placement::End : Placement::Front, handle, dictionary,
              merge.Verdict()))
      ++added;
    merge.Advance();
  }
  return 0;
}
