#pragma once
// The French adjective and adverb edit words. The adjective keeps its three forms compactly:
// an inflection type derived from masculine, feminine and masculine plural, an alternative
// masculine only when it differs from the base form, and a feminine only when it differs
// from the default feminine of the inflection library. It also shows whether the adjective
// stands before the noun, and builds the usage text and the complement of a translation.
// The adverb adds nothing to the generic adverb.
//
// Fields of the wrapped CFrenchAdjective: m_FormClass the inflection type (0 regular, 1 "s"
// with an irregular feminine, 2 plural = masculine, 4 plural in "x", 5 one form for both
// genders, 6 invariable, 7 "-al" with "-als"), m_MasculineForm, m_FeminineForm, m_Preposed.

#include "editing/editadjective.h"
#include "wordclasses/french/frenchgrammar.h"

class CFrenchAdjective;

class CEditFrenchAdjective : public CEditAdjective, public virtual CFrenchGrammar {
 public:
  CEditFrenchAdjective(CWord* word, CEditWord* sourceEditWord, int isTarget);

  CString& GetSyntaxText(CString& out) override;
  CString& GetTransferSyntaxText(CWord* target, CString& out) override;
  int DefaultTargetComplement(int sourceCode, int rolesUsed, CString& notation) override;
  // Strings 458 (before the noun, translation), 459 (may stand before it, source word) and
  // 460 (after the noun, editable view only).
  CString& ExtraSyntaxText(CString& out, int isTarget, int editable, int uiOffset) override;
  // The forms dialog (551, under either interface) or, extended, the complement dialog
  // (106, translation 890; German interface only); 2 after OK, else 3.
  int OpenDialog(CWnd* parent, int isTarget, int uiOffset, int extended) override;
  CString& InflectionText(CString& out) override;

  int GetPosition();
  void GetForms(CString& masculine, CString& feminine, CString& masculinePlural);
  void SetForms(CString masculine, CString feminine, CString masculinePlural, int position);
  static int DeriveInflectionType(CString masculine, CString feminine, CString masculinePlural);

 private:
  CFrenchAdjective* Adjective() const;
};

class CEditFrenchAdverb : public CEditAdverb, public virtual CFrenchGrammar {
 public:
  CEditFrenchAdverb(CWord* word, CEditWord* sourceEditWord);
};
