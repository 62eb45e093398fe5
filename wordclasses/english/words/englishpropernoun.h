#pragma once
// CEnglishProperNoun: the English proper noun of the word-class family. A proper noun has no
// complement frame: its complement factories give null.

#include "lexicon/words/noun.h"
#include "platform/export.h"

class WF_EXPORT CEnglishProperNoun : public CProperNoun {
 public:
  // Exported; each runs with the library's module state switched in.
  CEnglishProperNoun();
  explicit CEnglishProperNoun(const CEnglishProperNoun* other);  // other: not null

  // New objects of the language, owned by the caller; null when allocation fails.
  CAdjective* CreateAdjective() override;
  CArticle* CreateArticle() override;
  CPreposition* CreatePreposition() override;
  CPronoun* CreatePronoun() override;
  CComplementSlot* CreateComplementSlot() override;          // null
  CSyntaxPart* CreateSyntaxPart() override;                  // null
  CConditionDescriber* CreateConditionDescriber() override;  // null

  // @557 empty; @905 "sg", "pl" or "sgpl" by number.
  void FillInflection(sourcepart* record) override;
  void ParseInflection(const char* inflection, const char* kind, const char* features) override;
  void ParseTargetText(transpart* record) override;
};
