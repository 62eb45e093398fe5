/*
 * Puts a verb's saved state back before closing its dialog; without a word it just closes.
 */
#include "editing/worddialogs/verbcancel.h"

#include "lexicon/words/word.h"
#include "platform/classlib/cdialog.h"
#include "platform/classlib/winmsg.h"

void RestoreVerbAndCancel(CDialog& dialog, CWord* word, int isTarget) {
  if (word != nullptr) {
    word->RestoreSlots();
    if (isTarget != 0) word->RestoreSyntaxParts();
  }
  dialog.EndDialog(IDCANCEL);
}
