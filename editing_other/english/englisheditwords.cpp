/*
 * Builds one row from the five English edit classes and stores it under language code 1; a
 * repeated call stores the same row again.
 */
#include "editing_other/english/englisheditwords.h"

#include "editing/editwordrows.h"
#include "editing_other/english/editenglishadjective.h"
#include "editing_other/english/editenglishnoun.h"
#include "editing_other/english/editenglishverb.h"

void InstallEnglishEditWords() {
  constexpr int kEnglish = 1;
  SetEditWordRow(kEnglish,
                 MakeEditWordRow<CEditEnglishNoun, CEditEnglishProperNoun, CEditEnglishVerb,
                                 CEditEnglishAdjective, CEditEnglishAdverb>());
}
