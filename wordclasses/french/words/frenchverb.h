#pragma once
// CFrenchVerb: the French verb of the word-class family. A copy takes the other verb's complement
// slots and syntax parts. Its own members are not copied: a copy starts with them as a new verb has
// them.

#include "lexicon/words/verb.h"
#include "platform/export.h"

class WF_EXPORT CFrenchVerb : public CVerb {
 public:
  // Exported; each runs with the library's module state switched in.
  CFrenchVerb();
  explicit CFrenchVerb(const CFrenchVerb* other);  // other: not null

  // New objects of the language, owned by the caller; null when allocation fails.
  CAdjective* CreateAdjective() override;
  CArticle* CreateArticle() override;
  CPreposition* CreatePreposition() override;
  CPronoun* CreatePronoun() override;
  CComplementSlot* CreateComplementSlot() override;
  CSyntaxPart* CreateSyntaxPart() override;
  CConditionDescriber* CreateConditionDescriber() override;

  // The frame joined from the slot notations, "rflx1(a)" written "rflx1".
  int FillFrame(sourcepart* record) override;
  // @597 empty; @698 the syntax parts as "xf(ts(...))", with "etre_verb" for a verb whose
  // perfect takes the "be" auxiliary.
  int FillFeatures(transpart* record) override;
  // "del" becomes "e"; "n" stays.
  CString& GetSyntaxPartsText(CString& out) override;

  // @301: "se" for a reflexive verb or one whose perfect takes "être", else empty.
  void FillVerbFeatures(sourcepart* record) override;
  // @557: the inflection class in decimal ("0" too).
  void FillInflection(sourcepart* record) override;
  // The class from @557 (its leading digits); with @557 empty, from the inflection library
  // (0 when it does not know the verb). Reading source parts sets m_TargetSide to 0.
  void ParseInflection(sourcepart* record) override;
  // "se :: " (unless the frame names the reflexive), "'base'", then " ::: '...'" with the
  // segments after the head. -1 (record unchanged) when the text does not fit @4.
  int FillTargetText(transpart* record, const char* sourceFrame) override;

  // The mode of the inflection-library calls: 1 after the verb was read from a target text,
  // 0 after it was read from its source parts. Not copied.
  int m_TargetSide = 0;

  // --- Reading the target text back (frenchverbparser.cpp).
  void ParseTargetText(const char* text, const char* features, const char* goals) override;
  void RenderStructureItem(const char* item, CString& phrase, CString& notation);
  // "de le", "à les", "la " ... contracted at their first occurrence; true when a pattern
  // was found.
  bool ContractArticles(CString& phrase);
};
