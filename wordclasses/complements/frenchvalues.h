#pragma once
// The French complement values as far as the generic complement slot needs them: the
// complement-type value, and the filler value with its keywords, its preposition notation
// and its transfer from a value of another language. The texts for the user, the notation
// writer and the lists are still to come.

#include "lexicon/complements/partvalue.h"

class CFrenchPartTypeValue : public CPartTypeValue {
 public:
  using CPartTypeValue::CPartTypeValue;
  CFrenchPartTypeValue() = default;
};

class CFrenchFillerValue : public CFillerValue {
 public:
  using CFillerValue::CFillerValue;
  CFrenchFillerValue() = default;
  // The transfer of source (a filler value of any language) to French for a target whose
  // syntax part asks for type. A value that ends with code 999 is not wanted by the target.
  CFrenchFillerValue(CFillerValue* source, CPartValue* type);

  CPreposition* NewPreposition() override;  // a CFrenchPreposition
  // Keywords (n, il, a, binf, inf('...'), que/quesj, si, qst, pastpart, npl) and prepositions
  // p('...') or p([...]) as rows of the French table, else 124 with the word as text; any
  // other notation sets nothing. Returns the code.
  int ParseNotation(int code, const char* notation) override;
  int GetLanguage() override;                  // 4
  int SameCase(CFillerValue* other) override;  // both rows, or both literal prepositions

 private:
  void CopyFrom(CFillerValue* source);
};
