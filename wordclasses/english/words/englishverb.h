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

  // @557: each prefix with "+", then "wk" for a weak verb.
  void FillInflection(sourcepart* record) override;
  // An attached record of an irregular form: code "ven" (past participle), "ved" (past
  // tense) or "veden" (both) with the form in @4. Any attached record marks the class 2.
  void ParseAttachedPart(sourcepart* record) override;
  // The prefixes of @557 ("over+", "under+over+wk") into m_Prefixes, in order; the base form
  // loses them when it starts with them joined, as the store joined them.
  void ParsePrefixes(sourcepart* record) override;
  // Clears the auxiliary mark; with @905 empty the class is 3 (weak, "wk" in @557) or 0;
  // otherwise 2, and the codes "infven" and "infveden" take the irregular forms from @4.
  void ParseInflection(sourcepart* record) override;
  // "'pre'+" per prefix, "'base'", then " ::: '...'" with the segments after the head, or
  // " ::: 'particle'" for a verb without segments. A reflexive verb gets no marker: its
  // reflexive travels in the transfer features. -1 (record unchanged) when it does not fit.
  int FillTargetText(transpart* record, const char* sourceFrame) override;
  // Moves the particle slot out of the frame into m_Particle.
  void TakeParticleSlot() override;

  // --- Reading the target text back (englishverbparser.cpp).
  void ParseTargetText(const char* text, const char* features, const char* goals) override;
};
