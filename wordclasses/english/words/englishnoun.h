#pragma once
// CEnglishNoun: the English noun of the word-class family. A copy takes the generic members only,
// not the complement frame.

#include "lexicon/words/noun.h"
#include "platform/export.h"

class WF_EXPORT CEnglishNoun : public CNoun {
 public:
  // Exported; each runs with the library's module state switched in.
  CEnglishNoun();
  explicit CEnglishNoun(const CEnglishNoun* other);  // other: not null

  // New objects of the language, owned by the caller; null when allocation fails.
  CAdjective* CreateAdjective() override;
  CArticle* CreateArticle() override;
  CPreposition* CreatePreposition() override;
  CPronoun* CreatePronoun() override;
  CComplementSlot* CreateComplementSlot() override;
  CSyntaxPart* CreateSyntaxPart() override;
  CConditionDescriber* CreateConditionDescriber() override;

  // 0 outside the slot list; an object slot (2) with a value that yields a preposition
  // reports 16.
  int GetSlotCode(int index) override;

  // @905: "sg", "pl", or "sgpl" for a noun whose plural equals its singular.
  void FillNumber(sourcepart* record) override;
  // The separately stored plural (number 5) as a part of type 20 with number "pl".
  sourcepart* MakePluralPart(int dictionary, sourcepart* main) override;
  void ParseInflection(const char* inflection, const char* kind) override;
  void ParseAttachedPart(sourcepart* record) override;
  void ParseTargetText(transpart* record) override;
  int FillTargetText(transpart* record) override;

  // The regular plural and singular of an English word.
  void MakePlural(const CString& word, CString& out);
  void MakeSingular(const CString& word, CString& out);
};
