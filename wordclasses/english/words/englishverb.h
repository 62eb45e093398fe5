#pragma once
// CEnglishVerb: the English verb of the word-class family. A copy takes the other verb's complement
// slots and syntax parts.

#include "lexicon/words/verb.h"
#include "platform/export.h"

class WF_EXPORT CEnglishVerb : public CVerb {
 public:
  // Exported; each runs with the library's module state switched in.
  CEnglishVerb();
  explicit CEnglishVerb(const CEnglishVerb* other);  // other: not null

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

  // --- Reading the target text back (englishverbparser.cpp).
  void ParseTargetText(const char* text, const char* features, const char* goals) override;
};
