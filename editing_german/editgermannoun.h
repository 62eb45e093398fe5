#pragma once
// CEditGermanNoun and CEditGermanProperNoun: the edit words of German nouns and proper names.
// They add German grammar to the generic classes: the article, number and plural shown
// beside the headword, the lemma in a requested form, the endings of attributive adjectives
// inside a multi-word headword, the complement phrase, the defaults of a new noun, and the
// form operations of the two noun dialogs.
//
// The four forms are always, in this order: nominative singular, genitive singular,
// nominative plural, dative plural. Form flags of MakeLemmaText: exactly 1 the nominative
// plural, exactly 8 the dative plural; for attributive adjectives bits 1, 2 and 8 mean
// plural and bit 4 the genitive.
//
// Compound code (the noun's m_PluralText): "0" the compound form is the singular, "pl" the
// plural, "en" (adjectival class) the singular + "n"; any other text is an ending code of
// the German ending tables or, when none fits, the compound form itself. Stored with its
// first letter lower-cased, as the plural (m_PluralForm) is.

#include "editing/editnoun.h"
#include "wordclasses/german/germangrammar.h"

class CNoun;
class CProperNoun;

class CEditGermanNoun : public CEditNoun, public virtual CGermanGrammar {
 public:
  CEditGermanNoun(CWord* word, CEditWord* sourceEditWord, int isTarget);

  CString& GetSyntaxText(CString& out) override;
  CString& GetTransferSyntaxText(CWord* target, CString& out) override;
  CString& MakeLemmaText(CString text, int flags, CString& out) override;
  int DefaultTargetComplement(int sourceCode, int rolesUsed, CString& notation) override;
  void AddPlaceholderComplement(CString caseKeyword, CString preposition, int isTarget) override;
  CString& InflectionText(CString& out, int editable, int uiOffset) override;
  int OpenDialog(CWnd* parent, int isTarget, int uiOffset, int extended) override;
  CString& AppendModifier(CString text, int flags, int keep, CString& out) override;
  void CopyAttributes(CWord* word) override;
  void SetDefaults(int isTarget) override;

  // --- Operations of the noun dialogs.
  // Article of the gender: "der", "die", "der u. die", "das"; empty for a plural-only class
  // or another gender.
  CString& GetArticle(CString& out);
  CString& GetNumberText(CString& out, int uiOffset);
  // The forms of the word as stored; answers the gender code the forms were built with.
  int GetForms(CString& nomSg, CString& genSg, CString& nomPl, CString& datPl);
  // The forms of a typed nominative (the class is an input: the grammar gives none back).
  int ComputeForms(CString text, int gender, CString classCode, CString& nomSg, CString& genSg,
                   CString& nomPl, CString& datPl);
  // The class that produces the four forms; empty when none does.
  CString& FindClassForForms(CString nomSg, CString genSg, CString nomPl, CString datPl, int gender,
                             CString& classCode);
  CString& GetCompoundCode(CString classCode, CString nomSg, CString nomPl, CString compound,
                           CString& out);
  CString& GetCompoundForm(CString nomSg, CString nomPl, CString& out);
  void StoreForms(CString headword, int gender, CString classCode, CString compoundCode,
                  CString plural, int isTarget);
  void StoreFormsAndComplements(CString headword, int gender, CString classCode,
                                CString compoundCode, CString plural, int roleMask,
                                CString genericTerm, int isTarget);

  // The class of the wrapped word and the proper-name mark; "" and 0 for a word that is no
  // noun.
  CString ClassCode() const;
  int IsProperNameMarked() const;

 private:
  CNoun* Noun() const;
  // The base text of the forms: the head group, cut to the base form for class "adf".
  CString FormBase();
};

class CEditGermanProperNoun : public CEditProperNoun, public virtual CGermanGrammar {
 public:
  CEditGermanProperNoun(CWord* word, CEditWord* sourceEditWord);

  CString& InflectionText(CString& out, int editable, int uiOffset) override;
  int OpenDialog(CWnd* parent, int isTarget, int uiOffset, int extended) override;
  CString& AppendModifier(CString text, int flags, int keep, CString& out) override;
  void SetDefaults(int isTarget) override;

  // --- Operations of the noun dialog (proper-name mode).
  CString& GetArticle(CString& out);
  int GetForms(CString& nomSg, CString& genSg, CString& nomPl, CString& datPl);
  int ComputeForms(CString text, int gender, CString classCode, CString& nomSg, CString& genSg,
                   CString& nomPl, CString& datPl);
  CString& FindClassForForms(CString nomSg, CString genSg, CString nomPl, CString datPl, int gender,
                             CString& classCode);
  void StoreForms(CString headword, int gender, CString classCode, int isTarget);
  void StoreFormsWithGenericTerm(CString headword, int gender, CString classCode,
                                 CString genericTerm, int isTarget);

 private:
  CProperNoun* Proper() const;
};

// The article of a gender code; empty for codes other than 1, 2, 3 and 4.
CString GermanArticle(int gender);
