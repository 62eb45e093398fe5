#pragma once
// CFrenchNoun: the French noun of the word-class family. A copy takes the generic members only,
// not the complement frame.

#include "lexicon/words/noun.h"
#include "platform/export.h"

class WF_EXPORT CFrenchNoun : public CNoun {
 public:
  // Exported; each runs with the library's module state switched in.
  CFrenchNoun();
  explicit CFrenchNoun(const CFrenchNoun* other);  // other: not null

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
  // @597 empty; @698 the syntax parts as "xf(ts(...))" when there are any.
  int FillFeatures(transpart* record) override;

  // The bracket [g|token] (or the gender text alone) into @557.
  void FillInflection(sourcepart* record) override;
  // The separately stored plural (number 5) as a part of type 20 with number "pl".
  sourcepart* MakePluralPart(int dictionary, sourcepart* main) override;
  void ParseInflection(const char* inflection, const char* kind) override;
  void ParseAttachedPart(sourcepart* record) override;
  void ParseTargetText(transpart* record) override;
  int FillTargetText(transpart* record) override;

  // The noun term of word: ['W',g|token] or ['W'|g].
  CString BuildTargetTerm(const CString& word);
};
