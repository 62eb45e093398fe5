#pragma once
// CGermanVerb: the German verb of the word-class family. A copy takes the other verb's complement
// slots and syntax parts. Its German grammar part holds no data.

#include "lexicon/words/verb.h"
#include "platform/export.h"
#include "wordclasses/german/germangrammar.h"

class WF_EXPORT CGermanVerb : public CVerb, public CGermanGrammar {
 public:
  // Exported; each runs with the library's module state switched in.
  CGermanVerb();
  explicit CGermanVerb(const CGermanVerb* other);  // other: not null

  // New objects of the language, owned by the caller; null when allocation fails.
  CAdjective* CreateAdjective() override;
  CArticle* CreateArticle() override;
  CPreposition* CreatePreposition() override;
  CPronoun* CreatePronoun() override;
  CComplementSlot* CreateComplementSlot() override;
  CSyntaxPart* CreateSyntaxPart() override;
  CConditionDescriber* CreateConditionDescriber() override;

  // A second slot of role 16 reports 32; a reflexive slot (1024) whose values hold code 115
  // reports 2048; 0 outside the slot list.
  int GetSlotCode(int index) override;
  // Owner French: @597 empty, @698 "xf(ts(...))" (with "seinaux" for a verb whose perfect
  // takes "sein"); otherwise @597 the syntax parts and @698 "xf(seinaux)" or empty.
  int FillFeatures(transpart* record) override;
  // "n" stays; "del" becomes "e" when the owner is French.
  CString& GetSyntaxPartsText(CString& out) override;

  // --- Reading the target text back (germanverbparser.cpp).
  void ParseTargetText(const char* text, const char* features, const char* goals) override;
  // Prefixes, segments, inflection mark and base form of a target text, then the features'
  // slots and segments and the target structure. Returns 0.
  int ParseVerbText(const char* text, const char* features);
  // "obj1#" and the accusative object phrase of an "addobj(" argument.
  CString& MakeObjectPhrase(const char* objectText, CString& out);
  void RenderStructureItem(const char* item, CString& phrase, CString& notation);
};
