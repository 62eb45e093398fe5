/*
 * Decides from a view's edit state, part of speech and dictionary whether it is counted, shown or
 * written. The tests build on one another: showing a sense requires that it counts, and writing a
 * translation requires that it is shown. The functions only read the states; Changed answers the
 * new state and leaves storing it to the caller.
 */
#include "editing/viewstates.h"

#include "editing/editenums.h"
#include "editing/editsense.h"
#include "editing/edittstruct.h"
#include "lexicon/entries/sense.h"
#include "lexicon/words/word.h"

namespace viewstates {

namespace {
constexpr int kPosNotShown = 24;
constexpr int kActiveDictionary = 0;
}  // namespace

bool IsDeleted(int state) { return state == kStateDeleted || state == kStateNewDeleted; }

int Changed(int state) { return IsDeleted(state) || state == kStateMerged ? state : kStateChanged; }

// Answers 0 without an entry sense. As 0 differs from 24, such a sense still counts unless
// deleted, but ShowsSense refuses it under kRenderActiveOnly.
int PosOf(const CEditSense& sense) {
  const CSense* entrySense = sense.m_pSense;
  if (entrySense == nullptr) return 0;
  return entrySense->m_pWord != nullptr ? entrySense->m_pWord->get_pos()
                                        : entrySense->m_PartOfSpeech;
}

bool CountsSense(const CEditSense& sense) {
  return !IsDeleted(sense.m_EditState) && PosOf(sense) != kPosNotShown;
}

bool ShowsSense(const CEditSense& sense, int flags) {
  if (!CountsSense(sense)) return false;
  return (flags & kRenderActiveOnly) == 0 ||
         (sense.m_pSense != nullptr && sense.m_pSense->m_Dictionary == kActiveDictionary);
}

bool Untouched(const CEditSense& sense) {
  if (sense.m_EditState != kStateLoaded) return false;
  for (int t = 0; t < sense.m_Translations.GetSize(); ++t) {
    const auto* translation = static_cast<const CEditTStruct*>(sense.m_Translations.GetAt(t));
    // An empty place in the list is taken as a change, whereas a loaded sense without translations
    // is untouched.
    if (translation == nullptr || translation->m_EditState != kStateLoaded) return false;
  }
  return true;
}

bool CountsTranslation(const CEditTStruct& translation) {
  return !IsDeleted(translation.m_EditState);
}

bool ShowsTranslation(const CEditTStruct& translation) {
  return CountsTranslation(translation) && translation.m_EditState != kStateMerged;
}

bool WritesTranslation(CEditTStruct& translation) {
  if (!ShowsTranslation(translation)) return false;
  CString text;
  // Only the exact text "0" is held back; a translation with an empty text is still written.
  return translation.getTranslation(text) != "0";
}

}  // namespace viewstates
