#pragma once
// The codes the French word dialogs give a word's complements: the role, with the word's
// second complement of role 16 counted as 32 (RowSlotCode).

class CWord;

int FrenchDialogCodes(CWord& word);  // the codes of all complements, or-ed
