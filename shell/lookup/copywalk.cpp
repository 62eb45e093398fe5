/*
 * Stops at the first translation at or past the click, so it relies on ascending fields.
 */
#include "shell/lookup/copywalk.h"

CString TranslationAtField(const CList<hvVokab, const hvVokab&>& pairs, int clickedField) {
  CString candidate;
  for (POSITION pos = pairs.GetHeadPosition(); pos;) {
    const hvVokab& pair = pairs.GetNext(pos);
    if (pair.translationField == clickedField) return pair.translation;
    if (pair.translationField > clickedField) {
      // With pairs (1, 2) and (4, 5) as source and translation, click 4 gives the first
      // translation.
      if (pair.sourceField < clickedField) return pair.translation;
      return candidate.IsEmpty() ? pair.translation : candidate;
    }
    candidate = pair.translation;
  }
  return candidate;
}
