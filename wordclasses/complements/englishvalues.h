/*
 * Declares the English variants of the language-neutral value classes. The two lists act as
 * factories: their overrides decide that a value made from a code and text, or from a notation, is
 * of the English class.
 */
#pragma once
// The English complement values: filler value, complement-type value and their lists.

#include "lexicon/complements/partvalue.h"
#include "lexicon/complements/partvaluelist.h"

class CEnglishPartTypeValue : public CPartTypeValue {
 public:
  CEnglishPartTypeValue() = default;
  CEnglishPartTypeValue(int code, const CString& text) : CPartTypeValue(code, text) {}
  // Starts from the default value, which a null keyword leaves as it is. The virtual call runs
  // this class's own ParseKeyword, since no further derived part exists during construction.
  explicit CEnglishPartTypeValue(const char* keyword) { ParseKeyword(keyword); }

  CString GetNotation() override;
  int ParseKeyword(const char* keyword) override;
};

class CEnglishFillerValue : public CFillerValue {
 public:
  CEnglishFillerValue() = default;
  CEnglishFillerValue(int code, const CString& text) : CFillerValue(code, text) {}
  explicit CEnglishFillerValue(const char* notation);
  // Converts a filler value of another language for a syntax part asking for type. A null source
  // changes nothing, and a null type means plain copying.
  CEnglishFillerValue(CFillerValue* source, CPartValue* type);

  CString GetNotation() override;
  CPreposition* NewPreposition() override;  // a CEnglishPreposition
  int GetPrepCase(CString& preposition, CString& caseName) override;
  int IsNominal(void* context) override;
  int IsNominalOrPrepositional(void* context) override;
  int IsClausal(void* context) override;
  int ParseNotation(int code, const char* notation) override;
  CString& GetUserText(int role, int caseCode, const CString& restriction, CString& out,
                       int final) override;
  CString& GetTypeLabel(CString& out) override;
  int GetLanguage() override;  // 1
  int SameCase(CFillerValue* other) override;
  int GetSemanticClass(const CString& restriction) override;
};

class CEnglishPartTypeValueList : public CPartTypeValueList {
 public:
  CPartValue* NewValue(int code, const CString& text) override;
  CPartValue* NewParsedValue(int code, const char* keyword) override;
};

class CEnglishFillerValueList : public CFillerValueList {
 public:
  CPartValue* NewValue(int code, const CString& text) override;
  CPartValue* NewParsedValue(int code, const char* notation) override;
};
