/*
 * Collapses before measuring, so 82 typed characters with three surplus blanks pass as 79.
 */
#include "editing/dialogs/translationtext.h"

#include "lexicon/words/lextools.h"

UINT CheckTranslationText(CString& text) {
  CLexTools().CollapseWhiteSpace(text);
  if (text.GetLength() > kMaxTranslationText) return kTranslationTooLong;
  if (text.IsEmpty()) return kTranslationEmpty;
  return 0;
}
