#pragma once
// The generic nouns and proper nouns. The language classes supply the inflection and the
// target texts through the virtual operations after the word object's own.

#include "lexicon/words/word.h"

class CNoun : public CWord {
 public:
  CNoun() = default;
  explicit CNoun(const CNoun* other);

  int FillSourceParts(CPtrArray& records, int dictionary) override;
  void FillSource(const CPtrArray& records, int dictionary) override;
  int FillTransferPart(transpart* record, long sourcePartNumber, const char* sourceFrame,
                       int dictionary, int sourceLanguage) override;
  void FillTransfer(transpart* record, int dictionary) override;
  int get_pos() override { return 1; }
  CString& GetPosTag(CString& out) override;
  int IsProperName() override { return m_ProperStorage; }

  virtual sourcepart* MakePluralPart(int dictionary, sourcepart* main);  // null here
  virtual void FillInflection(sourcepart* record);                       // @557 empty
  virtual void FillNumber(sourcepart* record);                           // @905 empty
  virtual void ParseInflection(const char* inflection, const char* kind);
  virtual void ParseAttachedPart(sourcepart* record);
  virtual void ParseTargetText(transpart* record);
  // 0, or -1 when the text does not fit @4 (the field is then left as it was).
  virtual int FillTargetText(transpart* record);
  virtual void FillTargetNumber(transpart* record);  // "sg" 1, "pl" 2, else empty

  int m_ProperStorage = 0;
  int m_Gender = 0;
  int m_Number = 0;
  CString m_InflectionClass;
  CString m_PluralText;
  CString m_PluralForm;
};

class CProperNoun : public CWord {
 public:
  CProperNoun() = default;
  explicit CProperNoun(const CProperNoun* other);

  int FillSourceParts(CPtrArray& records, int dictionary) override;
  void FillSource(const CPtrArray& records, int dictionary) override;
  int FillTransferPart(transpart* record, long sourcePartNumber, const char* sourceFrame,
                       int dictionary, int sourceLanguage) override;
  void FillTransfer(transpart* record, int dictionary) override;
  int get_pos() override { return 2; }
  CString& GetPosTag(CString& out) override;

  virtual void FillTargetNumber(transpart* record);
  virtual void FillNaturalGender(sourcepart* record);  // @301 empty
  virtual void FillInflection(sourcepart* record);     // @557 and @905 empty
  virtual void ParseInflection(const char* inflection, const char* kind, const char* features);
  virtual void ParseTargetText(transpart* record);
  // The quoted segments; 0, or -1 when the text does not fit @4.
  virtual int FillTargetText(transpart* record);

  int m_Gender = 0;
  int m_Number = 0;
  CString m_InflectionClass;
  CString m_PluralForm;
};
