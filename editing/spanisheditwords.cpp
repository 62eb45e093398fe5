/*
 * Puts one row, built from the five generic edit classes, into the edit-word table under code 2.
 */
#include "editing/spanisheditwords.h"

#include "editing/editadjective.h"
#include "editing/editnoun.h"
#include "editing/editverb.h"
#include "editing/editwordrows.h"

void InstallSpanishEditWords() {
  constexpr int kSpanish = 2;
  SetEditWordRow(
      kSpanish,
      MakeEditWordRow<CEditNoun, CEditProperNoun, CEditVerb, CEditAdjective, CEditAdverb>());
}
