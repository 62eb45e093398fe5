#pragma once
// CSpanishVerb: the Spanish verb of the word-class family. A copy takes the other verb's complement
// slots and syntax parts. Its own members are not copied: a copy starts with them as a new verb has
// them.

#include "lexicon/words/verb.h"
#include "platform/export.h"

class WF_EXPORT CSpanishVerb : public CVerb {
 public:
  // Exported; each runs with the library's module state switched in.
  CSpanishVerb();
  explicit CSpanishVerb(const CSpanishVerb* other);  // other: not null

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

  // @301: "se" for a reflexive verb or one whose perfect takes the "be" auxiliary, else empty.
  void FillVerbFeatures(sourcepart* record) override;
  // @557 the inflection text as it stands, @166 the lemma; the key @4 loses its acute accents.
  void FillInflection(sourcepart* record) override;
  // The inflection text from @557; with @557 empty, the class from the inflection library
  // (0 when it does not know the verb). Reading source parts sets m_TargetSide to 0. The
  // record is only read.
  void ParseInflection(sourcepart* record) override;
  // As the French verb: "se :: " (unless the frame names the reflexive), "'base'", then
  // " ::: '...'" with the segments after the head. -1 (record unchanged) when it does not fit.
  int FillTargetText(transpart* record, const char* sourceFrame) override;

  // The mode of the inflection-library calls: 1 after the verb was read from a target text,
  // 0 after it was read from its source parts. Not copied.
  int m_TargetSide = 0;
  // The inflection bracket ("a", "e", "i": the endings -ar, -er, -ir), kept as written. Not
  // copied.
  CString m_InflectionText;

  // --- Reading the target text back (spanishverbparser.cpp).
  void ParseTargetText(const char* text, const char* features, const char* goals) override;
  void RenderStructureItem(const char* item, CString& phrase, CString& notation);
};
