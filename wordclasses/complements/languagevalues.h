#pragma once
// Makers of the complement values and value lists of a language (0 German, 1 English,
// 2 Spanish, 4 French); null for any other language. The caller owns the result.

#include <memory>

#include "lexicon/complements/partvalue.h"
#include "lexicon/complements/partvaluelist.h"

CPartValueList* NewFillerValueList(int language);
CPartValueList* NewPartTypeValueList(int language);
std::unique_ptr<CPartTypeValue> NewPartTypeValue(int language, int code, const CString& text);
// The transfer constructor of the language: source for a target syntax part asking type.
std::unique_ptr<CFillerValue> NewTransferredValue(int language, CFillerValue* source,
                                                  CPartValue* type);
