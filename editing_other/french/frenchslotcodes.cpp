#include "editing_other/french/frenchslotcodes.h"

#include "lexicon/words/word.h"

int FrenchDialogCode(CWord& word, int slotIndex) {
  const int code = word.GetSlotCode(slotIndex);
  if (code == 16 && word.FindSlotIndex(16, 2) == slotIndex) return 32;
  return code;
}

int FrenchDialogCodes(CWord& word) {
  int codes = 0;
  for (int i = 0; i < word.GetSlotCount(); ++i) codes |= FrenchDialogCode(word, i);
  return codes;
}
