#pragma once
// CFrenchProperNoun: the French proper noun of the word-class family. A proper noun has no
// complement frame: its complement factories give null.

#include "lexicon/words/noun.h"
#include "platform/export.h"

class WF_EXPORT CFrenchProperNoun : public CProperNoun {
 public:
  // Exported; each runs with the library's module state switched in.
  CFrenchProperNoun();
  explicit CFrenchProperNoun(const CFrenchProperNoun* other);  // other: not null

  // New objects of the language, owned by the caller; null when allocation fails.
  CAdjective* CreateAdjective() override;
  CArticle* CreateArticle() override;
  CPreposition* CreatePreposition() override;
  CPronoun* CreatePronoun() override;
  CComplementSlot* CreateComplementSlot() override;          // null
  CSyntaxPart* CreateSyntaxPart() override;                  // null
  CConditionDescriber* CreateConditionDescriber() override;  // null

  // The French bracket [g|token] into @557.
  void FillInflection(sourcepart* record) override;
  void ParseInflection(const char* inflection, const char* kind, const char* features) override;
  void ParseTargetText(transpart* record) override;
  int FillTargetText(transpart* record) override;

  // The term ['W',g|token] or ['W'|g].
  CString BuildTargetTerm(const CString& word);
};
