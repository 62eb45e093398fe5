#pragma once
// Helpers the parts of the entry edit model share (private to editlemma*.cpp): the views of
// an entry by index, what makes a sense live, and the deleted state of a view.
//
// Walks that look for a live sense go over every view and pass the deleted ones by, so a
// live sense behind deleted ones is always reached.

#include "editing/editenums.h"
#include "editing/editsense.h"
#include "editing/viewstates.h"
#include "lexicon/entries/sense.h"
#include "lexicon/records/collections.h"

namespace editlemma {

inline CEditSense* ViewAt(const CCollection& views, int index) {
  return static_cast<CEditSense*>(views.GetAt(index));
}

// The view of a sense; none when no view shows it.
inline CEditSense* ViewOf(const CCollection& views, const CSense* sense) {
  for (int i = 0; i < views.GetSize(); ++i) {
    CEditSense* view = ViewAt(views, i);
    if (view->m_pSense == sense) return view;
  }
  return nullptr;
}

// The dictionary the edit model writes to; the others are read-only to it.
inline constexpr int kActiveDictionary = 0;

// The part-of-speech code of the sense's source word, read from the word itself so that a
// sense without an edit word (languages without edit classes) answers as well.
inline int PosOf(const CEditSense* view) { return view != nullptr ? viewstates::PosOf(*view) : 0; }

inline int DictionaryOf(const CEditSense* view) {
  return view != nullptr && view->m_pSense != nullptr ? view->m_pSense->m_Dictionary : -1;
}

inline bool IsDeletedState(int state) { return viewstates::IsDeleted(state); }

inline bool IsLive(const CEditSense* view) {
  return view != nullptr && viewstates::CountsSense(*view);
}

// A new sense becomes new-and-deleted (never stored), any other deleted; a view that is
// already deleted keeps its state, so a new sense never turns into one to delete.
inline void MarkDeleted(CEditSense* view) {
  if (IsDeletedState(view->m_EditState)) return;
  view->m_EditState = view->m_EditState == kStateNew ? kStateNewDeleted : kStateDeleted;
}

}  // namespace editlemma
