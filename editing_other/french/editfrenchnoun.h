#pragma once
// The French noun and proper-noun edit words. They add the French rules to the generic noun
// classes: gender and number shown as article and plural, the forms through the inflection
// library (common nouns) or by rules (proper nouns), the parts of a multi-word noun that
// agree with its head, the usage text and the complement a translation gets, the gender and
// class a new noun gets. The noun dialogs read the noun through the non-virtual operations
// and store the typed forms through the forms operations (frenchnounforms.cpp).
//
// Fields of the wrapped word (CNoun / CProperNoun): m_Gender 0 unset, 1 masculine,
// 2 feminine, 3 both; m_Number 0 unset, 1 singular only, 2 plural only, 3 one form for both,
// 4 regular, 5 irregular plural given; m_InflectionClass "", "al", "x", "lx", "adf", "irreg"
// or a class of the inflection library; m_PluralForm the irregular plural.
//
// Forms (the flags of MakeLemmaText): 0 singular, 1 plural with the stored class, 2 plural
// with the library's default class, 16 feminine singular.

#include "editing/editnoun.h"
#include "wordclasses/french/frenchgrammar.h"

class CNoun;
class CProperNoun;

class CEditFrenchNoun : public CEditNoun, public virtual CFrenchGrammar {
 public:
  CEditFrenchNoun(CWord* word, CEditWord* sourceEditWord, int isTarget);

  CString& GetSyntaxText(CString& out) override;
  CString& GetTransferSyntaxText(CWord* target, CString& out) override;
  CString& MakeLemmaText(CString text, int flags, CString& out) override;
  int ChooseHead(int headIndex, int isTarget, int headGiven) override;
  int DefaultTargetComplement(int sourceCode, int rolesUsed, CString& notation) override;
  CString& InflectionText(CString& out, int editable, int uiOffset) override;
  // The forms dialog (550; 555 for a proper name's source word in extended coding) or,
  // extended, the complement dialog (553, translation 552); German interface only.
  int OpenDialog(CWnd* parent, int isTarget, int uiOffset, int extended) override;
  CString& AppendModifier(CString text, int flags, int ignored, CString& out) override;
  void CopyAttributes(CWord* word) override;
  void SetDefaults(int isTarget) override;

  int GetGender();
  CString& GetSingularLemma(CString& out, int useText);
  // The irregular plural; empty for a singular-only noun; else the plural lemma.
  CString& GetPluralForm(CString& out);

  // --- The typed forms of the dialogs (frenchnounforms.cpp).
  void SetNounForms(int gender, CString masculine, CString feminine, CString plural,
                    int translationFlag);
  void SetNounFormsAndFrame(int gender, CString masculine, CString feminine, CString plural,
                            int complementMask, CString genericTerm, int translationFlag);
  void DeriveInflectionClass(CString hm, CString hf, CString hp, CString plural);

 private:
  CNoun* Noun() const;
  void MarkAgreeingParts(int gender, const CString& masculine, const CString& feminine,
                         const CString& plural, int translationFlag, CString& hp);
  // Whether the typed forms are those the noun with a plural of its own already has.
  bool KeepsStoredPlural(const CString& masculine, const CString& feminine, const CString& plural,
                         int translationFlag);
};

class CEditFrenchProperNoun : public CEditProperNoun, public virtual CFrenchGrammar {
 public:
  CEditFrenchProperNoun(CWord* word, CEditWord* sourceEditWord);

  CString& MakeLemmaText(CString text, int flags, CString& out) override;
  int ChooseHead(int headIndex, int isTarget, int headGiven) override;
  CString& InflectionText(CString& out, int editable, int uiOffset) override;
  // The forms dialog: 555 with the generic term for a source word in extended coding, else
  // 550; German interface only.
  int OpenDialog(CWnd* parent, int isTarget, int uiOffset, int extended) override;
  void SetDefaults(int isTarget) override;

  int GetGender();

  // --- The typed forms of the dialogs (frenchnounforms.cpp).
  void SetNounForms(int gender, CString masculine, CString feminine, CString plural,
                    int translationFlag);
  void SetNounFormsAndGenericTerm(int gender, CString masculine, CString feminine, CString plural,
                                  CString genericTerm, int translationFlag);
  void DeriveInflectionClass(CString hm, CString hf, CString hp, CString plural);

 private:
  CProperNoun* ProperNoun() const;
};
