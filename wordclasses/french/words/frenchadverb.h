#pragma once
// CFrenchAdverb: the French adverb of the word-class family. A copy takes the generic members only,
// not the complement frame.

#include "lexicon/words/adjective.h"
#include "platform/export.h"

class WF_EXPORT CFrenchAdverb : public CAdverb {
 public:
  // Exported; each runs with the library's module state switched in.
  CFrenchAdverb();
  explicit CFrenchAdverb(const CFrenchAdverb* other);  // other: not null

  // New objects of the language, owned by the caller; null when allocation fails.
  CAdjective* CreateAdjective() override;
  CArticle* CreateArticle() override;
  CPreposition* CreatePreposition() override;
  CPronoun* CreatePronoun() override;
  CComplementSlot* CreateComplementSlot() override;
  CSyntaxPart* CreateSyntaxPart() override;
  CConditionDescriber* CreateConditionDescriber() override;

  // " ::: " and " // " components after the head; a list gives its first element.
  void ParseTargetText(transpart* record) override;
};
