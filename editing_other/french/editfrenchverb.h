#pragma once
// The French verb edit word. It adds the French rules to the generic verb class: the
// reflexive pronoun in front of the lemma ("se " or "s'"), the head of a multi-word verb and
// a leading reflexive pronoun turned into an obligatory reflexive complement, the usage text
// with the verb form from the inflection library, the complement a French translation gets
// for each complement of a source verb, the class and stem of a new verb, and the captions
// of the verb dialogs.
//
// The wrapped word is a CFrenchVerb: m_InflectionClass is the library's class number (0 when
// it has none), m_BeAuxiliary the être flag, m_TargetSide the mode of the library calls,
// set before every call from the side the edit word stands on.

#include "editing/editverb.h"
#include "wordclasses/french/frenchgrammar.h"

class CFFlexSpec;
class CFrenchVerb;

class CEditFrenchVerb : public CEditVerb, public virtual CFrenchGrammar {
 public:
  CEditFrenchVerb(CWord* word, CEditWord* sourceEditWord, int isTarget, int editState);

  CString& GetSyntaxText(CString& out) override;
  CString& GetTransferSyntaxText(CWord* target, CString& out) override;
  int ChooseHead(int headIndex, int isTarget, int headGiven) override;
  int DefaultTargetComplement(int sourceCode, int rolesUsed, CString& notation) override;
  CString& AddReflexiveBefore(CString& lemma) override;
  // The auxiliary and usage dialog (101, translation 104) or, extended, the complement
  // dialog (102, translation 105); German interface only.
  int OpenDialog(CWnd* parent, int isTarget, int uiOffset, int extended) override;
  void SetDefaults(int isTarget) override;

  // which: 0 avoir, 1 être.
  void GetAuxiliaryCaption(int which, CString& out);
  // pattern: 0 the base form; bit 2 a direct object, bit 4 an indirect object.
  void GetUsageCaption(int pattern, CString& out);
  void SetVerbUsage(int usesEtre, int complementMask, int reflexive);

 private:
  CFrenchVerb* Verb() const;
  // One form of the verb from the inflection library; empty when it has none.
  CString VerbForm(CFFlexSpec& spec);
  CString FinishUsageText(CString reflexive, const CString& objects, const CString& indirect,
                          const CString& rest, int headMask);
};
