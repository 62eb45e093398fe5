#pragma once
// CGermanNoun: the German noun of the word-class family. A copy takes the generic members only,
// not the complement frame.

#include "lexicon/words/noun.h"
#include "platform/export.h"

class WF_EXPORT CGermanNoun : public CNoun {
 public:
  // Exported; each runs with the library's module state switched in.
  CGermanNoun();
  explicit CGermanNoun(const CGermanNoun* other);  // other: not null

  // New objects of the language, owned by the caller; null when allocation fails.
  CAdjective* CreateAdjective() override;
  CArticle* CreateArticle() override;
  CPreposition* CreatePreposition() override;
  CPronoun* CreatePronoun() override;
  CComplementSlot* CreateComplementSlot() override;
  CSyntaxPart* CreateSyntaxPart() override;
  CConditionDescriber* CreateConditionDescriber() override;

  // Owner French: @597 empty and the syntax parts as "xf(ts(...))" in @698; otherwise the
  // syntax parts in @597 and @698 empty.
  int FillFeatures(transpart* record) override;
};
