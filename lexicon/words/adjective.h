#pragma once
// The generic adjective and adverb: position, form class and compared forms, and their
// conversions. The language classes fill in the inflection and the French forms.

#include "lexicon/words/word.h"

class CAdjective : public CWord {
 public:
  CAdjective() = default;
  explicit CAdjective(const CAdjective* other);

  int FillSourceParts(CPtrArray& records, int dictionary) override;
  void FillSource(const CPtrArray& records, int dictionary) override;
  int FillTransferPart(transpart* record, long sourcePartNumber, const char* sourceFrame,
                       int dictionary, int sourceLanguage) override;
  void FillTransfer(transpart* record, int dictionary) override;
  int get_pos() override { return 4; }
  CString& GetPosTag(CString& out) override;
  // @597 the syntax parts, @698 "xf(postpose)" for a postposed adjective.
  int FillFeatures(transpart* record) override;

  // 1 when form is an inflected form the language recognises; the language may give back the
  // ending to cut off and its gender code. 0 here.
  virtual int RecognizeInflectedForm(CString form, CString& ending, int& code);
  virtual void ParseTargetText(transpart* record);
  virtual void ParseAttachedPart(sourcepart* record);
  virtual void ParseInflectionClass(sourcepart* record);  // form class 0
  virtual void MakeFormParts(int dictionary, sourcepart* main, sourcepart*& first,
                             sourcepart*& second);       // none here
  virtual void FillInflectionClass(sourcepart* record);  // @905 empty
  virtual void NormalizeSourceText(char* text, int width);
  // The French adjective's prepose flag and feminine form; nothing here.
  virtual int IsPreposed() { return 0; }
  virtual void SetPreposed(int) {}
  virtual void AddFeminineForm(CString&) {}

  int m_Postposed = 0;
  int m_FormClass = 0;
  CString m_Comparative;
  CString m_Superlative;
};

class CAdverb : public CWord {
 public:
  CAdverb() = default;
  explicit CAdverb(const CAdverb* other);

  int FillSourceParts(CPtrArray& records, int dictionary) override;
  void FillSource(const CPtrArray& records, int dictionary) override;
  int FillTransferPart(transpart* record, long sourcePartNumber, const char* sourceFrame,
                       int dictionary, int sourceLanguage) override;
  void FillTransfer(transpart* record, int dictionary) override;
  int get_pos() override { return 5; }
  CString& GetPosTag(CString& out) override;

  virtual void ParseTargetText(transpart* record);

  int m_Postposed = 0;
  CString m_Comparative;
  CString m_Superlative;
};
