/*
 * Registers the five French edit-word classes under language 4, which has to happen before
 * anything looks up that row.
 */
#include "editing_other/french/frencheditwords.h"

#include "editing/editwordrows.h"
#include "editing_other/french/editfrenchadjective.h"
#include "editing_other/french/editfrenchnoun.h"
#include "editing_other/french/editfrenchverb.h"

void InstallFrenchEditWords() {
  constexpr int kFrench = 4;
  SetEditWordRow(kFrench, MakeEditWordRow<CEditFrenchNoun, CEditFrenchProperNoun, CEditFrenchVerb,
                                          CEditFrenchAdjective, CEditFrenchAdverb>());
}
