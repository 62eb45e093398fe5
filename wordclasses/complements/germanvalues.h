#pragma once
// The German complement values: the filler value (on complement slots and condition
// describers) with its notation, its texts for the user, its type labels and its transfer
// from a value of another language; the complement-type value (on syntax parts); and the
// lists that make them.

#include "lexicon/complements/partvalue.h"
#include "lexicon/complements/partvaluelist.h"
#include "wordclasses/german/germangrammar.h"

class CGermanFillerValue : public CFillerValue, public CGermanGrammar {
 public:
  CGermanFillerValue() = default;
  CGermanFillerValue(int code, const CString& text) : CFillerValue(code, text) {}
  // Reads notation; one that matches nothing becomes free text (999) that is written back
  // unchanged, never a preposition row.
  explicit CGermanFillerValue(const char* notation);
  // The transfer of source (a filler value of any language) for a German syntax part that
  // asks for type. A value that ends with 999 is not wanted by the target.
  CGermanFillerValue(CFillerValue* source, CPartValue* type);

  CString GetNotation() override;
  CPreposition* NewPreposition() override;  // a CGermanPreposition
  int GetPrepCase(CString& preposition, CString& caseName) override;
  int IsNominal(void* context) override;
  int IsNominalOrPrepositional(void* context) override;
  int IsClausal(void* context) override;
  int ParseNotation(int code, const char* notation) override;
  CString& GetUserText(int role, int caseCode, const CString& restriction, CString& out,
                       int final) override;
  CString& GetTypeLabel(CString& out) override;
  int GetLanguage() override;  // 0
  int SameCase(CFillerValue* other) override;
  int GetSemanticClass(const CString& restriction) override;

 private:
  void CopyFrom(CFillerValue* source);
  CString& NounText(int role, int caseCode, const CString& restriction, CString& out);
  CString& RowText(int caseCode, const CString& restriction, CString& out, int final);
};

class CGermanPartTypeValue : public CPartTypeValue {
 public:
  CGermanPartTypeValue() = default;
  CGermanPartTypeValue(int code, const CString& text) : CPartTypeValue(code, text) {}
  explicit CGermanPartTypeValue(const char* keyword) { ParseKeyword(keyword); }

  CString GetNotation() override;
  int ParseKeyword(const char* keyword) override;
};

class CGermanPartTypeValueList : public CPartTypeValueList {
 public:
  CPartValue* NewValue(int code, const CString& text) override;
  CPartValue* NewParsedValue(int code, const char* keyword) override;
};

class CGermanFillerValueList : public CFillerValueList {
 public:
  CPartValue* NewValue(int code, const CString& text) override;
  CPartValue* NewParsedValue(int code, const char* notation) override;
};
