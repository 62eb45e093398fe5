#pragma once
// CGermanVerb: the German verb of the word-class family. A copy takes the other verb's complement
// slots and syntax parts. Its German grammar part holds no data.
//
// Source record: @301 "se" for a verb whose perfect takes "sein"; @557 the bracket of separable
// prefixes ("ab:"), inseparable prefixes ("be+") and the weak mark ("wk"). The separable particle
// of a source verb lives in its complement frame and moves into m_SepPrefixes when it is read.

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

  // @301: "se" when the perfect takes "sein", else empty.
  void FillVerbFeatures(sourcepart* record) override;
  // @557: each separable prefix lower-cased with ":", each prefix with "+", then "wk" for a weak
  // verb. A lone separable prefix with trailing blanks is written without them and marks @301
  // "sepnosep"; an entry with an inner blank is left out.
  void FillInflection(sourcepart* record) override;
  // Reads the first inseparable prefix of @557 ("ab:be+", "'be'+") into m_Prefixes and cuts it
  // off the front of a longer base form that begins with it.
  void ParsePrefixes(sourcepart* record) override;
  // The "sein" perfect from @301 ("se", "se&..."); the class: 2 irregular forms stored (@905),
  // 3 weak, else 0.
  void ParseInflection(sourcepart* record) override;
  // "sich :: " (unless the frame names the reflexive), "'sep':" with the separable prefixes
  // last to first, "'pre'+" per prefix, "'base'" or "wk('base')", then " // '...'" with the
  // segments other than the head. -1 (record unchanged) when the text does not fit @4.
  int FillTargetText(transpart* record, const char* sourceFrame) override;
  // Moves the separable-particle slot out of the frame into m_SepPrefixes, remembering its
  // index in m_ParticleSlotIndex.
  void TakeParticleSlot() override;

  // --- Reading the target text back (germanverbparser.cpp).
  void ParseTargetText(const char* text, const char* features, const char* goals) override;
  // Prefixes, segments, inflection mark and base form of a target text, then the features'
  // slots and segments and the target structure. Returns 0.
  int ParseVerbText(const char* text, const char* features);
  // "obj1#" and the accusative object phrase of an "addobj(" argument.
  CString& MakeObjectPhrase(const char* objectText, CString& out);
  void RenderStructureItem(const char* item, CString& phrase, CString& notation);
};
