#pragma once
// CEditGermanVerb: the edit word of German verbs. It keeps the verb as a stem with two prefix
// lists (separable and attached), decides strong or weak inflection and the perfect auxiliary,
// renders the German lemma decorations, the conjugation text and the complement examples,
// proposes German complements for a translation and gives the verb dialogs the operations
// with which they build their captions and write the user's choices back.
//
// Word-form variant of the dialogs: 1 separable (the prefix moves behind the verb, "ge"
// between prefix and stem), 2 prefix attached without "ge", 3 prefix attached with "ge" in
// front of the whole verb. The weak flag that goes with a variant forces weak inflection.
// Role masks: 1 subject, 2 accusative, 4 dative, 8 genitive, 0x10/0x20 first/second
// prepositional complement, 0x400 accusative and 0x800 dative reflexive pronoun.

#include "editing/editverb.h"
#include "wordclasses/german/germangrammar.h"

class CVerb;

class CEditGermanVerb : public CEditVerb, public virtual CGermanGrammar {
 public:
  // A loaded source verb (isTarget 0, editState not new) is normalised: a recognised attached
  // prefix moves into the prefix list, the inflection class is decided, separately written
  // prefixes are marked.
  CEditGermanVerb(CWord* word, CEditWord* sourceEditWord, int isTarget, int editState);

  CString& GetSyntaxText(CString& out) override;
  CString& GetTransferSyntaxText(CWord* target, CString& out) override;
  CString& MakeLemmaText(CString text, int flags, CString& out) override;
  int ChooseHead(int headIndex, int isTarget, int headGiven) override;
  int DefaultTargetComplement(int sourceCode, int rolesUsed, CString& notation) override;
  void AddPlaceholderComplement(CString caseKeyword, CString preposition, int isTarget) override;
  CString& AddReflexiveBefore(CString& lemma) override;
  CString& AddReflexiveAfter(CString& lemma) override;
  CString& AddLemmaSuffix(CString& lemma) override;
  void PrepareForStore() override;
  int OpenDialog(CWnd* parent, int isTarget, int uiOffset, int extended) override;
  CString& AppendMarkedSegment(int index, CString text, CString& out) override;
  void CopyAttributes(CWord* word) override;
  void SetDefaults(int isTarget) override;
  void InflectionTexts(int flags, CString& main, CString& before, CString& lead) override;

  // --- Operations of the verb dialogs.
  // The first two separable prefixes, the first attached prefix and the base form, as stored.
  void GetPrefixTexts(CString& sep1, CString& sep2, CString& prefix, CString& stem);
  // The verb's full infinitive split into its parts; a separately written part comes first.
  void AnalyseFullVerb(CString& sep1, CString& sep2, CString& prefix, CString& stem);
  // Writes a word-form choice, the auxiliary and the complement roles; a variant other than
  // 1, 2 and 3 writes nothing.
  void ApplyVerbForms(int variant, CString sep1, CString sep2, CString prefix, CString stem,
                      int sein, int roleMask, int weak, int reflexive);
  // The forms part of ApplyVerbForms: prefixes and base form by the variant (sep1 and
  // prefix come back as written); 0 and nothing written for a variant other than 1 to 3.
  int WriteWordForms(int variant, CString& sep1, CString sep2, CString& prefix, CString stem);
  // Weak (3), or strong (2) when the flag is 0 and the strong-verb table knows the verb.
  void DecideInflectionClass(const CString& sep1, const CString& prefix, int weak);
  CString& GetFormCaption(int variant, CString sep1, CString sep2, CString prefix, int noAccusative,
                          int weak, CString& out);
  CString& GetAuxiliaryCaption(int sein, CString& out);
  CString& GetUsageText(int pattern, CString& out);

  // --- Internal operations, public for the dialogs' tests.
  CString& GetParticipleText(CString& out);
  // The past participle of the verb with this stem: by the weak rules when weak is set, else
  // from the strong table first; 1 when out is not empty.
  int Participle(CString& out, const CString& stem, const CString& separable, const CString& prefix,
                 int noAccusative, int weak);
  CString& GetPreteriteText(CString& out);
  CString& BuildAuxiliaryCaption(int sein, CString& out);
  CString& BuildUsageText(int pattern, CString& out);
  // The parts of a new verb: those of a known entry, else the grammar's split with the
  // parts put back that make no known verb.
  void AnalyseNewVerb(const CString& infinitive, CString& sep1, CString& sep2, CString& prefix,
                      CString& stem);
  // Whether the infinitive is a verb of the dictionaries searched; its parts as stored.
  int LookupBaseVerb(const CString& infinitive, CString& sep1, CString& sep2, CString& prefix,
                     CString& stem);
  int LookupVerbEntry(int pair, int dictionary, const CString& infinitive, CString& sep1,
                      CString& sep2, CString& prefix, CString& stem);

  // The German verb whose edit word this is; null for any other word.
  CVerb* Verb() const;
  int HasLassen() const;

 private:
  void Normalise();
  void DecideStoredTargetClass();
  CString Infinitive(const CString& stem);
  // The verb as the complement examples end: " " + the segment text the flags ask for,
  // the prefixes and the infinitive, and " lassen" where the verb takes it.
  CString ExampleVerbText(int segmentFlags);
  int NoAccusative();
};
