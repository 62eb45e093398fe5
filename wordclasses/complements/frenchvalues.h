#pragma once
// The French complement values: the filler value with its keywords, its preposition
// notation (through the French pair table), its texts for the user and its transfer from a
// value of another language; the complement-type value; and the lists that make them.

#include "lexicon/complements/partvalue.h"
#include "lexicon/complements/partvaluelist.h"

class CFrenchPartTypeValue : public CPartTypeValue {
 public:
  CFrenchPartTypeValue() = default;
  CFrenchPartTypeValue(int code, const CString& text) : CPartTypeValue(code, text) {}
  explicit CFrenchPartTypeValue(const char* keyword) { ParseKeyword(keyword); }

  CString GetNotation() override;
  int ParseKeyword(const char* keyword) override;
};

class CFrenchFillerValue : public CFillerValue {
 public:
  CFrenchFillerValue() = default;
  CFrenchFillerValue(int code, const CString& text) : CFillerValue(code, text) {}
  // Reads notation; one that matches nothing becomes free text (999), written back as it is.
  explicit CFrenchFillerValue(const char* notation);
  // The transfer of source (a filler value of any language) to French for a target whose
  // syntax part asks for type. A value that ends with code 999 is not wanted by the target.
  CFrenchFillerValue(CFillerValue* source, CPartValue* type);

  CString GetNotation() override;
  CPreposition* NewPreposition() override;  // a CFrenchPreposition
  int GetPrepCase(CString& preposition, CString& caseName) override;
  int IsNominal(void* context) override;  // 100
  // Keywords (n, il, a, binf, inf('...'), que/quesj, si, qst, pastpart, fin, npl) and
  // prepositions p('...') or p([...]) as rows of the French table, else 124 with the word
  // as text; any other notation sets nothing. Returns the code.
  int ParseNotation(int code, const char* notation) override;
  CString& GetUserText(int role, int caseCode, const CString& restriction, CString& out,
                       int final) override;
  CString& GetTypeLabel(CString& out) override;
  int GetLanguage() override;                  // 4
  int SameCase(CFillerValue* other) override;  // both rows, or both literal prepositions
  int GetSemanticClass(const CString& restriction) override;
};

class CFrenchPartTypeValueList : public CPartTypeValueList {
 public:
  CPartValue* NewValue(int code, const CString& text) override;
  CPartValue* NewParsedValue(int code, const char* keyword) override;
};

class CFrenchFillerValueList : public CFillerValueList {
 public:
  CPartValue* NewValue(int code, const CString& text) override;
  CPartValue* NewParsedValue(int code, const char* notation) override;
};
