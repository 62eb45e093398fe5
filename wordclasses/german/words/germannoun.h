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

  // The bracket [g|class] or [g,class|plural] into @557.
  void FillInflection(sourcepart* record) override;
  // The separately stored plural (type 20, number "npl") of the classes that keep one.
  sourcepart* MakePluralPart(int dictionary, sourcepart* main) override;
  void ParseInflection(const char* inflection, const char* kind) override;
  void ParseAttachedPart(sourcepart* record) override;
  void ParseTargetText(transpart* record) override;
  int FillTargetText(transpart* record) override;
  // "sg" for a class with "_nsg", "pl" for one with "nurpl", else empty.
  void FillTargetNumber(transpart* record) override;

  // The noun term of word: ['W',g,class|'plural'], ['W',g|class]; an unknown gender is
  // written "f" and an empty class "a". The word itself is left as it is.
  CString BuildTargetTerm(const CString& word);
};
