#pragma once
// CEditGermanAdjective and CEditGermanAdverb: the edit words of German adjectives and
// adverbs. The adjective writes its complement phrase (stolz auf etwas, jemandem dankbar),
// picks German complements for a translation, turns headword placeholders into complements,
// shows the comparison forms and opens the adjective dialog (extended coding only). The
// adverb only shows its comparison forms.

#include "editing/editadjective.h"
#include "wordclasses/german/germangrammar.h"

class CEditGermanAdjective : public CEditAdjective, public virtual CGermanGrammar {
 public:
  CEditGermanAdjective(CWord* word, CEditWord* sourceEditWord, int isTarget);

  CString& GetSyntaxText(CString& out) override;
  CString& GetTransferSyntaxText(CWord* target, CString& out) override;
  // "jen" stands for the three forms "jener/jene/jenes".
  CString& MakeLemmaText(CString text, int flags, CString& out) override;
  int DefaultTargetComplement(int sourceCode, int rolesUsed, CString& notation) override;
  void AddPlaceholderComplement(CString caseKeyword, CString preposition, int isTarget) override;
  int OpenDialog(CWnd* parent, int isTarget, int uiOffset, int extended) override;
  void CopyAttributes(CWord* word) override;
  // " (comparative, superlative) "; empty when neither form is stored.
  CString& InflectionText(CString& out) override;
};

class CEditGermanAdverb : public CEditAdverb, public virtual CGermanGrammar {
 public:
  CEditGermanAdverb(CWord* word, CEditWord* sourceEditWord);

  // " (comparative, superlative)"; empty when neither form is stored.
  CString& InflectionText(CString& out) override;
};

// The comparison text of a German adjective (closing ") ") or adverb (closing ")"): a form
// that is empty or equal to the base form shows "-"; a form in "ui(" notation shows the
// form inside; a superlative not beginning with "am " shows as "am " + form + "en". Empty
// when neither form is stored.
CString GermanComparisonText(const CString& baseForm, const CString& comparative,
                             const CString& superlative, const char* closing);
