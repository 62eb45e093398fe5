#pragma once
// CEditEnglishVerb: the edit word of an English verb. It adds to the generic verb edit
// class the English verb rules: prefixes and particle, regular or irregular conjugation with
// the stored past tense and past participle, the reflexive "oneself", the usage text of the
// complements, the complements a translation gets, the defaults of a new verb and the forms
// shown beside the headword.
//
// Lemma forms (MakeLemmaText): 1 past participle, 2 past tense, 4 the prefixes before the
// past of the base, 8 the past of the whole verb; any other form is the text after the
// prefixes. The particle follows every form.

#include "editing/editverb.h"
#include "editing_other/english/englishgrammar.h"

class CVerb;

class CEditEnglishVerb : public CEditVerb, public virtual CEnglishGrammar {
 public:
  CEditEnglishVerb(CWord* word, CEditWord* sourceEditWord, int isTarget, int editState);

  // --- Operations of the edit word.
  CString& GetSyntaxText(CString& out) override;
  CString& GetTransferSyntaxText(CWord* target, CString& out) override;
  CString& MakeLemmaText(CString text, int flags, CString& out) override;
  int ChooseHead(int headIndex, int isTarget, int headGiven) override;
  int DefaultTargetComplement(int sourceCode, int rolesUsed, CString& notation) override;
  void AddPlaceholderComplement(CString caseKeyword, CString preposition, int isTarget) override;
  CString& AddReflexiveBefore(CString& lemma) override;
  void PrepareForStore() override;
  // The usage dialog (439 source, 484 translation) without extended coding, else the
  // complement dialog (459, 472); 2 after OK, else 3.
  int OpenDialog(CWnd* parent, int isTarget, int uiOffset, int extended) override;
  void CopyAttributes(CWord* word) override;
  void SetDefaults(int isTarget) override;
  void InflectionTexts(int flags, CString& main, CString& before, CString& lead) override;

  // --- Operations of the verb dialogs.
  // pattern: complement mask (1 subject, 2 direct object, 4 indirect object).
  void GetUsageExample(int pattern, CString& out);
  void SplitPrefixes(CString& prefix1, CString& prefix2, CString& base);
  void SetUsage(CString prefix1, CString prefix2, CString base, int complementMask,
                int reflexiveKind);
  // SetUsage without rebuilding the complements: a translation keeps its items and the
  // links of its syntax parts to them.
  void SetPrefixesAndBase(CString prefix1, CString prefix2, CString base, int reflexiveKind);
  // The first two stored prefixes (empty when there is none).
  void GetStoredPrefixes(CString& prefix1, CString& prefix2);
  // The irregular past tense of verb, else its regular past.
  void GetPastForm(CString verb, CString& out);

  // --- The English verb rules (englishverbrules.cpp).
  CString& GetRegularPast(CString verb, CString& out);
  int IsUnchangedVerb(CString verb);  // only adds "ed" (offer -> offered)
  int IsDoublingVerb(CString verb);   // doubles its last letter (equip -> equipped)
  // 1 when verb is in the irregular table (case-sensitive); both forms are emptied first.
  int LookupIrregularVerb(CString verb, CString& past, CString& participle);
  void GetIrregularPast(CString verb, CString& out);
  // Splits up to two prefixes off a verb when the rest is a known verb (overcome -> over +
  // come). Returns base.
  CString& SplitVerbPrefixes(CString verb, CString& base, CString& prefix1, CString& prefix2);
  // Non-zero when an English verb entry of word exists in the dictionaries of the pair.
  int HasVerbEntry(CString word);
  int HasVerbEntryInDict(CString word, int dictionary);

 private:
  CVerb* Verb() const;
  CString JoinedPrefixes() const;
  void PrefixesAndBase(CString& p1, CString& p2, CString& base);
};
