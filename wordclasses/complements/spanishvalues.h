#pragma once
// The Spanish complement values: as the French ones (one type-label table, the same tests
// and semantic classes), with the Spanish table, keywords and texts.

#include "lexicon/complements/partvalue.h"
#include "lexicon/complements/partvaluelist.h"

class CSpanishPartTypeValue : public CPartTypeValue {
 public:
  CSpanishPartTypeValue() = default;
  CSpanishPartTypeValue(int code, const CString& text) : CPartTypeValue(code, text) {}
  explicit CSpanishPartTypeValue(const char* keyword) { ParseKeyword(keyword); }

  CString GetNotation() override;
  int ParseKeyword(const char* keyword) override;
};

class CSpanishFillerValue : public CFillerValue {
 public:
  CSpanishFillerValue() = default;
  CSpanishFillerValue(int code, const CString& text) : CFillerValue(code, text) {}
  explicit CSpanishFillerValue(const char* notation);
  CSpanishFillerValue(CFillerValue* source, CPartValue* type);

  CString GetNotation() override;
  CPreposition* NewPreposition() override;  // a CSpanishPreposition
  int GetPrepCase(CString& preposition, CString& caseName) override;
  int IsNominal(void* context) override;  // 100
  // Keywords; inf or inf('...'); p(...) as a row of the Spanish table, else 124 with its
  // words; pt(...) 117 and sc(...) 116 with their words; any other text as a word notation.
  int ParseNotation(int code, const char* notation) override;
  CString& GetUserText(int role, int caseCode, const CString& restriction, CString& out,
                       int final) override;
  CString& GetTypeLabel(CString& out) override;
  int GetLanguage() override;  // 2
  int SameCase(CFillerValue* other) override;
  int GetSemanticClass(const CString& restriction) override;
};

class CSpanishPartTypeValueList : public CPartTypeValueList {
 public:
  CPartValue* NewValue(int code, const CString& text) override;
  CPartValue* NewParsedValue(int code, const char* keyword) override;
};

class CSpanishFillerValueList : public CFillerValueList {
 public:
  CPartValue* NewValue(int code, const CString& text) override;
  CPartValue* NewParsedValue(int code, const char* notation) override;
};
