#pragma once
// CEnglishAdjective: the English adjective of the word-class family. A copy takes the generic
// members only, not the complement frame.

#include "lexicon/words/adjective.h"
#include "platform/export.h"

class WF_EXPORT CEnglishAdjective : public CAdjective {
 public:
  // Exported; each runs with the library's module state switched in.
  CEnglishAdjective();
  explicit CEnglishAdjective(const CEnglishAdjective* other);  // other: not null

  // New objects of the language, owned by the caller; null when allocation fails.
  CAdjective* CreateAdjective() override;
  CArticle* CreateArticle() override;
  CPreposition* CreatePreposition() override;
  CPronoun* CreatePronoun() override;
  CComplementSlot* CreateComplementSlot() override;
  CSyntaxPart* CreateSyntaxPart() override;
  CConditionDescriber* CreateConditionDescriber() override;

  // 0 outside the slot list; a second slot of role 16 reports 32.
  int GetSlotCode(int index) override;

  // [positive,comparative|superlative], "ui(...)", quotes, and the multiword separators
  // " :: " / " ::: " (head first) and " + " (head last).
  void ParseTargetText(transpart* record) override;
};
