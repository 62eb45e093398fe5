#pragma once
// CGermanProperNoun: the German proper noun of the word-class family. A proper noun has no
// complement frame: its complement factories give null.

#include "lexicon/words/noun.h"
#include "platform/export.h"

class WF_EXPORT CGermanProperNoun : public CProperNoun {
 public:
  // Exported; each runs with the library's module state switched in.
  CGermanProperNoun();
  explicit CGermanProperNoun(const CGermanProperNoun* other);  // other: not null

  // New objects of the language, owned by the caller; null when allocation fails.
  CAdjective* CreateAdjective() override;
  CArticle* CreateArticle() override;
  CPreposition* CreatePreposition() override;
  CPronoun* CreatePronoun() override;
  CComplementSlot* CreateComplementSlot() override;          // null
  CSyntaxPart* CreateSyntaxPart() override;                  // null
  CConditionDescriber* CreateConditionDescriber() override;  // null

  // @301: "male", "fem" or "male&fem" by gender; empty for none.
  void FillNaturalGender(sourcepart* record) override;
  // [m|class], [nt|class] or [f|class] into @557; @905 empty.
  void FillInflection(sourcepart* record) override;
  void ParseInflection(const char* inflection, const char* kind, const char* features) override;
  void ParseTargetText(transpart* record) override;
  int FillTargetText(transpart* record) override;

  // The term ['W',g|class], or ['W'|g] without a class. A gender other than m and nt is
  // written f, as in the inflection bracket.
  CString BuildTargetTerm(const CString& word);
};
