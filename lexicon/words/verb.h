#pragma once
// The generic verb: prefixes, particle, reflexive and auxiliary marks and the verb's
// conversions. The language classes fill in the inflection and target texts.

#include "lexicon/words/word.h"

class CVerb : public CWord {
 public:
  CVerb() = default;
  explicit CVerb(const CVerb* other);
  ~CVerb() override;

  int FillSourceParts(CPtrArray& records, int dictionary) override;
  void FillSource(const CPtrArray& records, int dictionary) override;
  int FillTransferPart(transpart* record, long sourcePartNumber, const char* sourceFrame,
                       int dictionary, int sourceLanguage) override;
  void FillTransfer(transpart* record, int dictionary) override;
  int get_pos() override { return 3; }
  CString& GetPosTag(CString& out) override;
  void SetBeAuxiliary(int flag) override { m_BeAuxiliary = flag; }

  virtual void FillVerbFeatures(sourcepart* record);  // @301 empty
  virtual void FillInflection(sourcepart* record);    // @557 empty
  virtual void ParseAttachedPart(sourcepart* record);
  virtual void ParsePrefixes(sourcepart* record);
  virtual void ParseInflection(sourcepart* record);
  virtual void ParseTargetText(const char* text, const char* features, const char* goals);
  // The verb's target text; 0, or -1 when it does not fit @4.
  virtual int FillTargetText(transpart* record, const char* sourceFrame);
  virtual void TakeParticleSlot();

  void DeleteAllSepPrefs();
  void DeleteAllPrefs();
  int InsertMultiwordPart(int headPresent, const char* text, int flags, CString head, int position);
  void UpdateHeadPart();

  CCollection m_SepPrefixes;  // CStringElement
  CCollection m_Prefixes;     // CStringElement
  CString m_Particle;
  int m_Reflexive = 0;
  int m_BeAuxiliary = 0;
  int m_InflectionClass = 0;
  CString m_PastParticiple;
  CString m_PastTense;
  CString m_PcPreposition;
  int m_VerbFlags = 0;
};
