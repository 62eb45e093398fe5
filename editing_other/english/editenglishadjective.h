#pragma once
// CEditEnglishAdjective and CEditEnglishAdverb: the edit words of English adjectives and
// adverbs. The adjective adds the usage text of its prepositional complements, the
// complements a translation gets and the comparison forms shown beside the headword; the
// adverb adds only the comparison forms. A comparison form may be stored as ui('form') or
// ui(form); the texts show the form alone.

#include "editing/editadjective.h"
#include "editing_other/english/englishgrammar.h"

class CEditEnglishAdjective : public CEditAdjective, public virtual CEnglishGrammar {
 public:
  CEditEnglishAdjective(CWord* word, CEditWord* sourceEditWord, int isTarget);

  CString& GetSyntaxText(CString& out) override;
  CString& GetTransferSyntaxText(CWord* target, CString& out) override;
  int DefaultTargetComplement(int sourceCode, int rolesUsed, CString& notation) override;
  void AddPlaceholderComplement(CString caseKeyword, CString preposition, int isTarget) override;
  // 3 ("unchanged") without extended coding; else the adjective dialog (463 for a source
  // word, 476 for a translation), 2 after OK, else 3.
  int OpenDialog(CWnd* parent, int isTarget, int uiOffset, int extended) override;
  void CopyAttributes(CWord* word) override;
  // " (comparative, superlative) ", "-" for a form not stored; empty when neither is.
  CString& InflectionText(CString& out) override;
};

class CEditEnglishAdverb : public CEditAdverb, public virtual CEnglishGrammar {
 public:
  CEditEnglishAdverb(CWord* word, CEditWord* sourceEditWord);

  // " (comparative, superlative)", "-" for a form not stored; empty when neither is.
  CString& InflectionText(CString& out) override;
};

// The form a stored comparison form shows: ui('form') and ui(form) give form; a text too
// short to hold the wrapper is shown as it is.
CString ShownComparisonForm(const CString& stored);
