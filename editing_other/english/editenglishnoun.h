#pragma once
// CEditEnglishNoun and CEditEnglishProperNoun: the edit words of English nouns and proper
// nouns. They add to the generic classes the number of a noun and its plural, the usage
// text and notation of noun complements, the defaults a new noun takes from existing
// entries, and the dialogs that open.
//
// Number kinds of a noun: 0 unset, 1 singular only, 2 plural only, 3 one form for both (the
// plural field then holds the lemma), 4 regular plural, 5 irregular plural (the plural field
// holds it). Lemma forms (MakeLemmaText): 1 the plural as stored or computed, 2 the computed
// plural; only the head part of a multi-word noun takes the plural.

#include <optional>
#include <string>

#include "editing/editnoun.h"
#include "editing_other/english/englishgrammar.h"

class CNoun;

class CEditEnglishNoun : public CEditNoun, public virtual CEnglishGrammar {
 public:
  CEditEnglishNoun(CWord* word, CEditWord* sourceEditWord, int isTarget);

  // --- Operations of the edit word.
  CString& GetSyntaxText(CString& out) override;
  CString& GetTransferSyntaxText(CWord* target, CString& out) override;
  // Bit 2: an "n" object, bit 0x10: a second object that takes a preposition, bit 0x4000:
  // an apposition.
  void SetComplementRoles(int mask) override;
  CString& MakeLemmaText(CString text, int flags, CString& out) override;
  int DefaultTargetComplement(int sourceCode, int rolesUsed, CString& notation) override;
  void AddPlaceholderComplement(CString caseKeyword, CString preposition, int isTarget) override;
  CString& InflectionText(CString& out, int editable, int uiOffset) override;
  // The forms dialog (447) without extended coding, else the complement dialog (461 for a
  // source word, 474 for a translation); 2 after OK, else 3.
  int OpenDialog(CWnd* parent, int isTarget, int uiOffset, int extended) override;
  void CopyAttributes(CWord* word) override;
  void SetDefaults(int isTarget) override;

  // --- Operations of the noun dialogs.
  void GetPluralText(CString& out);
  void GetRegularPluralLemma(CString& out);
  void GetHeadGroupPlural(CString& out);
  void GetSingularLemma(CString& out, int useText);
  // The plural of a multi-word noun typed whole ("tooth brushes") is stored as the part at
  // the head's position ("brushes"); when that part does not exist, the whole text is kept.
  void SetPlural(CString plural, int numberKind, int isTarget);
  void SetForms(CString plural, int numberKind, int complementMask, CString genericTerm,
                int isTarget);
  // Number kind and plural of an existing English noun (pos 1) or proper noun (pos 2) entry;
  // a word that is the plural of a known noun gives kind 2. 1 when found.
  int LookupNoun(CString word, int pos, CString* plural, int* numberKind);
  int LookupNounInDict(CString word, int pos, int dictionary, CString& plural, int& numberKind);
  // The same with the engine's base form of word kept across dictionaries: asked for when
  // first needed (empty when the engine knows none).
  int LookupNounInDict(CString word, int pos, int dictionary, CString& plural, int& numberKind,
                       std::optional<std::string>& baseForm);

 private:
  CNoun* Noun() const;
};

class CEditEnglishProperNoun : public CEditProperNoun, public virtual CEnglishGrammar {
 public:
  CEditEnglishProperNoun(CWord* word, CEditWord* sourceEditWord);

  CString& InflectionText(CString& out, int editable, int uiOffset) override;
  // The number dialog: 530 with the generic term for a source word in extended coding,
  // else 522; 2 after OK, else 3.
  int OpenDialog(CWnd* parent, int isTarget, int uiOffset, int extended) override;
  void SetDefaults(int isTarget) override;  // singular and plural

  // --- Operations of the proper-noun dialog.
  void SetNumber(int numberKind);
  void SetNumberAndSemType(int numberKind, CString genericTerm);
};
