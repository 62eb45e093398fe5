#pragma once
// CGermanAdjective: the German adjective of the word-class family. A copy takes the generic members
// only, not the complement frame.

#include "lexicon/words/adjective.h"
#include "platform/export.h"

class WF_EXPORT CGermanAdjective : public CAdjective {
 public:
  // Exported; each runs with the library's module state switched in.
  CGermanAdjective();
  explicit CGermanAdjective(const CGermanAdjective* other);  // other: not null

  // New objects of the language, owned by the caller; null when allocation fails.
  CAdjective* CreateAdjective() override;
  CArticle* CreateArticle() override;
  CPreposition* CreatePreposition() override;
  CPronoun* CreatePronoun() override;
  CComplementSlot* CreateComplementSlot() override;
  CSyntaxPart* CreateSyntaxPart() override;
  CConditionDescriber* CreateConditionDescriber() override;

  // Owner not French: the syntax parts in @597, as "cases(... & postpose)" for a postposed
  // adjective. Owner French: "xf(ts(...))" in @698, with "postpose" for a postposed one.
  // Without syntax parts both fields are emptied.
  int FillFeatures(transpart* record) override;

  // Splits an attributive ending ("e", "er", "es") off form: the ending and its gender code
  // (2, 1, 4). With an ending given, only whether form ends with it (code 0). Forms of two
  // characters or fewer are no inflected forms and leave the code alone.
  int RecognizeInflectedForm(CString form, CString& ending, int& code) override;
  // [positive,comparative|superlative], "ui(...)", quotes and the multiword separators
  // " ::: ", " :: ", " - " and " + ".
  void ParseTargetText(transpart* record) override;
};
