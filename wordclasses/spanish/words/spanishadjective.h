#pragma once
// CSpanishAdjective: the Spanish adjective of the word-class family. A copy takes the generic
// members only, not the complement frame.

#include "lexicon/words/adjective.h"
#include "platform/export.h"

class WF_EXPORT CSpanishAdjective : public CAdjective {
 public:
  // Exported; each runs with the library's module state switched in.
  CSpanishAdjective();
  explicit CSpanishAdjective(const CSpanishAdjective* other);  // other: not null

  // New objects of the language, owned by the caller; null when allocation fails.
  CAdjective* CreateAdjective() override;
  CArticle* CreateArticle() override;
  CPreposition* CreatePreposition() override;
  CPronoun* CreatePronoun() override;
  CComplementSlot* CreateComplementSlot() override;
  CSyntaxPart* CreateSyntaxPart() override;
  CConditionDescriber* CreateConditionDescriber() override;

  // @597 empty; @698 the syntax parts as "xf(ts(...) )", or with "prepose_pcs" for an
  // adjective that stands before its noun.
  int FillFeatures(transpart* record) override;
  int IsPreposed() override { return m_Preposed; }
  void SetPreposed(int flag) override { m_Preposed = flag; }

  // True when a form of the word's base-form candidates has an adjective entry in the
  // dictionaries the language pair allows; ending and code are left alone.
  int RecognizeInflectedForm(CString form, CString& ending, int& code) override;
  // Base form, feminine list, wrappers, multiword separators " ::: " and " :: ", and the
  // prepose flag from the transfer features.
  void ParseTargetText(transpart* record) override;
  // Attached parts tagged "f" and "msg".
  void ParseAttachedPart(sourcepart* record) override;
  // The inflection class from the main part's @905: m, m0, mx, mf and mfsgpl (no "reg").
  void ParseInflectionClass(sourcepart* record) override;
  void FillInflectionClass(sourcepart* record) override;
  // The "msg" and "f" parts of the masculine and feminine forms (null when empty).
  void MakeFormParts(int dictionary, sourcepart* main, sourcepart*& first,
                     sourcepart*& second) override;
  // A Spanish adjective is stored without acute accents.
  void NormalizeSourceText(char* text, int width) override;

  // The candidate of form for stage and the stage to ask next (0 gives form itself); an
  // empty candidate ends the list.
  static int NextBaseFormCandidate(CString form, int stage, CString& candidate);
  // TRUE when a candidate of form (buffer of 1024 bytes, back to its text on return) has an
  // entry with an adjective sense in dictionary; handle is not read.
  static int FindExistingAdjective(char* form, long handle, int dictionary, int pair);
  // The search over the dictionaries the language pair allows (buffer of 1024 bytes).
  static int LookupBaseForm(char* form);

  // Not copied: a copy starts with them empty and not preposed.
  CString m_MasculineForm;
  CString m_FeminineForm;
  int m_Preposed = 0;
};
