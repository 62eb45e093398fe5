/*
 * Builds one row from the five German edit-word classes, in template-argument order, and sets it
 * at language index 0.
 */
#include "editing_german/germaneditwords.h"

#include "editing/editwordrows.h"
#include "editing_german/editgermanadjective.h"
#include "editing_german/editgermannoun.h"
#include "editing_german/editgermanverb.h"

void InstallGermanEditWords() {
  constexpr int kGerman = 0;
  SetEditWordRow(kGerman, MakeEditWordRow<CEditGermanNoun, CEditGermanProperNoun, CEditGermanVerb,
                                          CEditGermanAdjective, CEditGermanAdverb>());
}
