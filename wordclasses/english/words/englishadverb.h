#pragma once
// CEnglishAdverb: the English adverb of the word-class family. A copy takes the generic members
// only, not the complement frame.

#include "lexicon/words/adjective.h"
#include "platform/export.h"

class WF_EXPORT CEnglishAdverb : public CAdverb {
 public:
  // Exported; each runs with the library's module state switched in.
  CEnglishAdverb();
  explicit CEnglishAdverb(const CEnglishAdverb* other);  // other: not null

  // New objects of the language, owned by the caller; null when allocation fails.
  CAdjective* CreateAdjective() override;
  CArticle* CreateArticle() override;
  CPreposition* CreatePreposition() override;
  CPronoun* CreatePronoun() override;
  CComplementSlot* CreateComplementSlot() override;
  CSyntaxPart* CreateSyntaxPart() override;
  CConditionDescriber* CreateConditionDescriber() override;

  // " :: " / " ::: " and " // " components after the head, [positive,comparative|superlative],
  // and "gt(...)" for "used to".
  void ParseTargetText(transpart* record) override;
};
