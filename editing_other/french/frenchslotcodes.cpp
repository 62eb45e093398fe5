/*
 * Ors the row codes of a word's slots into one mask, 0 without slots.
 */
#include "editing_other/french/frenchslotcodes.h"

#include "editing/worddialogs/transferrows.h"
#include "lexicon/words/word.h"

int FrenchDialogCodes(CWord& word) {
  int codes = 0;
  for (int i = 0; i < word.GetSlotCount(); ++i) codes |= RowSlotCode(word, i);
  return codes;
}
