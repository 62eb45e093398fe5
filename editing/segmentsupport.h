#pragma once
// Small helpers over a segment list (a CCollection of CMultiwordPart that owns its
// elements), shared by the segment, lemma-text and closed-class edit code.

#include <memory>

#include "lexicon/records/collections.h"
#include "lexicon/words/word.h"

namespace segments {

inline int Count(const CCollection& list) { return list.GetSize(); }

inline CMultiwordPart* At(const CCollection& list, int index) {
  if (index < 0 || index >= list.GetSize()) return nullptr;
  return static_cast<CMultiwordPart*>(list.GetAt(index));
}

inline int FlagsAt(const CCollection& list, int index) {
  const CMultiwordPart* segment = At(list, index);
  return segment != nullptr ? segment->m_Flags : 0;
}

// Appends a new segment; the list owns it.
inline void Append(CCollection& list, const CString& text, int flags) {
  auto segment = std::make_unique<CMultiwordPart>(text, flags);
  list.Add(segment.get());
  segment.release();
}

// Removes the segment at index from the list and deletes it.
inline void RemoveAt(CCollection& list, int index) {
  CMultiwordPart* segment = At(list, index);
  if (segment == nullptr) return;
  list.RemoveAt(index);
  delete segment;
}

// A temporary segment list that frees its segments when it goes away.
class TempList {
 public:
  TempList() = default;
  ~TempList() { list.FreeAll(); }
  TempList(const TempList&) = delete;
  TempList& operator=(const TempList&) = delete;

  CCollection list;
};

}  // namespace segments
