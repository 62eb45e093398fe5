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

  // Not copied: a copy starts with them empty and not preposed.
  CString m_MasculineForm;
  CString m_FeminineForm;
  int m_Preposed = 0;
};
